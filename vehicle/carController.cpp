/*
 * Fills in the player car's overrides on top of carBase. Start and the trigger events pass
 * straight to the base class, while steering input and motor state are plain stores that other
 * code reads back. Collisions arrive through carBase, which filters them first.
 */
#include "vehicle/carController.h"

#include "race/QvEvent.h"

carController::~carController() = default;
void carController::Describe(engine::ClassBuilder<carController>&) {}
// The qualified name calls the base version directly; an unqualified Start() would call this
// override again without end.
void carController::Start() { carBase::Start(); }
float carController::calcEngine() { return 0.0f; }
void carController::OnTriggerEnter(engine::Collider* other) { carBase::OnTriggerEnter(other); }
void carController::OnTriggerExit(engine::Collider* other) { carBase::OnTriggerExit(other); }
void carController::OnReplayEnd() {}
void carController::OnDamage() {}
// carBase::OnCollisionEnter calls this after its checks of race phase, other object and layer, so
// they need no repeating here.
void carController::OnContactEnterImpl(const engine::Collision&) {}
void carController::OnContactStayImpl(const engine::Collision&) {}
void carController::FixedUpdate() {}
void carController::LateUpdate() {}
void carController::OnEnable() {}
void carController::OnDisable() {}
void carController::UpdateMotor(float, bool) {}
void carController::UpdateReverseMotor(float, bool) {}
void carController::BrakeNoReverse() {}
// Stored as given, with no clamping; a caller that needs a range must apply it first.
void carController::SetHorizontal(float value) { horizontal = value; }
void carController::UpdateSteering() {}
void carController::OnGameStart(const QvEvent&) {}
void carController::OnGamePause(const QvEvent&) {}
void carController::OnGameResume(const QvEvent&) {}
void carController::OnGameEnd(const QvEvent&) {}
void carController::Cleanup() {}
void carController::OnFinishRace() {}
void carController::ResetTutorialProgress() {}
void carController::ResetLapCheck() {}
int carController::GetCurrentGear() const { return 0; }
void carController::OnDriftPoints(std::int64_t) {}
void carController::OnPointBanked(std::int64_t) {}
void carController::DoImpact(const engine::Vector3&) {}
void carController::UpdateSpeedo() {}
void carController::SetMotorState(eMotorState state) { motorState = state; }
// Both bounds are exclusive: 0.5 and -0.5 count as no steering, 0.6 and -0.6 count as steering.
bool carController::HadAnySteering() const { return m_minSteering > 0.5f || m_minSteering < -0.5f; }
