/*
 * Maps a state's free-running time to a position in its clip, using the wrap mode and length
 * looked up at each call.
 */
#include "engine/render/AnimationState.h"

#include <cmath>

namespace engine {

float AnimationState::Length() const {
    const AnimationClip* clip = Clip();
    return clip ? clip->Length() : 0.0f;
}

// Not wrapped: time 3 in a clip of length 2 gives 1.5.
float AnimationState::NormalizedTime() const {
    const float length = Length();
    return length > 0.0f ? m_time / length : 0.0f;
}

void AnimationState::SetWeight(float weight) {
    m_weight = weight;
    m_fading = false;
}

WrapMode AnimationState::EffectiveWrapMode() const {
    if (m_wrapMode != WrapMode::Default) return m_wrapMode;
    const AnimationClip* clip = Clip();
    const WrapMode own = clip ? clip->GetWrapMode() : WrapMode::Once;
    // A clip may itself be set to Default, which falls back to Once.
    return own == WrapMode::Default ? WrapMode::Once : own;
}

float AnimationState::SampleTime() const {
    const float length = Length();
    if (length <= 0.0f) return 0.0f;
    switch (EffectiveWrapMode()) {
    case WrapMode::Loop: {
        // fmod keeps the sign: for length 2, time -0.5 becomes 1.5.
        const float t = std::fmod(m_time, length);
        return t < 0.0f ? t + length : t;
    }
    case WrapMode::PingPong: {
        // One cycle is there and back: for length 2, time 3 gives 1.
        float t = std::fmod(std::fabs(m_time), 2.0f * length);
        return t > length ? 2.0f * length - t : t;
    }
    default: return std::fmin(std::fmax(m_time, 0.0f), length);
    }
}

} // namespace engine
