#pragma once
// The race controller of a track scene: it runs one race from the scene load to the results
// and holds the race phase that cars, controls, cameras and the display read every frame.
// Main thread only.

#include "race/QvEvent.h"
#include "race/TutorialEvent.h"
#include "vehicle/AICar.h"
#include "vehicle/carController.h"
#include "vehicle/carRemote.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class GameObject;
}
class CheckPoint;

class GameController : public engine::MonoBehaviour {
    ENGINE_CLASS(GameController, engine::MonoBehaviour)
public:
    /// The race phase; the numbers are read by every part of the race and must not change.
    enum class GameState : int {
        GameInactive = 0,
        GameIntro = 1,
        GameIntroFade = 2,
        GameCountDownFade = 3,
        GameCountDownStart = 4,
        GameCountDown = 5,
        GameRunning = 6,
        GamePaused = 7,
        GameReplay = 8,
        GameFinished = 9,
        GameEnding = 10,
    };

    GameController() = default;
    static void Describe(engine::ClassBuilder<GameController>& c);

    /// The race controller of the loaded scene (the first one of a scene keeps it); none once
    /// it is destroyed.
    static inline engine::Handle<GameController> instance;
    static GameController* GetInstance() { return instance.Get(); }

    void Awake() override;

    GameState GameCurrentState() const { return gameCurrentState; }
    void SetGameCurrentState(GameState state) { gameCurrentState = state; }

    /// The race's end: keeps the event that ended it.
    void OnGameEnd(const QvEvent& evt);

    // Registration by the track builder, each appending to its list.
    void AddSpawnPoint(engine::GameObject* spawnPoint);
    void AddCheckPoint(CheckPoint* checkPoint);
    void AddIntroPoint(engine::GameObject* introPoint);
    void AddReplayPoint(engine::GameObject* replayPoint);
    void AddLapPoint(engine::GameObject* lapPoint);
    void AddDynamicObject(engine::GameObject* dynamicObject);

    const std::vector<engine::Handle<engine::GameObject>>& IntroPointList() const { return introPoints; }
    const std::vector<engine::Handle<CheckPoint>>& Checkpoints() const { return checkPoints; }
    const std::vector<engine::Handle<engine::GameObject>>& ReplayPointList() const { return replayPoints; }
    const std::vector<engine::Handle<engine::GameObject>>& LapPointList() const { return lapPoints; }
    const std::vector<TutorialEvent>& GetTutotialTaskList() const { return tutorialEvents; }
    engine::GameObject* StartPosition1() const { return startposition_1.Get(); }
    engine::GameObject* StartPosition2() const { return startposition_2.Get(); }

    carController* GetPlayer() const { return aPlayerRef.Get(); }
    void SetPlayer(carController* player) { aPlayerRef = player; }
    AICar* GetAI() const { return aAICarRef.Get(); }
    carRemote* GetRemoteCar() const { return aRemoteCarRef.Get(); }

    GameState gameCurrentState = GameState::GameInactive;
    /// The player's car, the ghost opponent (tournament) and the remote car (multiplayer).
    engine::Handle<carController> aPlayerRef;
    engine::Handle<AICar> aAICarRef;
    engine::Handle<carRemote> aRemoteCarRef;
    /// The two start markers of the track, set by the track builder.
    engine::Handle<engine::GameObject> startposition_1;
    engine::Handle<engine::GameObject> startposition_2;
    /// The markers the track builder found. spawnPoints, checkPoints, dynamicObjects and
    /// tutorialEvents are in the order of its walk; introPoints, replayPoints and lapPoints
    /// are sorted by name, case-insensitively.
    std::vector<engine::Handle<engine::GameObject>> spawnPoints;
    std::vector<engine::Handle<engine::GameObject>> introPoints;
    std::vector<engine::Handle<engine::GameObject>> replayPoints;
    /// The checkpoints of the track.
    std::vector<engine::Handle<CheckPoint>> checkPoints;
    /// The lap and finish triggers of the track.
    std::vector<engine::Handle<engine::GameObject>> lapPoints;
    /// The loose physics props, put back before the end-of-race replay.
    std::vector<engine::Handle<engine::GameObject>> dynamicObjects;
    /// The tutorial tasks of the track.
    std::vector<TutorialEvent> tutorialEvents;
    /// The event that ended the race.
    GameEvent lastEvt;
};

/// The race phase of the loaded scene; GameInactive without a race controller.
inline GameController::GameState CurrentGameState() {
    const GameController* controller = GameController::instance.Get();
    return controller ? controller->gameCurrentState : GameController::GameState::GameInactive;
}
