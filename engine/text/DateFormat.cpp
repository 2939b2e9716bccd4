/*
 * Writes a calendar date by walking a pattern and replacing runs of letters with padded numbers.
 * FormatDate checks the date first, then lets Apply build the text, and falls back to a fixed
 * invariant form when either the date or the pattern is unusable. It therefore returns a readable
 * date in every case and reports the problem through the log.
 */
#include "engine/text/DateFormat.h"

#include "engine/core/Log.h"

#include <optional>

namespace engine {

namespace {

constexpr std::string_view kFallbackPattern = "MM/dd/yyyy";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void AppendPadded(std::string& out, unsigned value, std::size_t width) {
    const std::string digits = std::to_string(value);
    // Pads but does not cut: a value with more digits than the width is written whole.
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

// The pattern applied to a valid date; none when the pattern holds a part it does not know.
std::optional<std::string> Apply(const std::chrono::year_month_day& date, std::string_view pattern,
                                 const Culture& culture) {
    // The caller has limited the year to 1 to 9999, so the conversion to unsigned cannot wrap.
    const auto year = static_cast<unsigned>(static_cast<int>(date.year()));
    const auto month = static_cast<unsigned>(date.month());
    const auto day = static_cast<unsigned>(date.day());
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '/') {
            out += culture.dateSeparator;
            ++i;
            continue;
        }
        if (!IsAsciiLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        // Takes the whole run of one letter before judging it. "yyyyMMdd" splits into runs of 4, 2
        // and 2, while "MMM" is rejected as a run of 3 instead of being read as "MM" and "M".
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        if (c == 'y' && run == 4) {
            AppendPadded(out, year, 4);
        } else if (c == 'y' && run == 2) {
            // 2005 gives 5, padded to "05".
            AppendPadded(out, year % 100, 2);
        } else if (c == 'M' && run == 2) {
            AppendPadded(out, month, 2);
        } else if (c == 'd' && run == 2) {
            AppendPadded(out, day, 2);
        } else {
            // Gives up at once and discards the text built so far, so no half-formatted date gets
            // out.
            return std::nullopt;
        }
        i += run;
    }
    return out;
}

} // namespace

std::string FormatDate(std::chrono::year_month_day date, std::string_view pattern, const Culture& culture) {
    using namespace std::chrono;
    // ok() rejects days such as 30 February. The range test is needed as well because chrono years
    // also include zero and negative ones.
    const bool validDate = date.ok() && date.year() >= year{1} && date.year() <= year{9999};
    if (validDate) {
        if (std::optional<std::string> text = Apply(date, pattern, culture)) return *std::move(text);
        Log::Error("FormatDate: pattern \"" + std::string(pattern) +
                   "\" has a part other than yyyy, yy, MM, dd and /; using " + std::string(kFallbackPattern) + ".");
        // The dereference cannot fail, since the fallback pattern holds only known parts. The
        // invariant culture gives "/" whatever culture was passed.
        return *Apply(date, kFallbackPattern, Culture::Invariant());
    }
    Log::Error("FormatDate: " + std::to_string(static_cast<int>(date.year())) + "-" +
               std::to_string(static_cast<unsigned>(date.month())) + "-" +
               std::to_string(static_cast<unsigned>(date.day())) +
               " is no day of the years 1 to 9999; using 01/01/0001.");
    return *Apply(year{1} / January / 1, kFallbackPattern, Culture::Invariant());
}

} // namespace engine
