/*
 * Turns a layout definition into a resource path, loads the template there and instantiates it.
 * Load settles the resolution, builds the path with PathFor, tries the fallback resolution once if
 * nothing is found, and creates the copy only after a UI camera is ensured.
 */
#include "engine/ui/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Screen.h"
#include "engine/ui/LayoutResolution.h"
#include "engine/ui/UiManager.h"

#include <string>

namespace engine {

std::string ScreenLayout::PathFor(const ScreenLayoutDef& def, std::string_view resolution) {
    std::string path = def.folder;
    // The slash is added only where a non-empty folder lacks one: "UI" and "UI/" both give
    // UI/1280/MENU_1280 for the name MENU, and an empty folder gives no leading slash.
    if (!path.empty() && path.back() != '/') path += '/';
    path.append(resolution).append("/").append(def.name).append("_").append(resolution).append(def.suffix);
    return path;
}

GameObject* ScreenLayout::Load(const ScreenLayoutDef& def) {
    if (def.name.empty()) {
        Log::Error("ScreenLayout: a layout without a name cannot be loaded.");
        return nullptr;
    }
    const std::string resolution =
        def.resolution.empty() ? LayoutResolution::ForScreen(Screen::Width(), Screen::Height()) : def.resolution;
    const std::string path = PathFor(def, resolution);
    const GameObject* layout = Resources::Load<GameObject>(path);
    // If the fallback resolution was the one asked for, a second try would repeat the same path.
    if (!layout && resolution != LayoutResolution::kFallback) {
        const std::string fallback = PathFor(def, LayoutResolution::kFallback);
        Log::Warning("Screen layout " + path + " is missing; loading " + fallback + ".");
        layout = Resources::Load<GameObject>(fallback);
    }
    if (!layout) {
        Log::Error("Screen layout " + def.name + ": no layout file for resolution " + resolution + " nor " +
                   std::string(LayoutResolution::kFallback) + " below " + def.folder + ".");
        return nullptr;
    }
    // The layout's sprites are drawn and hit-tested through the scene's UI camera by default.
    UiManager::EnsureUICamera();
    return Object::Instantiate(layout, def.parent);
}

} // namespace engine
