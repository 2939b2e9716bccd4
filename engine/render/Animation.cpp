/*
 * Turns playback states into object poses. Advance moves each enabled state's time and fade
 * weight, then Sample gathers one contribution per animated curve, sorts them into channels (one
 * property of one Transform), blends each channel and writes it back. EnsureStates runs at the
 * start of the playback and lookup calls, so states for the serialised clips exist before use.
 * Play, CrossFade and Stop only edit state flags, times and weights; objects change when Sample
 * runs. m_awoken records that playback was already decided, which cancels the automatic start.
 */
#include "engine/render/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <utility>

namespace engine {

namespace {

using animation_detail::Contribution;
using Channel = std::span<const Contribution>;

// Needs a curve with at least one key; SetCurve keeps this true for curves stored in a clip.
float FirstKeyTime(const AnimationClip::Curve& curve) { return curve.keys.front().time; }

// Weights (into `weights`) of the Blend-mode contributions after layering; also returns the
// weight left for the channel's current value.
void LayerWeights(Channel channel, std::vector<float>& weights, float& remaining) {
    // Index k of `weights` belongs to channel[k]. Additive and zero-weight entries stay 0, so
    // callers can skip them.
    weights.assign(channel.size(), 0.0f);
    remaining = 1.0f;
    std::size_t i = 0;
    // Expects the channel sorted with higher layers first, as Sample does. Once a layer uses up
    // the whole weight, lower layers keep 0. Example: layer 1 with weight 0.25 leaves 0.75; two
    // layer 0 states of weight 1 sum to 2, so each gets 0.75 * 1/2 = 0.375 and nothing remains.
    while (i < channel.size() && remaining > 0.0f) {
        const int layer = channel[i].state->Layer();
        std::size_t end = i;
        float sum = 0.0f;
        while (end < channel.size() && channel[end].state->Layer() == layer) {
            const AnimationState& s = *channel[end].state;
            if (s.BlendMode() == AnimationBlendMode::Blend && s.Weight() > 0.0f) sum += s.Weight();
            ++end;
        }
        if (sum > 0.0f) {
            // Only sums above 1 are scaled down. A smaller sum is used as is, and the rest passes
            // to lower layers.
            const float scale = remaining * (sum > 1.0f ? 1.0f / sum : 1.0f);
            for (std::size_t k = i; k < end; ++k) {
                const AnimationState& s = *channel[k].state;
                if (s.BlendMode() == AnimationBlendMode::Blend && s.Weight() > 0.0f) weights[k] = s.Weight() * scale;
            }
            remaining -= remaining * std::min(sum, 1.0f);
        }
        i = end;
    }
}

Vector3 BlendVector(Channel channel, std::vector<float>& weights, const Vector3& current) {
    float remaining = 1.0f;
    LayerWeights(channel, weights, remaining);
    // Without Blend states `remaining` is still 1, so the additive changes below start from the
    // unmodified current value.
    Vector3 result = current * remaining;
    for (std::size_t i = 0; i < channel.size(); ++i)
        if (weights[i] > 0.0f)
            result += AnimationClip::EvaluateVector(*channel[i].curve, channel[i].state->SampleTime()) * weights[i];
    for (const Contribution& c : channel) {
        // The negated test also skips a NaN weight.
        if (c.state->BlendMode() != AnimationBlendMode::Additive || !(c.state->Weight() > 0.0f)) continue;
        const Vector3 delta = AnimationClip::EvaluateVector(*c.curve, c.state->SampleTime()) -
                              AnimationClip::EvaluateVector(*c.curve, FirstKeyTime(*c.curve));
        // Additive weights are neither normalised nor taken from `remaining`, so a weight of 2
        // doubles the change.
        result += delta * c.state->Weight();
    }
    return result;
}

Quaternion BlendRotation(Channel channel, std::vector<float>& weights, const Quaternion& current) {
    float remaining = 1.0f;
    LayerWeights(channel, weights, remaining);
    // Weighted sum of unit quaternions on the current rotation's side of the sphere, then
    // normalised: close to slerp for the small spreads that blended poses have.
    float x = current.x * remaining, y = current.y * remaining, z = current.z * remaining, w = current.w * remaining;
    for (std::size_t i = 0; i < channel.size(); ++i) {
        if (!(weights[i] > 0.0f)) continue;
        Quaternion q = AnimationClip::EvaluateRotation(*channel[i].curve, channel[i].state->SampleTime());
        // q and -q are the same rotation, but summed with opposite signs they would cancel out.
        // Flipping by the dot product keeps each term on the side of `current`.
        const float sign = Quaternion::Dot(q, current) < 0.0f ? -1.0f : 1.0f;
        x += q.x * weights[i] * sign;
        y += q.y * weights[i] * sign;
        z += q.z * weights[i] * sign;
        w += q.w * weights[i] * sign;
    }
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    // Opposing terms can sum to nearly zero, where dividing would give a meaningless rotation; the
    // current one is kept instead.
    Quaternion result = length > 1e-6f ? Quaternion(x / length, y / length, z / length, w / length) : current;
    for (const Contribution& c : channel) {
        if (c.state->BlendMode() != AnimationBlendMode::Additive || !(c.state->Weight() > 0.0f)) continue;
        const Quaternion from = AnimationClip::EvaluateRotation(*c.curve, FirstKeyTime(*c.curve));
        const Quaternion to = AnimationClip::EvaluateRotation(*c.curve, c.state->SampleTime());
        // The change in the first pose's own frame: from * delta equals to. It is therefore
        // applied on the right of the result, and swapping the factors would turn about different
        // axes.
        const Quaternion delta = Quaternion::Inverse(from) * to;
        result = result * Quaternion::SlerpUnclamped(Quaternion::identity, delta, c.state->Weight());
    }
    return result;
}

} // namespace

Animation::Animation() { RenderSystem::Get().Add(this); }

// Must mirror the Add in the constructor, so that the render system is not left with a pointer to
// a destroyed object.
Animation::~Animation() { RenderSystem::Get().Remove(this); }

// Only these four fields are described. The states are runtime data, rebuilt from the clips by
// EnsureStates.
void Animation::Describe(ClassBuilder<Animation>& c) {
    c.Field("clip", &Animation::m_clip);
    c.Field("clips", &Animation::m_clips);
    c.Field("playAutomatically", &Animation::m_playAutomatically);
    c.Field("wrapMode", &Animation::m_wrapMode);
}

// Cheap to call repeatedly: a clip is adopted once and then remembered in m_clipsWithStates, even
// if its state is removed later. Clips assigned to the serialised fields since the last call are
// picked up here.
void Animation::EnsureStates() {
    auto known = [&](const AnimationClip* clip) {
        for (const Handle<AnimationClip>& h : m_clipsWithStates)
            if (h.Get() == clip) return true;
        return false;
    };
    auto adopt = [&](AnimationClip* clip) {
        if (!clip || known(clip)) return;
        m_clipsWithStates.emplace_back(clip);
        // The first clip of a name wins, and the default clip is adopted first. A second clip with
        // that name is recorded but gets no state.
        if (!FindState(clip->GetName())) {
            auto state = std::make_unique<AnimationState>(clip->GetName(), clip);
            state->m_wrapMode = m_wrapMode;
            m_states.push_back(std::move(state));
        }
    };
    adopt(m_clip.Get());
    for (const Handle<AnimationClip>& clip : m_clips) adopt(clip.Get());
}

void Animation::SetClip(AnimationClip* clip) {
    m_clip = clip;
    EnsureStates();
}

void Animation::AddClip(AnimationClip* clip, std::string name) {
    if (!clip) {
        Log::Error("Animation.AddClip: the clip for \"" + name + "\" is missing.", this);
        return;
    }
    // Adopting the serialised clips first keeps the states in the order the clips were added.
    EnsureStates();
    auto state = std::make_unique<AnimationState>(name, clip);
    state->m_wrapMode = m_wrapMode;
    for (auto& existing : m_states) {
        if (existing->Name() == name) {
            // The replacement takes the old slot, so the order is unchanged. The old state is
            // destroyed, which invalidates pointers handed out by GetState or States; the new one
            // starts disabled with weight 0.
            existing = std::move(state);
            return;
        }
    }
    m_states.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
    // A state that was not created yet must exist before the erase. Its clip is then on record,
    // and the next EnsureStates does not bring the removed state back.
    EnsureStates();
    std::erase_if(m_states, [&](const std::unique_ptr<AnimationState>& s) { return s->Name() == name; });
}

int Animation::GetClipCount() {
    EnsureStates();
    return static_cast<int>(m_states.size());
}

AnimationState* Animation::FindState(std::string_view name) {
    for (auto& s : m_states)
        if (s->Name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    EnsureStates();
    return FindState(name);
}

// The pointers are not owned by the caller and last until the state is removed or replaced.
std::vector<AnimationState*> Animation::States() {
    EnsureStates();
    std::vector<AnimationState*> out;
    for (auto& s : m_states) out.push_back(s.get());
    return out;
}

AnimationState* Animation::FindOrWarn(std::string_view name, const char* caller) {
    EnsureStates();
    // Set before the lookup, so even a request for an unknown name cancels the automatic start.
    m_awoken = true;
    AnimationState* state = GetState(name);
    if (!state)
        Log::Warning(std::string("Animation.") + caller + ": the animation state \"" + std::string(name) +
                         "\" could not be played because it couldn't be found.",
                     this);
    return state;
}

void Animation::StartState(AnimationState& state) {
    // Only a disabled state rewinds. One that is already playing continues from its current time.
    if (!state.m_enabled) state.m_time = 0.0f;
    state.m_enabled = true;
}

bool Animation::Play() {
    EnsureStates();
    m_awoken = true;
    const AnimationClip* clip = m_clip.Get();
    if (!clip) {
        Log::Warning("Animation.Play: there is no default clip to play.", this);
        return false;
    }
    return Play(clip->GetName());
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = FindOrWarn(name, "Play");
    if (!state) return false;
    for (auto& other : m_states) {
        // Other layers are left alone, so each layer can play its own state.
        if (other.get() == state || other->Layer() != state->Layer()) continue;
        other->m_enabled = false;
        other->m_time = 0.0f;
        other->m_fading = false;
    }
    StartState(*state);
    // Also ends a running fade. Without that, a state still fading out from an earlier CrossFade
    // would go on to stop itself.
    state->SetWeight(1.0f);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeSeconds) {
    // Zero, negative and NaN durations switch at once, which also avoids dividing by zero below.
    if (!(fadeSeconds > 0.0f)) {
        Play(name);
        return;
    }
    AnimationState* state = FindOrWarn(name, "CrossFade");
    if (!state) return;
    // Must come before StartState, which sets m_enabled. A state that is already playing keeps its
    // weight, so reversing a fade causes no jump.
    if (!state->m_enabled) state->m_weight = 0.0f;
    StartState(*state);
    state->m_fading = true;
    state->m_fadeTarget = 1.0f;
    // Weight per second for a full 0 to 1 change: 0.25 seconds gives a rate of 4, and a state
    // already at 0.5 arrives in half that time.
    state->m_fadeRate = 1.0f / fadeSeconds;
    // Clears the flag that an earlier fade-out may have left set.
    state->m_stopWhenFaded = false;
    for (auto& other : m_states) {
        if (other.get() == state || other->Layer() != state->Layer() || !other->m_enabled) continue;
        other->m_fading = true;
        other->m_fadeTarget = 0.0f;
        other->m_fadeRate = 1.0f / fadeSeconds;
        other->m_stopWhenFaded = true;
    }
}

// The objects keep their last pose, since nothing is sampled here.
void Animation::Stop() {
    EnsureStates();
    m_awoken = true;
    for (auto& s : m_states) {
        s->m_enabled = false;
        s->m_time = 0.0f;
        s->m_fading = false;
    }
}

void Animation::Stop(std::string_view name) {
    EnsureStates();
    m_awoken = true;
    if (AnimationState* s = GetState(name)) {
        s->m_enabled = false;
        s->m_time = 0.0f;
        s->m_fading = false;
    }
}

// Enabled is enough: a state with speed 0, or one held at its end by ClampForever, counts as
// playing.
bool Animation::IsPlaying() {
    EnsureStates();
    for (auto& s : m_states)
        if (s->m_enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) {
    EnsureStates();
    const AnimationState* s = GetState(name);
    return s && s->m_enabled;
}

void Animation::Advance(float gameSeconds) {
    EnsureStates();
    // The automatic start is decided once, on the first call. Changing m_playAutomatically
    // afterwards has no effect.
    if (!m_awoken) {
        m_awoken = true;
        if (m_playAutomatically && m_clip.Get()) Play();
    }
    std::vector<AnimationState*> ended;
    for (auto& s : m_states) {
        if (!s->m_enabled) continue;
        s->m_time += gameSeconds * s->m_speed;
        if (s->m_fading) {
            // Fades use game time without the state's speed, so a state with speed 0 still fades.
            const float step = s->m_fadeRate * gameSeconds;
            // Landing on the target when it is within one step prevents overshoot. With a rate of
            // 4 and 0.1 seconds the step is 0.4, so the weight goes 0, 0.4, 0.8, 1.
            if (std::fabs(s->m_fadeTarget - s->m_weight) <= step) {
                s->m_weight = s->m_fadeTarget;
                s->m_fading = false;
                if (s->m_stopWhenFaded && s->m_weight <= 0.0f) ended.push_back(s.get());
            } else {
                s->m_weight += s->m_weight < s->m_fadeTarget ? step : -step;
            }
        }
        const float length = s->Length();
        // The test below 0 ends backwards playback. A state may enter `ended` twice, which is
        // harmless because stopping it again changes nothing.
        if (s->EffectiveWrapMode() == WrapMode::Once && (s->m_time >= length || s->m_time < 0.0f))
            ended.push_back(s.get());
    }
    // A state that ends poses its last frame once, then stops and rewinds.
    Sample();
    for (AnimationState* s : ended) {
        s->m_enabled = false;
        s->m_time = 0.0f;
        s->m_fading = false;
    }
}

void Animation::Sample() {
    EnsureStates();
    Transform* root = GetTransform();
    // Keeps the capacity. The entries point into states and clip curves, so they are rebuilt for
    // every sample.
    m_contributions.clear();
    for (const auto& s : m_states) {
        const AnimationClip* clip = s->Clip();
        if (!s->m_enabled || !clip) continue;
        for (const AnimationClip::Curve& curve : clip->Curves()) {
            // A path that matches no descendant is skipped, and the clip's other curves still
            // play.
            Transform* target = curve.path.empty() ? root : root->Find(curve.path);
            if (target) m_contributions.push_back(Contribution{target, curve.property, s.get(), &curve});
        }
    }
    // Channel by channel in (target, property) order, higher layers first, otherwise in state
    // order. An insertion sort: stable like std::stable_sort, without its buffer allocation,
    // and quick for the few curves an object has.
    const auto before = [](const Contribution& a, const Contribution& b) {
        // std::less gives a total order even for pointers to unrelated objects. The order itself
        // does not matter, only that equal targets end up adjacent.
        if (a.target != b.target) return std::less<Transform*>{}(a.target, b.target);
        if (a.property != b.property) return a.property < b.property;
        return a.state->Layer() > b.state->Layer();
    };
    for (std::size_t i = 1; i < m_contributions.size(); ++i) {
        const Contribution moving = m_contributions[i];
        std::size_t j = i;
        // Stops at the first entry that is not strictly greater, which keeps equal entries in
        // state order.
        for (; j > 0 && before(moving, m_contributions[j - 1]); --j) m_contributions[j] = m_contributions[j - 1];
        m_contributions[j] = moving;
    }
    // Each pass handles one run of equal target and property, so every channel is written once
    // with all its contributions blended.
    for (std::size_t begin = 0; begin < m_contributions.size();) {
        Transform* t = m_contributions[begin].target;
        const AnimatedProperty property = m_contributions[begin].property;
        std::size_t end = begin + 1;
        while (end < m_contributions.size() && m_contributions[end].target == t &&
               m_contributions[end].property == property)
            ++end;
        const Channel channel(m_contributions.data() + begin, end - begin);
        switch (property) {
        case AnimatedProperty::LocalPosition:
            t->SetLocalPosition(BlendVector(channel, m_weights, t->LocalPosition()));
            break;
        case AnimatedProperty::LocalScale: t->SetLocalScale(BlendVector(channel, m_weights, t->LocalScale())); break;
        case AnimatedProperty::LocalEulerAngles:
            t->SetLocalRotation(BlendRotation(channel, m_weights, t->LocalRotation()));
            break;
        }
        begin = end;
    }
}

} // namespace engine
