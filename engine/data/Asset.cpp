/*
 * Stores an asset's resource path and names the asset from it: "Textures/road" gives "road".
 */
#include "engine/data/Asset.h"

namespace engine {

void Asset::SetResourcePath(std::string path) {
    const std::size_t slash = path.rfind('/');
    SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    m_resourcePath = std::move(path);
}

} // namespace engine
