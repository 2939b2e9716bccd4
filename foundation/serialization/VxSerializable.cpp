/*
 * Puts the log between the XML conversion and its callers: an exception becomes error entries,
 * then an empty string from ToXML or a null pointer from FromXML.
 */
#include "foundation/serialization/VxSerializable.h"

#include "engine/core/Log.h"

namespace VxPlugin {

std::string VxSerializable::ToXML() const {
    try {
        return VxGameplay::Support::VxXMLSerialization::ToXML(*this);
    } catch (const std::exception& e) {
        DumpException(e);
        return {};
    }
}

void VxSerializable::ReportFailedRead(const std::exception& e, std::size_t length) {
    engine::Log::Error("Cannot deserialize save:" + std::string(e.what()) + "\nXML:(" + std::to_string(length) +
                       " bytes)");
    DumpException(e);
}

} // namespace VxPlugin
