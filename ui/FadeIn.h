#pragma once
// The fade of the full-screen overlay templates: when it starts it sets the overlay's alpha
// to 0 and fades it up to the template's colour over its duration; switched off before that,
// the overlay shows the template's colour at once (the race's opening black screen).

#include "engine/core/Component.h"
#include "engine/math/Color.h"

class FadeIn : public engine::MonoBehaviour {
    ENGINE_CLASS(FadeIn, engine::MonoBehaviour)
public:
    FadeIn() = default;
    static void Describe(engine::ClassBuilder<FadeIn>& c);

    void Start() override;
    void Update() override;

    /// Real seconds of the fade.
    float fadeDuration = 1.0f;
    /// The colour the overlay ends at (the template's own).
    engine::Color color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);

    /// The overlay's alpha now.
    float CurrentAlpha() const;

private:
    float m_elapsed = 0.0f;
    bool m_started = false;
};
