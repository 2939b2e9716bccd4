// The composite format texts: the input is a format string, used with one argument of every
// kind and in every culture, and as the format of each single value. Well-formed UTF-8 in
// must give well-formed UTF-8 out, since the result is shown on screen.

#include "fuzz/FuzzSupport.h"

#include "engine/text/Culture.h"
#include "engine/text/StringFormat.h"
#include "engine/text/Unicode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drift::fuzz::QuietLog();
    const std::string_view format = drift::fuzz::Text(data, size);
    const bool validText = engine::FindInvalidUtf8(format) == std::string_view::npos;

    const std::array<engine::FormatArg, 12> args = {
        engine::FormatArg(-42),
        engine::FormatArg(std::numeric_limits<long long>::min()),
        engine::FormatArg(4000000000u),
        engine::FormatArg(std::numeric_limits<unsigned long long>::max()),
        engine::FormatArg(2.675f),
        engine::FormatArg(-1234567.125),
        engine::FormatArg(std::numeric_limits<double>::quiet_NaN()),
        engine::FormatArg(-std::numeric_limits<float>::infinity()),
        engine::FormatArg(true),
        engine::FormatArg('x'),
        engine::FormatArg("Caf\xc3\xa9"),
        engine::FormatArg(std::string_view()),
    };
    for (const char* name : {"", "en-US", "de-DE", "fr-FR"}) {
        const engine::Culture& culture = engine::Culture::FromName(name);
        const std::string result = engine::FormatList(culture, format, args);
        if (validText)
            drift::fuzz::Require(engine::FindInvalidUtf8(result) == std::string_view::npos,
                                 "a well-formed format gives well-formed text");
    }
    for (const engine::FormatArg& arg : args) {
        const std::string single = engine::ToString(arg, format);
        if (validText)
            drift::fuzz::Require(engine::FindInvalidUtf8(single) == std::string_view::npos,
                                 "a well-formed value format gives well-formed text");
    }
    return 0;
}
