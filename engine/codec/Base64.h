#pragma once
// Base64 with the standard alphabet (RFC 4648 section 4).

#include "engine/codec/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Standard alphabet, '=' padding to a multiple of 4 characters, no line breaks.
std::string Base64Encode(const Bytes& data);

/// Accepts what Base64Encode writes, with white space (space, tab, CR, LF) allowed anywhere,
/// as .NET's Convert.FromBase64String does. nullopt on any other character, on a length
/// (without white space) that is not a multiple of 4, or on misplaced '=' padding.
std::optional<Bytes> Base64Decode(std::string_view text);

} // namespace engine
