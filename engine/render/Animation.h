#pragma once
// Plays authored clips (AnimationClip.h) on its object and descendants, one state per clip
// name. Enabled states advance in the render step on game time (nothing moves at time scale
// 0) and their poses are blended into the objects' local transforms. Per channel (the
// position, rotation or scale of one object), higher layers take their weight first, states
// of one layer share it by weight (scaled down when they add up to more than 1), and what is
// left keeps the channel's current value; additive states then add their change from the
// clip's first pose.
//
// Wrap modes at the clip's end: Once stops the state (and rewinds it) after posing the last
// frame; Loop starts over; PingPong runs back and forth; ClampForever holds the last pose and
// keeps playing. With play-automatically set (default) the default clip starts on the first
// render step unless Play, CrossFade or Stop was called before.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationState.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace animation_detail {
/// One curve of an enabled state, on the object it poses.
struct Contribution {
    Transform* target;
    AnimatedProperty property;
    const AnimationState* state;
    const AnimationClip::Curve* curve;
};
} // namespace animation_detail

class Animation final : public Behaviour {
    ENGINE_CLASS(Animation, Behaviour)
public:
    Animation();
    ~Animation() override;
    static void Describe(ClassBuilder<Animation>& c);

    // ---- Clips ----
    /// The default clip (also one of the states).
    AnimationClip* Clip() const { return m_clip.Get(); }
    void SetClip(AnimationClip* clip);
    /// Adds a state named `name` for the clip (replacing a state of that name). A null clip
    /// is a logged error.
    void AddClip(AnimationClip* clip, std::string name);
    void RemoveClip(std::string_view name);
    int GetClipCount();
    /// The state of that name; nullptr when there is none.
    AnimationState* GetState(std::string_view name);
    /// Every state, in the order the clips were added.
    std::vector<AnimationState*> States();
    bool PlayAutomatically() const { return m_playAutomatically; }
    void SetPlayAutomatically(bool play) { m_playAutomatically = play; }
    /// Wrap mode given to the states made from now on (Default: each clip's own).
    WrapMode GetWrapMode() const { return m_wrapMode; }
    void SetWrapMode(WrapMode mode) { m_wrapMode = mode; }

    // ---- Playback ----
    /// Plays the default clip; false when there is none.
    bool Play();
    /// Plays the state at full weight, from the start unless it is playing already, and stops
    /// the other states of its layer. An unknown name is a logged warning and gives false.
    bool Play(std::string_view name);
    /// Fades the state in over `fadeSeconds` of game time (from the start unless it is
    /// playing) while the other states of its layer fade out and then stop.
    void CrossFade(std::string_view name, float fadeSeconds = 0.3f);
    /// Stops and rewinds every state, or one.
    void Stop();
    void Stop(std::string_view name);
    /// True while any state, or that one, is enabled.
    bool IsPlaying();
    bool IsPlaying(std::string_view name);
    /// Poses the objects from the states' current times now, without advancing them.
    void Sample();

    /// The render step's call: advances the states by `gameSeconds`, then samples.
    void Advance(float gameSeconds);

private:
    void EnsureStates();
    AnimationState* FindState(std::string_view name);
    AnimationState* FindOrWarn(std::string_view name, const char* caller);
    void StartState(AnimationState& state);

    // Serialised: the clips become states named after the clips on first use.
    std::vector<Handle<AnimationClip>> m_clips;
    Handle<AnimationClip> m_clip;
    bool m_playAutomatically = true;
    WrapMode m_wrapMode = WrapMode::Default;

    std::vector<std::unique_ptr<AnimationState>> m_states;
    std::vector<Handle<AnimationClip>> m_clipsWithStates; // which of m_clips / m_clip are in m_states
    bool m_awoken = false;

    // Kept between samples, so that posing every render step allocates nothing.
    std::vector<animation_detail::Contribution> m_contributions;
    std::vector<float> m_weights;
};

} // namespace engine
