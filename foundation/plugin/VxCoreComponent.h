#pragma once
// The component on the core scene object "TolmekCore". After every frame it compares the
// screen size with the size it last reported and raises VxCore's onScreenResize: once for a
// changed width and once more for a changed height. A change while nobody listens is kept
// and reported at the first frame that has a listener.

#include "engine/core/Component.h"

class VxCoreComponent : public engine::MonoBehaviour {
    ENGINE_CLASS(VxCoreComponent, engine::MonoBehaviour)
public:
    /// Takes the current screen size as the last reported one.
    VxCoreComponent();

    void LateUpdate() override;

private:
    int m_oldScreenWidth;  // pixels
    int m_oldScreenHeight; // pixels
};
