#pragma once
// The car's blob shadow, on the shadow object that the car assembly puts under the car. Its
// shape is blended from four authored clips ("front", "left", "rear", "right") by the sun's
// direction and height every frame, and while the car is in the air it stays on the ground
// below the car.

#include "race/dressing/eShadowAnimation.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Animation.h"

#include <array>
#include <string_view>

class carBase;

class ShadowControl : public engine::MonoBehaviour {
    ENGINE_CLASS(ShadowControl, engine::MonoBehaviour)
public:
    ShadowControl() = default;

    /// Clip names, indexed by eShadowAnimation.
    static constexpr std::array<std::string_view, static_cast<int>(eShadowAnimation::anim_qty)> arAnimations = {
        "front", "left", "rear", "right"};
    /// Layer of the four clip states.
    static constexpr int kAnimationLayer = 10;
    /// Height above the hit point at which an airborne car's shadow lies (world units).
    static constexpr float kGroundLift = 0.08f;
    /// Length of the ground ray below an airborne car (world units).
    static constexpr float kGroundRayLength = 100.0f;

    /// The car of the shadow's parent (none: the ground following is skipped).
    engine::Handle<carBase> m_car;
    /// The object's animation player.
    engine::Handle<engine::Animation> m_shadowAnimation;
    /// The scene's "SUN", or the fake sun made at start.
    engine::Handle<engine::GameObject> m_sun;

    /// On device classes without dynamic shadows: removes the animation player and itself.
    void Awake() override;
    /// Finds the sun (or makes a fake one), sets up the four clip states, the car and the
    /// shadow material's shader and colour.
    void Start() override;
    /// The clip weights and times by the sun (while game time runs).
    void Update() override;
    /// The ground following (while game time runs and the car exists).
    void LateUpdate() override;

    /// The angle between the shadow's up and the direction to the sun over 90 degrees: 0 with
    /// the sun straight above, 1 at the horizon (up to 2 below it). 0 without a sun.
    float GetTopAngle() const;

private:
    bool m_removed = false;
    /// The four clip states by eShadowAnimation, found at start (none: that clip is missing).
    /// The player owns them and never drops a state, so they live as long as it does.
    std::array<engine::AnimationState*, arAnimations.size()> m_clipStates{};
};
