/*
 * Forwards to VxJsonParser and narrows the decoded value to the container the caller wants.
 */
#include "foundation/serialization/VxJsonExtensions.h"

#include "foundation/serialization/VxJsonParser.h"

#include <utility>

namespace VxGameplay::Support {

std::string VxJsonExtensions::toJson(const Hashtable& table) { return VxJsonParser::jsonEncode(table); }

std::string VxJsonExtensions::toJson(const TextMap& map) { return VxJsonParser::jsonEncode(map); }

std::optional<Hashtable> VxJsonExtensions::hashtableFromJson(std::string_view json) {
    HashValue value = VxJsonParser::jsonDecode(json);
    // A failed decode and a value of another kind both end in nullopt. The table can be moved out
    // because value is a local about to end.
    if (Hashtable* table = value.TryGet<Hashtable>()) return std::move(*table);
    return std::nullopt;
}

std::optional<ArrayList> VxJsonExtensions::arrayListFromJson(std::string_view json) {
    HashValue value = VxJsonParser::jsonDecode(json);
    if (ArrayList* list = value.TryGet<ArrayList>()) return std::move(*list);
    return std::nullopt;
}

} // namespace VxGameplay::Support
