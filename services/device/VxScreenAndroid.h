#pragma once
// Screen service of Android: the base's per-frame size check, on a screen that can resize
// (rotation, split screen). Reports itself as not implemented, as the base does.

#include "services/device/VxScreen.h"

namespace VxPlugin {

class VxScreenAndroid : public VxScreen {
    ENGINE_CLASS(VxScreenAndroid, VxScreen)
public:
    bool CanScreenResize() const override { return true; }
};

} // namespace VxPlugin
