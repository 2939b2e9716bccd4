/*
 * Runs Triple-DES in CBC mode by checking the key and IV lengths here and leaving the block work
 * and padding to the codec_detail helpers. The key length alone picks the OpenSSL cipher name.
 */
#include "engine/codec/TripleDes.h"

#include "engine/codec/BlockCipher.h"

namespace engine {

namespace {

constexpr std::size_t kDesBlockSize = 8;

// OpenSSL's two-key variant already runs K1 K2 K1.
const char* TripleDesCipherName(std::size_t keySize)
{
    switch (keySize) {
    case 16: return "DES-EDE-CBC";
    case 24: return "DES-EDE3-CBC";
    default: return nullptr;
    }
}

} // namespace

std::optional<Bytes> TripleDesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain,
                                         CipherPadding padding)
{
    const char* name = TripleDesCipherName(key.size());
    // Both lengths are settled before the helper runs: a 32-byte key, for instance, gets a null
    // name and ends here as nullopt.
    if (name == nullptr || iv.size() != kDesBlockSize) {
        return std::nullopt;
    }
    return codec_detail::EncryptBlocks(name, key, iv, plain, kDesBlockSize, padding);
}

std::optional<Bytes> TripleDesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher,
                                         CipherPadding padding)
{
    const char* name = TripleDesCipherName(key.size());
    if (name == nullptr || iv.size() != kDesBlockSize) {
        return std::nullopt;
    }
    return codec_detail::DecryptBlocks(name, key, iv, cipher, kDesBlockSize, padding);
}

} // namespace engine
