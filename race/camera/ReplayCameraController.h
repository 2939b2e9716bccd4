#pragma once
// The camera director of the end-of-race replay; the race controller adds it to its own
// object when the replay begins. At start it adds the closest, node, overhead and look-back
// views to the player car, takes the chase camera from the main view and shows the nearest
// track camera. After every frame it decides which one view is active: the nearest track
// camera when one stands within 100 metres of the car (checked once a game second, skipping
// the one left because the car passed below it), else one of the four chase styles, changed
// at random every 2.5 to 3.5 real seconds. Main thread only, in the late-frame pass: it runs
// after the chase camera and before the four views it adds, which then move the view.

#include "race/camera/eReplayCamType.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class CameraClosest;
class CameraFollow;
class CameraLookBack;
class CameraMyspace;
class CameraNode;
class ReplayCamera;
class carController;

class ReplayCameraController : public engine::MonoBehaviour {
    ENGINE_CLASS(ReplayCameraController, engine::MonoBehaviour)
public:
    using eReplayCamType = ::eReplayCamType;

    ReplayCameraController() = default;
    static void Describe(engine::ClassBuilder<ReplayCameraController>& c);

    /// Mean and half spread of the real seconds between two random switches.
    static constexpr float REPLAY_SWITCH_AVG = 3.0f;
    static constexpr float REPLAY_SWITCH_DELTA = 0.5f;
    /// Game seconds between two checks for a near track camera.
    static constexpr float REPLAY_CLOSEST_DELTA = 1.0f;
    /// A track camera nearer to the car than this (metres) takes over the view.
    static constexpr float kNearCameraDistance = 100.0f;

    /// Adds the four replay views to the player car, takes the chase camera and shows the
    /// nearest track camera. Without a player car: one warning, and the director stays idle.
    void Start() override;
    /// The director step (see the .cpp).
    void LateUpdate() override;

    /// Activates the view of `replayType` (Follow, Node, MySpace, LookBack, ClosestToTarget)
    /// after deactivating the other four; any other value changes nothing (one warning).
    void UpdateDelegates(eReplayCamType replayType);
    /// Picks the next chase style at random by the transition rules, activates it and sets
    /// the next switch 2.5 to 3.5 real seconds ahead on the game clock.
    void RandomReplayCamType();

    /// Resets the process-wide type memory (tests).
    static void ResetForTesting() { m_lastReplayType = eReplayCamType::None; }

    engine::Handle<carController> m_player;
    eReplayCamType m_replayType = eReplayCamType::ClosestToTarget;
    /// The type before the last change.
    static inline eReplayCamType m_lastReplayType = eReplayCamType::None;
    engine::Handle<CameraFollow> m_camFollow;
    engine::Handle<CameraClosest> m_camClosest;
    engine::Handle<CameraNode> m_camNode;
    engine::Handle<CameraMyspace> m_camMyspace;
    engine::Handle<CameraLookBack> m_camLookBack;
    /// The track camera that was nearest when the closest view got too close to the car; the
    /// near check does not take it while it stays the nearest.
    engine::Handle<ReplayCamera> m_brokenReplayCam;
    /// Game clock of the next random switch and of the last near check (seconds).
    float m_nextSwitchTime = 0.0f;
    float m_closestCameraCheckTime = 0.0f;

private:
    /// The chase camera is in its Hood mode.
    bool IsHoodMode() const;
    bool CanMyspaceBeActive() const;
};
