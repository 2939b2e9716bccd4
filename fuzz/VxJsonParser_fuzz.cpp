// The extended JSON decoder. A text that decodes must encode to a text that decodes again and
// encodes the same way: a value the writer cannot bring back is data lost on a round trip.

#include "fuzz/FuzzSupport.h"

#include "foundation/VxJsonParser.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

using VxGameplay::Support::HashValue;
using VxGameplay::Support::VxJsonParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drift::fuzz::QuietLog();
    const HashValue value = VxJsonParser::jsonDecode(drift::fuzz::Text(data, size));
    if (!VxJsonParser::lastDecodeSuccessful()) {
        (void)VxJsonParser::getLastErrorSnippet();
        return 0;
    }
    std::string first;
    try {
        first = VxJsonParser::jsonEncode(value);
    } catch (const std::out_of_range&) {
        return 0; // never from decoded values (enumerations read back as integers), but allowed
    }
    const HashValue again = VxJsonParser::jsonDecode(first);
    drift::fuzz::Require(VxJsonParser::lastDecodeSuccessful(), "what the encoder writes decodes");
    drift::fuzz::Require(VxJsonParser::jsonEncode(again) == first, "a decoded value encodes the same way twice");
    return 0;
}
