#pragma once
// Test helper: hex text to bytes, for writing known-answer vectors.

#include "engine/codec/Bytes.h"

#include <string>
#include <string_view>

namespace engine::test {

/// Reads pairs of hex digits; white space between them is skipped.
inline Bytes FromHex(std::string_view hex)
{
    Bytes bytes;
    std::string digits;
    for (char c : hex) {
        if (c != ' ') {
            digits.push_back(c);
        }
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

/// Bytes 0, 1, 2, ... (wrapping), for round trips over many lengths.
inline Bytes Sequence(std::size_t length, std::uint8_t start = 0)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(start + i * 7);
    }
    return bytes;
}

} // namespace engine::test
