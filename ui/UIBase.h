#pragma once
// Base of every screen component: one screen per scene, drawn by the screen's sprite-UI
// camera. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

class UIBase : public engine::MonoBehaviour {
    ENGINE_CLASS(UIBase, engine::MonoBehaviour)
protected:
    UIBase() = default;

public:
    static void Describe(engine::ClassBuilder<UIBase>& c);

    /// The orthographic camera that draws this screen's sprite UI, centred on the world
    /// origin (the camera named "UICamera"); none until the screen is given one.
    engine::Handle<engine::Camera> uiCamera;
};
