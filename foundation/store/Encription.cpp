/*
 * Turns request text into Triple-DES cipher text in hex, and offers the hex decoding and MD5
 * helpers beside it. SimpleTripleDes passes key, vector and data through the same ASCII
 * conversion, then checks key length, key strength and vector length in that order, so the first
 * failed check decides the error. The operations keep no state between calls.
 */
#include "foundation/store/Encription.h"

#include "foundation/game/KEYS.h"

#include "engine/codec/CipherPadding.h"
#include "engine/codec/Md5.h"
#include "engine/codec/TripleDes.h"
#include "engine/core/Log.h"
#include "engine/text/Unicode.h"

#include <cstddef>
#include <optional>

namespace {

constexpr std::size_t kDesKeySize = 8;
constexpr std::size_t kIvSize = 8;

// The server reads the request as ASCII: one '?' per character it cannot hold, so a
// character of several UTF-8 bytes still counts once.
engine::Bytes ToAsciiBytes(std::string_view utf8) {
    // Size checks on the result count code points, not UTF-8 bytes: "aé" is three bytes in UTF-8
    // but comes out as two, 'a' and '?'.
    const std::u32string codePoints = engine::Utf8ToUtf32(utf8);
    engine::Bytes bytes;
    bytes.reserve(codePoints.size());
    for (char32_t c : codePoints) bytes.push_back(c < 0x80 ? static_cast<std::uint8_t>(c) : std::uint8_t{'?'});
    return bytes;
}

// DES ignores the low bit of every key byte (the parity bit), so two eighths that differ
// only there are the same DES key.
bool SameDesKey(const engine::Bytes& key, std::size_t first, std::size_t second) {
    // Forcing bit 0 on in both bytes hides the parity bit: 0x40 and 0x41 both become 0x41 and
    // match, while 0x42 becomes 0x43 and differs.
    for (std::size_t i = 0; i < kDesKeySize; ++i)
        if ((key[first + i] | 1u) != (key[second + i] | 1u)) return false;
    return true;
}

// The two-key and three-key forms whose EDE collapses into single DES.
bool IsWeakTripleDesKey(const engine::Bytes& key) {
    // The length must already be checked, since any size but 16 is read as 24 bytes.
    // Encrypt-decrypt-encrypt cancels when neighbouring keys are equal. Equal first and third keys
    // pass, as that is just the two-key form.
    if (key.size() == 2 * kDesKeySize) return SameDesKey(key, 0, kDesKeySize);
    return SameDesKey(key, 0, kDesKeySize) || SameDesKey(key, kDesKeySize, 2 * kDesKeySize);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

const std::string& Encription::COMMON_KEY() { return KEYS::Settings().COMMON_KEY; }

const std::string& Encription::COMMON_IV() { return KEYS::Settings().COMMON_IV; }

Encription::TripleDesResult Encription::SimpleTripleDes(std::string_view data, std::string_view key,
                                                        std::string_view iv) {
    const engine::Bytes keyBytes = ToAsciiBytes(key);
    if (keyBytes.size() != 2 * kDesKeySize && keyBytes.size() != 3 * kDesKeySize)
        return {{}, TripleDesError::InvalidKeyLength};
    if (IsWeakTripleDesKey(keyBytes)) return {{}, TripleDesError::WeakKey};
    const engine::Bytes ivBytes = ToAsciiBytes(iv);
    if (ivBytes.size() != kIvSize) return {{}, TripleDesError::InvalidIvLength};
    // Tested after the key and vector, so a bad key is reported even with nothing to encipher. The
    // default result has empty text and counts as Ok().
    if (data.empty()) return {};

    const std::optional<engine::Bytes> cipher =
        engine::TripleDesCbcEncrypt(keyBytes, ivBytes, ToAsciiBytes(data), engine::CipherPadding::Zeros);
    if (!cipher) return {{}, TripleDesError::CipherFailed};
    return {ByteArrayToString(*cipher), TripleDesError::None};
}

std::string Encription::ByteArrayToString(const engine::Bytes& bytes) {
    std::string hex = engine::ToHex(bytes);
    for (char& c : hex)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return hex;
}

engine::Bytes Encription::StringToByteArray(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        engine::Log::Warning("Encription.StringToByteArray: the hex text has an odd length (" +
                             std::to_string(hex.size()) + "); no bytes are returned.");
        return {};
    }
    engine::Bytes bytes;
    bytes.reserve(hex.size() / 2);
    // The parity check above keeps i + 1 in range. The first digit is the high half: "3F" gives 3
    // * 16 + 15 = 63.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            // The text itself may be key material, so only the position is named.
            engine::Log::Warning("Encription.StringToByteArray: the text holds a character that is not a hex digit "
                                 "near position " + std::to_string(i) + "; no bytes are returned.");
            return {};
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string Encription::Md5Sum(std::string_view text) { return engine::Md5Hex(text); }

std::string_view Encription::ErrorText(TripleDesError error) {
    switch (error) {
    case TripleDesError::None: return "no error";
    case TripleDesError::InvalidKeyLength: return "the Triple-DES key is not 16 or 24 characters long";
    case TripleDesError::WeakKey: return "the Triple-DES key is a known weak key";
    case TripleDesError::InvalidIvLength: return "the Triple-DES initialisation vector is not 8 characters long";
    case TripleDesError::CipherFailed: return "the crypto library could not encipher the data";
    }
    // Reached only by a number outside the enumeration; with no default label, compilers can warn
    // when a new member lacks a case.
    return "unknown error";
}
