/*
 * Keeps the scene-wide race controller handle, the lists of track markers registered with it and
 * the last end event. Other code reaches them through the static instance.
 */
#include "race/GameController.h"

#include "race/CheckPoint.h"
#include "race/EnvironmentOcclusionSystem.h"

void GameController::Describe(engine::ClassBuilder<GameController>& c) {
    c.Method("OnGameEnd", &GameController::OnGameEnd);
}

void GameController::Awake() {
    // The handle reads null once its controller is destroyed, so a later one can take its place; a
    // second living controller leaves it alone.
    if (!instance.Get()) instance = this;
}

// A later call overwrites the earlier event, and the race phase is not changed here.
void GameController::OnGameEnd(const QvEvent& evt) { lastEvt = GameEvent(evt.name, evt.data); }

// Like the other Add methods, this keeps call order and does not check for duplicates.
void GameController::AddSpawnPoint(engine::GameObject* spawnPoint) { spawnPoints.emplace_back(spawnPoint); }

void GameController::AddCheckPoint(CheckPoint* checkPoint) { checkPoints.emplace_back(checkPoint); }

void GameController::AddIntroPoint(engine::GameObject* introPoint) { introPoints.emplace_back(introPoint); }

void GameController::AddReplayPoint(engine::GameObject* replayPoint) { replayPoints.emplace_back(replayPoint); }

void GameController::AddLapPoint(engine::GameObject* lapPoint) { lapPoints.emplace_back(lapPoint); }

void GameController::AddDynamicObject(engine::GameObject* dynamicObject) {
    dynamicObjects.emplace_back(dynamicObject);
}

// Placeholder bodies until the race flow lands.
GameController::~GameController() = default;
void GameController::Start() {}
void GameController::Update() {}
EnvironmentOcclusionSystem* GameController::OcclusionSystem() const { return m_environmentOcclusionSystem.Get(); }
