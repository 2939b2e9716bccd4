#pragma once
// The playback state of one clip in an animation player (Animation.h): time, speed, weight,
// layer, blend mode and wrap mode. An enabled state with a weight above 0 poses the objects.

#include "engine/core/Handle.h"
#include "engine/render/AnimationClip.h"

#include <string>

namespace engine {

/// Blend: the state's pose is mixed with the others by weight. Additive: its change from the
/// clip's first pose is added on top.
enum class AnimationBlendMode { Blend = 0, Additive = 1 };

class AnimationState {
public:
    AnimationState(std::string name, AnimationClip* clip) : m_name(std::move(name)), m_clip(clip) {}

    const std::string& Name() const { return m_name; }
    /// nullptr once the clip asset has been freed.
    AnimationClip* Clip() const { return m_clip.Get(); }
    /// The clip's length in seconds (0 without a clip).
    float Length() const;

    /// Seconds into the clip; keeps growing past the end while looping.
    float Time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    /// Time / Length (0 for a clip of length 0).
    float NormalizedTime() const;
    void SetNormalizedTime(float normalized) { m_time = normalized * Length(); }
    /// Playback rate; 0 holds the time where it is set by hand; negative plays backwards.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    /// 0..1 share in the blend (values are used as they are; a layer whose weights add up to
    /// more than 1 is scaled down to 1). Setting it ends a running fade.
    float Weight() const { return m_weight; }
    void SetWeight(float weight);
    /// Higher layers take their weight first; lower layers share what is left.
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    AnimationBlendMode BlendMode() const { return m_blendMode; }
    void SetBlendMode(AnimationBlendMode mode) { m_blendMode = mode; }
    /// Default: the clip's own wrap mode.
    WrapMode GetWrapMode() const { return m_wrapMode; }
    void SetWrapMode(WrapMode mode) { m_wrapMode = mode; }
    /// The wrap mode in effect (never Default).
    WrapMode EffectiveWrapMode() const;
    /// Playing: the state advances with its speed and poses the objects.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    /// Where in the clip the state poses at its current time (wrap mode applied), in seconds.
    float SampleTime() const;

private:
    friend class Animation;
    std::string m_name;
    Handle<AnimationClip> m_clip;
    float m_time = 0.0f;
    float m_speed = 1.0f;
    float m_weight = 0.0f;
    int m_layer = 0;
    AnimationBlendMode m_blendMode = AnimationBlendMode::Blend;
    WrapMode m_wrapMode = WrapMode::Default;
    bool m_enabled = false;
    // Fade toward m_fadeTarget at m_fadeRate weight per second; stops the state at 0 when asked.
    bool m_fading = false;
    float m_fadeTarget = 0.0f;
    float m_fadeRate = 0.0f;
    bool m_stopWhenFaded = false;
};

} // namespace engine
