#pragma once
// MD5 digests, for checksums and legacy protocol signatures (not for security).

#include "engine/codec/Bytes.h"

#include <string>
#include <string_view>

namespace engine {

/// The 16-byte digest; empty only if the crypto library cannot provide MD5 (logged as an error).
Bytes Md5(const Bytes& data);
Bytes Md5(std::string_view data);
/// The digest as 32 lower-case hex digits ("" when Md5 fails).
std::string Md5Hex(std::string_view data);

} // namespace engine
