#pragma once
// What ScreenLayout::Load loads: a layout's folder, name, resolution and where it goes.

#include <string>

namespace engine {

class Transform;

struct ScreenLayoutDef {
    /// Resource folder of the layouts ("Prefabs/UI/"); each resolution has a folder below it.
    std::string folder = "Prefabs/UI/";
    /// Base name of the layout ("MAIN_MENU").
    std::string name;
    /// Resolution text ("1280"); empty: LayoutResolution::ForScreen of the current screen.
    std::string resolution;
    /// Text after the resolution in the file name (a language suffix); usually empty.
    std::string suffix;
    /// The screen object the layout is instantiated under; nullptr: a root of the active scene.
    Transform* parent = nullptr;
};

} // namespace engine
