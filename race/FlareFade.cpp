/*
 * Sets a lens flare's grey level from the main camera's position and direction each time it is
 * called; nothing is kept between calls.
 */
#include "race/FlareFade.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"

void FlareFade::Describe(engine::ClassBuilder<FlareFade>& c) { c.Field("strength", &FlareFade::strength); }

void FlareFade::UpdateFlareColor() {
    engine::LensFlare* flare = GetComponent<engine::LensFlare>();
    engine::Camera* camera = engine::Camera::Main();
    if (!flare || !camera) return;
    const engine::Transform* eye = camera->GetTransform();
    const engine::Transform* self = GetTransform();
    const engine::Vector3 toFlare = self->Position() - eye->Position();
    // The flare faces the camera when its forward axis points back towards it.
    const bool facesCamera = engine::Vector3::Dot(self->Forward(), toFlare) < 0.0f;
    const float depth = engine::Vector3::Dot(toFlare, eye->Forward());
    // Testing depth first keeps a flare beside or behind the camera from dividing by zero or a
    // negative. With strength 10, depth 40 gives 0.25, and depth 5 gives 2, clamped to 1.
    const float grey = facesCamera && depth > 0.0f ? engine::Mathf::Clamp01(strength / depth) : 0.0f;
    flare->SetColor(engine::Color(grey, grey, grey, 1.0f));
}
