#pragma once
// Animates the track's crowds by swapping the shared crowd material's main texture through the
// frames "animatedcrowd_01" to "_04" (with "_snow" on snowy tracks), one frame every
// CONST::CROWD_ANIM_RATE seconds of game time; every crowd object sharing the material changes
// together. The race controller adds it to its own object; it removes itself on low device
// classes and on tracks without a crowd.

#include "content/tracks/sTrackSpec.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Material.h"

#include <array>
#include <optional>
#include <string>

class AnimateCrowd : public engine::MonoBehaviour {
    ENGINE_CLASS(AnimateCrowd, engine::MonoBehaviour)
public:
    AnimateCrowd() = default;

    /// Seconds of game time until the next frame.
    float textureTimeLeft = 0.0f;
    /// The shared crowd material (none: nothing is animated).
    engine::Handle<engine::Material> m_crowdMaterial;
    /// Resource folder of the crowd frames.
    std::string m_crowdTexturePath = "Textures/Tracks/Large/";
    /// Frame numbers in the order shown.
    static constexpr std::array<int, 4> m_animSequence = {1, 2, 3, 4};
    /// The current track's record, copied at start.
    std::optional<sTrackSpec> m_currentTrackSpec;
    /// Index into m_animSequence of the frame shown.
    int textureIndex = 0;

    /// False on the slow device classes (SlowDevice, AndroidSlowDevice, WP8LowDevice).
    static bool IsValidDevice();

    /// Finds the first object under "environment" whose name contains "animatedtexture" and
    /// takes its renderer's shared material; removes itself without one or on a low class.
    void Start() override;
    /// Counts down on game time and shows the next frame when the time is up.
    void Update() override;
    /// Shows the next frame (02, 03, 04, 01, ...) and restarts the countdown (any overshoot
    /// is dropped, so a long frame advances one step only).
    void Animate();

private:
    std::array<std::string, 4> m_framePaths;
    unsigned m_missingFrames = 0; // frames already warned about
};
