/*
 * Unescapes the five predefined XML entities, with one full pass over the text for each.
 */
#include "foundation/text/StringExtensions.h"

#include <array>
#include <utility>

namespace {

// `from` must not be empty, or the search would never advance. Inserted text is not searched
// again: in "a&lt;b" the match at 1 appends "a" and "<", then the search resumes at 5.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    std::size_t found = text.find(from);
    if (found == std::string::npos) return;
    out.reserve(text.size());
    while (found != std::string::npos) {
        out.append(text, start, found - start);
        out.append(to);
        start = found + from.size();
        found = text.find(from, start);
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

} // namespace

std::string StringExtensions::UnescapeXML(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEntities = {{
        {"&apos;", "'"},
        {"&quot;", "\""},
        {"&gt;", ">"},
        {"&lt;", "<"},
        {"&amp;", "&"},
    }};
    std::string result(text);
    for (const auto& [entity, character] : kEntities) ReplaceAll(result, entity, character);
    return result;
}
