/*
 * Checks the text that a WebForm encodes its fields into, with a table of string cases and a
 * separate test for integer values. Each case fills a fresh form in order and compares the whole
 * result, so separators, field order and escapes are pinned together.
 */
#include "engine/net/WebForm.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct EncodeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string expected;
};

// The control-byte case passes a length of 6, because a std::string built from the bare literal
// would stop at the zero byte.
const std::vector<EncodeCase> kEncodeCases = {
    {"Empty", {}, ""},
    {"OneField", {{"player", "ana"}}, "player=ana"},
    {"UnreservedKept", {{"k", "AZaz09-._~"}}, "k=AZaz09-._~"},
    {"SpaceAsPlus", {{"team name", "Drift  King"}}, "team+name=Drift++King"},
    {"ReservedAsUpperHex", {{"q", "a&b=c+d%e/f?g#h"}}, "q=a%26b%3Dc%2Bd%25e%2Ff%3Fg%23h"},
    {"Utf8ByteWise", {{"city", "Z\xC3\xBCrich"}}, "city=Z%C3%BCrich"},
    {"ControlAndNulBytes", {{"v", std::string("a\0b\r\n\xFF", 6)}}, "v=a%00b%0D%0A%FF"},
    {"OrderAndRepeatsKept", {{"b", "1"}, {"a", "2"}, {"b", "3"}}, "b=1&a=2&b=3"},
    {"EmptyNameAndValue", {{"", ""}, {"x", ""}}, "=&x="},
};

TEST(WebForm, EncodesFieldsAsHtmlFormsDo)
{
    for (const EncodeCase& c : kEncodeCases) {
        SCOPED_TRACE(c.name);
        WebForm form;
        for (const auto& [name, value] : c.fields) {
            form.AddField(name, value);
        }
        EXPECT_EQ(form.Encoded(), c.expected);
    }
}

TEST(WebForm, NumberFieldsUseDecimalText)
{
    WebForm form;
    form.AddField("score", 42);
    form.AddField("delta", -7);
    // INT_MIN has no positive int counterpart, so a conversion that negates first would overflow.
    form.AddField("low", INT_MIN);
    form.AddField("label", "x y");
    EXPECT_EQ(form.Encoded(), "score=42&delta=-7&low=-2147483648&label=x+y");
}

} // namespace
} // namespace engine
