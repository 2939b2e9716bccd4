#pragma once
// Turns a scene camera toward the player car: at start the camera on its own object takes
// the stored replay field of view ("ReplayCamFov", default 15) and the target becomes the
// object tagged "player"; every frame, after all other updates, while the target exists and
// `smooth` is off, the object looks at a point 2 metres above the target along its up. Not
// made by the program; a scene may place it. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Transform;
}

class SmoothLookAt : public engine::MonoBehaviour {
    ENGINE_CLASS(SmoothLookAt, engine::MonoBehaviour)
public:
    SmoothLookAt() = default;
    static void Describe(engine::ClassBuilder<SmoothLookAt>& c);

    /// Height above the target's origin, along its up, that the object looks at (metres).
    static constexpr float kLookHeight = 2.0f;

    void Start() override;
    void LateUpdate() override;

    /// What the object looks at; the start sets it to the object tagged "player".
    engine::Handle<engine::Transform> target;
    /// While set, the object is not turned.
    bool smooth = false;
};
