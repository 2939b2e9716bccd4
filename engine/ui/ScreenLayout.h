#pragma once
// Screen layouts: template files (".prefab", see engine/data/SceneFile.h) below Resources,
// named <folder><resolution>/<name>_<resolution><suffix>, for example
// Prefabs/UI/1280/MAIN_MENU_1280. A screen loads its layout by name and resolution; when
// that file is missing the "960" layout of the same name stands in.

#include "engine/ui/ScreenLayoutDef.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;

struct ScreenLayout {
    /// The resource path of the layout for `resolution` (def.resolution is not read).
    static std::string PathFor(const ScreenLayoutDef& def, std::string_view resolution);

    /// Instantiates the layout under def.parent and returns the copy, making the scene's UI
    /// camera when it has none (UiManager::EnsureUICamera). A missing file logs the
    /// warning "Screen layout <path> is missing; loading <fallback path>." and loads the
    /// "960" layout; when that is missing too (or the name is empty) an error is logged and
    /// nullptr returned.
    static GameObject* Load(const ScreenLayoutDef& def);
};

} // namespace engine
