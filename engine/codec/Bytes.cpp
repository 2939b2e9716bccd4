/*
 * Copies bytes to and from strings by length, so embedded zero bytes survive, and renders them as
 * hex text.
 */
#include "engine/codec/Bytes.h"

namespace engine {

Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

std::string ToString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string ToHex(const Bytes& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // The high half goes first: 0x2C gives '2', then 'c'.
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

} // namespace engine
