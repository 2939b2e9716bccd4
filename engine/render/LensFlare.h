#pragma once
// A lens flare drawn where its object appears on screen (headlights, the sun). Headless it
// keeps its settings; hiding it is disabling the component or deactivating its object.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class LensFlare final : public Behaviour {
    ENGINE_CLASS(LensFlare, Behaviour)
public:
    LensFlare();
    ~LensFlare() override;
    static void Describe(ClassBuilder<LensFlare>& c);

    /// Tint of the whole flare (default white).
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    /// Size and strength multiplier (default 1); negative values become 0.
    float Brightness() const { return m_brightness; }
    void SetBrightness(float brightness);
    /// How fast the flare fades in and out when it is occluded, per second (default 3).
    float FadeSpeed() const { return m_fadeSpeed; }
    void SetFadeSpeed(float speed) { m_fadeSpeed = speed; }

private:
    Color m_color = Color::white;
    float m_brightness = 1.0f;
    float m_fadeSpeed = 3.0f;
};

} // namespace engine
