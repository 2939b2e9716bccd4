#pragma once
// Triple-DES (EDE) in CBC mode with a caller-chosen padding, for legacy formats and services.

#include "engine/codec/Bytes.h"
#include "engine/codec/CipherPadding.h"

#include <optional>

namespace engine {

/// key: 24 bytes (K1 K2 K3) or 16 bytes (K1 K2, used as K1 K2 K1); iv: 8 bytes.
/// nullopt for other key or iv lengths, or for CipherPadding::None on a partial block.
/// Never throws.
std::optional<Bytes> TripleDesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain,
                                         CipherPadding padding);

/// Reverses TripleDesCbcEncrypt with the same padding. nullopt for bad key or iv lengths,
/// a cipher text that is not whole 8-byte blocks, or a bad PKCS7/ANSIX923 pad.
/// With CipherPadding::Zeros the zero bytes stay in the result. Never throws.
std::optional<Bytes> TripleDesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher,
                                         CipherPadding padding);

} // namespace engine
