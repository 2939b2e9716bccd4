#pragma once
// Base of the records that convert themselves to and from XML (the form of
// VxXMLSerialization), with failures reported in the log rather than thrown.
//
//   class VxCloudSave : public VxPlugin::VxSerializable {
//       ENGINE_CLASS(VxCloudSave, VxPlugin::VxSerializable)
//   public:
//       static void Describe(engine::ClassBuilder<VxCloudSave>& c) {
//           VxGameplay::Support::VxXMLSerialization::ListField(c, "GUIDHistory", &VxCloudSave::GUIDHistory, "guid");
//           c.Field("PlayerName", &VxCloudSave::PlayerName);
//           VxGameplay::Support::VxXMLSerialization::Property(c, "SomeDate", &VxCloudSave::SomeDateString,
//                                                             &VxCloudSave::SetSomeDateString);
//       }
//   };

#include "foundation/serialization/VxSerializableBase.h"
#include "foundation/serialization/VxXMLSerialization.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace VxPlugin {

class VxSerializable : public VxSerializableBase {
    ENGINE_CLASS(VxSerializable, VxSerializableBase)
public:
    /// The record as XML for its run-time class; "" after the failure report
    /// (DumpException) when it cannot be written.
    std::string ToXML() const;

    /// A new T read from the text; nullptr when the text is not T's XML, after logging the
    /// error "Cannot deserialize save:" + message + "\nXML:(" + the text's length in bytes +
    /// " bytes)" and the failure report. The text itself is never logged: a cloud save holds
    /// the player's name, e-mail and guards.
    template <class T>
    static std::unique_ptr<T> FromXML(std::string_view aXMLString) {
        try {
            return VxGameplay::Support::VxXMLSerialization::FromXML<T>(aXMLString);
        } catch (const std::exception& e) {
            ReportFailedRead(e, aXMLString.size());
            return nullptr;
        }
    }

protected:
    VxSerializable() = default;

private:
    static void ReportFailedRead(const std::exception& e, std::size_t length);
};

} // namespace VxPlugin
