#pragma once
// Fixture of the car tests: GameTest with the committed game assets, the class a desktop
// machine gets, a career race on japan1 at time scale 2 with the 0.02 s physics step, a race
// controller and a race display. Cars are built by CAR_SPECS from the committed templates,
// on a flat ground box (layer 10) or on a committed track. Header only.

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "devtools/CHEATS.h"
#include "devtools/CarContentGenerator.h"
#include "devtools/TrackContentGenerator.h"
#include "foundation/testing/GameTest.h"
#include "race/flow/GameController.h"
#include "race/track/LevelParser.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDController.h"
#include "vehicle/ghost/AIPathController.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/display/DamageController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/ProgressBar.h"

#include <gtest/gtest.h>

#include <string>

namespace drift::testing {

class PlayerCarTest : public GameTest {
protected:
    using GameState = GameController::GameState;

    /// Real seconds of one physics step at time scale 2 and the 0.02 s step.
    static constexpr double kStepRealSeconds = 0.01;

    void SetUp() override {
        GameTest::SetUp();
        CHEATS::ResetForTesting();
        CarData::ResetForTesting();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        CONST::DEVICE_CLASS = content::CarContent::kDesktopClass;
        CONST::TRACK_TYPE = eTrack::japan1;
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
        // A fresh player's profile: the player car applies its upgrades at start-up.
        GameManager::Instance().Initialize();
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        MakeRace();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset(); // the cars go before the switches and data they read
        CarData::ResetForTesting();
        CHEATS::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// A race display with a combo controller and damage bar (its progress bar
    /// "HUD_DAMAGEBAR" below the display), and a bare race controller in `state`
    /// (MakeBareRaceController).
    void MakeRace(GameState state = GameState::GameRunning) {
        engine::GameObject* display = engine::GameObject::Create("HUD");
        hud = display->AddComponent<HUDController>();
        hud->m_comboContoller = display->AddComponent<ComboController>();
        engine::GameObject* bar = engine::GameObject::Create(DamageController::DAMAGEBAR_NAME);
        bar->GetTransform()->SetParent(display->GetTransform(), false);
        damageBar = bar->AddComponent<engine::ProgressBar>();
        hud->damageController = display->AddComponent<DamageController>();
        controller = MakeBareRaceController(state, &log);
    }

    /// A flat ground box on layer 10 whose top face is at height `top`.
    engine::GameObject* MakeGround(float top = 0.0f, float halfSize = 2000.0f) {
        engine::GameObject* ground = engine::GameObject::Create("ground_0001_col");
        ground->SetLayer(10);
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->SetSize({2.0f * halfSize, 2.0f, 2.0f * halfSize});
        ground->GetTransform()->SetPosition({0.0f, top - 1.0f, 0.0f});
        engine::Physics::SyncTransforms();
        return ground;
    }

    /// The player car built by CAR_SPECS, placed at `position` facing `rotation`; its set-up
    /// runs with the next frame.
    carController* MakeCar(const engine::Vector3& position = {0.0f, 0.6f, 0.0f},
                           const engine::Quaternion& rotation = engine::Quaternion::identity) {
        engine::GameObject* car = CAR_SPECS::CreatePlayerCarObject();
        EXPECT_NE(car, nullptr);
        if (!car) return nullptr;
        car->GetTransform()->SetPositionAndRotation(position, rotation);
        engine::Physics::SyncTransforms();
        return car->GetComponent<carController>();
    }

    /// Loads a committed track scene without its own race objects (the fixture's bare race
    /// takes their place) and builds it as the race does (the track builder's walk and the
    /// checkpoint links) for a new race controller. False when the scene or the build logged
    /// an error.
    bool LoadTrack(const std::string& scene) {
        engine::InstallSceneFiles();
        const std::size_t errors = log.Count(engine::LogLevel::Error);
        if (!content::LoadBareTrackScene(scene) || log.Count(engine::LogLevel::Error) != errors) return false;
        MakeRace();
        engine::GameObject* race = controller->GetGameObject();
        race->AddComponent<AIPathController>();
        LevelParser* parser = race->AddComponent<LevelParser>();
        parser->setupLevel();
        parser->setupCheckpoints();
        engine::Physics::SyncTransforms();
        return log.Count(engine::LogLevel::Error) == errors;
    }

    /// LoadTrack on a fresh runtime, for a test that goes from track to track or car to car:
    /// the previous scene and cars go (CarData's wheel-collider templates with them), the
    /// clock is the fixture's again and the log starts empty.
    bool LoadTrackAfresh(const std::string& scene) {
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting();
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        log.Clear();
        return LoadTrack(scene);
    }

    /// Runs `count` physics steps (one frame of 0.01 s real time each at time scale 2).
    void Steps(int count = 1) { Frames(count, kStepRealSeconds); }

    GameController* controller = nullptr;
    HUDController* hud = nullptr;
    engine::ProgressBar* damageBar = nullptr;
};

} // namespace drift::testing
