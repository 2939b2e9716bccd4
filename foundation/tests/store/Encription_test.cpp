/*
 * Pins down the digest, triple-DES and hex helpers against fixed known answers, so any change in
 * how text becomes bytes shows up as a different hex string. The tests walk tables of cases, and
 * SCOPED_TRACE names the row that failed. The two kinds of failure report differently: the cipher
 * returns an error code with an empty text and logs nothing, while the hex reader returns no bytes
 * and logs a warning. The hex pair is also run over a real cipher text, which ties the two halves
 * together.
 */
#include "foundation/store/Encription.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Error = Encription::TripleDesError;

// The request cipher's key pair as shipped; the tests use the literals so that they do not
// depend on the settings file.
constexpr const char* kKey = "Bn93Lt7fKe2RvZx81qmPcoYw";
// Eight characters, one DES block. It is the length the cipher accepts for an iv: the refusal
// table below shows seven and nine both failing.
constexpr const char* kIv = "Kx7mR2qd";

TEST(EncriptionMd5Sum, StandardVectorsAndUtf8Bytes) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        // The UTF-8 bytes C3 A9 of the é are digested, not a '?' and not Latin-1 E9.
        {"Caf\u00e9", "4655bd14eebfaf444e5b33d6851dbbd0"},
        {"\U0001F3C1 drift", "802c057d59d336fd23acebdb7226f310"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encription::Md5Sum(c.text), c.digest);
    }
    // The cipher replaces é with a question mark before it works on the text, but the digest must
    // not. If it did, these two inputs would become the same bytes and the digests would match.
    EXPECT_NE(Encription::Md5Sum("Caf\u00e9"), Encription::Md5Sum("Caf?"));
    EXPECT_NE(Encription::Md5Sum("Caf\u00e9"), "355c5442233eb033103eb7e1255a17db") << "the Latin-1 digest";
}

// Cipher texts made on this machine by zero-padding the ASCII text by hand and running
// `openssl enc -des-ede3-cbc -nopad -K <hex of key> -iv <hex of iv>` (-des-ede-cbc for the
// 16-character key).
TEST(EncriptionSimpleTripleDes, KnownAnswers) {
    struct Case {
        const char* name;
        std::string data;
        std::string key;
        const char* cipher;
    };
    // The second row begins with the sixteen digits of the first, because in CBC the first block
    // depends only on the key, the iv and its own eight bytes. The ninth character then opens a
    // second block, filled up with seven zero bytes. The row with the flag shows that a character
    // of four UTF-8 bytes still shrinks to one question mark.
    const std::vector<Case> cases = {
        {"EightCharactersOneBlock", "DriftCar", kKey, "A7BA812ACECEA7CD"},
        {"NineCharactersZeroPadded", "DriftCars", kKey, "A7BA812ACECEA7CD7621C998AC0EB6D9"},
        {"AlignedGetsNoExtraBlock", "0123456789abcdef", kKey, "213FD7BEBE9E9A1E39E6D90ED5B10E1B"},
        {"RequestLine", "score=1234&name=DRIFTER", kKey, "3585C4B5E091549335D0F1E47F760F8E9E055176945DC756"},
        {"NonAsciiLetterIsOneQuestionMark", "Caf\u00e9 racer", kKey, "85312E0B857905BFE7B0AB4FDFF2C0A2"},
        {"EveryCodePointIsOneQuestionMark", "x\u00e9\U0001F3C1y", kKey, "C67FBCEC543AE9F6"},
        {"SixteenCharacterKey", "DriftCars", "Bn93Lt7fKe2RvZx8", "57BA370E4AE0A873230A371FDE66BF5B"},
        {"EmptyGivesEmpty", "", kKey, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Encription::TripleDesResult result = Encription::SimpleTripleDes(c.data, c.key, kIv);
        EXPECT_TRUE(result.Ok()) << Encription::ErrorText(result.error);
        EXPECT_EQ(result.text, c.cipher);
    }
}

TEST(EncriptionSimpleTripleDes, OutputLengthFollowsTheZeroPadding) {
    for (std::size_t length = 0; length <= 25; ++length) {
        SCOPED_TRACE(length);
        const Encription::TripleDesResult result = Encription::SimpleTripleDes(std::string(length, 'd'), kKey, kIv);
        ASSERT_TRUE(result.Ok());
        // Each started block of 8 bytes gives 16 hex digits, and full blocks get no extra one.
        // Length 0 gives 7 / 8 = 0 digits, length 8 gives 15 / 8 = 1 block or 16 digits, and
        // length 9 gives 16 / 8 = 2 blocks or 32 digits.
        EXPECT_EQ(result.text.size(), (length + 7) / 8 * 16);
    }
}

TEST(EncriptionSimpleTripleDes, NonAsciiIsEncipheredExactlyAsQuestionMarks) {
    // Only the text is kept and the error is dropped, so two refused calls would both give an
    // empty text and compare equal. The last check of this test rules that out for the key and iv
    // pair.
    const auto cipher = [](const std::string& data, const std::string& key, const std::string& iv) {
        return Encription::SimpleTripleDes(data, key, iv).text;
    };
    EXPECT_EQ(cipher("na\u00efve \u65e5\u672c", kKey, kIv), cipher("na?ve ??", kKey, kIv));
    // Broken UTF-8 cannot be read as a character either.
    EXPECT_EQ(cipher("a\xff" "b", kKey, kIv), cipher("a?b", kKey, kIv));
    // The key and iv are converted the same way, so their lengths count characters.
    EXPECT_EQ(cipher("DriftCars", "Bn93Lt7fKe2RvZx81qmPcoY\u00e9", "Kx7mR2q\u00e9"),
              cipher("DriftCars", "Bn93Lt7fKe2RvZx81qmPcoY?", "Kx7mR2q?"));
    EXPECT_FALSE(cipher("DriftCars", "Bn93Lt7fKe2RvZx81qmPcoY?", "Kx7mR2q?").empty());
}

// Triple DES encrypts with the first key, decrypts with the second and encrypts with the third. A
// 16-character key reuses its first half as the third key, so both spellings must give the same
// cipher text.
TEST(EncriptionSimpleTripleDes, ThreeKeysWithFirstEqualToLastRunAsTwoKeys) {
    const Encription::TripleDesResult threeKeys = Encription::SimpleTripleDes("DriftCars", "ABCDEFGH12345678ABCDEFGH", kIv);
    ASSERT_TRUE(threeKeys.Ok());
    EXPECT_EQ(threeKeys.text, Encription::SimpleTripleDes("DriftCars", "ABCDEFGH12345678", kIv).text);
}

TEST(EncriptionSimpleTripleDes, RefusesBadKeysAndIvsWithoutLogging) {
    struct Case {
        const char* name;
        std::string data;
        std::string key;
        std::string iv;
        Error error;
    };
    // The key is judged even when there is nothing to encipher, so empty data does not hide a bad
    // key. Twenty letters and two é make 24 bytes but only 22 characters; a check that counted
    // bytes would let that key through. '@' is 0x40 and 'A' is 0x41, so those two differ in the
    // lowest bit alone.
    const std::vector<Case> cases = {
        {"EmptyKey", "DriftCar", "", kIv, Error::InvalidKeyLength},
        {"EightCharacterKey", "DriftCar", "ABCDEFGH", kIv, Error::InvalidKeyLength},
        {"FifteenCharacterKey", "DriftCar", "ABCDEFGH1234567", kIv, Error::InvalidKeyLength},
        {"TwentyThreeCharacterKey", "DriftCar", "Bn93Lt7fKe2RvZx81qmPcoY", kIv, Error::InvalidKeyLength},
        {"TwentyFiveCharacterKey", "DriftCar", "Bn93Lt7fKe2RvZx81qmPcoYwX", kIv, Error::InvalidKeyLength},
        {"ThirtyTwoCharacterKey", "DriftCar", std::string(32, 'k'), kIv, Error::InvalidKeyLength},
        {"KeyLengthCountsCharactersNotBytes", "DriftCar", std::string(20, 'k') + "\u00e9\u00e9", kIv,
         Error::InvalidKeyLength},
        {"TwoKeyHalvesEqual", "DriftCar", "ABCDEFGHABCDEFGH", kIv, Error::WeakKey},
        {"FirstAndSecondKeysEqual", "DriftCar", "ABCDEFGHABCDEFGH12345678", kIv, Error::WeakKey},
        {"SecondAndThirdKeysEqual", "DriftCar", "12345678ABCDEFGHABCDEFGH", kIv, Error::WeakKey},
        // '@' and 'A' differ only in the parity bit, which DES ignores.
        {"KeysEqualButForParityBits", "DriftCar", "ABCDEFGH@BCDEFGH12345678", kIv, Error::WeakKey},
        {"WeakKeyEvenForEmptyData", "", "ABCDEFGHABCDEFGH12345678", kIv, Error::WeakKey},
        {"BadKeyEvenForEmptyData", "", "short", kIv, Error::InvalidKeyLength},
        {"EmptyIv", "DriftCar", kKey, "", Error::InvalidIvLength},
        {"SevenCharacterIv", "DriftCar", kKey, "Kx7mR2q", Error::InvalidIvLength},
        {"NineCharacterIv", "DriftCar", kKey, "Kx7mR2qdX", Error::InvalidIvLength},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Encription::TripleDesResult result = Encription::SimpleTripleDes(c.data, c.key, c.iv);
        // An empty text alone does not mean failure, since empty data under a good key also gives
        // one. Callers have to ask Ok() or look at the error.
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.error, c.error) << Encription::ErrorText(result.error);
        EXPECT_EQ(result.text, "");
    }
    EXPECT_TRUE(log.Messages().empty()) << "keys are never logged";
}

TEST(EncriptionHex, ByteArrayToStringIsUpperCaseWithoutSeparators) {
    EXPECT_EQ(Encription::ByteArrayToString({0x00, 0xAB, 0x0F, 0xF0, 0x9C, 0xFF}), "00AB0FF09CFF");
    EXPECT_EQ(Encription::ByteArrayToString({}), "");
}

TEST(EncriptionHex, StringToByteArrayReadsEitherCase) {
    EXPECT_EQ(Encription::StringToByteArray("00aB0ff09CFf"), (engine::Bytes{0x00, 0xAB, 0x0F, 0xF0, 0x9C, 0xFF}));
    EXPECT_EQ(Encription::StringToByteArray(""), engine::Bytes{});
    // A real cipher text must survive the way to bytes and back unchanged, which holds because the
    // cipher also writes upper-case digits.
    const std::string cipher = Encription::SimpleTripleDes("DriftCars", kKey, kIv).text;
    EXPECT_EQ(Encription::ByteArrayToString(Encription::StringToByteArray(cipher)), cipher);
}

TEST(EncriptionHex, StringToByteArrayWarnsAndGivesNoBytesForBadText) {
    struct Case {
        const char* text;
        const char* warning;
    };
    // The position is where the pair of digits starts, hence "near": in "0x1f" the x stands at 1,
    // but its pair starts at 0. In "00GZ" the first pair is good, yet its byte is not returned
    // either.
    const std::vector<Case> cases = {
        {"ABC", "Encription.StringToByteArray: the hex text has an odd length (3); no bytes are returned."},
        {"A", "Encription.StringToByteArray: the hex text has an odd length (1); no bytes are returned."},
        {"00GZ", "Encription.StringToByteArray: the text holds a character that is not a hex digit near position 2; "
                 "no bytes are returned."},
        {"0x1f", "Encription.StringToByteArray: the text holds a character that is not a hex digit near position 0; "
                 "no bytes are returned."},
        {"ab c", "Encription.StringToByteArray: the text holds a character that is not a hex digit near position 2; "
                 "no bytes are returned."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each row, so that a warning from an earlier row cannot satisfy this
        // one.
        engine::LogCapture log;
        EXPECT_EQ(Encription::StringToByteArray(c.text), engine::Bytes{});
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, c.warning));
    }
}

} // namespace
