/*
 * Computes MD5 through OpenSSL's one-shot digest call: both overloads pass a raw pointer and size
 * to one helper, and the hex form encodes their result.
 */
#include "engine/codec/Md5.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

namespace engine {

namespace {

Bytes Digest(const void* data, std::size_t size)
{
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // A FIPS-only configuration refuses MD5; report it instead of returning garbage.
    if (EVP_Digest(data, size, digest.data(), &length, EVP_md5(), nullptr) != 1) {
        Log::Error("Md5: the crypto library could not compute an MD5 digest");
        return {};
    }
    // The buffer starts at OpenSSL's largest digest size and shrinks to the 16 bytes MD5 reports.
    digest.resize(length);
    return digest;
}

} // namespace

Bytes Md5(const Bytes& data)
{
    return Digest(data.data(), data.size());
}

Bytes Md5(std::string_view data)
{
    return Digest(data.data(), data.size());
}

std::string Md5Hex(std::string_view data)
{
    return ToHex(Md5(data));
}

} // namespace engine
