#include "screens_race/TutorialController.h"

#include "engine/physics/Collider.h"

void TutorialController::Awake() {
    if (!INSTANCE.Get()) INSTANCE = this;
}

void TutorialController::OnTutorialCollisionEvent(engine::Collider* collider) { m_lastCollider = collider; }
