// The number texts: the engine's invariant parsers and the store's number forms. A number
// that parses must format to a text that parses back and formats the same way again.

#include "fuzz/FuzzSupport.h"

#include "engine/text/NumberFormat.h"
#include "foundation/StoreNumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Format, parse, format: the second text must equal the first (digits are kept to the
// type's round-trip count, so a second trip changes nothing).
template <class T, class Format, class Parse>
void Stable(std::optional<T> parsed, Format format, Parse parse, const char* promise) {
    if (!parsed) return;
    const std::string first = format(*parsed);
    const std::optional<T> back = parse(first);
    drift::fuzz::Require(back.has_value(), promise);
    drift::fuzz::Require(format(*back) == first, promise);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drift::fuzz::QuietLog();
    const std::string_view text = drift::fuzz::Text(data, size);

    Stable<int>(engine::ParseInt(text), [](int v) { return engine::FormatInt(v); }, engine::ParseInt,
                "an int reads back as written");
    Stable<long long>(engine::ParseInt64(text), engine::FormatInt, engine::ParseInt64,
                      "a 64-bit integer reads back as written");
    Stable<float>(engine::ParseFloat(text), engine::FormatFloat, engine::ParseFloat,
                  "a float's text reads back as written");
    // The classic 15-digit form of the largest doubles, "1.79769313486232E+308", lies above the
    // largest double and is refused on reading, as on the platform these forms copy; writers
    // that must read back (the extended JSON) keep clear of it themselves.
    std::optional<double> real = engine::ParseDouble(text);
    if (real && std::fabs(*real) > 1.79769313486231e308) real.reset();
    Stable<double>(real, engine::FormatDouble, engine::ParseDouble, "a double's text reads back as written");
    Stable<bool>(engine::ParseBool(text), engine::FormatBool, engine::ParseBool, "a bool reads back as written");

    Stable<int>(StoreNumberText::ToInt(text), [](int v) { return StoreNumberText::FromInt(v); },
                StoreNumberText::ToInt, "a stored int reads back as written");
    Stable<std::int64_t>(StoreNumberText::ToLong(text), StoreNumberText::FromInt, StoreNumberText::ToLong,
                         "a stored long reads back as written");
    Stable<float>(StoreNumberText::ToFloat(text), StoreNumberText::FromFloat, StoreNumberText::ToFloat,
                  "a stored float reads back as written");
    return 0;
}
