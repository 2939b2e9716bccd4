#pragma once
// A byte string and conversions between it, text and hex.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

/// The bytes of the text as they stand (no encoding conversion).
Bytes ToBytes(std::string_view text);
/// The bytes as a std::string of the same length (no encoding conversion).
std::string ToString(const Bytes& bytes);
/// Two lower-case hex digits per byte, no separators.
std::string ToHex(const Bytes& bytes);

} // namespace engine
