/*
 * Loads a face the first time its path is requested and keeps it until the process ends, so
 * returned references stay valid as the map grows.
 */
#include "engine/ui/FontCache.h"

#include "engine/ui/FontFace.h"

#include <map>
#include <memory>

namespace engine {

const FontFace& FontCache::Get(const std::string& path) {
    static std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces;
    // The default is looked up on each call, so an empty path follows later changes to it.
    const std::string& key = path.empty() ? FontFace::DefaultPath() : path;
    auto it = faces.find(key);
    if (it == faces.end()) it = faces.emplace(key, std::make_unique<FontFace>(key)).first;
    return *it->second;
}

} // namespace engine
