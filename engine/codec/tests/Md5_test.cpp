/*
 * Checks MD5 against known digests through both the hex form and the raw bytes, and makes sure
 * that the input length is honoured when the data contains zeros.
 */
#include "engine/codec/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Md5Case {
    std::string input;
    std::string hex;
};

TEST(Md5, KnownAnswers)
{
    // The 80-digit input is longer than MD5's 64-byte block, so its digest depends on state
    // carried between blocks.
    const std::vector<Md5Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"The quick brown fox jumps over the lazy dog.", "e4d909c290d0fb1ca068ffaddf22cbd0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Md5Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Md5Hex(c.input), c.hex);
        // Goes through the Bytes overload, while Md5Hex above takes the text one.
        const Bytes digest = Md5(ToBytes(c.input));
        EXPECT_EQ(digest.size(), 16u);
        EXPECT_EQ(ToHex(digest), c.hex);
    }
}

TEST(Md5, HashesEmbeddedZeroBytes)
{
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(Md5(std::string_view(withZero)), Md5(Bytes{'a', 0x00, 'b'}));
    // Stopping at the zero byte would hash just "a" and make these equal.
    EXPECT_NE(Md5(std::string_view(withZero)), Md5(std::string_view("a")));
}

} // namespace
} // namespace engine
