/*
 * Turns a key and a buffer into AES-ECB calls on the shared block cipher helpers. The key length
 * alone picks the cipher name, and an unsupported length ends the call before any cipher work
 * starts.
 */
#include "engine/codec/Aes.h"

#include "engine/codec/BlockCipher.h"

namespace engine {

namespace {

constexpr std::size_t kAesBlockSize = 16;

const char* AesEcbCipherName(std::size_t keySize)
{
    switch (keySize) {
    case 16: return "AES-128-ECB";
    case 24: return "AES-192-ECB";
    case 32: return "AES-256-ECB";
    default: return nullptr;
    }
}

} // namespace

std::optional<Bytes> AesEcbEncrypt(const Bytes& key, const Bytes& plain)
{
    const char* name = AesEcbCipherName(key.size());
    if (name == nullptr) {
        return std::nullopt;
    }
    // ECB takes no iv, and RunCipher compares iv lengths exactly, so the iv passed must be empty.
    return codec_detail::EncryptBlocks(name, key, {}, plain, kAesBlockSize, CipherPadding::PKCS7);
}

std::optional<Bytes> AesEcbDecrypt(const Bytes& key, const Bytes& cipher)
{
    const char* name = AesEcbCipherName(key.size());
    if (name == nullptr) {
        return std::nullopt;
    }
    return codec_detail::DecryptBlocks(name, key, {}, cipher, kAesBlockSize, CipherPadding::PKCS7);
}

} // namespace engine
