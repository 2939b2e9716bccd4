// The number texts: the engine's invariant parsers and the store's number forms. A number
// that parses must format to a text that parses back: to the same value for integers, and
// within the digits the form keeps for floating point.

#include "fuzz/FuzzSupport.h"

#include "engine/text/NumberFormat.h"
#include "foundation/store/StoreNumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// Relative error a formatted-then-parsed value may have: the form rounds to 7 (float) or 15
// (double) significant digits, at most half a unit of the last one, and reading picks the
// nearest value, at most as far again; twice that for the rounding of the check itself. An
// exact comparison would fail near powers of ten among the subnormal numbers, whose spacing is
// coarser than the digits.
constexpr double kFloatTolerance = 2e-6;
constexpr double kDoubleTolerance = 2e-14;

template <class T, class Format, class Parse>
void ReadsBack(std::optional<T> parsed, Format format, Parse parse, const char* promise, double tolerance = 0) {
    if (!parsed) return;
    const std::optional<T> back = parse(format(*parsed));
    drift::fuzz::Require(back.has_value(), promise);
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(*parsed)) {
            drift::fuzz::Require(std::isnan(*back), promise);
            return;
        }
        if (std::isinf(*parsed)) {
            drift::fuzz::Require(*back == *parsed, promise);
            return;
        }
        const double value = static_cast<double>(*parsed);
        drift::fuzz::Require(std::fabs(static_cast<double>(*back) - value) <= tolerance * std::fabs(value), promise);
    } else {
        drift::fuzz::Require(*back == *parsed, promise);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drift::fuzz::QuietLog();
    const std::string_view text = drift::fuzz::Text(data, size);

    ReadsBack<int>(engine::ParseInt(text), [](int v) { return engine::FormatInt(v); }, engine::ParseInt,
                   "an int reads back as written");
    ReadsBack<long long>(engine::ParseInt64(text), engine::FormatInt, engine::ParseInt64,
                         "a 64-bit integer reads back as written");
    ReadsBack<float>(engine::ParseFloat(text), engine::FormatFloat, engine::ParseFloat,
                     "a float's text reads back as written", kFloatTolerance);
    // The classic 15-digit form of the largest doubles, "1.79769313486232E+308", lies above the
    // largest double and is refused on reading, as on the platform these forms copy; writers
    // that must read back (the extended JSON) keep clear of it themselves.
    std::optional<double> real = engine::ParseDouble(text);
    if (real && std::fabs(*real) > 1.79769313486231e308) real.reset();
    ReadsBack<double>(real, engine::FormatDouble, engine::ParseDouble, "a double's text reads back as written",
                      kDoubleTolerance);
    ReadsBack<bool>(engine::ParseBool(text), engine::FormatBool, engine::ParseBool, "a bool reads back as written");

    ReadsBack<int>(StoreNumberText::ToInt(text), [](int v) { return StoreNumberText::FromInt(v); },
                   StoreNumberText::ToInt, "a stored int reads back as written");
    ReadsBack<std::int64_t>(StoreNumberText::ToLong(text), StoreNumberText::FromInt, StoreNumberText::ToLong,
                            "a stored long reads back as written");
    ReadsBack<float>(StoreNumberText::ToFloat(text), StoreNumberText::FromFloat, StoreNumberText::ToFloat,
                     "a stored float reads back as written", kFloatTolerance);
    return 0;
}
