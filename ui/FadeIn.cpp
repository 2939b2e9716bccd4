/*
 * Drives a sprite's alpha from elapsed real time. Awake finds the sprite and shows fraction 0,
 * Start checks the duration and zeroes the clock, and Update advances it until IsFinished. All
 * three get the alpha from AlphaAt and apply it through Show, which records it even without a
 * sprite.
 */
#include "ui/FadeIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

void FadeIn::Describe(engine::ClassBuilder<FadeIn>& c) {
    c.Field("fadeDuration", &FadeIn::fadeDuration);
    c.Field("color", &FadeIn::color);
    c.Field("fadeToClear", &FadeIn::fadeToClear);
}

// With color.a 0.8 and t 0.25 this gives 0.2 when fading up and 0.6 when fading to clear.
float FadeIn::AlphaAt(float t) const { return color.a * (fadeToClear ? 1.0f - t : t); }

void FadeIn::Show(float alpha) {
    m_alpha = alpha;
    if (engine::Sprite* sprite = m_sprite.Get()) sprite->SetColor(engine::Color(color.r, color.g, color.b, alpha));
}

void FadeIn::Awake() {
    m_sprite = GetComponent<engine::Sprite>();
    if (!m_sprite.Get())
        engine::Log::Warning("FadeIn: \"" + GetGameObject()->GetName() + "\" has no Sprite; the fade shows nothing.",
                             this);
    Show(AlphaAt(0.0f));
}

void FadeIn::Start() {
    if (!std::isfinite(fadeDuration) || fadeDuration < 0.0f) {
        engine::Log::Warning("FadeIn.Start: fade duration " + engine::FormatFloat(fadeDuration) +
                                 " s is out of range 0 and up; using 0 (the end of the fade at once).",
                             this);
        fadeDuration = 0.0f;
    }
    m_started = true;
    m_elapsed = 0.0f;
    Show(AlphaAt(fadeDuration > 0.0f ? 0.0f : 1.0f));
}

void FadeIn::Update() {
    if (IsFinished()) return;
    m_elapsed += engine::Time::UnscaledDeltaTime();
    // The cap keeps a late frame from overshooting: 2.1 s of a 2 s fade is fraction 1. A duration
    // of 0 skips the division.
    Show(AlphaAt(fadeDuration > 0.0f ? std::min(m_elapsed / fadeDuration, 1.0f) : 1.0f));
}

void FadeIn::OnDisable() {
    // A fade already under way keeps the alpha it had reached.
    if (!m_started) Show(color.a);
}
