#pragma once
// A failed conversion of a record to or from text. It names where it was raised (the class
// and the operation), which the failure report of VxSerializableBase writes out, and, when it
// is constructed while another exception is being handled, it keeps that one as its cause
// (std::nested_exception), reported as the inner exception.
//
//   catch (const std::exception&) {
//       throw VxSerializationException("There is an error in XML document (2, 3).",
//                                      "VxGameplay.Support.VxXMLSerialization", "FromXML");
//   }
//
// Messages never quote the converted text: it may hold the player's personal data.

#include <stdexcept>
#include <string>

namespace VxPlugin {

class VxSerializationException : public std::runtime_error, public std::nested_exception {
public:
    /// aSource: the full name of the raising class; aTargetSite: its operation.
    VxSerializationException(const std::string& aMessage, std::string aSource, std::string aTargetSite)
        : std::runtime_error(aMessage), m_source(std::move(aSource)), m_targetSite(std::move(aTargetSite)) {}

    /// The raising class ("VxGameplay.Support.VxXMLSerialization").
    const std::string& Source() const { return m_source; }
    /// The raising operation ("FromXML").
    const std::string& TargetSite() const { return m_targetSite; }
    /// Where it was raised, as one frame: "  at " source "." operation.
    std::string StackTrace() const { return "  at " + m_source + "." + m_targetSite; }

private:
    std::string m_source;
    std::string m_targetSite;
};

} // namespace VxPlugin
