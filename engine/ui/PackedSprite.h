#pragma once
// An animated sprite: a list of animations over the frames of its image strip. Playing one
// shows its frames one after another in game time (it stands still at time scale 0); at its
// end it repeats as often as it says, then stays on its last frame.

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAnimation.h"

#include <string>
#include <vector>

namespace engine {

class PackedSprite : public Sprite {
    ENGINE_CLASS(PackedSprite, Sprite)
public:
    PackedSprite() = default;
    static void Describe(ClassBuilder<PackedSprite>& c);

    const std::vector<SpriteAnimation>& Animations() const { return m_animations; }
    void SetAnimations(std::vector<SpriteAnimation> animations);

    /// Starts animation `index` from its first frame; out of range is a logged warning and
    /// changes nothing.
    void PlayAnim(int index);
    /// Starts the animation of that name; an unknown name is a logged warning.
    void PlayAnim(const std::string& name);
    /// Stops where it is (the frame shown stays).
    void StopAnim();
    bool IsAnimating() const { return m_playing >= 0; }
    /// The animation playing or last played; -1 before any.
    int CurrentAnimation() const { return m_current; }

    /// Animation started before the first frame; -1: none.
    int PlayOnStart() const { return m_playOnStart; }
    void SetPlayOnStart(int index) { m_playOnStart = index; }

    void Start() override;
    void Update() override;

private:
    std::vector<SpriteAnimation> m_animations;
    int m_playOnStart = -1;
    int m_current = -1;
    int m_playing = -1;
    float m_elapsed = 0.0f;
    int m_cyclesDone = 0;
};

} // namespace engine
