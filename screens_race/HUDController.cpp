#include "screens_race/HUDController.h"

#include "vehicle/ComboController.h"

void HUDController::Awake() {
    if (!instance.Get()) instance = this;
}

void HUDController::SetSpeedo(int speed) { m_speed = speed; }

void HUDController::UpdateAngleMeter(float angle) { m_angle = angle; }

void HUDController::SetProgressPercent(int percent) { m_progressPercent = percent; }

void HUDController::OnWrongWay(bool isActive) {
    m_wrongWay = isActive;
    if (ComboController* combo = m_comboContoller.Get()) combo->OnWrongWay(isActive);
}

void HUDController::OnCollision() {
    if (ComboController* combo = m_comboContoller.Get()) combo->OnCollision();
}

// Placeholder bodies until the race display's stand-in grows.
void HUDController::Describe(engine::ClassBuilder<HUDController>& /*c*/) {}
void HUDController::Update() {}
