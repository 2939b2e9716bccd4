#include "vehicle/carBase.h"

#include "race/GameController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

using GameState = GameController::GameState;

void carBase::OnTriggerEnter(engine::Collider*) {}
void carBase::OnTriggerExit(engine::Collider*) {}

void carBase::OnCollisionEnter(const engine::Collision& collision) {
    // Hits count only while the race runs and in its replay; the ground carries the car.
    const GameState phase = CurrentGameState();
    if (phase != GameState::GameRunning && phase != GameState::GameReplay) return;
    const engine::GameObject* other = collision.gameObject.Get();
    if (!other || other->GetLayer() == 10) return;
    OnContactEnterImpl(collision);
}

void carBase::OnCollisionStay(const engine::Collision& collision) {
    // A car still pressed against something after the line keeps reacting to it.
    switch (CurrentGameState()) {
    case GameState::GameRunning:
    case GameState::GameReplay:
    case GameState::GameFinished:
    case GameState::GameEnding:
        OnContactStayImpl(collision);
        break;
    default:
        break;
    }
}
