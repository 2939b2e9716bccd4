#pragma once
// The race controller of a track scene: it runs one race from the scene load to the results
// and holds the race phase that cars, controls, cameras and the display read every frame.
// Main thread only.

#include "race/events/QvEvent.h"
#include "race/track/TutorialEvent.h"
#include "vehicle/ghost/AICar.h"
#include "vehicle/driving/carController.h"
#include "vehicle/driving/carRemote.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class CheckPoint;
class EnvironmentOcclusionSystem;
class GameIntro;
class GameManager;
class HUDController;
class ReplayCameraController;
class Timer;
class TutorialController;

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
    ~GameController() override;
    static void Describe(engine::ClassBuilder<GameController>& c);

    /// The race controller of the loaded scene (the first one of a scene keeps it); none once
    /// it is destroyed.
    static inline engine::Handle<GameController> instance;
    static GameController* GetInstance() { return instance.Get(); }

    /// Main-camera culling mask: layers 0, 11, 20, 24, 26, 27, 28 and 29.
    static constexpr int kMainCameraCullingMask = 1024460801;
    /// Where the chase camera's target sits behind the player car.
    static constexpr float kCameraNodeHeight = 9.0f;
    static constexpr float kCameraNodeBack = -10.0f;

    // ---- Engine callbacks: creation steps, waiting for the display, per-frame online work ----
    void Awake() override;
    void Start() override;
    void Update() override;

    GameState GameCurrentState() const { return gameCurrentState; }
    void SetGameCurrentState(GameState state) { gameCurrentState = state; }

    // ---- Race set-up and start sequence (delayed calls and messages by name) ----
    /// Builds the track, starts the music, creates the cars, attaches the dynamic objects to
    /// their sections and starts the intro; runs once, when the display has initialised.
    void StartAfterHUDController();
    void StartGameIntro();
    void CleanUpBlackScreen();
    void StartSequence1();
    void StartSequence2();
    void StartSequence3();
    void StartSequence4();

    // ---- Race messages ----
    void OnGameStart(const QvEvent& evt);
    void OnGamePause(const QvEvent& evt);
    void OnGameResume(const QvEvent& evt);
    /// The race's end: cleanup, statistics, then the end sequence.
    void OnGameEnd(const QvEvent& evt);

    // ---- Race end, statistics and replay ----
    /// Fills SESSION's statistics for the end reason ("Game Finished", "Game Time Up",
    /// "Practice End"); also called by the pause menu.
    void UpdateScore(const std::string& evtType);
    void PrepareForEnding(const QvEvent& evt);
    void EndFade();
    void EndReset();
    void EndStartReplay();
    void EndSequence2();
    void EndSequence3();
    void EndSequence4();
    void StartReplays();
    /// Sets the playback speed of every car's recorder.
    void SetReplayTimeMult(float timeMult);
    void ResetDynamicObjects();
    /// Removes the volume and screen-size listeners; every exit from the race scene calls it.
    void CleanUpLevel();
    void CloseTutorial();
    void OnGameMusicChanged(const std::string& name);
    void OnExternalVolumeChanged();

    /// The screen size changed (VxCore's onScreenResize, from the set-up to CleanUpLevel): the
    /// layout editor places the controls for the view's new width, then every touch control
    /// that exists rebuilds its hit rectangles.
    void OnScreenResize();
    /// The throttle, e-brake, pedals and wheel that exist rebuild their hit rectangles.
    void UpdateTouchControlRects();

    // ---- Operations nothing calls ----
    void ResetToNearestSpawnPoint();
    void LoadTexture(const std::string& name);
    void alertButtonClicked(const std::string& /*text*/) {}

    // ---- Online messages (the senders do nothing until the game server connection exists) ----
    /// Asks the game server for its clock (the network clock's request).
    void SendTimeRequest() {}
    /// Tells the opponent that this player's intro ended, its count-down fade ended, its race
    /// ended (with the final score and time left) and its replay ended.
    void SendSkipIntroRequest() {}
    void SendStartCountDownRequest() {}
    void SendEndGameRequest() {}
    void SendReplayDoneRequest() {}
    /// The opponent's skip-intro, count-down, end and replay-done messages have arrived (each
    /// acted on once); a multiplayer race waits in state 4 for the count-down one.
    bool oppoenentIntroSkiped = false;
    bool opponentCountDown = false;
    bool opponentHasFinished = false;
    bool oppoenetReplayDone = false;
    /// The time the opponent had left at its end, seconds.
    float opponentTimeLeft = 0.0f;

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
    EnvironmentOcclusionSystem* OcclusionSystem() const;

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

    engine::Handle<HUDController> hudController;
    GameManager* m_managerInstance = nullptr;
    engine::Handle<EnvironmentOcclusionSystem> m_environmentOcclusionSystem;
    engine::Handle<engine::GameObject> m_endGlow;
    engine::Handle<GameIntro> m_introInstnace;
    engine::Handle<TutorialController> tutorialController;
    /// The full-screen overlays shown now: the opening black screen, the fade to black
    /// ("Prefabs/UI/Effects/FADE_IN_960") and the fade from black ("..._OUT_960").
    engine::Handle<engine::GameObject> blackScreen, fadeIn, fadeOut;
    engine::Handle<ReplayCameraController> m_replayCameraController;
    /// The race set-up has run.
    bool isInit = false;

    void OnDestroy() override;

private:
    void CreateCars();
    /// Puts the player car on its start marker by play mode, with zero velocities.
    void PlacePlayerAtStart();
    /// A new instance of an overlay template; none (with a logged error) when it is missing.
    engine::GameObject* NewOverlay(const char* templatePath);
    /// The player car, the ghost and the remote car; none where the race has no such car.
    std::array<carBase*, 3> Cars() const;
    /// The race clock on the display's time text; none without a display or clock.
    Timer* RaceClock() const;
    /// Loads a scene through the scene loader (the scene's own, else one on the race object).
    void LoadThroughLoader(const std::string& sceneName);
    void SetEndGlowRendererEnabled(bool enabled);
    /// m_managerInstance, or the app-wide one before the creation steps ran.
    GameManager& Manager() const;
    bool IsTutorial() const;
    bool IsMultiplayer() const;

    /// A second race controller of the scene: it removed its own object and does nothing.
    bool m_isDuplicate = false;
    /// The display was missing when the race object started: the race stays in state 0.
    bool m_noDisplay = false;
    /// OnExternalVolumeChanged and OnScreenResize listen to VxCore (from the set-up to CleanUpLevel).
    bool m_coreListenersBound = false;
};

/// The race phase of the loaded scene; GameInactive without a race controller.
inline GameController::GameState CurrentGameState() {
    const GameController* controller = GameController::instance.Get();
    return controller ? controller->gameCurrentState : GameController::GameState::GameInactive;
}
