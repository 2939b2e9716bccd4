#pragma once
// AES in ECB mode with PKCS#7 padding, for formats and services that prescribe it.
// ECB leaks repeated blocks; do not choose it for new data.

#include "engine/codec/Bytes.h"

#include <optional>

namespace engine {

/// A key of 16, 24 or 32 bytes selects AES-128, -192 or -256. Always adds 1..16 bytes
/// of padding. nullopt for any other key length. Never throws.
std::optional<Bytes> AesEcbEncrypt(const Bytes& key, const Bytes& plain);

/// Reverses AesEcbEncrypt. nullopt for a bad key length, a cipher text that is not
/// whole 16-byte blocks (including empty), or bad padding (usually a wrong key). Never throws.
std::optional<Bytes> AesEcbDecrypt(const Bytes& key, const Bytes& cipher);

} // namespace engine
