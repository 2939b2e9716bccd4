/*
 * Checks standard-alphabet Base64 in both directions, then the decoder's tolerance and its limits.
 * White space may appear anywhere in the input, while wrong characters, lengths or padding must
 * give nullopt rather than a partial result.
 */
#include "engine/codec/Base64.h"

#include "TestHex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Also used for the white-space cases, where encoded is decoder input only and not what the
// encoder would write.
struct Base64Vector {
    std::string plain;
    std::string encoded;
};

// RFC 4648 section 10, plus bytes that land on '+' and '/' of the standard alphabet.
const std::vector<Base64Vector> kBase64Vectors = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xfb\xff\xbf", "+/+/"},
    {std::string("\0\0\0", 3), "AAAA"},
};

TEST(Base64, KnownAnswers)
{
    for (const Base64Vector& v : kBase64Vectors) {
        SCOPED_TRACE(v.encoded);
        EXPECT_EQ(Base64Encode(ToBytes(v.plain)), v.encoded);
        EXPECT_EQ(Base64Decode(v.encoded), ToBytes(v.plain));
    }
}

TEST(Base64, RoundTripsLengthsZeroToThirtyThree)
{
    for (std::size_t length = 0; length <= 33; ++length) {
        SCOPED_TRACE(length);
        // Starting at 0xf0 and stepping by 7 gives high bytes first, then wraps: f0, f7, fe, 05.
        const Bytes data = test::Sequence(length, 0xf0);
        const std::string text = Base64Encode(data);
        // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 =
        // 8.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), data);
    }
}

TEST(Base64, DecodeIgnoresWhiteSpaceAnywhere)
{
    const std::vector<Base64Vector> cases = {
        {"foobar", "Zm9v\r\nYmFy"},
        {"foobar", " Zm 9v\tYm Fy\n"},
        {"foob", "Zm9vYg = =\r\n"},
        {"", "\n \n"},
    };
    for (const Base64Vector& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.encoded));
        EXPECT_EQ(Base64Decode(c.encoded), ToBytes(c.plain));
    }
}

TEST(Base64, DecodeRejectsBadCharactersAndLengths)
{
    // The entry with an embedded zero is built with an explicit length of 8, a multiple of four,
    // so the zero character itself has to cause the refusal.
    const std::vector<std::string> inputs = {
        "Zm9",          // not a multiple of four
        "Zm9vY",        // not a multiple of four
        "Zg=",          // padding cut short
        "Zm9v-_",       // URL-safe alphabet
        "Zm9v!A==",     // punctuation
        "Zm9v\xc3\xa4", // non-ASCII
        std::string("Zm9v\0AAA", 8),
        "Zm=v",         // '=' inside a group
        "Zg==Zm9v",     // padding before the end
        "Z===",         // three '='
        "====",
    };
    for (const std::string& input : inputs) {
        // Printed in escaped form, so control characters stay readable in the failure message.
        SCOPED_TRACE(::testing::PrintToString(input));
        EXPECT_EQ(Base64Decode(input), std::nullopt);
    }
}

} // namespace
} // namespace engine
