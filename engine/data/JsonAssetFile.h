#pragma once
// Reads the small JSON files that describe assets (.mat, .physicmat, .cubemap, .audio):
// one object of known keys. Used by the asset classes' Read.

#include "engine/codec/Json.h"
#include "engine/core/Reflection.h"
#include "engine/data/Asset.h"

#include <set>
#include <string>
#include <string_view>

namespace engine {

class JsonAssetFile {
public:
    /// Parses `bytes`; a parse error or a value other than an object is reported.
    JsonAssetFile(std::string_view bytes, const Asset::ErrorSink& error);

    /// False when the file is unusable (already reported).
    bool IsObject() const { return m_root.is_object(); }

    /// The value under `key`, or nullptr when absent; the key counts as known either way.
    const Json* Take(std::string_view key);
    /// Sets `value` from `key` when present; a value of the wrong kind is reported and
    /// leaves `value` unchanged. False only when it was present and wrong.
    template <class T> bool Read(std::string_view key, T& value) {
        const Json* json = Take(key);
        return !json || ReadValue(FieldTypeOf<T>(), &value, *json, "key \"" + std::string(key) + "\"");
    }
    /// Same for a value found elsewhere (a map entry); `where` names it in messages.
    bool ReadValue(const FieldType& type, void* value, const Json& json, const std::string& where);

    /// Reports every key that no Take or Read asked for.
    void ReportUnknownKeys();
    void Report(std::string message) const { m_error(std::move(message)); }

private:
    Json m_root;
    const Asset::ErrorSink& m_error;
    std::set<std::string, std::less<>> m_known;
};

} // namespace engine
