#pragma once
// Shared by the AES and Triple-DES codecs; not meant for other callers.
// Padding is done here rather than in OpenSSL so that every mode runs the same path.

#include "engine/codec/Bytes.h"
#include "engine/codec/CipherPadding.h"

#include <cstddef>
#include <optional>

namespace engine::codec_detail {

/// Runs an OpenSSL cipher (fetched by name, e.g. "AES-128-ECB") with its own padding off.
/// The input must be whole blocks; nullopt when the key or iv length does not fit the
/// cipher, or when OpenSSL fails (the latter is logged as an error).
std::optional<Bytes> RunCipher(const char* cipherName, const Bytes& key, const Bytes& iv,
                               const Bytes& input, bool encrypt);

/// The plain text padded to whole blocks; nullopt for None on a partial block.
std::optional<Bytes> AddPadding(const Bytes& plain, std::size_t blockSize, CipherPadding padding);

/// Checks and strips the padding of decrypted whole blocks; nullopt on a bad pad.
std::optional<Bytes> RemovePadding(Bytes padded, std::size_t blockSize, CipherPadding padding);

/// The full encrypt path: pad, then run the cipher.
std::optional<Bytes> EncryptBlocks(const char* cipherName, const Bytes& key, const Bytes& iv,
                                   const Bytes& plain, std::size_t blockSize, CipherPadding padding);

/// The full decrypt path: check the length is whole blocks, run the cipher, unpad.
std::optional<Bytes> DecryptBlocks(const char* cipherName, const Bytes& key, const Bytes& iv,
                                   const Bytes& cipher, std::size_t blockSize, CipherPadding padding);

} // namespace engine::codec_detail
