#pragma once
// Shorthands over VxJsonParser for the two container types.

#include "framework/HashValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace VxGameplay::Support {

class VxJsonExtensions {
public:
    VxJsonExtensions() = delete;

    /// VxJsonParser::jsonEncode of the table or map.
    static std::string toJson(const Hashtable& table);
    static std::string toJson(const TextMap& map);
    /// The decoded value when the text decodes to an object; nothing otherwise.
    static std::optional<Hashtable> hashtableFromJson(std::string_view json);
    /// The decoded value when the text decodes to an array; nothing otherwise.
    static std::optional<ArrayList> arrayListFromJson(std::string_view json);
};

} // namespace VxGameplay::Support
