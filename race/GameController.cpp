#include "race/GameController.h"

#include "race/CheckPoint.h"

void GameController::Describe(engine::ClassBuilder<GameController>& c) {
    c.Method("OnGameEnd", &GameController::OnGameEnd);
}

void GameController::Awake() {
    if (!instance.Get()) instance = this;
}

void GameController::OnGameEnd(const QvEvent& evt) { lastEvt = GameEvent(evt.name, evt.data); }

void GameController::AddCheckPoint(CheckPoint* checkPoint) { checkPoints.emplace_back(checkPoint); }

void GameController::AddLapPoint(engine::GameObject* lapPoint) { lapPoints.emplace_back(lapPoint); }
