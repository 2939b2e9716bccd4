/*
 * Sets the camera up once in Start, then re-aims the object in LateUpdate from the target's
 * current position.
 */
#include "race/camera/SmoothLookAt.h"

#include "foundation/game/CONST.h"
#include "foundation/store/PlayerPrefsExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {
constexpr const char* kTargetTag = "player";
}

void SmoothLookAt::Describe(engine::ClassBuilder<SmoothLookAt>& c) {
    c.Field("target", &SmoothLookAt::target);
    c.Field("smooth", &SmoothLookAt::smooth);
}

void SmoothLookAt::Start() {
    if (engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>())
        camera->SetFieldOfView(static_cast<float>(PlayerPrefsExt::GetInt(CONST::KEY_REPLAY_CAM_FOV, CONST::REPLAY_CAM_FOV)));
    else
        engine::Log::Warning("SmoothLookAt.Start: \"" + GetGameObject()->GetName() +
                                 "\" has no camera; its field of view stays as it is.",
                             this);
    const engine::GameObject* player = engine::GameObject::FindWithTag(kTargetTag);
    // Replaces any target set beforehand, even with none. The search is not repeated, so a player
    // tagged later is not picked up.
    target = player ? player->GetTransform() : nullptr;
}

void SmoothLookAt::LateUpdate() {
    const engine::Transform* t = target.Get();
    if (!t || smooth) return;
    // Uses the target's own up, not the world's: for a car at the origin lying on its side with up
    // (1, 0, 0), the point is (2, 0, 0).
    GetTransform()->LookAt(t->Position() + t->Up() * kLookHeight);
}
