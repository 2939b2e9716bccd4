/*
 * Runs block ciphers through OpenSSL's EVP interface, with padding handled here. Encryption pads
 * the plain text and then runs the cipher; decryption runs the cipher and then checks and strips
 * the pad. Both directions share RunCipher, which sees only whole blocks and has OpenSSL's padding
 * turned off. Expected failures travel back as nullopt through each step, and the two outer
 * functions also turn exceptions into a log entry and nullopt.
 */
#include "engine/codec/BlockCipher.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

#include <climits>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace engine::codec_detail {

namespace {

// These deleters let unique_ptr release the OpenSSL handles on every early return in RunCipher.
struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

void LogFailure(const char* cipherName, const char* step)
{
    Log::Error(std::string("BlockCipher: ") + step + " failed for " + cipherName);
}

} // namespace

std::optional<Bytes> RunCipher(const char* cipherName, const Bytes& key, const Bytes& iv,
                               const Bytes& input, bool encrypt)
{
    std::unique_ptr<EVP_CIPHER, CipherFree> cipher(EVP_CIPHER_fetch(nullptr, cipherName, nullptr));
    if (!cipher) {
        LogFailure(cipherName, "fetching the cipher");
        return std::nullopt;
    }
    const auto keyLength = static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher.get()));
    const auto ivLength = static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher.get()));
    const auto blockSize = static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher.get()));
    // OpenSSL receives bare pointers without lengths for key and iv, so a short buffer would be
    // read past its end. For a cipher without an iv, such as ECB, the iv must be empty.
    if (key.size() != keyLength || iv.size() != ivLength) {
        return std::nullopt;
    }
    // EVP counts lengths in int.
    if (input.size() % blockSize != 0 || input.size() > static_cast<std::size_t>(INT_MAX) - blockSize) {
        return std::nullopt;
    }

    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    // Padding must be switched off before any data goes in; otherwise OpenSSL would add or strip a
    // pad of its own on top of the one handled here.
    if (!context
        || EVP_CipherInit_ex2(context.get(), cipher.get(), key.data(), ivLength > 0 ? iv.data() : nullptr,
                              encrypt ? 1 : 0, nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        LogFailure(cipherName, "initialising the cipher");
        return std::nullopt;
    }

    // The spare block gives EVP the room it may ask for beyond the input size, and keeps the
    // buffer non-empty when the input is empty.
    Bytes output(input.size() + blockSize);
    int written = 0;
    if (!input.empty()
        && EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                            static_cast<int>(input.size())) != 1) {
        LogFailure(cipherName, "the cipher update");
        return std::nullopt;
    }
    int finalWritten = 0;
    // With padding off this step adds no data, but it fails if an incomplete block is left over.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        LogFailure(cipherName, "the cipher final step");
        return std::nullopt;
    }
    // Cuts the spare room off, leaving only the bytes that OpenSSL reported as written.
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return output;
}

std::optional<Bytes> AddPadding(const Bytes& plain, std::size_t blockSize, CipherPadding padding)
{
    const std::size_t partial = plain.size() % blockSize;
    Bytes padded = plain;
    switch (padding) {
    case CipherPadding::None:
        if (partial != 0) {
            return std::nullopt;
        }
        return padded;
    case CipherPadding::Zeros:
        // With 16-byte blocks, 20 bytes grow to 32, while 16 bytes or none stay as they are.
        if (partial != 0) {
            padded.resize(plain.size() + blockSize - partial, 0);
        }
        return padded;
    case CipherPadding::PKCS7:
    case CipherPadding::ANSIX923: {
        // With 16-byte blocks, 20 bytes leave a partial 4 and get 12 more. Aligned input gets a
        // whole extra block of 16, so the last byte is always a count. The count is stored in one
        // byte, so blockSize must not exceed 255.
        const std::size_t count = blockSize - partial;
        const std::uint8_t fill = padding == CipherPadding::PKCS7 ? static_cast<std::uint8_t>(count) : 0;
        padded.resize(plain.size() + count, fill);
        // Needed for ANSIX923, whose fill is zero; for PKCS7 it rewrites the same value.
        padded.back() = static_cast<std::uint8_t>(count);
        return padded;
    }
    }
    return std::nullopt;
}

std::optional<Bytes> RemovePadding(Bytes padded, std::size_t blockSize, CipherPadding padding)
{
    switch (padding) {
    case CipherPadding::None:
    case CipherPadding::Zeros:
        return padded;
    case CipherPadding::PKCS7:
    case CipherPadding::ANSIX923: {
        if (padded.empty()) {
            return std::nullopt;
        }
        const std::size_t count = padded.back();
        // The count comes from decrypted data, so it is bounded before use; a count above the
        // buffer size would make the subtraction below wrap around.
        if (count == 0 || count > blockSize || count > padded.size()) {
            return std::nullopt;
        }
        const std::uint8_t fill = padding == CipherPadding::PKCS7 ? static_cast<std::uint8_t>(count) : 0;
        // Checks the pad bytes before the count itself. For a 16-byte buffer ending in 5, indices
        // 11 to 14 must hold the fill, and the first 11 bytes are kept.
        for (std::size_t i = padded.size() - count; i + 1 < padded.size(); ++i) {
            if (padded[i] != fill) {
                return std::nullopt;
            }
        }
        padded.resize(padded.size() - count);
        return padded;
    }
    }
    return std::nullopt;
}

std::optional<Bytes> EncryptBlocks(const char* cipherName, const Bytes& key, const Bytes& iv,
                                   const Bytes& plain, std::size_t blockSize, CipherPadding padding)
{
    // The public codecs promise that nothing escapes; only allocation can throw here.
    try {
        std::optional<Bytes> padded = AddPadding(plain, blockSize, padding);
        if (!padded) {
            return std::nullopt;
        }
        return RunCipher(cipherName, key, iv, *padded, true);
    } catch (const std::exception& e) {
        Log::Exception(e);
        return std::nullopt;
    }
}

std::optional<Bytes> DecryptBlocks(const char* cipherName, const Bytes& key, const Bytes& iv,
                                   const Bytes& cipher, std::size_t blockSize, CipherPadding padding)
{
    try {
        // Empty input passes this check and comes out of RunCipher empty; RemovePadding then
        // refuses it for PKCS7 and ANSIX923, but returns it for None and Zeros.
        if (cipher.size() % blockSize != 0) {
            return std::nullopt;
        }
        std::optional<Bytes> padded = RunCipher(cipherName, key, iv, cipher, false);
        if (!padded) {
            return std::nullopt;
        }
        return RemovePadding(std::move(*padded), blockSize, padding);
    } catch (const std::exception& e) {
        Log::Exception(e);
        return std::nullopt;
    }
}

} // namespace engine::codec_detail
