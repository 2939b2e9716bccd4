#pragma once
// JSON reading and writing over nlohmann-json; callers work with its value type.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Ordered JSON: objects keep their keys in insertion order, so records are written
/// field by field in the order they were declared, and parsed text writes back unchanged.
using Json = nlohmann::ordered_json;

struct JsonParseResult {
    /// The parsed value; null when parsing failed.
    Json value;
    /// "" on success; otherwise "JSON parse error at offset N: <reason>", N counting bytes from 0.
    std::string error;

    /// True when the text parsed.
    explicit operator bool() const { return error.empty(); }
};

/// Deepest nesting of arrays and objects that ParseJson accepts.
inline constexpr std::size_t kMaxJsonDepth = 512;

/// Parses one complete JSON value (strict: no comments, no trailing text; strings must be
/// valid UTF-8; numbers within double range; at most kMaxJsonDepth levels). \u escapes,
/// surrogate pairs included, become UTF-8. Never throws.
JsonParseResult ParseJson(std::string_view text);

/// indent < 0: compact on one line; otherwise that many spaces per level. Non-ASCII
/// characters are written as UTF-8; invalid UTF-8 in strings is written as U+FFFD.
/// Never throws.
std::string WriteJson(const Json& value, int indent = -1);

} // namespace engine
