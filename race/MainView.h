#pragma once
// The scene's main view, the object "Main Camera" that the race and replay view behaviours
// move and turn. Found by name on first use and kept as a handle, so a frame step does not
// look it up again; a scene without it leaves the behaviours with nothing to move (the race
// controller reports the missing object). Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

class MainView {
public:
    /// The name the race scenes give their main view.
    static constexpr const char* kName = "Main Camera";

    /// The view's object, transform and camera; nullptr when the scene has none.
    engine::GameObject* Object();
    engine::Transform* Transform();
    engine::Camera* Camera();

private:
    engine::Handle<engine::GameObject> m_object;
};
