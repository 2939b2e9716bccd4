#include "foundation/text/StringExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringExtensions, UnescapeXMLReplacesEachEntityOnceWithAmpersandLast) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"plain text", "plain text"},
        {"&apos;&quot;&gt;&lt;&amp;", "'\"><&"},
        {"a &amp;lt; b", "a &lt; b"},          // an escaped entity name stays an entity name
        {"&amp;amp;", "&amp;"},                 // one pass only
        {"&amp;quot;&amp;apos;", "&quot;&apos;"},
        {"&lt;&lt;x&gt;&gt;", "<<x>>"},
        {"& &amp &lt ;", "& &amp &lt ;"},        // incomplete entities are left alone
        {"&AMP; &#39;", "&AMP; &#39;"},          // only the five names, exactly
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(StringExtensions::UnescapeXML(input), expected) << input;
}

} // namespace
