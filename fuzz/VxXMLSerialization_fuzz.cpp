// The XML record reader, on the cloud-save record (a list, texts, floats and a property) and
// on the masked long (a class with its own form). A record that reads must write (the writer
// throws on what it cannot carry), and what it writes must read back to the same text.

#include "fuzz/FuzzSupport.h"

#include "engine/codec/Xml.h"
#include "foundation/store/VxSecuredLong.h"
#include "foundation/serialization/VxSerializationException.h"
#include "foundation/serialization/VxXMLSerialization.h"
#include "services/online/VxCloudSave.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

using VxGameplay::Support::VxXMLSerialization;

template <class Record>
void RoundTrip(std::string_view text) {
    std::unique_ptr<Record> record;
    try {
        record = VxXMLSerialization::FromXML<Record>(text);
    } catch (const VxPlugin::VxSerializationException&) {
        return; // refused, as it should be for anything it cannot hold
    }
    std::string written;
    try {
        written = VxXMLSerialization::ToXML(*record);
    } catch (const VxPlugin::VxSerializationException&) {
        drift::fuzz::Require(false, "a record that was read can be written");
    }
    std::unique_ptr<Record> again;
    try {
        again = VxXMLSerialization::FromXML<Record>(written);
    } catch (const VxPlugin::VxSerializationException&) {
        drift::fuzz::Require(false, "what the writer writes reads back");
    }
    drift::fuzz::Require(VxXMLSerialization::ToXML(*again) == written, "a record read back writes the same text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drift::fuzz::QuietLog();
    const std::string_view text = drift::fuzz::Text(data, size);
    RoundTrip<VxPlugin::VxCloudSave>(text);
    RoundTrip<VxGameplay::Support::VxSecuredLong>(text);
    return 0;
}
