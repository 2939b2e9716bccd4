/*
 * Recolours the flare only when UpdateFlareColor is called; there is no update of its own.
 */
#include "race/dressing/FlareFade.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

void FlareFade::Describe(engine::ClassBuilder<FlareFade>& c) { c.Field("strength", &FlareFade::strength); }

void FlareFade::Start() { m_lensFlare = GetComponent<engine::LensFlare>(); }

void FlareFade::UpdateFlareColor() {
    // Searched again on each call while empty, so a lens flare added later is still found.
    if (!m_lensFlare.Get()) m_lensFlare = GetComponent<engine::LensFlare>();
    engine::LensFlare* flare = m_lensFlare.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!flare || !camera) return;
    const engine::Transform* eye = camera->GetTransform();
    const engine::Transform* self = GetTransform();
    const engine::Vector3 viewForward = eye->Forward();
    float grey = 0.0f;
    // A flare exactly edge-on to the view gives 0 and counts as facing away.
    if (engine::Vector3::Dot(viewForward, self->Forward()) < 0.0f) {
        // With strength 10, depth 40 gives 0.25, depth 5 gives 2 clamped to 1, and depth -5 gives
        // -2 clamped to 0.
        const float depth = engine::Vector3::Dot(self->Position() - eye->Position(), viewForward);
        // strength / 0 is unbounded: a flare level with the camera shows at full strength.
        grey = depth == 0.0f ? 1.0f : engine::Mathf::Clamp01(strength / depth);
    }
    flare->SetColor(engine::Color(grey, grey, grey, 1.0f));
}
