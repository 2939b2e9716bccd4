/*
 * Converts numbers to and from text by handing the work to the engine's formatter and parser.
 * ToFloat alone adds logic: it checks the ',' grouping and strips the separators before the
 * engine's parser sees the text.
 */
#include "foundation/store/StoreNumberText.h"

#include "engine/text/NumberFormat.h"

std::string StoreNumberText::FromInt(std::int64_t value) { return engine::FormatInt(value); }

std::string StoreNumberText::FromFloat(float value) { return engine::FormatFloat(value); }

std::optional<int> StoreNumberText::ToInt(std::string_view text) { return engine::ParseInt(text); }

std::optional<std::int64_t> StoreNumberText::ToLong(std::string_view text) {
    const std::optional<long long> value = engine::ParseInt64(text);
    if (!value) return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

std::optional<float> StoreNumberText::ToFloat(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return engine::ParseFloat(text);

    // The integer part runs from the first digit to the '.', the exponent or the end.
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || (text[start] >= '\t' && text[start] <= '\r'))) ++start;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) ++start;
    std::size_t end = start;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ',')) ++end;
    // A ',' beyond the integer part, as in "1.234,5", rejects the text. From here on, every ','
    // lies inside the integer part.
    if (text.find(',', end) != std::string_view::npos) return std::nullopt;

    // Groups: one to three digits first, then exactly three after every ','.
    const std::string_view integer = text.substr(start, end - start);
    std::size_t groupLength = 0;
    bool firstGroup = true;
    for (const char c : integer) {
        if (c != ',') {
            ++groupLength;
            continue;
        }
        // Runs at each ',' and judges the group just ended: "1234,567" fails on four digits,
        // ",123" on an empty group.
        if (groupLength == 0 || groupLength > 3 || (!firstGroup && groupLength != 3)) return std::nullopt;
        firstGroup = false;
        groupLength = 0;
    }
    // No ',' closes the last group, so it is checked here; "0,5" ends with one digit and is
    // refused.
    if (groupLength != 3) return std::nullopt;

    // White space and sign are kept in front: "-1,234.5" becomes "-1234.5".
    std::string plain(text.substr(0, start));
    for (const char c : integer)
        if (c != ',') plain += c;
    plain += text.substr(end);
    return engine::ParseFloat(plain);
}
