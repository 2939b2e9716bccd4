/*
 * Registers the first live tutorial, remembers the trigger reported last through a handle, and
 * counts the calls to its three other methods.
 */
#include "screens_race/TutorialController.h"

#include "engine/physics/Collider.h"

void TutorialController::Awake() {
    if (!INSTANCE.Get()) INSTANCE = this;
}

void TutorialController::OnTutorialCollisionEvent(engine::Collider* collider) { m_lastCollider = collider; }

void TutorialController::InitializeCameraSystem() { ++m_cameraInitCount; }
void TutorialController::OnTimesUp() { ++m_timesUpCount; }
void TutorialController::OnTutorialEnd() { ++m_tutorialEndCount; }
