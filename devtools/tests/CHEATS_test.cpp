/*
 * Tests the cheat switches, the component that sets them, the key bindings, the on-screen displays
 * and the upgrade unlocking. Nearly all of this state is static, so the fixture resets it around
 * each test and puts the play mode back. For ApplyCheats, a table of cases edits a snapshot taken
 * by Observe and compares it whole with a second snapshot, which also catches writes to the wrong
 * place. The other tests feed keys through the headless input, step frames by hand and read the
 * time scale, the audio pitch or the recorded GUI.
 */
#include "devtools/CHEATS.h"

#include "content/progress/UNLOCKING.h"
#include "content/progress/eUpgrade.h"
#include "content/progress/eUpgradeStage.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/PlayerPrefs.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"
#include "engine/data/Screen.h"
#include "engine/input/HeadlessInput.h"
#include "engine/ui/GuiRecorder.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::KeyCode;

// Everything ApplyCheats may write, read back in one record so that each case checks that
// nothing else changed.
struct Observed {
    // From here to `carSpawnNode` the fields mirror the CHEATS statics. The rest mirror state
    // outside CHEATS that a forced field must reach and an unforced one must leave alone.
    CHEATS::eDebugMode debugMode;
    ePlayMode forcePlayMode;
    bool skipCountDown;
    bool superCar;
    eCarType car;
    eCarStage carStage;
    eCarType aiCar;
    eCarStage aiCarStage;
    int carWindow;
    int carSpoiler;
    int carWheel;
    int aiWindow;
    int aiSpoiler;
    int aiWheel;
    int forceReplayScore;
    bool clipThroughWalls;
    // A raw pointer, so the comparison asks for the very same object and not for one that looks
    // alike.
    GameObject* carSpawnNode;
    eCarType constCarType;
    eCarStage constCarStage;
    float constRaceTime;
    eDeviceClassQvn constDeviceClass;
    eCameraMode constCameraMode;
    // The camera mode as GAME_SETTINGS returns it, next to the CONST value above. Forcing a camera
    // has to change both.
    eCameraMode cameraSetting;
    ePlayMode gamePlayMode;

    // Compares member by member, floats exactly, so a new field joins the check by itself. Observe
    // and PrintTo still have to be extended by hand.
    bool operator==(const Observed&) const = default;

    // GoogleTest finds this through argument-dependent lookup and prints it when a comparison
    // fails; without it a mismatch would show as raw bytes.
    friend void PrintTo(const Observed& o, std::ostream* os) {
        // Casts to int so that every enum prints as a number, scoped or not.
        auto i = [](auto e) { return static_cast<int>(e); };
        *os << "{debug " << i(o.debugMode) << ", playMode " << i(o.forcePlayMode) << ", skip " << o.skipCountDown
            << ", super " << o.superCar << ", car " << i(o.car) << "/" << i(o.carStage) << ", ai " << i(o.aiCar) << "/"
            << i(o.aiCarStage) << ", parts " << o.carWindow << " " << o.carSpoiler << " " << o.carWheel << ", ai parts "
            << o.aiWindow << " " << o.aiSpoiler << " " << o.aiWheel << ", replay " << o.forceReplayScore << ", clip "
            << o.clipThroughWalls << ", spawn " << o.carSpawnNode << ", CONST car " << i(o.constCarType) << "/"
            << i(o.constCarStage) << ", race time " << o.constRaceTime << ", device " << i(o.constDeviceClass)
            << ", camera " << i(o.constCameraMode) << ", camera setting " << i(o.cameraSetting) << ", game play mode "
            << i(o.gamePlayMode) << "}";
    }
};

// Reads the live state without changing it, so it can be called before and after the code under
// test. The designated initialisers must follow the order in which Observed declares its members.
Observed Observe() {
    return {.debugMode = CHEATS::s_debugMode,
            .forcePlayMode = CHEATS::s_forcePlayMode,
            .skipCountDown = CHEATS::s_skipCountDown,
            .superCar = CHEATS::s_superCar,
            .car = CHEATS::s_car,
            .carStage = CHEATS::s_carStage,
            .aiCar = CHEATS::s_aiCar,
            .aiCarStage = CHEATS::s_aiCarStage,
            .carWindow = CHEATS::s_carWindow,
            .carSpoiler = CHEATS::s_carSpoiler,
            .carWheel = CHEATS::s_carWheel,
            .aiWindow = CHEATS::s_aiWindow,
            .aiSpoiler = CHEATS::s_aiSpoiler,
            .aiWheel = CHEATS::s_aiWheel,
            .forceReplayScore = CHEATS::s_forceReplayScore,
            .clipThroughWalls = CHEATS::s_clipThroughWalls,
            .carSpawnNode = CHEATS::s_carSpawnNode.Get(),
            .constCarType = CONST::CAR_TYPE,
            .constCarStage = CONST::CAR_STAGE,
            .constRaceTime = CONST::RACE_TIME,
            .constDeviceClass = CONST::DEVICE_CLASS,
            .constCameraMode = CONST::CAMERA_MODE,
            .cameraSetting = GAME_SETTINGS::CameraMode(),
            .gamePlayMode = GameManager::Instance().m_PlayMode};
}

// Every switch at the default the rest of the game relies on.
void ExpectDefaultSwitches() {
    // EXPECT rather than ASSERT throughout, so one run reports every switch that is off its
    // default.
    EXPECT_EQ(CHEATS::s_debugMode, CHEATS::eDebugMode::None);
    EXPECT_EQ(CHEATS::s_forcePlayMode, ePlayMode::playmode_none);
    EXPECT_FALSE(CHEATS::s_skipCountDown);
    EXPECT_FALSE(CHEATS::s_superCar);
    // This switch and those down to CHEATMONEY have no field in Observed, so comparing snapshots
    // does not cover them.
    EXPECT_FALSE(CHEATS::s_superPoints);
    EXPECT_FALSE(CHEATS::s_easyAchievements);
    EXPECT_FALSE(CHEATS::s_cheatLap);
    EXPECT_EQ(CHEATS::s_forcedLanguage, LanguageCode::N);
    EXPECT_EQ(CHEATS::UNLOCK_EVERYTHING, 0);
    EXPECT_EQ(CHEATS::FRESH_INSTALL, 0);
    EXPECT_EQ(CHEATS::RESET, 0);
    EXPECT_FALSE(CHEATS::CHEATMONEY);
    EXPECT_EQ(CHEATS::s_car, eCarType::car_current);
    EXPECT_EQ(CHEATS::s_carStage, eCarStage::stage_current);
    EXPECT_EQ(CHEATS::s_aiCar, eCarType::car_current);
    EXPECT_EQ(CHEATS::s_aiCarStage, eCarStage::stage_current);
    // Unforced is -1 here and not 0, because 0 is a usable value: a forced replay score of 0 must
    // take effect.
    for (int part : {CHEATS::s_carWindow, CHEATS::s_carSpoiler, CHEATS::s_carWheel, CHEATS::s_aiWindow,
                     CHEATS::s_aiSpoiler, CHEATS::s_aiWheel, CHEATS::s_forceReplayScore})
        EXPECT_EQ(part, -1);
    EXPECT_FALSE(CHEATS::s_clipThroughWalls);
    EXPECT_EQ(CHEATS::s_carSpawnNode.Get(), nullptr);
    EXPECT_TRUE(CHEATS::GuiDisplays().empty());
}

// Gives each test default switches, no bindings and no displays. The component is not created
// here, since some tests need its absence and others must set the time scale before it exists.
class CheatsTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Saved by hand because both ApplyCheats and the test cases write the play mode.
        m_savedPlayMode = GameManager::Instance().m_PlayMode;
        CHEATS::ResetForTesting();
    }
    // Undoes the changes before the base class tears down. The screen is reset too, as one test
    // sets its own resolution.
    void TearDown() override {
        CHEATS::ResetForTesting();
        GameManager::Instance().m_PlayMode = m_savedPlayMode;
        engine::Screen::ResetForTesting();
        GameTest::TearDown();
    }

    // The scene object the race controller looks for.
    static CHEATS* MakeCheats() { return GameObject::Create("CHEATS")->AddComponent<CHEATS>(); }

    // One press of a key: down in one frame, up in the next.
    void Tap(KeyCode key) {
        // The frame after the release matters: key cheats run when a key goes down, so without it
        // a second Tap of the same key would not count as a new press.
        engine::HeadlessInput::Instance().PressKey(key);
        Frame();
        engine::HeadlessInput::Instance().ReleaseKey(key);
        Frame();
    }

    ePlayMode m_savedPlayMode = ePlayMode::playmode_none;
};

TEST_F(CheatsTest, WithoutACheatsObjectEverySwitchKeepsItsDefault) {
    // A scale other than 1 shows that nothing puts the time scale back to a fixed value.
    engine::Time::SetTimeScale(2.0f);
    const Observed before = Observe();
    Frames(10);
    Tap(KeyCode::F10); // nothing binds the keys without the component

    ExpectDefaultSwitches();
    EXPECT_EQ(Observe(), before);
    EXPECT_EQ(engine::Time::TimeScale(), 2.0f);
    // Pins the CONST values themselves, since the comparison above only proves that they did not
    // change during the test.
    EXPECT_EQ(CONST::CAR_TYPE, eCarType::car_mizuchi_srz);
    EXPECT_EQ(CONST::CAR_STAGE, eCarStage::stage_default);
    EXPECT_EQ(CONST::RACE_TIME, 300.0f);
}

TEST_F(CheatsTest, ResetForTestingRestoresEveryDefaultAndDropsBindingsAndDisplays) {
    // Moves every switch that ExpectDefaultSwitches checks off its default, so a switch left out
    // of the reset fails the test. A switch added there needs a line here too.
    CHEATS::s_debugMode = CHEATS::eDebugMode::RecordingAI;
    CHEATS::s_forcePlayMode = ePlayMode::playmode_tutorial;
    CHEATS::s_skipCountDown = CHEATS::s_superCar = CHEATS::s_superPoints = true;
    CHEATS::s_easyAchievements = CHEATS::s_cheatLap = CHEATS::CHEATMONEY = CHEATS::s_clipThroughWalls = true;
    CHEATS::s_forcedLanguage = LanguageCode::JA;
    CHEATS::UNLOCK_EVERYTHING = CHEATS::FRESH_INSTALL = CHEATS::RESET = 1;
    CHEATS::s_car = CHEATS::s_aiCar = eCarType::car_vulture;
    CHEATS::s_carStage = CHEATS::s_aiCarStage = eCarStage::stage_3;
    CHEATS::s_carWindow = CHEATS::s_carSpoiler = CHEATS::s_carWheel = 2;
    CHEATS::s_aiWindow = CHEATS::s_aiSpoiler = CHEATS::s_aiWheel = 3;
    CHEATS::s_forceReplayScore = 5000;
    CHEATS::s_carSpawnNode = GameObject::Create("spawn");
    CHEATS::AddGuiDisplay("speed", CHEATS::CHEATSDisplay(1.0f));
    int runs = 0;
    // Counts through a reference, so a binding that survived the reset would be seen as a run.
    CHEATS::AddKeyCheat(KeyCode::F1, [&runs] { ++runs; });

    CHEATS::ResetForTesting();

    ExpectDefaultSwitches();
    // The component is made after the reset because keys do nothing without it. Only with it
    // present does a count of 0 prove that the binding is gone.
    MakeCheats();
    Tap(KeyCode::F1);
    EXPECT_EQ(runs, 0);
}

// Each case sets up a starting state, fills in the component's fields and describes the expected
// result as edits to the snapshot taken just before the call. Whatever a case does not mention
// must therefore stay as it was.
TEST_F(CheatsTest, ApplyCheatsCopiesSomeFieldsAlwaysAndOthersOnlyWhenForced) {
    GameObject* spawn = GameObject::Create("spawn_node");
    GameObject* otherSpawn = GameObject::Create("old_spawn_node");

    // Statics and constants as a previous forcing left them.
    const auto forcedBefore = [otherSpawn] {
        // All values here differ from the defaults. A field that is copied unconditionally then
        // shows up as falling back to its default, and one that is copied only when forced shows
        // up as keeping its old value.
        CHEATS::s_debugMode = CHEATS::eDebugMode::RecordingAI;
        CHEATS::s_forcePlayMode = ePlayMode::playmode_practice;
        CHEATS::s_skipCountDown = true;
        CHEATS::s_superCar = true;
        CHEATS::s_car = CHEATS::s_aiCar = eCarType::car_vulture;
        CHEATS::s_carStage = CHEATS::s_aiCarStage = eCarStage::stage_1;
        CHEATS::s_carWindow = CHEATS::s_carSpoiler = CHEATS::s_carWheel = 4;
        CHEATS::s_aiWindow = CHEATS::s_aiSpoiler = CHEATS::s_aiWheel = 5;
        CHEATS::s_forceReplayScore = 42;
        CHEATS::s_clipThroughWalls = true;
        CHEATS::s_carSpawnNode = otherSpawn;
        CONST::CAR_TYPE = eCarType::car_wada_r2;
        CONST::CAR_STAGE = eCarStage::stage_2;
        CONST::RACE_TIME = 180.0f;
        CONST::DEVICE_CLASS = eDeviceClassQvn::AndroidMediDevice;
        CONST::CAMERA_MODE = eCameraMode::High;
        GAME_SETTINGS::SetCameraMode(eCameraMode::High);
        GameManager::Instance().m_PlayMode = ePlayMode::playmode_practice;
    };
    // Only the play mode needs setting, as the loop below has just reset the switches and
    // constants. Career differs from the multiplayer mode that the case forces.
    const auto defaultsBefore = [] { GameManager::Instance().m_PlayMode = ePlayMode::playmode_career; };

    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void(CHEATS&)> fields;
        std::function<void(Observed&)> change; // applied to the state before the call
    };
    const std::vector<Case> cases = {
        {"component at its defaults: only the unconditional copies", forcedBefore, [](CHEATS&) {},
         [](Observed& o) {
             // An untouched component still overwrites these statics with its own defaults, so the
             // forced car_vulture and stage_1 are lost. The CONST car and stage keep car_wada_r2
             // and stage_2.
             o.car = o.aiCar = eCarType::car_current;
             o.carStage = o.aiCarStage = eCarStage::stage_current;
             o.carWindow = o.carSpoiler = o.carWheel = o.aiWindow = o.aiSpoiler = o.aiWheel = -1;
             o.clipThroughWalls = false;
             o.carSpawnNode = nullptr;
             o.skipCountDown = false;
             // The super car stays on; replay score, race time, device, debug mode, play mode
             // and camera are kept because they are not forced.
         }},
        {"every field forced", defaultsBefore,
         [spawn](CHEATS& c) {
             c.m_debugMode = CHEATS::eDebugMode::RecordingAI;
             c.m_forceQualitySetting = eDeviceClassQvn::AndroidFastDevice;
             c.m_forcePlayMode = ePlayMode::playmode_multiplayer;
             c.m_camera = eCameraMode::Hood;
             c.m_car = eCarType::car_kodora_turbo;
             c.m_carStage = eCarStage::stage_3;
             c.m_aiCar = eCarType::car_namazu_gts;
             c.m_aiCarStage = eCarStage::stage_1;
             c.m_superCar = c.m_skipCountDown = c.m_clipThroughWalls = true;
             c.m_raceTime = 45.5f;
             // Six different numbers for the six parts, so that two swapped copies cannot cancel
             // out.
             c.m_carWindow = 1;
             c.m_carSpoiler = 2;
             c.m_carWheel = 3;
             c.m_aiWindow = 4;
             c.m_aiSpoiler = 5;
             c.m_aiWheel = 6;
             c.m_forceReplayScore = 90000;
             c.m_carSpawnNode = spawn;
         },
         [spawn](Observed& o) {
             o.debugMode = CHEATS::eDebugMode::RecordingAI;
             // The forced quality setting has no static of its own in the snapshot; it is seen
             // only in the device class.
             o.constDeviceClass = eDeviceClassQvn::AndroidFastDevice;
             o.forcePlayMode = o.gamePlayMode = ePlayMode::playmode_multiplayer;
             o.constCameraMode = o.cameraSetting = eCameraMode::Hood;
             // The player's car and stage reach CONST as well, while the AI's car and stage below
             // change only their CHEATS statics.
             o.car = o.constCarType = eCarType::car_kodora_turbo;
             o.carStage = o.constCarStage = eCarStage::stage_3;
             o.aiCar = eCarType::car_namazu_gts;
             o.aiCarStage = eCarStage::stage_1;
             o.superCar = o.skipCountDown = o.clipThroughWalls = true;
             o.constRaceTime = 45.5f;
             o.carWindow = 1;
             o.carSpoiler = 2;
             o.carWheel = 3;
             o.aiWindow = 4;
             o.aiSpoiler = 5;
             o.aiWheel = 6;
             o.forceReplayScore = 90000;
             o.carSpawnNode = spawn;
         }},
        {"only the stage forced: the race uses it, the car stays", forcedBefore,
         [](CHEATS& c) { c.m_carStage = eCarStage::stage_default; },
         [](Observed& o) {
             o.car = o.aiCar = eCarType::car_current;
             o.aiCarStage = eCarStage::stage_current;
             // The stage reaches CONST without a forced car, so CONST still holds car_wada_r2, now
             // at stage_default.
             o.carStage = o.constCarStage = eCarStage::stage_default;
             o.carWindow = o.carSpoiler = o.carWheel = o.aiWindow = o.aiSpoiler = o.aiWheel = -1;
             o.clipThroughWalls = o.skipCountDown = false;
             o.carSpawnNode = nullptr;
         }},
        {"replay score 0 is a forcing, race time 0 and below are not", forcedBefore,
         [](CHEATS& c) {
             // The score of 0 replaces the earlier 42, while the race time of -10 leaves the
             // earlier 180 seconds in place.
             c.m_forceReplayScore = 0;
             c.m_raceTime = -10.0f;
             c.m_car = eCarType::car_vulture;
         },
         [](Observed& o) {
             o.forceReplayScore = 0;
             o.aiCar = eCarType::car_current;
             // The reverse of the case before: the car reaches CONST, and the CONST stage stays at
             // stage_2 because no stage is forced.
             o.car = o.constCarType = eCarType::car_vulture;
             o.carStage = o.aiCarStage = eCarStage::stage_current;
             o.carWindow = o.carSpoiler = o.carWheel = o.aiWindow = o.aiSpoiler = o.aiWheel = -1;
             o.clipThroughWalls = o.skipCountDown = false;
             o.carSpawnNode = nullptr;
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the switches, the constants and the stored settings, in that order before
        // `before` runs, so no case inherits values from the one before it.
        CHEATS::ResetForTesting();
        CONST::ResetForTesting();
        PlayerPrefsExt::DeleteAll();
        c.before();
        CHEATS* cheats = MakeCheats();
        c.fields(*cheats);
        // Taken after the component exists and its fields are set, so any effect of creating it
        // belongs to the baseline and only ApplyCheats is measured.
        Observed expected = Observe();
        c.change(expected);

        cheats->ApplyCheats();
        EXPECT_EQ(Observe(), expected);
        // The race controller applies twice; the second call changes nothing more.
        cheats->ApplyCheats();
        EXPECT_EQ(Observe(), expected);
        // Removed at once, since no frame runs in this loop and the next case makes a CHEATS
        // object of its own.
        engine::Object::DestroyImmediate(cheats->GetGameObject());
    }
}

// Guards the names and kinds under which the fields are registered. Renaming a member or changing
// its type without its registration, or the other way round, is caught here and not first when a
// scene sets it.
TEST_F(CheatsTest, ASceneObjectCreatedByNameCanSetEveryField) {
    GameObject* object = GameObject::Create("CHEATS");
    auto* cheats = dynamic_cast<CHEATS*>(object->AddComponent("CHEATS"));
    // ASSERT, because the lines below use the pointer.
    ASSERT_NE(cheats, nullptr);
    const engine::ClassInfo& info = cheats->GetClass();

    struct FieldCase {
        const char* name;
        engine::FieldKind kind;
    };
    using K = engine::FieldKind;
    const std::vector<FieldCase> fields = {
        {"m_debugMode", K::Enum},       {"m_forceQualitySetting", K::Enum}, {"m_forcePlayMode", K::Enum},
        {"m_camera", K::Enum},          {"m_car", K::Enum},                 {"m_aiCar", K::Enum},
        {"m_carStage", K::Enum},        {"m_aiCarStage", K::Enum},          {"m_superCar", K::Bool},
        {"m_skipCountDown", K::Bool},   {"m_clipThroughWalls", K::Bool},    {"m_raceTime", K::Float},
        {"m_carWindow", K::Int},        {"m_carSpoiler", K::Int},           {"m_carWheel", K::Int},
        {"m_aiWindow", K::Int},         {"m_aiSpoiler", K::Int},            {"m_aiWheel", K::Int},
        {"m_forceReplayScore", K::Int}, {"m_carSpawnNode", K::ObjectRef},
    };
    for (const FieldCase& f : fields) {
        SCOPED_TRACE(f.name);
        const engine::FieldInfo* field = info.FindField(f.name);
        // A missing field ends the test here, before its type is read; the trace names the field.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->type->kind, f.kind);
    }

    // Set as a scene file would, then applied.
    const engine::FieldInfo* car = info.FindField("m_car");
    // Writes through the registered address and setter instead of the member, which proves that
    // both lead to the field ApplyCheats reads. The enum is passed as its integer value.
    car->type->setInt(car->Address(*cheats), static_cast<int>(eCarType::car_oceana_lx));
    GameObject* spawn = GameObject::Create("spawn");
    const engine::FieldInfo* node = info.FindField("m_carSpawnNode");
    // An object reference is set through its own setter, and the check below expects the same
    // object back.
    node->type->setRef(node->Address(*cheats), spawn);
    cheats->ApplyCheats();
    EXPECT_EQ(CHEATS::s_car, eCarType::car_oceana_lx);
    EXPECT_EQ(CHEATS::s_carSpawnNode.Get(), spawn);
}

// While one key's scale is in force the other keys do nothing, and the same key again restores the
// saved scale. F10, F12, F10 goes from 2 to 0.1, stays at 0.1 and returns to 2, so the F12 in the
// middle leaves no trace.
TEST_F(CheatsTest, TimeScaleKeysToggleAgainstTheSavedScale) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        float expected;
    };
    const std::vector<Case> cases = {
        {"F10 slows down", {KeyCode::F10}, 0.1f},
        {"F10 twice restores", {KeyCode::F10, KeyCode::F10}, 2.0f},
        {"F12 while slowed keeps 0.1", {KeyCode::F10, KeyCode::F12}, 0.1f},
        {"F10, F12, F10 restores", {KeyCode::F10, KeyCode::F12, KeyCode::F10}, 2.0f},
        {"F11 pauses", {KeyCode::F11}, 0.0f},
        {"F11 twice resumes", {KeyCode::F11, KeyCode::F11}, 2.0f},
        {"F12 speeds up", {KeyCode::F12}, 6.0f},
        {"F10 while fast keeps 6", {KeyCode::F12, KeyCode::F10}, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the component of the previous case; otherwise two of them would answer the same
        // key.
        engine::Runtime::Get().Reset();
        CHEATS::ResetForTesting();
        // Must come before MakeCheats: the component saves the scale it finds when it is created,
        // and a later change would not be the one restored.
        engine::Time::SetTimeScale(2.0f); // the game's normal scale, saved when the component is made
        CHEATS* cheats = MakeCheats();
        EXPECT_EQ(cheats->m_defaultTimeScale, 2.0f);
        // Each Tap steps whole frames, so the keys act one after the other. The keys must keep
        // working at scale 0, or the second F11 could not resume.
        for (KeyCode key : c.keys) Tap(key);
        EXPECT_EQ(engine::Time::TimeScale(), c.expected);
    }
}

// The pitch takes the value of the time scale itself. Sources that start at 1 end at 2 after the
// restore, so their own earlier pitch is not brought back.
TEST_F(CheatsTest, EveryAudioSourcePitchFollowsTheTimeScale) {
    engine::Time::SetTimeScale(2.0f);
    MakeCheats();
    // Two sources on separate objects, so that reaching only the first one found would fail.
    std::vector<engine::AudioSource*> sources = {GameObject::Create("music")->AddComponent<engine::AudioSource>(),
                                                 GameObject::Create("engine")->AddComponent<engine::AudioSource>()};
    for (engine::AudioSource* source : sources) source->SetPitch(1.0f);

    Tap(KeyCode::F10);
    for (engine::AudioSource* source : sources) EXPECT_FLOAT_EQ(source->Pitch(), 0.1f);
    Tap(KeyCode::F11); // no change of scale while slowed; the pitch is set again all the same
    for (engine::AudioSource* source : sources) EXPECT_FLOAT_EQ(source->Pitch(), 0.1f);
    Tap(KeyCode::F10);
    for (engine::AudioSource* source : sources) EXPECT_FLOAT_EQ(source->Pitch(), 2.0f);
}

TEST_F(CheatsTest, KeyCheatsRunOnceWhenTheKeyGoesDownAndCanBeReplacedOrRemoved) {
    MakeCheats();
    std::vector<std::string> runs;
    CHEATS::AddKeyCheat(KeyCode::F1, [&runs] { runs.push_back("first"); });
    // Binding a key again replaces its action. Were both kept, "first" would appear in the list
    // checked below.
    CHEATS::AddKeyCheat(KeyCode::F1, [&runs] { runs.push_back("second"); });

    engine::HeadlessInput::Instance().PressKey(KeyCode::F1);
    Frames(3); // held: runs in the first frame only
    engine::HeadlessInput::Instance().ReleaseKey(KeyCode::F1);
    Frame();
    EXPECT_EQ(runs, std::vector<std::string>{"second"});

    // The unchanged list after the next Tap shows that the removed action no longer runs.
    CHEATS::RemoveKeyCheat(KeyCode::F1);
    Tap(KeyCode::F1);
    EXPECT_EQ(runs, std::vector<std::string>{"second"});

    // An action may unbind its own key.
    CHEATS::AddKeyCheat(KeyCode::F2, [&runs] {
        // The capture is used before the removal, because removing the binding may destroy the
        // function that is running.
        runs.push_back("once");
        CHEATS::RemoveKeyCheat(KeyCode::F2);
    });
    Tap(KeyCode::F2);
    // The second Tap proves the removal: "once" must appear a single time.
    Tap(KeyCode::F2);
    EXPECT_EQ(runs, (std::vector<std::string>{"second", "once"}));
}

TEST_F(CheatsTest, DisplaysShowTheirValuesAndExpireAfterThreeSecondsOfRealTime) {
    engine::Screen::SetResolution(1280, 720);
    // With game time stopped, the displays below could not grow old by it, so their expiry has to
    // come from the real clock.
    engine::Time::SetTimeScale(0.0f); // real time, not game time, ages the displays
    MakeCheats();
    Frame(1.0);
    CHEATS::AddGuiDisplay("speed", CHEATS::CHEATSDisplay(1.5f));
    CHEATS::AddGuiDisplay("gear", CHEATS::CHEATSDisplay("3"));
    // The clock stands at 1.0 after the frame above, and both displays take that as their birth.
    EXPECT_FLOAT_EQ(CHEATS::GuiDisplays().at("speed").createTime, 1.0f);

    Frame(2.0);
    // Added at 3.0 s, so "gear" now expires three seconds after that and not after its first
    // appearance.
    CHEATS::AddGuiDisplay("gear", CHEATS::CHEATSDisplay(true)); // replaced: a new value and a new age
    // The clock is at 3.9: "speed" is 2.9 s old and must still be shown.
    Frame(0.9);
    const engine::GuiRecorder& gui = engine::GuiRecorder::Instance();
    // Points into the recorder's elements, so it is used only before the next frame is stepped.
    // `gui` refers to the recorder itself, and its later searches see the newest frame.
    const engine::GuiElement* area = nullptr;
    for (const engine::GuiElement& e : gui.Elements())
        if (e.kind == engine::GuiElementKind::Area) area = &e;
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->place.has_value());
    // On the 1280 by 720 screen set above, this is the left quarter of the width and the middle
    // half of the height: 1280 / 4 = 320, 720 / 4 = 180, 720 / 2 = 360.
    EXPECT_EQ(*area->place, engine::Rect(0, 180, 320, 360));
    ASSERT_TRUE(area->options.background.has_value());
    EXPECT_EQ(*area->options.background, engine::Color(0, 0, 0, 0.7f));
    // The text must match to the space: names end in column 10 and values in column 26, which
    // keeps the rows of different displays aligned.
    EXPECT_NE(gui.Find(engine::GuiElementKind::Label, "     speed          1.5000"), nullptr);
    EXPECT_NE(gui.Find(engine::GuiElementKind::Label, "      gear            True"), nullptr);

    Frame(0.2); // "speed" is 3.1 s old, "gear" 1.1 s
    EXPECT_EQ(CHEATS::GuiDisplays().count("speed"), 0u);
    EXPECT_EQ(gui.Find(engine::GuiElementKind::Label, "     speed          1.5000"), nullptr);
    EXPECT_NE(gui.Find(engine::GuiElementKind::Label, "      gear            True"), nullptr);

    // The clock reaches 6.1, so "gear", added again at 3.0, is 3.1 s old and goes too.
    Frame(2.0);
    EXPECT_TRUE(CHEATS::GuiDisplays().empty());
    // Once the last display has expired the background area must go as well, not stay behind
    // empty.
    for (const engine::GuiElement& e : gui.Elements()) EXPECT_NE(e.kind, engine::GuiElementKind::Area);
}

// Text is kept as given, so "{0}" is not taken for a placeholder. Floats are rounded to four
// decimals, 0.123456 to 0.1235, and padded to four when shorter. Booleans are written with a
// capital letter.
TEST_F(CheatsTest, DisplayValuesAreFormattedByType) {
    struct Case {
        CHEATS::CHEATSDisplay display;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {CHEATS::CHEATSDisplay(std::string("as is {0}")), "as is {0}"},
        {CHEATS::CHEATSDisplay(0.123456f), "0.1235"},
        {CHEATS::CHEATSDisplay(-2.0f), "-2.0000"},
        {CHEATS::CHEATSDisplay(true), "True"},
        {CHEATS::CHEATSDisplay(false), "False"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.display.value, c.expected);
}

TEST_F(CheatsTest, UnlockUpgradeByCategoryUnlocksExactlyTheCategorysFourPartsAndFiveStages) {
    struct Case {
        eUpgradeCategory category;
        std::set<eUpgrade> parts;
    };
    // Named because three cases expect it: the handling category itself, and the values `qty` and
    // -1, which name no category and fall back to handling.
    const std::set<eUpgrade> handling = {eUpgrade::Tires, eUpgrade::Suspension, eUpgrade::Handbrake,
                                         eUpgrade::WeightReduction};
    const std::vector<Case> cases = {
        {eUpgradeCategory::Performance, {eUpgrade::AirFilter, eUpgrade::Exhaust, eUpgrade::ECU, eUpgrade::EngineOil}},
        {eUpgradeCategory::DriveTrain, {eUpgrade::Clutch, eUpgrade::Lubricants, eUpgrade::Transmission, eUpgrade::Flywheel}},
        {eUpgradeCategory::Handling, handling},
        {eUpgradeCategory::qty, handling},
        {static_cast<eUpgradeCategory>(-1), handling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.category));
        // Forgets what the previous case unlocked; otherwise its parts would still be open and
        // fail the check for locked ones.
        PlayerPrefsExt::DeleteAll();
        CHEATS::UnlockUpgradeByCategory(c.category);
        // Walks through every upgrade and stage, not only the listed parts, so an unlock too many
        // fails as surely as one too few. A part in the set must be open at all stages, and any
        // other must be locked at all of them.
        for (int u = 0; u < static_cast<int>(eUpgrade::qty); ++u) {
            for (int s = 0; s < static_cast<int>(eUpgradeStage::qty); ++s) {
                const auto upgrade = static_cast<eUpgrade>(u);
                EXPECT_EQ(UNLOCKING::IsLocked(upgrade, static_cast<eUpgradeStage>(s)), c.parts.count(upgrade) == 0)
                    << "upgrade " << u << " stage " << s;
            }
        }
    }
}

} // namespace
