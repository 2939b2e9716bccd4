#pragma once
// The fade of the full-screen overlay templates: when it starts it sets the overlay's alpha
// to 0 and fades it up to the template's colour over its duration; switched off before that,
// the overlay shows the template's colour at once (the race's opening black screen). With
// fadeToClear it runs the other way, from the template's colour down to clear (the fade from
// black). It colours the Sprite on its own object; the fade runs in real time, so a paused
// race (time scale 0) still fades.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace engine {
class Sprite;
}

class FadeIn : public engine::MonoBehaviour {
    ENGINE_CLASS(FadeIn, engine::MonoBehaviour)
public:
    FadeIn() = default;
    static void Describe(engine::ClassBuilder<FadeIn>& c);

    /// Shows the start of the fade at once, so the overlay never flashes its full colour first.
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Switched off before the fade started: the template's colour at once.
    void OnDisable() override;

    /// Real seconds of the fade; 0 shows the end at once. Negative or not finite: a logged
    /// warning and 0.
    float fadeDuration = 1.0f;
    /// The colour the overlay ends at (the template's own).
    engine::Color color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    /// Fade from `color` down to alpha 0 instead of up to it.
    bool fadeToClear = false;

    /// The overlay's alpha now.
    float CurrentAlpha() const { return m_alpha; }
    /// The fade has reached its end.
    bool IsFinished() const { return m_started && m_elapsed >= fadeDuration; }

private:
    /// Alpha at fraction `t` (0..1) of the fade.
    float AlphaAt(float t) const;
    void Show(float alpha);

    engine::Handle<engine::Sprite> m_sprite;
    float m_elapsed = 0.0f;
    float m_alpha = 0.0f;
    bool m_started = false;
};
