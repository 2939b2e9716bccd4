#pragma once
// The heads-up display of a race scene, one per race scene. Main thread only.

#include "engine/core/Handle.h"
#include "ui/UIBase.h"

class HUDController : public UIBase {
    ENGINE_CLASS(HUDController, UIBase)
public:
    HUDController() = default;

    /// The display of the current race scene: set when the display is created (the first
    /// one of a scene keeps it); reads as none once that display is destroyed, and none
    /// before any race scene was loaded.
    static inline engine::Handle<HUDController> instance;

    /// Registers this display as `instance` unless a live one is already registered.
    void Awake() override;
};
