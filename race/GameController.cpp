#include "race/GameController.h"

#include "race/CheckPoint.h"

void GameController::Describe(engine::ClassBuilder<GameController>& c) {
    c.Method("OnGameEnd", &GameController::OnGameEnd);
}

void GameController::Awake() {
    if (!instance.Get()) instance = this;
}

void GameController::OnGameEnd(const QvEvent& evt) { lastEvt = GameEvent(evt.name, evt.data); }

void GameController::AddSpawnPoint(engine::GameObject* spawnPoint) { spawnPoints.emplace_back(spawnPoint); }

void GameController::AddCheckPoint(CheckPoint* checkPoint) { checkPoints.emplace_back(checkPoint); }

void GameController::AddIntroPoint(engine::GameObject* introPoint) { introPoints.emplace_back(introPoint); }

void GameController::AddReplayPoint(engine::GameObject* replayPoint) { replayPoints.emplace_back(replayPoint); }

void GameController::AddLapPoint(engine::GameObject* lapPoint) { lapPoints.emplace_back(lapPoint); }

void GameController::AddDynamicObject(engine::GameObject* dynamicObject) {
    dynamicObjects.emplace_back(dynamicObject);
}
