/*
 * Checks hex output and the lossless conversion between text and bytes.
 */
#include "engine/codec/Bytes.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Bytes, ToHexWritesTwoLowerCaseDigitsPerByte)
{
    EXPECT_EQ(ToHex({}), "");
    EXPECT_EQ(ToHex({0x00, 0x01, 0x0f, 0x10, 0x7f, 0x80, 0xab, 0xff}), "00010f107f80abff");
}

TEST(Bytes, TextRoundTripKeepsEmbeddedZerosAndHighBytes)
{
    // The explicit length keeps what follows the zero; a plain C string would end after 'a'.
    const std::string text("a\0b\xff\x80z", 6);
    const Bytes bytes = ToBytes(text);
    EXPECT_EQ(bytes, (Bytes{'a', 0x00, 'b', 0xff, 0x80, 'z'}));
    EXPECT_EQ(ToString(bytes), text);
    EXPECT_TRUE(ToBytes("").empty());
    EXPECT_EQ(ToString({}), "");
}

} // namespace
} // namespace engine
