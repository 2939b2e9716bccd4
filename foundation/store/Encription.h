#pragma once
// The game's digest and request cipher: MD5 as hex text (backup key, cash and unlock guards,
// signed score lines) and the Triple-DES cipher that hides the payload of every score-server
// request. No state beyond the configured key pair; any thread may call the operations, the
// key pair accessors main thread only.

#include "engine/codec/Bytes.h"

#include <string>
#include <string_view>

class Encription final {
public:
    Encription() = delete;

    /// Why SimpleTripleDes refused to encipher.
    enum class TripleDesError {
        None,
        /// The key is not 16 or 24 characters (after the ASCII conversion).
        InvalidKeyLength,
        /// A known weak key: with 16 characters the two halves, with 24 the first and second
        /// or the second and third eighths are the same DES key (parity bits ignored), so the
        /// cipher falls back to single DES.
        WeakKey,
        /// The initialisation vector is not 8 characters.
        InvalidIvLength,
        /// The crypto library failed (logged as an error by the codec).
        CipherFailed,
    };

    /// The result of SimpleTripleDes: the cipher text, or the reason it was refused.
    struct TripleDesResult {
        /// Upper-case hex, two digits per byte; empty when `error` is set.
        std::string text;
        TripleDesError error = TripleDesError::None;
        bool Ok() const { return error == TripleDesError::None; }
    };

    /// Triple-DES key of the score-server requests (24 ASCII characters), from the game's
    /// settings (KEYS). Valid until KEYS is reset or given other settings.
    static const std::string& COMMON_KEY();
    /// Triple-DES initialisation vector of those requests (8 ASCII characters).
    static const std::string& COMMON_IV();

    /// Enciphers `data` with Triple-DES (EDE) in CBC mode. The UTF-8 texts `data`, `key` and
    /// `iv` become ASCII bytes, each code point outside ASCII (and each undecodable sequence)
    /// one '?'. The data is padded with zero bytes to a whole 8-byte block only when it is
    /// not one already; empty data gives "". A key of 24 characters is K1 K2 K3, one of 16 is
    /// K1 K2 K1. A bad key or iv is reported in the result, never thrown and never logged.
    [[nodiscard]] static TripleDesResult SimpleTripleDes(std::string_view data, std::string_view key,
                                                         std::string_view iv);

    /// Upper-case hex, two digits per byte, no separators.
    static std::string ByteArrayToString(const engine::Bytes& bytes);
    /// One byte per pair of hex digits of either case. Text of odd length or with a character
    /// that is not a hex digit is a logged warning and gives no bytes.
    static engine::Bytes StringToByteArray(std::string_view hex);

    /// MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
    static std::string Md5Sum(std::string_view text);

    /// A short English description of the error, for the caller's log line.
    static std::string_view ErrorText(TripleDesError error);
};
