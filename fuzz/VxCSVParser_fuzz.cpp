// The CSV readers: the column reader over the loaded buffer, and the key-to-text table.

#include "fuzz/FuzzSupport.h"

#include "foundation/serialization/VxCSVDictionary.h"
#include "foundation/serialization/VxCSVParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

using VxPlugin::VxUtilities::VxCSVParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drift::fuzz::QuietLog();
    const std::string text(drift::fuzz::Text(data, size));

    // The buffer is static and outlives the call, so it is set for each input and cleared after
    // the column reads.
    VxCSVParser::aCSVBuffer = text;
    // Starts below the first valid index and may run past the last column; results are dropped,
    // since only surviving the call matters.
    for (int column = -1; column <= 3; ++column) (void)VxCSVParser::GetCSVColumn(column);
    VxCSVParser::aCSVBuffer.clear();

    const VxCSVDictionary dictionary(text);
    for (const char* key : {"", "key", "name", "\""}) (void)dictionary.Get(key);
    return 0;
}
