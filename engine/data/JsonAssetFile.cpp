/*
 * Parses one JSON object and hands out its values by key, remembering which keys were asked for so
 * that ReportUnknownKeys, called last, can name the rest.
 */
#include "engine/data/JsonAssetFile.h"

#include "engine/data/FieldJson.h"

namespace engine {

// Keeps a reference to `error`, so the sink must outlive this object. After a failure m_root stays
// a non-object, which the other methods test before they search it.
JsonAssetFile::JsonAssetFile(std::string_view bytes, const Asset::ErrorSink& error) : m_error(error) {
    JsonParseResult parsed = ParseJson(bytes);
    if (!parsed) {
        m_error(parsed.error);
        return;
    }
    if (!parsed.value.is_object()) {
        m_error("expected a JSON object, got " + std::string(parsed.value.type_name()));
        return;
    }
    m_root = std::move(parsed.value);
}

const Json* JsonAssetFile::Take(std::string_view key) {
    m_known.emplace(key);
    if (!m_root.is_object()) return nullptr;
    auto it = m_root.find(key);
    return it == m_root.end() ? nullptr : &*it;
}

bool JsonAssetFile::ReadValue(const FieldType& type, void* value, const Json& json, const std::string& where) {
    FieldReadContext context;
    context.error = [&](std::string message) { m_error(where + ": " + message); };
    return ReadField(type, value, json, context);
}

void JsonAssetFile::ReportUnknownKeys() {
    if (!m_root.is_object()) return;
    for (auto it = m_root.begin(); it != m_root.end(); ++it)
        if (!m_known.contains(it.key())) m_error("unknown key \"" + it.key() + "\"");
}

} // namespace engine
