#pragma once
// The tutorial of the tutorial track, one per tutorial race scene (the race controller creates
// it). The cars tell it which tutorial nodes they enter; its steps and tasks come with the
// tutorial screens, so for now it only keeps the node it was told of last. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Collider;
}

class TutorialController : public engine::MonoBehaviour {
    ENGINE_CLASS(TutorialController, engine::MonoBehaviour)
public:
    TutorialController() = default;

    /// The tutorial of the current scene (the first one keeps it); none once it is destroyed.
    static inline engine::Handle<TutorialController> INSTANCE;

    /// Registers this tutorial as `INSTANCE` unless a live one is already registered.
    void Awake() override;

    /// A car entered the tutorial trigger `collider` (tag "tutorial").
    void OnTutorialCollisionEvent(engine::Collider* collider);

    /// Adds the tutorial's replay cameras to the player car and binds to the race.
    void InitializeCameraSystem();
    /// The current task's time ran out (the race clock's last beep).
    void OnTimesUp();
    /// The race ended: judges the last task.
    void OnTutorialEnd();

    /// How often each was called (the tutorial's steps come with its screens).
    int CameraSystemInitCount() const { return m_cameraInitCount; }
    int TimesUpCount() const { return m_timesUpCount; }
    int TutorialEndCount() const { return m_tutorialEndCount; }

    /// The tutorial trigger reported last; none before the first.
    engine::Collider* LastTutorialCollider() const { return m_lastCollider.Get(); }

private:
    engine::Handle<engine::Collider> m_lastCollider;
    int m_cameraInitCount = 0;
    int m_timesUpCount = 0;
    int m_tutorialEndCount = 0;
};
