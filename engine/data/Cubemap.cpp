/*
 * Loads a cubemap's face size from JSON and succeeds only when that size ends up positive; data
 * that is not a JSON object fails at once and leaves m_size as it was.
 */
#include "engine/data/Cubemap.h"

#include "engine/data/JsonAssetFile.h"

namespace engine {

bool Cubemap::Read(std::string_view bytes, std::string_view, const ErrorSink& error) {
    JsonAssetFile file(bytes, error);
    if (!file.IsObject()) return false;
    int size = 0;
    const bool present = file.Take("size") != nullptr;
    if (!present) {
        error("missing key \"size\"");
    } else if (file.Read("size", size) && size <= 0) {
        error("key \"size\": a cubemap needs a positive size, got " + std::to_string(size));
        size = 0;
    }
    file.ReportUnknownKeys();
    m_size = size;
    return m_size > 0;
}

} // namespace engine
