/*
 * Checks Triple-DES in CBC mode for both key lengths and all four paddings. Fixed cipher texts pin
 * the exact output, and a parameterised round trip covers sizes and alignment. The remaining tests
 * look at refusals: wrong key or IV lengths, broken blocks and malformed pads. To reach bad pads,
 * a chosen last block is encrypted without padding and then decrypted as if it had been padded.
 */
#include "engine/codec/TripleDes.h"

#include "TestHex.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

const char* PaddingName(CipherPadding padding)
{
    // Indexed by the enumerator's value, so the order must match CipherPadding, and a new padding
    // needs an entry here or the index runs past the end.
    static const char* const names[] = {"None", "Pkcs7", "Zeros", "AnsiX923"};
    return names[static_cast<int>(padding)];
}

} // namespace

// Readable test names in listings; GoogleTest looks for a parameter's printer beside its type.
void PrintTo(CipherPadding padding, std::ostream* os)
{
    *os << PaddingName(padding);
}

namespace {

using test::FromHex;
using test::Sequence;

const Bytes kKey24 = FromHex("0123456789abcdef fedcba9876543210 89abcdef01234567");
// The first 16 bytes of kKey24, so the two keys differ only in whether a third part follows.
const Bytes kKey16 = FromHex("0123456789abcdef fedcba9876543210");
const Bytes kIv = FromHex("1234567890abcdef");

// Both strings are copied into kTripleDesVectors during static initialisation, which runs from top
// to bottom within a file, so they must stay above it.
const std::string kAligned = "Now is the time for all "; // 24 bytes
const std::string kPartial = "Hello, drift!";            // 13 bytes

// key points at one of the namespace-scope keys, which live as long as the table.
struct TripleDesVector {
    const char* name;
    const Bytes* key;
    CipherPadding padding;
    std::string plain;
    const char* cipher;
    // What decrypting gives back: the plain text, plus the zeros for CipherPadding::Zeros.
    std::string decrypted;
};

// Cipher texts made on this machine by padding the plain text by hand and running
// `openssl enc -des-ede3-cbc -K <key> -iv 1234567890abcdef -nopad` (-des-ede-cbc for the 16-byte key).
const std::vector<TripleDesVector> kTripleDesVectors = {
    {"NoneAligned", &kKey24, CipherPadding::None, kAligned,
     "204011f986e35647 199e47af391620c5 bb9a5bcfc86db0bb", kAligned},
    {"ZerosAlignedAddsNothing", &kKey24, CipherPadding::Zeros, kAligned,
     "204011f986e35647 199e47af391620c5 bb9a5bcfc86db0bb", kAligned},
    {"ZerosPartial", &kKey24, CipherPadding::Zeros, kPartial, "25483d74b015a85e f3bab73d603119bc",
     kPartial + std::string(3, '\0')},
    {"Pkcs7Partial", &kKey24, CipherPadding::PKCS7, kPartial, "25483d74b015a85e 071f44000075c152", kPartial},
    {"Pkcs7AlignedAddsBlock", &kKey24, CipherPadding::PKCS7, kAligned,
     "204011f986e35647 199e47af391620c5 bb9a5bcfc86db0bb 374648322553e9ca", kAligned},
    {"AnsiX923Partial", &kKey24, CipherPadding::ANSIX923, kPartial, "25483d74b015a85e 8ef29de7ffaad83c",
     kPartial},
    {"AnsiX923AlignedAddsBlock", &kKey24, CipherPadding::ANSIX923, kAligned,
     "204011f986e35647 199e47af391620c5 bb9a5bcfc86db0bb b0f3574d5e83946a", kAligned},
    {"TwoKeyNone", &kKey16, CipherPadding::None, kAligned,
     "f85d4ab92066789e 1d0430671f28ae7a b9627d35385d2e24", kAligned},
    {"TwoKeyPkcs7", &kKey16, CipherPadding::PKCS7, kPartial, "90b6f34a9ccf0de8 4190f9b971ecabbd", kPartial},
};

TEST(TripleDes, KnownAnswers)
{
    for (const TripleDesVector& v : kTripleDesVectors) {
        SCOPED_TRACE(v.name);
        const Bytes cipher = FromHex(v.cipher);
        // Checked in both directions against fixed bytes, because a round trip alone would not
        // notice a wrong key order or IV used the same way on both sides.
        EXPECT_EQ(TripleDesCbcEncrypt(*v.key, kIv, ToBytes(v.plain), v.padding), cipher);
        EXPECT_EQ(TripleDesCbcDecrypt(*v.key, kIv, cipher, v.padding), ToBytes(v.decrypted));
    }
}

TEST(TripleDes, SixteenByteKeyRunsAsFirstKeySecondKeyFirstKey)
{
    Bytes expanded = kKey16;
    // Appending the first 8 bytes turns K1 K2 into the 24-byte key K1 K2 K1.
    expanded.insert(expanded.end(), kKey16.begin(), kKey16.begin() + 8);
    // 29 bytes pad to 32, so four chained blocks are compared.
    const Bytes plain = Sequence(29);
    EXPECT_EQ(TripleDesCbcEncrypt(kKey16, kIv, plain, CipherPadding::PKCS7),
              TripleDesCbcEncrypt(expanded, kIv, plain, CipherPadding::PKCS7));
}

using RoundTripParam = std::tuple<std::size_t, CipherPadding>;

class TripleDesRoundTrip : public ::testing::TestWithParam<RoundTripParam> {};

// GoogleTest accepts only letters, digits and underscores here, and each name must be unique
// within the suite; an example is Key16Pkcs7.
std::string RoundTripName(const ::testing::TestParamInfo<RoundTripParam>& info)
{
    return "Key" + std::to_string(std::get<0>(info.param)) + PaddingName(std::get<1>(info.param));
}

TEST_P(TripleDesRoundTrip, LengthsZeroToThirtyThree)
{
    const auto [keySize, padding] = GetParam();
    const Bytes key = keySize == 16 ? kKey16 : kKey24;
    // Runs past four blocks of 8, so each border is met with one byte less, an exact fit and one
    // byte more.
    for (std::size_t length = 0; length <= 33; ++length) {
        SCOPED_TRACE(length);
        const Bytes plain = Sequence(length, 3);
        const std::optional<Bytes> cipher = TripleDesCbcEncrypt(key, kIv, plain, padding);
        const bool aligned = length % 8 == 0;
        // Without padding, a partial block cannot be encrypted, so there is no cipher text to
        // carry into the checks below.
        if (padding == CipherPadding::None && !aligned) {
            EXPECT_EQ(cipher, std::nullopt);
            continue;
        }
        ASSERT_TRUE(cipher.has_value());
        const bool addsBlock = padding == CipherPadding::PKCS7 || padding == CipherPadding::ANSIX923;
        // Counted paddings add at least one byte, while zeros only fill a partial block. 13 bytes
        // give 16 either way, but 16 bytes give 24 with a count and stay 16 with zeros; an empty
        // input gives 8 and 0.
        const std::size_t expectedSize = addsBlock ? (length / 8 + 1) * 8 : (length + 7) / 8 * 8;
        EXPECT_EQ(cipher->size(), expectedSize);

        Bytes expected = plain;
        // Zero padding stores no count, so decryption cannot tell fill from data and leaves it in
        // place: 13 bytes come back as 16.
        if (padding == CipherPadding::Zeros) {
            expected.resize(expectedSize, 0);
        }
        EXPECT_EQ(TripleDesCbcDecrypt(key, kIv, *cipher, padding), expected);
    }
}

// Two key lengths times four paddings make eight instances of the test.
INSTANTIATE_TEST_SUITE_P(TripleDes, TripleDesRoundTrip,
                         ::testing::Combine(::testing::Values(16u, 24u),
                                          ::testing::Values(CipherPadding::None, CipherPadding::PKCS7,
                                                          CipherPadding::Zeros, CipherPadding::ANSIX923)),
                         RoundTripName);

TEST(TripleDes, RejectsBadKeyAndIvSizes)
{
    const Bytes plain = Sequence(16);
    // Aligned data without padding, so that in the loops below only the length under test can
    // cause a refusal.
    const Bytes cipher = *TripleDesCbcEncrypt(kKey24, kIv, plain, CipherPadding::None);
    // The valid lengths 16 and 24 are left out; 8 would be a single DES key and 32 an AES-256 one.
    for (std::size_t size : {0u, 8u, 15u, 17u, 23u, 25u, 32u}) {
        SCOPED_TRACE("key " + std::to_string(size));
        EXPECT_EQ(TripleDesCbcEncrypt(Sequence(size), kIv, plain, CipherPadding::None), std::nullopt);
        EXPECT_EQ(TripleDesCbcDecrypt(Sequence(size), kIv, cipher, CipherPadding::None), std::nullopt);
    }
    for (std::size_t size : {0u, 7u, 9u, 16u}) {
        SCOPED_TRACE("iv " + std::to_string(size));
        EXPECT_EQ(TripleDesCbcEncrypt(kKey24, Sequence(size), plain, CipherPadding::None), std::nullopt);
        EXPECT_EQ(TripleDesCbcDecrypt(kKey24, Sequence(size), cipher, CipherPadding::None), std::nullopt);
    }
}

TEST(TripleDes, RejectsCipherTextThatIsNotWholeBlocks)
{
    // 20 bytes are padded to 24, three whole blocks to cut from.
    const Bytes cipher = *TripleDesCbcEncrypt(kKey24, kIv, Sequence(20), CipherPadding::PKCS7);
    ASSERT_EQ(cipher.size(), 24u);
    // Repeated for each padding, since the whole-block rule must hold even where no pad is checked
    // afterwards.
    for (CipherPadding padding :
         {CipherPadding::None, CipherPadding::PKCS7, CipherPadding::Zeros, CipherPadding::ANSIX923}) {
        // Lengths just off a block border, below one block and above it; 8 and 16 are whole blocks
        // and so do not belong here.
        for (std::size_t length : {1u, 7u, 9u, 23u}) {
            SCOPED_TRACE(length);
            EXPECT_EQ(TripleDesCbcDecrypt(kKey24, kIv, Bytes(cipher.begin(), cipher.begin() + length), padding),
                      std::nullopt);
        }
    }
}

// PKCS7 and ANSIX923 add a block even to empty input, so an empty cipher text cannot be theirs.
// The other two turn empty input into empty output, and decrypting that must give a present but
// empty value, not nullopt.
TEST(TripleDes, EmptyCipherTextIsEmptyOnlyWithoutCountedPadding)
{
    EXPECT_EQ(TripleDesCbcDecrypt(kKey24, kIv, {}, CipherPadding::None), Bytes{});
    EXPECT_EQ(TripleDesCbcDecrypt(kKey24, kIv, {}, CipherPadding::Zeros), Bytes{});
    EXPECT_EQ(TripleDesCbcDecrypt(kKey24, kIv, {}, CipherPadding::PKCS7), std::nullopt);
    EXPECT_EQ(TripleDesCbcDecrypt(kKey24, kIv, {}, CipherPadding::ANSIX923), std::nullopt);
}

// Last blocks encrypted without padding, then decrypted as padded: the pad check must
// read the count and every pad byte.
TEST(TripleDes, ChecksThePaddingOnDecrypt)
{
    // lastBlock is the hex of the final 8 plain bytes, pad included.
    struct PadCase {
        const char* name;
        CipherPadding padding;
        const char* lastBlock;
        bool valid;
    };
    // The last byte is the count, 1 to 8. PKCS7 repeats it in each pad byte, so 02 03 03 fails on
    // its first byte. ANSIX923 wants zeros before it, so 00 00 03 passes while 03 03 03 and 01 00
    // 03 fail.
    const std::vector<PadCase> cases = {
        {"Pkcs7ZeroCount", CipherPadding::PKCS7, "4142434445464700", false},
        {"Pkcs7CountAboveBlock", CipherPadding::PKCS7, "4142434445464709", false},
        {"Pkcs7MismatchedByte", CipherPadding::PKCS7, "4142434445020303", false},
        {"Pkcs7WholeBlock", CipherPadding::PKCS7, "0808080808080808", true},
        {"Pkcs7ThreeBytes", CipherPadding::PKCS7, "4142434445030303", true},
        {"AnsiX923ZeroCount", CipherPadding::ANSIX923, "4142434445464700", false},
        {"AnsiX923CountAboveBlock", CipherPadding::ANSIX923, "4142434445464709", false},
        {"AnsiX923NonZeroPadByte", CipherPadding::ANSIX923, "4142434445010003", false},
        {"AnsiX923RejectsPkcs7Pad", CipherPadding::ANSIX923, "4142434445030303", false},
        {"AnsiX923ThreeBytes", CipherPadding::ANSIX923, "4142434445000003", true},
        {"AnsiX923WholeBlock", CipherPadding::ANSIX923, "0000000000000008", true},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A full data block comes first, so something is left even when the pad takes up the whole
        // last block.
        Bytes padded = Sequence(8);
        const Bytes last = FromHex(c.lastBlock);
        padded.insert(padded.end(), last.begin(), last.end());
        // None adds nothing, so the chosen bytes reach the cipher unchanged, malformed pads
        // included.
        const Bytes cipher = *TripleDesCbcEncrypt(kKey24, kIv, padded, CipherPadding::None);
        const std::optional<Bytes> plain = TripleDesCbcDecrypt(kKey24, kIv, cipher, c.padding);
        // Must stop on a mismatch, as plain is dereferenced below.
        ASSERT_EQ(plain.has_value(), c.valid);
        if (c.valid) {
            const std::size_t count = last.back();
            // The count covers itself: of 16 bytes, a pad of 3 leaves 13 and a pad of 8 leaves the
            // first block.
            EXPECT_EQ(*plain, Bytes(padded.begin(), padded.end() - static_cast<std::ptrdiff_t>(count)));
        }
    }
}

} // namespace
} // namespace engine
