/*
 * Plays frame sequences by turning accumulated game time into an index that it writes to the
 * inherited m_frameIndex. PlayAnim selects a sequence and resets the clock, Update advances it,
 * and a negative m_playing means that nothing runs. m_current is kept when playback ends, so the
 * last sequence stays known.
 */
#include "engine/ui/PackedSprite.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>

namespace engine {

void PackedSprite::Describe(ClassBuilder<PackedSprite>& c) {
    c.Field("animations", &PackedSprite::m_animations);
    c.Field("playOnStart", &PackedSprite::m_playOnStart);
    c.Method("PlayAnim", static_cast<void (PackedSprite::*)(int)>(&PackedSprite::PlayAnim));
    c.Method("PlayAnim", static_cast<void (PackedSprite::*)(const std::string&)>(&PackedSprite::PlayAnim));
    c.Method("StopAnim", &PackedSprite::StopAnim);
}

// Both indices are reset because they could point past the end of the new list; the frame shown
// stays until another animation starts.
void PackedSprite::SetAnimations(std::vector<SpriteAnimation> animations) {
    m_animations = std::move(animations);
    m_current = -1;
    m_playing = -1;
}

void PackedSprite::PlayAnim(int index) {
    if (index < 0 || index >= static_cast<int>(m_animations.size())) {
        Log::Warning(GetName() + ": no animation " + std::to_string(index) + " (" +
                         std::to_string(m_animations.size()) + " animations).",
                     this);
        return;
    }
    m_current = index;
    m_playing = index;
    m_elapsed = 0.0f;
    m_cyclesDone = 0;
    const SpriteAnimation& animation = m_animations[static_cast<std::size_t>(index)];
    // The first frame shows at once, without waiting for Update; an empty sequence keeps the old
    // frame and is ended by the next Update.
    if (!animation.frames.empty()) m_frameIndex = animation.frames.front();
}

void PackedSprite::PlayAnim(const std::string& name) {
    for (std::size_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i].name == name) {
            PlayAnim(static_cast<int>(i));
            return;
        }
    }
    Log::Warning(GetName() + ": no animation named \"" + name + "\".", this);
}

void PackedSprite::StopAnim() { m_playing = -1; }

void PackedSprite::Start() {
    if (m_playOnStart >= 0) PlayAnim(m_playOnStart);
}

void PackedSprite::Update() {
    if (m_playing < 0) return;
    const SpriteAnimation& animation = m_animations[static_cast<std::size_t>(m_playing)];
    const int count = static_cast<int>(animation.frames.size());
    if (count == 0 || !(animation.framesPerSecond > 0.0f) || !std::isfinite(animation.framesPerSecond)) {
        m_playing = -1;
        return;
    }
    m_elapsed += Time::DeltaTime();
    // Sums of frame times land a hair below a whole step (0.1 + 0.2 < 0.3 in floats); the
    // tolerance keeps a frame that reaches the step exactly from showing the old picture.
    int step = static_cast<int>(std::floor(m_elapsed * animation.framesPerSecond + 1e-3f));
    // With 4 frames at 10 per second and loopCycles 1, 0.45 s gives step 4: one cycle is counted,
    // 0.4 s is taken off and frame 0 shows. At the next overrun m_cyclesDone is 1, so the last
    // frame stays. Looping lets one long frame time span several cycles.
    while (step >= count) {
        if (animation.loopCycles >= 0 && m_cyclesDone >= animation.loopCycles) {
            m_frameIndex = animation.frames.back();
            m_playing = -1;
            return;
        }
        ++m_cyclesDone;
        m_elapsed -= static_cast<float>(count) / animation.framesPerSecond;
        step -= count;
    }
    m_frameIndex = animation.frames[static_cast<std::size_t>(step)];
}

} // namespace engine
