/*
 * Runs one race from scene load to the results screen as a chain of phases, where most steps set
 * the current state and schedule the next one by name with a delay. Set-up waits until the race
 * display is ready, then builds the track and the cars, and only then lets the intro begin. The
 * end phases compile the statistics, darken the screen, put the cars back at the start and play
 * the recorded run before the next scene loads. Cars, display and overlays are held through
 * handles that may be empty, because which of them exist depends on the play mode and the scene.
 */
#include "race/flow/GameController.h"

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/tracks/TRACKS_QUALITY.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/plugin/VxCore.h"
#include "input/HandbrakeController.h"
#include "input/PedalController.h"
#include "input/SteeringWheelController.h"
#include "input/ThrottleController.h"
#include "input/UIEditModeHandler.h"
#include "race/dressing/AnimateCrowd.h"
#include "race/camera/CameraFollow.h"
#include "race/track/CheckPoint.h"
#include "race/replay/EndOfReplay.h"
#include "race/track/EnvironmentOcclusionSystem.h"
#include "race/flow/GameIntro.h"
#include "race/flow/LevelLoading.h"
#include "race/track/LevelParser.h"
#include "race/replay/Recorder.h"
#include "race/camera/ReplayCameraController.h"
#include "race/flow/TimeManager.h"
#include "race/flow/Timer.h"
#include "race/track/TransformResetter.h"
#include "screens_race/HUDController.h"
#include "screens_race/TutorialController.h"
#include "services/ads/VxMediationController.h"
#include "services/plugins/VxPlugins.h"
#include "ui/MusicBarController.h"
#include "ui/PopUpController.h"
#include "ui/FadeIn.h"
#include "ui/UISoundController.h"
#include "vehicle/ghost/AIPathController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/score/SESSION.h"
#include "vehicle/ghost/snapShot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/data/Screen.h"
#include "engine/data/Texture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/text/NumberFormat.h"

#include <array>
#include <limits>
#include <string>

using GameState = GameController::GameState;

namespace {

// The names follow the overlay, not the picture: the "in" template brings the black in and the
// "out" template takes it away. The fadeIn and fadeOut handles are used in the same sense.
constexpr const char* kFadeToBlack = "Prefabs/UI/Effects/FADE_IN_960";
constexpr const char* kFadeFromBlack = "Prefabs/UI/Effects/FADE_OUT_960";
constexpr const char* kMainCamera = "Main Camera";
constexpr const char* kEndGlow = "End_Glow";
constexpr const char* kReplayLightShader = "Tolmek/Lights/NoOffset";
constexpr const char* kReplayMusic = "replay";

// Game seconds of the start sequence and of the end sequence.
constexpr float kBlackScreenDelay = 1.0f;
// The start chain adds up to 5 s: StartSequence2 comes 3 s after StartSequence1, and
// StartSequence3 another 2 s later. The skip-count-down switch turns both delays into 0.
constexpr float kIntroFadeDelay = 3.0f;
constexpr float kCountDownFadeDelay = 2.0f;
constexpr float kEndFadeDelay = 4.0f;
constexpr float kEndStepDelay = 3.0f;

// The cars' look and sound in the replay.
constexpr float kReplaySoundMinDistance = 8.0f;
constexpr float kReplaySoundMaxDistance = 150.0f;
constexpr float kReplayFlareBrightness = 0.7f;
/// A recorded run that starts faster than this motor value starts the replay with a burn-out.
constexpr float kBurnoutMotorSpeed = 0.5f;

/// The camera mode used when the stored one is not a chase-camera mode.
constexpr int kDefaultCameraLevel = static_cast<int>(eCameraMode::Hood);

// The value carries the address of the caller's event, so it may be used only while that event
// exists. The phase methods build it once and hand it to each receiver within the same call.
engine::Value EventArg(const QvEvent& evt) {
    // Messages take records by pointer; the receivers only read the event.
    return engine::Value(static_cast<engine::Reflected*>(const_cast<QvEvent*>(&evt)));
}

/// Sends a race message to the object of a car or display that may be missing.
void SendTo(const engine::Component* target, std::string_view method, const engine::Value& arg = {}) {
    // An empty target is normal, not an error: outside a tournament there is no ghost and outside
    // multiplayer no remote car, so the message is dropped without a log.
    if (target) target->GetGameObject()->SendMessage(method, arg);
}

// Clears both linear and angular velocity, since a car moved to a marker would otherwise carry on
// with the speed and spin it had before. A null car or one without a Rigidbody is left alone.
void StopBody(const carBase* car) {
    if (engine::Rigidbody* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr) {
        body->SetVelocity(engine::Vector3::zero);
        body->SetAngularVelocity(engine::Vector3::zero);
    }
}

/// Puts a car on a start marker at rest.
void PlaceCar(carBase* car, const engine::GameObject* marker, const char* markerName) {
    if (!car) return;
    if (!marker) {
        engine::Log::Warning(std::string("GameController: the track has no ") + markerName + "; the car \"" +
                                 car->GetGameObject()->GetName() + "\" stays where it stands.",
                             car);
    } else {
        const engine::Transform* pose = marker->GetTransform();
        car->GetTransform()->SetPositionAndRotation(pose->Position(), pose->Rotation());
    }
    // Also reached when the marker is missing: the car then keeps its pose but still loses its
    // speed.
    StopBody(car);
}

// Accepts a null car and a car without a sound controller, so callers can loop over Cars() without
// checks of their own.
void FadeCarSound(const carBase* car, CarSoundController::eFadeState state) {
    if (CarSoundController* sound = car ? car->carSounds.Get() : nullptr) sound->SetFadeState(state);
}

/// What every car gets before the replay: no effects, sound heard from further away, no new
/// particles and the replay light shader.
void PrepareCarForReplay(carBase* car, engine::Shader* shader) {
    if (!car) return;
    car->ResetEffects();
    if (CarSoundController* sound = car->carSounds.Get()) {
        sound->SetMinDistance(kReplaySoundMinDistance);
        sound->SetMaxDistance(kReplaySoundMaxDistance);
    }
    // The lock holds through the dark pause before the replay; StartReplays releases it for each
    // car.
    car->isParticleLock = true;
    car->SetLightSystemShader(shader);
}

std::string VectorText(const engine::Vector3& v) {
    return "(" + engine::FormatFloat(v.x) + ", " + engine::FormatFloat(v.y) + ", " + engine::FormatFloat(v.z) + ")";
}

// Clearing the handle makes a second call do nothing. Phases call this just before they assign a
// new overlay, so that a phase entered twice does not leave the earlier overlay on screen with no
// handle to remove it.
void DestroyOverlay(engine::Handle<engine::GameObject>& overlay) {
    if (engine::GameObject* go = overlay.Get()) engine::Object::Destroy(go);
    overlay = nullptr;
}

} // namespace

GameController::~GameController() = default;

// The strings are the names used by Invoke, by messages and by the replay watcher. Renaming a
// method therefore means changing its entry here and each place that uses the name as text, which
// the compiler does not check.
void GameController::Describe(engine::ClassBuilder<GameController>& c) {
    // Phase operations: delayed calls by name and messages.
    c.Method("StartAfterHUDController", &GameController::StartAfterHUDController);
    c.Method("StartGameIntro", &GameController::StartGameIntro);
    c.Method("CleanUpBlackScreen", &GameController::CleanUpBlackScreen);
    c.Method("StartSequence1", &GameController::StartSequence1);
    c.Method("StartSequence2", &GameController::StartSequence2);
    c.Method("StartSequence3", &GameController::StartSequence3);
    c.Method("StartSequence4", &GameController::StartSequence4);
    c.Method("OnGameStart", &GameController::OnGameStart);
    c.Method("OnGamePause", &GameController::OnGamePause);
    c.Method("OnGameResume", &GameController::OnGameResume);
    c.Method("OnGameEnd", &GameController::OnGameEnd);
    c.Method("UpdateScore", &GameController::UpdateScore);
    c.Method("PrepareForEnding", &GameController::PrepareForEnding);
    c.Method("EndFade", &GameController::EndFade);
    c.Method("EndReset", &GameController::EndReset);
    c.Method("EndStartReplay", &GameController::EndStartReplay);
    c.Method("EndSequence2", &GameController::EndSequence2);
    c.Method("EndSequence3", &GameController::EndSequence3);
    c.Method("EndSequence4", &GameController::EndSequence4);
    c.Method("StartReplays", &GameController::StartReplays);
    c.Method("SetReplayTimeMult", &GameController::SetReplayTimeMult);
    c.Method("ResetDynamicObjects", &GameController::ResetDynamicObjects);
    c.Method("CleanUpLevel", &GameController::CleanUpLevel);
    c.Method("CloseTutorial", &GameController::CloseTutorial);
    c.Method("OnGameMusicChanged", &GameController::OnGameMusicChanged);
    c.Method("OnExternalVolumeChanged", &GameController::OnExternalVolumeChanged);
    c.Method("ResetToNearestSpawnPoint", &GameController::ResetToNearestSpawnPoint);
    c.Method("LoadTexture", &GameController::LoadTexture);
    c.Method("OnScreenResize", &GameController::OnScreenResize);
    c.Method("alertButtonClicked", &GameController::alertButtonClicked);
    c.Method("SendTimeRequest", &GameController::SendTimeRequest);
}

// ---- Creation ----

void GameController::Awake() {
    engine::GameObject* race = GetGameObject();

    // 1. One race controller per scene: a later one removes its own object.
    if (const GameController* first = instance.Get(); first && first != this) {
        engine::Log::Warning("GameController.Awake: the scene already has its race controller on \"" +
                                 first->GetGameObject()->GetName() + "\"; the second one on \"" + race->GetName() +
                                 "\" removes its object.",
                             this);
        // Start and Update test this flag, so a rejected controller never begins set-up even if
        // they still run before its object is gone. Its OnDestroy does no harm to the first
        // controller, because this one has bound no listeners.
        m_isDuplicate = true;
        engine::Object::Destroy(race);
        return;
    }
    instance = this;

    // 2.
    m_managerInstance = &GameManager::Instance();
    if (IsTutorial()) {
        engine::GameObject* tutorial = engine::GameObject::Create("TutorialController");
        tutorialController = tutorial->AddComponent<TutorialController>();
    }

    // 3.
    race->SetName("GameController");

    // 4. and 10. The developer switches, before and after the start-up and camera set-up.
    const auto applyCheats = [] {
        if (engine::GameObject* cheats = engine::GameObject::Find("CHEATS"))
            if (CHEATS* component = cheats->GetComponent<CHEATS>()) component->ApplyCheats();
    };
    applyCheats();

    // 5. A race scene opened first does the start-up itself; its name then decides the track.
    if (!CONST::isGlobalInit) {
        CONST::InitGlobal();
        const engine::Scene* scene = engine::SceneManager::GetActiveScene();
        const eTrack sceneTrack = TRACKS::GetTrackFromSceneName(scene ? scene->GetName() : std::string());
        // Has to come before step 7, which derives the track's properties from CONST::TRACK_TYPE.
        // The comparison is made only when this scene did the global start-up; otherwise the track
        // already chosen is kept.
        if (CONST::TRACK_TYPE != sceneTrack) {
            engine::Log::Warning("Loaded scene name and saved track index are not in sync (saved track " +
                                     std::to_string(static_cast<int>(CONST::TRACK_TYPE)) +
                                     "). Overwritting PlayerPrefsExt index to " +
                                     std::to_string(static_cast<int>(sceneTrack)),
                                 this);
            CONST::TRACK_TYPE = sceneTrack;
        }
    }

    // 6.
    if (QUALITY_SPECS::GetTrackQuality() == QUALITY_SPECS::eTrackQuality::normal) {
        if (engine::GameObject* root = engine::GameObject::Find("rootenv")) {
            // The number is passed less one, so a track numbered 3 is handed over as 2.
            TRACKS_QUALITY::ApplyTrackQuality(CONST::DEVICE_CLASS, root, TRACKS::GetCurrentNumberInTrackName() - 1);
        } else {
            engine::Log::Error("Cannot find rootenv in this level! GameController.Awake applies the track quality "
                               "to nothing.",
                               this);
        }
    }

    // 7.
    TRACKS::InitTrackProperties(CONST::TRACK_TYPE, GAME_SETTINGS::GameDifficulty());

    // 8. Scenes without a camera (headless tools) have nothing to mask; the chase camera's
    // set-up reports a missing one.
    if (engine::GameObject* mainCamera = engine::GameObject::Find(kMainCamera))
        if (engine::Camera* camera = mainCamera->GetComponent<engine::Camera>())
            camera->SetCullingMask(kMainCameraCullingMask);

    // 9.
    int cameraLevel = PlayerPrefsExt::GetInt(CONST::KEY_CAMERA_LEVEL, kDefaultCameraLevel);
    // The value is later cast to eCameraMode, and a cast does not check its range: a stored 7
    // would become a mode with no name. The replacement applies to this race only, as the stored
    // preference is not rewritten here.
    if (cameraLevel < static_cast<int>(eCameraMode::Low) || cameraLevel > static_cast<int>(eCameraMode::High)) {
        engine::Log::Warning("GameController.Awake: the stored camera mode " + std::to_string(cameraLevel) +
                                 " is out of range 0..3; using " + std::to_string(kDefaultCameraLevel) + ".",
                             this);
        cameraLevel = kDefaultCameraLevel;
    }
    CONST::InitCameraProperty(static_cast<eCameraMode>(cameraLevel));

    // 10.
    applyCheats();

    // 11. The network clock. The online transport's connection listeners come with the game
    // server connection; until then nothing is received.
    if (IsMultiplayer()) {
        engine::GameObject* clock = engine::GameObject::Create("NtTimer");
        clock->AddComponent<TimeManager>()->Init();
    }

    // 12. Black until the intro has started: the fade is switched off before it starts.
    if (engine::GameObject* overlay = NewOverlay(kFadeToBlack)) {
        if (FadeIn* fade = overlay->GetComponentInChildren<FadeIn>(true)) fade->SetEnabled(false);
        // The handle keeps the overlay up for as long as the display needs to get ready;
        // CleanUpBlackScreen removes it 1 s after StartGameIntro.
        blackScreen = overlay;
    }

    // 13.
    race->AddComponent<AnimateCrowd>();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

// ---- Waiting for the display ----

void GameController::Start() {
    if (m_isDuplicate) return;
    hudController = HUDController::instance;
    const HUDController* hud = hudController.Get();
    if (!hud) {
        // This is final: Update returns on the flag, so a display that appears later is not picked
        // up.
        m_noDisplay = true;
        engine::Log::Error("GameController.Start: the race scene has no race display (HUDController) when the race "
                           "object starts; the race stays in state 0 (GameInactive).",
                           this);
        return;
    }
    // If the display is ready already, set-up runs within Start. Otherwise Update looks at
    // hud->isInit each frame and makes the same call once it turns true.
    if (hud->isInit) StartAfterHUDController();
}

void GameController::Update() {
    // After set-up isInit ends the polling, so the rest of the race is driven by delayed calls and
    // messages, not by Update.
    if (isInit || m_isDuplicate || m_noDisplay) return;
    if (const HUDController* hud = hudController.Get(); hud && hud->isInit) StartAfterHUDController();
}

void GameController::OnDestroy() {
    // A scene left without CleanUpLevel (tests, tools) must not leave the listener behind.
    CleanUpLevel();
}

// ---- Race set-up ----

void GameController::StartAfterHUDController() {
    // The method can be reached from Start, from Update and by name. A second run would create
    // another set of cars and bind the core listeners again.
    if (isInit) return;
    engine::GameObject* race = GetGameObject();
    HUDController* hud = hudController.Get();

    // 1. The track: markers, start positions and checkpoints.
    if (!race->GetComponent<AIPathController>()) race->AddComponent<AIPathController>();
    LevelParser* parser = race->GetComponent<LevelParser>();
    if (!parser) parser = race->AddComponent<LevelParser>();
    // The track has to be built before the later steps: CreateCars places the cars on
    // startposition_1 and startposition_2, and step 5 walks through dynamicObjects.
    parser->setupLevel();
    parser->setupCheckpoints();

    // 2. Music; nothing plays while the game has no sound bank.
    UISoundController* sound = UISoundController::Existing();
    if (IsTutorial()) {
        if (sound) sound->PlayUIMusic();
    } else {
        std::string song;
        if (sound) {
            // The callback is detached during the first play so that this song cannot be announced
            // through it as well; its title is shown below from the returned name.
            sound->OnGameMusicChange = nullptr;
            song = sound->PlayGameMusic(false, false);
            // The callback holds a handle instead of a plain pointer, because the sound controller
            // may keep it after the race object is gone. The handle then gives null and the change
            // is ignored.
            sound->OnGameMusicChange = [self = engine::Handle<GameController>(this)](const std::string& name) {
                if (GameController* controller = self.Get()) controller->OnGameMusicChanged(name);
            };
        }
        // A song called "rock" gives the text key "music_rock_song". An empty name, which is also
        // what a missing sound controller leaves, hides the text of the previous music bar
        // instead.
        if (hud && !song.empty()) {
            hud->ShowHUDMusicBar(Language::Get("music_" + song + "_song"));
        } else if (MusicBarController* bar = hud ? hud->m_prevMusicBar.Get() : nullptr) {
            bar->HideText();
        }
    }

    // 3. The volume; and a window resized moves the controls' pixels, so their hit
    //    rectangles follow.
    VxCore::Instance().onVolumeChanged.Bind(this, &GameController::OnExternalVolumeChanged);
    VxCore::Instance().onScreenResize.Bind(this, &GameController::OnScreenResize);
    // CleanUpLevel reads this flag, so the two listeners are unbound only if they were bound, and
    // only once.
    m_coreListenersBound = true;

    // 4.
    CreateCars();

    // 5. Section visibility, and the loose props shown and hidden with their section.
    if (engine::GameObject* environment = engine::GameObject::Find(EnvironmentOcclusionSystem::ENVIRONMENT_NAME)) {
        auto* occlusion = environment->AddComponent<EnvironmentOcclusionSystem>();
        m_environmentOcclusionSystem = occlusion;
        // Comes before the loop, which asks the system for the section under each prop.
        occlusion->Initialize();
        for (const engine::Handle<engine::GameObject>& handle : dynamicObjects) {
            engine::GameObject* prop = handle.Get();
            if (!prop) continue;
            // Section numbers count from 1 while GetSection counts from 0: number 3 fetches
            // GetSection(2). A number of 0 or less fetches nothing and ends in the warning below,
            // leaving the prop without a section parent.
            const int number = occlusion->GetSectionUnder(prop);
            const EnvironmentSection* section = number > 0 ? occlusion->GetSection(number - 1) : nullptr;
            const engine::GameObject* sectionObject = section ? section->section.Get() : nullptr;
            if (!sectionObject) {
                engine::Log::Warning("Can't find section for dynamic object [" + prop->GetName() + "].", prop);
                continue;
            }
            prop->GetTransform()->SetParent(sectionObject->GetTransform(), true);
        }
    } else {
        engine::Log::Error("Cannot find [%s] game object in scene! GameController.StartAfterHUDController: \"" +
                               std::string(EnvironmentOcclusionSystem::ENVIRONMENT_NAME) +
                               "\" is missing, so the race runs without section visibility and no dynamic "
                               "object is attached.",
                           this);
    }

    // 6.
    isInit = true;
    // Comes last because the intro is given the occlusion system and, in the tutorial, the start
    // sequence begins inside this call and already counts on the cars being there.
    StartGameIntro();
}

// Fills the car handles for the current mode: always a player, a ghost only in a tournament and a
// remote car only in multiplayer. If a car object cannot be created its handle stays empty, and
// the placing and messaging helpers skip it.
void GameController::CreateCars() {
    // The spawn switch moves start position 1 before anything is placed there.
    if (const engine::GameObject* spawn = CHEATS::s_carSpawnNode.Get()) {
        if (engine::GameObject* start = startposition_1.Get()) {
            const engine::Transform* pose = spawn->GetTransform();
            // The marker is moved, not the car. Whatever uses start position 1 later, including
            // the placement before the replay in EndReset, therefore starts from the new spot too.
            start->GetTransform()->SetPositionAndRotation(pose->Position(), pose->Rotation());
            engine::Log::Info("New Spawn Position " + VectorText(pose->Position()), this);
        }
    }

    // The player.
    engine::GameObject* playerObject = CAR_SPECS::CreatePlayerCarObject();
    // Must be set before PlacePlayerAtStart, which takes the player from this handle.
    aPlayerRef = playerObject ? playerObject->GetComponent<carController>() : nullptr;
    PlacePlayerAtStart();

    // The ghost opponent of a tournament, not while recording ghost runs.
    if (Manager().PlayMode() == ePlayMode::playmode_tournament &&
        CHEATS::s_debugMode != CHEATS::eDebugMode::RecordingAI) {
        engine::GameObject* ghostObject = CAR_SPECS::CreateAICarObject();
        AICar* ghost = ghostObject ? ghostObject->GetComponent<AICar>() : nullptr;
        aAICarRef = ghost;
        if (Recorder* replayer = ghost ? ghost->m_replayer.Get() : nullptr) {
            // The run is read first, since skipping its idle frames needs the frames to be there.
            // It is then paused, so that the ghost does not drive off during the intro and the
            // count-down.
            replayer->ReadReplay();
            replayer->SkipIdleFrames();
            replayer->pause();
            replayer->UseFixedUpdateMultiplier(true);
        }
        PlaceCar(ghost, startposition_1.Get(), "start position 1");
    }

    // The online opponent. Its car and costume come with the opponent's data of the game
    // server connection; until then it is the first car with the default costume.
    if (IsMultiplayer()) {
        eCarType remoteType = CAR_SPECS::GetCarUnlockOrder(0);
        CarCostume costume{};
        // With the mode forced, the opponent is the car at position 1 of the unlock order. The
        // costume is picked for that same car type, so the type has to be decided first.
        if (CHEATS::s_forcePlayMode == ePlayMode::playmode_multiplayer) {
            remoteType = CAR_SPECS::GetCarUnlockOrder(1);
            costume = CAR_CUSTOMIZATION::GetRandomCostume(remoteType);
        }
        engine::GameObject* remoteObject = CAR_SPECS::CreateRemoteCarObject(remoteType, costume);
        carRemote* remote = remoteObject ? remoteObject->GetComponent<carRemote>() : nullptr;
        // This mirrors PlacePlayerAtStart: on the server the player takes start 1 and the opponent
        // start 2, on the client the other way round. Any mode other than Server counts as client.
        // Change both places together, or both cars end up on one marker.
        const bool isClient = CONST::SESSION_MODE != GameKitSessionMode::Server;
        PlaceCar(remote, isClient ? startposition_1.Get() : startposition_2.Get(),
                 isClient ? "start position 1" : "start position 2");
        aRemoteCarRef = remote;
        engine::Log::Info("aRemoteCarRef instantiated!", this);
    }
}

// Used at set-up and again by EndReset. The marker depends only on the play mode, the session mode
// and the recording switch, so the replay begins where the race began as long as these stay the
// same.
void GameController::PlacePlayerAtStart() {
    // Start 2 for the client of a multiplayer race and in a tournament; start 1 otherwise,
    // and always while recording ghost runs.
    bool second = false;
    if (CHEATS::s_debugMode != CHEATS::eDebugMode::RecordingAI) {
        if (IsMultiplayer()) second = CONST::SESSION_MODE != GameKitSessionMode::Server;
        else second = Manager().PlayMode() == ePlayMode::playmode_tournament;
    }
    PlaceCar(aPlayerRef.Get(), second ? startposition_2.Get() : startposition_1.Get(),
             second ? "start position 2" : "start position 1");
}

// ---- Intro and start sequence ----

void GameController::StartGameIntro() {
    // The handle is kept for the rest of the race, so the later phases need not search the scene
    // again. If no such object is found the handle stays empty and the renderer calls do nothing.
    if (engine::GameObject* glow = engine::GameObject::Find(kEndGlow)) m_endGlow = glow;
    SetEndGlowRendererEnabled(false);
    if (!IsTutorial()) {
        gameCurrentState = GameState::GameIntro;
        GameIntro* intro = GetGameObject()->AddComponent<GameIntro>();
        // The pointer is empty when the scene has no environment object, since the system is
        // created only in that case of the set-up.
        intro->SetOcclusionSystem(m_environmentOcclusionSystem.Get());
        m_introInstnace = intro;
    }
    // The delay runs alongside whatever starts next: the intro component added above, or in the
    // tutorial the first start step called below.
    Invoke("CleanUpBlackScreen", kBlackScreenDelay);
    // The tutorial has no intro to wait for, so it goes straight to the fade. In the other modes
    // the state stays GameIntro until StartSequence1 is called.
    if (IsTutorial()) StartSequence1();
}

void GameController::CleanUpBlackScreen() { DestroyOverlay(blackScreen); }

void GameController::StartSequence1() {
    gameCurrentState = GameState::GameIntroFade;
    const HUDController* hud = hudController.Get();
    if (engine::GameObject* letterbox = hud ? hud->cinematicGO.Get() : nullptr) letterbox->SendMessage("DoWideOut");
    DestroyOverlay(fadeIn);
    fadeIn = NewOverlay(kFadeToBlack);
    // Even with a delay of 0 the next step goes through Invoke and is not called directly, so both
    // paths use the same registered name.
    Invoke("StartSequence2", CHEATS::s_skipCountDown ? 0.0f : kIntroFadeDelay);
}

void GameController::StartSequence2() {
    // Without section visibility (no "environment") the sections simply stay as they are.
    if (EnvironmentOcclusionSystem* occlusion = m_environmentOcclusionSystem.Get()) {
        // With a custom spawn point the car may stand in any section, so they are all switched on.
        // A normal start needs only section 0 to be made visible here.
        if (CHEATS::s_carSpawnNode.Get()) occlusion->SetAllSectionsActive();
        else occlusion->SetSectionVisible(0, true);
    }
    gameCurrentState = GameState::GameCountDownFade;

    // The chase camera behind the player car.
    if (carController* player = aPlayerRef.Get()) {
        // The node is a child of the player's car and so moves and turns with it; the camera
        // follows the node, not the car itself.
        engine::GameObject* node = engine::GameObject::Create("cameraNode");
        node->SetTag("cameraNode");
        engine::Transform* nodeT = node->GetTransform();
        nodeT->SetParent(player->GetTransform(), false);
        nodeT->SetLocalPosition({0.0f, kCameraNodeHeight, kCameraNodeBack});
        // Aiming comes after the offset is set, because the direction to the car depends on where
        // the node stands.
        nodeT->LookAt(player->GetTransform());
        if (engine::GameObject* mainCamera = engine::GameObject::Find(kMainCamera)) {
            CameraFollow* follow = mainCamera->GetComponent<CameraFollow>();
            if (!follow) follow = mainCamera->AddComponent<CameraFollow>();
            follow->target = nodeT;
            follow->playerRef = player;
            // Switched on last, when the target and the player reference are both in place.
            follow->SetIsActive(true);
        } else {
            engine::Log::Warning("GameController.StartSequence2: the scene has no \"Main Camera\"; the race runs "
                                 "without the chase camera.",
                                 this);
        }
    }

    HUDController* hud = hudController.Get();
    if (hud) {
        hud->ChangeCinematicView(false);
        if (IsTutorial()) hud->HideHUD();
        else hud->ShowHUD();
    }
    DestroyOverlay(fadeOut);
    // The new overlay is created before the black one is removed, so the change to the chase
    // camera and the race display is not exposed between the two.
    fadeOut = NewOverlay(kFadeFromBlack);
    DestroyOverlay(fadeIn);
    Invoke("StartSequence3", CHEATS::s_skipCountDown ? 0.0f : kCountDownFadeDelay);
    // Taken 2 s before StartSequence3 in a normal start, so the span up to SESSION::END_TIME also
    // covers this fade and the count-down, not just the driving.
    SESSION::START_TIME = engine::Time::GameTime();
    // The controls built their rectangles when they started, before the display's camera and
    // layout settled for the race.
    UpdateTouchControlRects();

    if (IsTutorial()) {
        if (TutorialController* tutorial = tutorialController.Get()) tutorial->InitializeCameraSystem();
        // A missing key counts as "main_menu", so the introduction also appears when no previous
        // scene has been stored. Coming from any other scene skips it.
        if (engine::PlayerPrefs::GetString(CONST::KEY_PREV_SCENE, "main_menu") == "main_menu")
            PopUpController::ShowInfoPopup(Language::Get("text_tutorial_title"),
                                           Language::Get("text_popup_tutorial_intro"), nullptr, "", false);
    }
    // Ends the hiding begun in StartGameIntro; the glow stays out of sight through the intro and
    // its fade.
    SetEndGlowRendererEnabled(true);
}

void GameController::StartSequence3() {
    if (const VxPlugin::VxPlugins* plugins = VxPlugin::VxPlugins::Instance())
        if (VxMediation::VxMediationController* ads = plugins->MediationController(); ads && ads->IsImplemented())
            ads->CloseBannerAd();
    // Sent before StartSequence4, because that step may stop and wait for the opponent, who needs
    // this request in the meantime.
    if (IsMultiplayer()) SendStartCountDownRequest();
    StartSequence4();
}

void GameController::StartSequence4() {
    // While a multiplayer race waits, this state and the fade overlay both remain, as the return
    // below comes before either is changed. The method can then be called again and goes through
    // from the top.
    gameCurrentState = GameState::GameCountDownStart;
    // A multiplayer race goes on when the opponent's count-down message has arrived.
    if (IsMultiplayer() && !opponentCountDown) return;
    DestroyOverlay(fadeOut);
    if (IsTutorial()) {
        // The tutorial skips the count-down and starts driving at once. A local event is enough,
        // because OnGameStart uses it only during the call.
        const GameEvent start(GameEvent::START_GAME);
        OnGameStart(start);
        return;
    }
    gameCurrentState = GameState::GameCountDown;
    // The race is not running yet: GameRunning is set by OnGameStart. Without a display no
    // count-down is started and the state stays GameCountDown.
    if (HUDController* hud = hudController.Get()) hud->StartCountDown();
}

// ---- Start, pause, resume ----

void GameController::OnGameStart(const QvEvent& evt) {
    gameCurrentState = GameState::GameRunning;
    // Only the first drift type resets the clock, and never in the tutorial. With no type stored
    // the default one is compared, so the result then depends on CONST::DEFAULT_DRIFT_TYPE.
    if (PlayerPrefsExt::GetString(CONST::KEY_DRIFT_TYPE, CONST::DEFAULT_DRIFT_TYPE) == CONST::DRIFT_TYPE1 &&
        !IsTutorial())
        if (Timer* clock = RaceClock()) clock->resetTime();

    const engine::Value arg = EventArg(evt);
    if (carController* player = aPlayerRef.Get()) {
        // Any movement picked up while the car stood waiting is removed before it is told to
        // start, so the race begins from rest.
        StopBody(player);
        SendTo(player, "OnGameStart", arg);
    }
    if (AICar* ghost = aAICarRef.Get()) {
        // A kinematic body is moved by its pose and not by velocities, so only a body under
        // physics is brought to rest.
        if (const engine::Rigidbody* body = ghost->GetComponent<engine::Rigidbody>(); body && !body->IsKinematic())
            StopBody(ghost);
        SendTo(ghost, "OnGameStart", arg);
        // Fixed now: the ghost has taken the difficulty and the run's last score.
        SESSION::STAT.OPPONENT_SCORE = ghost->GetFinalReplayerTotalScore();
    }
    SendTo(aRemoteCarRef.Get(), "OnGameStart", arg);
}

void GameController::OnGamePause(const QvEvent& evt) {
    if (UISoundController* sound = UISoundController::Existing()) sound->PauseMusic();
    if (Timer* clock = RaceClock()) clock->stopTime();
    gameCurrentState = GameState::GamePaused;
    const engine::Value arg = EventArg(evt);
    // Only the player and the ghost are told; an online opponent gets no pause message.
    SendTo(aPlayerRef.Get(), "OnGamePause", arg);
    SendTo(aAICarRef.Get(), "OnGamePause", arg);
}

void GameController::OnGameResume(const QvEvent& evt) {
    if (UISoundController* sound = UISoundController::Existing()) sound->PlayGameMusic(false, true);
    if (Timer* clock = RaceClock()) clock->startTime();
    // The state before the pause is not remembered, so a resume leads to GameRunning in every
    // case.
    gameCurrentState = GameState::GameRunning;
    const engine::Value arg = EventArg(evt);
    SendTo(aPlayerRef.Get(), "OnGameResume", arg);
    SendTo(hudController.Get(), "OnGameResume", arg);
    SendTo(aAICarRef.Get(), "OnGameResume", arg);
}

// ---- Race end and statistics ----

void GameController::OnGameEnd(const QvEvent& evt) {
    // 1.
    SendTo(aPlayerRef.Get(), "Cleanup");
    SendTo(aAICarRef.Get(), "Cleanup");
    // 2.
    lastEvt = GameEvent(evt.name, evt.data);
    // The copy just stored in lastEvt is what EndReset sends on, at least 7 s later, when the
    // caller's event may no longer exist. The payload itself is shared with the original, not
    // duplicated.
    gameCurrentState = GameState::GameFinished;
    // 3. The tutorial judges its last task and leaves through its own screens.
    if (IsTutorial()) {
        // The return below keeps the tutorial out of the scoring and out of the timed end chain,
        // so no replay follows.
        if (TutorialController* tutorial = tutorialController.Get()) tutorial->OnTutorialEnd();
        return;
    }
    // 4.
    if (HUDController* hud = hudController.Get()) {
        // Only a time-up has its own display message. Every other ending, a lost race included,
        // takes the finished one.
        if (evt.name == GameEvent::GAME_TIME_UP) hud->OnTimeUp();
        else hud->OnGameFinished();
    }
    // 5.
    UpdateScore(evt.name);
    // 6. A multiplayer race waits for the opponent's end message.
    if (!IsMultiplayer() || opponentHasFinished) PrepareForEnding(evt);
}

// Has to run before PrepareForEnding, which stops and cleans up the clock read here. It also
// brings the session figures up to date before the multiplayer comparison uses them.
void GameController::UpdateScore(const std::string& evtType) {
    SESSION::END_TIME = engine::Time::GameTime();
    // Without a player car these three figures keep whatever the session held before.
    if (const carController* player = aPlayerRef.Get()) {
        SESSION::STAT.VEHCLE_DMG = SESSION::DamagePercent(player->Damage());
        SESSION::STAT.TOP_SPEED = player->topSpeed;
        SESSION::STAT.OFF_TRACK = player->offtrackCount;
    }
    const HUDController* hud = hudController.Get();
    const ComboController* combo = hud ? hud->m_comboContoller.Get() : nullptr;
    std::int64_t points = 0;
    // Without a combo controller points stays 0, while the three drift figures keep their earlier
    // values.
    if (combo) {
        SESSION::STAT.BEST_COMBO = combo->m_bestCombo;
        SESSION::STAT.LONGEST_DRIFT = SESSION::WholeSeconds(combo->m_longestDrift);
        SESSION::STAT.TOTAL_DRIFT_LEN = combo->m_totalDrift;
        points = combo->m_totalPoints;
    }
    const float moneyGain = TRACKS::GetTrackSpec(eTrack::current).m_moneyGain;

    // The event name picks how the run is compiled. A time-up passes on neither points nor money,
    // and a practice end passes both but no times. Any other name, "Game Win" and "Game Lost"
    // alike, counts as a finish and adds the time left and the race time.
    if (evtType == GameEvent::GAME_TIME_UP) {
        SESSION::CompileTimeUp();
    } else if (evtType == GameEvent::PRACTICE_END) {
        SESSION::CompilePracticeEnd(points, moneyGain);
    } else {
        const Timer* clock = RaceClock();
        if (!clock)
            engine::Log::Warning("GameController.UpdateScore: the race display has no race clock at the end \"" +
                                     evtType + "\"; the time left and the race time count as 0.",
                                 this);
        SESSION::CompileFinish(points, moneyGain, clock ? clock->getTime() : 0.0f, clock ? clock->raceTime() : 0.0f);
    }
    // Sent last, when this player's own figures have been compiled.
    if (IsMultiplayer()) SendEndGameRequest();
}

// Starts the timed end chain. Counted from this call, EndFade comes at 4 s, EndReset at 7 s,
// EndStartReplay at 10 s and EndSequence2 at 13 s. Practice leaves the chain at 7 s.
void GameController::PrepareForEnding(const QvEvent& /*evt*/) {
    // 1. Equal scores and equal times leave both players without the win.
    if (IsMultiplayer()) {
        const std::int64_t score = SESSION::RECORD.TOTAL_SCORE;
        const std::int64_t opponent = SESSION::STAT.OPPONENT_SCORE;
        // The score decides first and the time left only breaks a tie: 5000 against 4000 wins
        // whatever the times, while 5000 each with 12.5 s against 10 s left wins on time. The
        // opponent's two values must have arrived before this is evaluated.
        SESSION::STAT.PLAYER_WON =
            score > opponent || (score == opponent && SESSION::STAT.TIME_LEFT > opponentTimeLeft);
    }
    // 2.
    if (Timer* clock = RaceClock()) {
        clock->stopTime();
        clock->cleanupTimer();
    }
    // 3.
    Invoke("EndFade", kEndFadeDelay);
    // 4.
    for (const carBase* car : Cars()) FadeCarSound(car, CarSoundController::eFadeState::Out);
}

void GameController::EndFade() {
    DestroyOverlay(fadeIn);
    fadeIn = NewOverlay(kFadeToBlack);
    // EndReset moves the cars back to the start, so it waits until the screen has had time to turn
    // black.
    Invoke("EndReset", kEndStepDelay);
}

void GameController::EndReset() {
    // Practice (and the tutorial, should it get here) leaves without a replay.
    if (Manager().IsPracticeMode()) {
        gameCurrentState = GameState::GameEnding;
        // The listeners go before loading starts, so no volume or resize event reaches this object
        // while the scene is being left.
        CleanUpLevel();
        LoadThroughLoader(GameManager::GetLevelName(eGameState::gamestate_race_results));
        return;
    }

    const engine::Value arg = EventArg(lastEvt);
    // The cars hear of the end before they are moved and prepared below, so what their handlers
    // change cannot come after that preparation.
    SendTo(aPlayerRef.Get(), "OnGameEnd", arg);
    SendTo(hudController.Get(), "OnGameEnd", arg);
    SendTo(aAICarRef.Get(), "OnGameEnd", arg);
    SendTo(aRemoteCarRef.Get(), "OnGameEnd", arg);

    engine::Shader* shader = engine::Shader::Find(kReplayLightShader);
    if (carController* player = aPlayerRef.Get()) {
        PlacePlayerAtStart();
        PrepareCarForReplay(player, shader);
        player->ActivateHeadLightLensFlares(true);
        CAR_SPECS::AddLensFlares(*player->GetGameObject(), kReplayFlareBrightness, true, true);
        // Comes after PlacePlayerAtStart, which zeroes the velocities of a body that is still
        // under physics. Once kinematic, the car is no longer moved by forces or collisions while
        // its recording plays.
        if (engine::Rigidbody* body = player->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    }
    if (AICar* ghost = aAICarRef.Get()) {
        // Start 1 is the ghost's marker from CreateCars, while the player of a tournament stands
        // on start 2.
        PlaceCar(ghost, startposition_1.Get(), "start position 1");
        PrepareCarForReplay(ghost, shader);
    }
    PrepareCarForReplay(aRemoteCarRef.Get(), shader);
    Invoke("EndStartReplay", kEndStepDelay);
}

void GameController::EndStartReplay() {
    gameCurrentState = GameState::GameReplay;
    engine::GameObject* glow = m_endGlow.Get();
    // Covers a glow that StartGameIntro did not find or that has been replaced since, as the
    // stored handle is empty in both cases.
    if (!glow) glow = engine::GameObject::Find(kEndGlow);
    if (glow) {
        // Switches the whole object off, unlike the earlier phases, which only turn its renderer
        // on and off.
        glow->SetActive(false);
    } else {
        engine::Log::Warning("Cannot find gameobject named End_Glow. GameController.EndStartReplay: the replay runs "
                             "without switching it off.",
                             this);
    }
    if (UISoundController* sound = UISoundController::Existing()) sound->PlayMusic(kReplayMusic, true);
    DestroyOverlay(fadeIn);
    DestroyOverlay(fadeOut);
    fadeOut = NewOverlay(kFadeFromBlack);
    m_replayCameraController = GetGameObject()->AddComponent<ReplayCameraController>();
    StartReplays();
    // Added after StartReplays, so the watcher begins its work with playback already under way.
    EndOfReplay* watcher = GetGameObject()->AddComponent<EndOfReplay>();
    watcher->targetListener = GetGameObject();
    // No timer here calls EndSequence3; this message is what ends the replay. The text must match
    // the name registered in Describe.
    watcher->targetMessage = "EndSequence3";
    Invoke("EndSequence2", kEndStepDelay);
}

void GameController::EndSequence2() { DestroyOverlay(fadeOut); }

void GameController::EndSequence3() {
    // Takes back the request made in StartReplays, so the screen may go dark again by itself.
    VxCore::Instance().SetScreenNeverSleep(false);
    for (const carBase* car : Cars()) FadeCarSound(car, CarSoundController::eFadeState::Out);
    gameCurrentState = GameState::GameEnding;
    DestroyOverlay(fadeIn);
    // A replay shorter than 3 s gets here before EndSequence2 has run. That late call removes only
    // the fadeOut overlay, so this black one stays.
    fadeIn = NewOverlay(kFadeToBlack);
    Invoke("EndSequence4", kEndStepDelay);
}

void GameController::EndSequence4() {
    gameCurrentState = GameState::GameEnding;
    // A replay ended twice (a touch and a recorder at once) still loads the results once.
    CancelInvoke("EndSequence4");
    CleanUpLevel();
    GameManager& manager = Manager();
    // The current state has to be saved before the next line overwrites it.
    manager.SetGamePrevState(manager.GameState());
    manager.SetGameState(eGameState::gamestate_race_results);
    engine::SceneManager::LoadScene(GameManager::GetLevelName(eGameState::gamestate_race_results));
}

void GameController::StartReplays() {
    VxCore::Instance().SetScreenNeverSleep(true);
    if (EnvironmentOcclusionSystem* occlusion = m_environmentOcclusionSystem.Get())
        occlusion->SetSectionVisible(0, true);
    if (HUDController* hud = hudController.Get()) hud->ChangeReplayView(true);
    for (carBase* car : Cars()) {
        if (!car) continue;
        Recorder* recorder = car->recRef.Get();
        if (recorder) {
            // Set before playback starts, so that no recorded frame is applied as a velocity.
            recorder->CanApplyVelocity(false);
            recorder->startPlayback();
        }
        FadeCarSound(car, CarSoundController::eFadeState::In);
        // Released before the burn-out check, because PrepareCarForReplay locked the particles and
        // a burn-out started under the lock would run without new ones.
        car->isParticleLock = false;
        // The first frame is asked for only after playback has started. A recorded motor value of
        // 0.6 triggers the burn-out, exactly 0.5 does not, and a car with no recorder or no frame
        // goes without.
        if (const snapShot* first = recorder ? recorder->GetFirstPlaybackSnapshot() : nullptr;
            first && first->motorSpeed > kBurnoutMotorSpeed)
            car->DoBurnout();
    }
    // The props were pushed about during the race, so they go back to their places before the
    // recorded cars pass them again. A multiplayer replay leaves them as they lie.
    if (QUALITY_SPECS::HasDynamicObjects() && !IsMultiplayer()) ResetDynamicObjects();
}

void GameController::SetReplayTimeMult(float timeMult) {
    // The value is written straight into the recorders that exist now and is not kept here, so a
    // car created afterwards would not get it.
    for (const carBase* car : Cars())
        if (Recorder* recorder = car ? car->recRef.Get() : nullptr) recorder->m_timeMult = timeMult;
}

void GameController::ResetDynamicObjects() {
    // Props that have been destroyed leave an empty handle and are skipped. A prop without a
    // TransformResetter stays where it is.
    for (const engine::Handle<engine::GameObject>& handle : dynamicObjects)
        if (const engine::GameObject* prop = handle.Get())
            if (TransformResetter* resetter = prop->GetComponent<TransformResetter>()) resetter->ResetTransform();
}

// ---- Leaving the race scene ----

void GameController::CleanUpLevel() {
    // Several ways of leaving end up here, and OnDestroy calls it once more after them. The flag
    // makes the later calls return at once, as it does when set-up never got as far as binding.
    if (!m_coreListenersBound) return;
    m_coreListenersBound = false;
    // Object and method must be the same pair that was bound in StartAfterHUDController, otherwise
    // the listener stays registered.
    VxCore::Instance().onVolumeChanged.Unbind(this, &GameController::OnExternalVolumeChanged);
    VxCore::Instance().onScreenResize.Unbind(this, &GameController::OnScreenResize);
}

void GameController::CloseTutorial() {
    CleanUpLevel();
    std::string scene = CONST::TUTORIAL_LOADED_BY();
    // The fallback keeps the way out open when the tutorial scene was opened directly and no
    // earlier scene is on record.
    if (scene.empty()) {
        scene = GameManager::GetLevelName(eGameState::gamestate_main_menu);
        engine::Log::Warning("GameController.CloseTutorial: no scene is recorded as the one that opened the tutorial; "
                             "going to \"" + scene + "\".",
                             this);
    }
    LoadThroughLoader(scene);
}

void GameController::LoadThroughLoader(const std::string& sceneName) {
    // The shared loader is preferred, then one already on this object, and a new one is added only
    // as a last resort. The coroutine is started on this controller in each case, not on the
    // loader.
    LevelLoading* loader = LevelLoading::INSTANCE.Get();
    if (!loader) loader = GetGameObject()->GetComponent<LevelLoading>();
    if (!loader) loader = GetGameObject()->AddComponent<LevelLoading>();
    StartCoroutine(loader->LoadLevelByName(sceneName));
}

// ---- Music and volume ----

void GameController::OnGameMusicChanged(const std::string& name) {
    // Serves the song changes after the first one; StartAfterHUDController shows the first title
    // itself with the same key pattern.
    if (HUDController* hud = hudController.Get()) hud->ShowHUDMusicBar(Language::Get("music_" + name + "_song"));
}

void GameController::OnExternalVolumeChanged() {
    if (UISoundController* sound = UISoundController::Existing()) sound->AdjustUIMusicVolume();
}

// ---- Operations nothing calls ----

void GameController::ResetToNearestSpawnPoint() {
    carController* player = aPlayerRef.Get();
    if (!player) return;
    const engine::Vector3 here = player->GetTransform()->Position();
    // With no usable spawn point the loop changes nothing, and the car is put at this controller's
    // own pose.
    const engine::Transform* best = GetTransform();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Handle<engine::GameObject>& handle : spawnPoints) {
        const engine::GameObject* point = handle.Get();
        if (!point) continue;
        // Squared lengths order the points just as real distances do and save the root: offsets of
        // (3, 4, 0) and (6, 0, 0) give 25 and 36, so the first is nearer. On a tie the point
        // registered earlier wins.
        const float distance = (point->GetTransform()->Position() - here).SqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = point->GetTransform();
        }
    }
    player->GetTransform()->SetPositionAndRotation(best->Position(), best->Rotation());
}

void GameController::LoadTexture(const std::string& name) {
    engine::Log::Info("IN GAME: Loading Texture from -> " + name, this);
    engine::Resources::Load<engine::Texture>(name);
}

void GameController::OnScreenResize() {
    // The layout follows the view's new width first, so the rectangles are built where the
    // controls are drawn.
    if (UIEditModeHandler* editor = UIEditModeHandler::INSTANCE.Get()) editor->InitializeUI();
    UpdateTouchControlRects();
}

// Each control exists only if the scene has created it, so an empty INSTANCE is skipped. Both the
// start sequence and a resize come through here, so a new touch control has to be added in this
// one place.
void GameController::UpdateTouchControlRects() {
    if (ThrottleController* throttle = ThrottleController::INSTANCE.Get()) throttle->updateRect();
    if (HandbrakeController* ebrake = HandbrakeController::INSTANCE.Get()) ebrake->updateRect();
    if (PedalController* pedals = PedalController::INSTANCE.Get()) pedals->updateRect();
    if (SteeringWheelController* wheel = SteeringWheelController::INSTANCE.Get()) wheel->updateRect();
}

// ---- Registration by the track builder ----

void GameController::AddSpawnPoint(engine::GameObject* spawnPoint) { spawnPoints.emplace_back(spawnPoint); }

// Like the other registration methods it appends in call order and does not look for duplicates,
// so registering an object twice gives two entries.
void GameController::AddCheckPoint(CheckPoint* checkPoint) { checkPoints.emplace_back(checkPoint); }

void GameController::AddIntroPoint(engine::GameObject* introPoint) { introPoints.emplace_back(introPoint); }

void GameController::AddReplayPoint(engine::GameObject* replayPoint) { replayPoints.emplace_back(replayPoint); }

void GameController::AddLapPoint(engine::GameObject* lapPoint) { lapPoints.emplace_back(lapPoint); }

// Register props before step 5 of StartAfterHUDController, which attaches them to their sections
// once. A later prop is still reset for the replay but is not shown and hidden with a section.
void GameController::AddDynamicObject(engine::GameObject* dynamicObject) {
    dynamicObjects.emplace_back(dynamicObject);
}

// ---- Helpers ----

EnvironmentOcclusionSystem* GameController::OcclusionSystem() const { return m_environmentOcclusionSystem.Get(); }

// Makes a fresh copy of the template for each call. The caller stores it in a handle and ends it
// with DestroyOverlay; the null returned for a missing template gives an empty handle, which that
// helper accepts.
engine::GameObject* GameController::NewOverlay(const char* templatePath) {
    const auto* overlay = engine::Resources::Load<engine::GameObject>(templatePath);
    if (!overlay) {
        engine::Log::Error(std::string("GameController: the overlay template \"") + templatePath +
                               "\" is missing; the race goes on without this fade.",
                           this);
        return nullptr;
    }
    return engine::Object::Instantiate(overlay);
}

// There are always three slots in the order player, ghost, remote, and a car that does not exist
// is a null entry. Each loop over the result has to allow for that.
std::array<carBase*, 3> GameController::Cars() const {
    return {aPlayerRef.Get(), aAICarRef.Get(), aRemoteCarRef.Get()};
}

// The clock belongs to the display, so this is null until Start has found one, and callers test
// the result each time.
Timer* GameController::RaceClock() const {
    const HUDController* hud = hudController.Get();
    return hud ? hud->timerRef.Get() : nullptr;
}

// Only drawing is switched; the object itself stays active, so EndStartReplay can still find it by
// name.
void GameController::SetEndGlowRendererEnabled(bool enabled) {
    if (const engine::GameObject* glow = m_endGlow.Get())
        if (engine::Renderer* renderer = glow->GetComponent<engine::Renderer>()) renderer->SetEnabled(enabled);
}

// The fallback serves calls made before Awake has stored the pointer, and those on a duplicate
// controller, which returns from Awake earlier.
GameManager& GameController::Manager() const {
    return m_managerInstance ? *m_managerInstance : GameManager::Instance();
}

// Reads the play mode afresh on each call, as does IsMultiplayer. The phases branch on both again
// and again, so the mode must not change between set-up and the end of the race.
bool GameController::IsTutorial() const { return Manager().PlayMode() == ePlayMode::playmode_tutorial; }

bool GameController::IsMultiplayer() const { return Manager().PlayMode() == ePlayMode::playmode_multiplayer; }
