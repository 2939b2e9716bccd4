/*
 * Checks AES in ECB mode with PKCS#7 padding from three sides: published answers, round trips over
 * a range of key sizes and lengths, and refusals reported as nullopt. The padding test makes its
 * own last blocks by cutting a longer cipher text, because normal encryption would only ever
 * produce well-formed padding.
 */
#include "engine/codec/Aes.h"

#include "TestHex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::FromHex;
using test::Sequence;

// One known answer, held as hex text; the spaces mark block borders and FromHex drops them.
struct AesVector {
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 appendix C and NIST SP 800-38A F.1.1. The last block of each cipher text is
// the full block of 0x10 that PKCS#7 adds to aligned input (computed with `openssl enc -nopad`).
const std::vector<AesVector> kAesVectors = {
    {"Fips197Aes128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a 954f64f2e4e86e9eee82d20216684899"},
    {"Fips197Aes192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191 3fe7286abde5f03943d5777020259626"},
    {"Fips197Aes256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff",
     "8ea2b7ca516745bfeafc49904b496089 9f3b7504926f8bd36e3118e903a4cd4a"},
    {"Sp80038aF11", "2b7e151628aed2a6abf7158809cf4f3c",
     "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51",
     "3ad77bb40d7a3660a89ecaf32466ef97 f5d3d58503b9699de785895a96fdbaaf a254be88e037ddd9d79fb6411c3f9df8"},
};

TEST(Aes, KnownAnswersWithFullPaddingBlock)
{
    for (const AesVector& v : kAesVectors) {
        SCOPED_TRACE(v.name);
        // Encryption and decryption are each compared with the published bytes, so an error that
        // cancels itself out in a round trip still shows.
        const Bytes key = FromHex(v.key);
        const Bytes plain = FromHex(v.plain);
        const Bytes cipher = FromHex(v.cipher);
        EXPECT_EQ(AesEcbEncrypt(key, plain), cipher);
        EXPECT_EQ(AesEcbDecrypt(key, cipher), plain);
    }
}

// The parameter is the key length in bytes.
class AesKeySize : public ::testing::TestWithParam<std::size_t> {};

TEST_P(AesKeySize, RoundTripsLengthsZeroToThirtyThree)
{
    const Bytes key = Sequence(GetParam(), 0x42);
    // 0 to 33 covers the empty input, both sides of the 16- and 32-byte borders, and one byte into
    // a third block.
    for (std::size_t length = 0; length <= 33; ++length) {
        SCOPED_TRACE(length);
        const Bytes plain = Sequence(length);
        const std::optional<Bytes> cipher = AesEcbEncrypt(key, plain);
        ASSERT_TRUE(cipher.has_value());
        // Padding adds 1 to 16 bytes, so aligned input grows by a whole block: 15 bytes give 16,
        // but 16 give 32.
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
        EXPECT_EQ(AesEcbDecrypt(key, *cipher), plain);
    }
}

INSTANTIATE_TEST_SUITE_P(Aes, AesKeySize, ::testing::Values(16u, 24u, 32u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return "Key" + std::to_string(info.param); });

TEST(Aes, RejectsBadKeySizes)
{
    // A valid cipher text, so that in the decrypt checks below only the key length can be the
    // cause of a refusal.
    const Bytes cipher = *AesEcbEncrypt(Sequence(16), ToBytes("text"));
    for (std::size_t size : {0u, 1u, 8u, 15u, 17u, 23u, 25u, 31u, 33u, 64u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(AesEcbEncrypt(Sequence(size), ToBytes("text")), std::nullopt);
        EXPECT_EQ(AesEcbDecrypt(Sequence(size), cipher), std::nullopt);
    }
}

TEST(Aes, RejectsCipherTextThatIsNotWholeBlocks)
{
    const Bytes key = Sequence(16);
    // 20 bytes are padded to 32, two blocks.
    const Bytes cipher = *AesEcbEncrypt(key, Sequence(20));
    ASSERT_EQ(cipher.size(), 32u);
    // 16 is left out because it is a whole block, where the outcome would depend on the padding
    // bytes. Zero is refused since padded output has at least one block.
    for (std::size_t length : {0u, 1u, 15u, 17u, 31u}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(AesEcbDecrypt(key, Bytes(cipher.begin(), cipher.begin() + length)), std::nullopt);
    }
    Bytes longer = cipher;
    longer.push_back(0);
    EXPECT_EQ(AesEcbDecrypt(key, longer), std::nullopt);
}

// ECB encrypts blocks independently, so the first block of a longer cipher text is a
// cipher text whose padding is that block's last plain bytes.
TEST(Aes, ChecksThePaddingOfTheLastBlock)
{
    // tail replaces the last three bytes of a block; plainLength is what remains after the pad is
    // removed and is read only when valid is true.
    struct PadCase {
        const char* name;
        std::uint8_t tail[3];
        bool valid;
        std::size_t plainLength;
    };
    // The last byte is the pad count. 0x11 is 17, more than a block holds; 07 02 03 asks for three
    // bytes of 03 and finds others; 07 02 01 has a count of one, so 15 bytes remain.
    const std::vector<PadCase> cases = {
        {"ZeroCount", {0x01, 0x01, 0x00}, false, 0},
        {"CountAboveBlock", {0x11, 0x11, 0x11}, false, 0},
        {"MismatchedPadBytes", {0x07, 0x02, 0x03}, false, 0},
        {"OneByte", {0x07, 0x02, 0x01}, true, 15},
        {"ThreeBytes", {0x03, 0x03, 0x03}, true, 13},
    };
    const Bytes key = Sequence(16, 9);
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes block = Sequence(16);
        std::copy(std::begin(c.tail), std::end(c.tail), block.end() - 3);
        const Bytes encrypted = *AesEcbEncrypt(key, block);
        const Bytes firstBlock(encrypted.begin(), encrypted.begin() + 16);
        const std::optional<Bytes> decrypted = AesEcbDecrypt(key, firstBlock);
        // Stops here on a mismatch, so the dereference below cannot meet an empty optional.
        ASSERT_EQ(decrypted.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*decrypted, Bytes(block.begin(), block.begin() + c.plainLength));
        }
    }
}

} // namespace
} // namespace engine
