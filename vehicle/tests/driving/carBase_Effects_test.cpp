// The car's effects on the player car built from the committed templates: the set-up by
// device class, UpdateEffects, burnouts, skid marks, sparks, backfires, the reset before the
// replay, and a drift and wall hits on a generated track.

#include "vehicle/driving/carBase.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "input/HandbrakeController.h"
#include "input/testing/FakeController.h"
#include "screens_race/HUDTouchLayout.h"
#include "vehicle/effects/BackfireController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/effects/Skidmarks.h"
#include "vehicle/driving/carBumper.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <string>
#include <vector>

namespace carBase_Effects_test {

using drift::testing::PlayerCarTest;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Vector3;
using TrackType = carBase::eTrackType;

constexpr int RL = 2, RR = 3;
constexpr eDeviceClassQvn kDesktop = drift::content::CarContent::kDesktopClass;

/// An emitter off, on (with the alpha or start speed a case gives), or left as it was.
enum class Emit { off, on, kept };

class CarEffectsTest : public PlayerCarTest {
protected:
    void SetUp() override {
        PlayerCarTest::SetUp();
        Restart(kDesktop);
    }

    /// A clean runtime on a snowy track (the cars get snow emitters there) in `state`, for the
    /// next case of a table.
    void Restart(eDeviceClassQvn deviceClass, GameState state = GameState::GameRunning) {
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting(); // its wheel-collider templates went with the runtime
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        CONST::DEVICE_CLASS = deviceClass;
        CONST::TRACK_TYPE = eTrack::alps1;
        MakeRace(state);
        log.Clear();
    }

    /// The player car standing on its wheels on a flat ground, set up, then kinematic: it
    /// stays where it is and its wheel colliders keep touching the ground.
    carController* SettledCar() {
        MakeGround(0.0f, 50.0f);
        carController* made = MakeCar({0.0f, 0.12f, 0.0f});
        if (!made) return nullptr;
        Steps(20);
        made->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return made;
    }

    static engine::Color Sentinel() { return engine::Color(1.0f, 1.0f, 1.0f, 0.33f); }
    /// Every emitter playing with a colour and start speed no frame step gives.
    static void MarkEmitters(const carBase& car) {
        for (ParticleSystem* system : {car.tireSmoke.Get(), car.tireSmoke_offtrack.Get(), car.tireSnow_offtrack.Get(),
                                       car.tireSnow2_offtrack.Get()}) {
            system->Play();
            system->SetStartColor(Sentinel());
            system->SetStartSpeed(9.0f);
        }
    }
    static void ExpectEmitter(const ParticleSystem* system, Emit expected, float alpha, const std::string& what) {
        switch (expected) {
        case Emit::off: EXPECT_TRUE(system->IsStopped()) << what; break;
        case Emit::on:
            EXPECT_TRUE(system->IsPlaying()) << what;
            EXPECT_TRUE(system->EmissionEnabled()) << what;
            EXPECT_NEAR(system->StartColor().a, alpha, 1e-5f) << what;
            break;
        case Emit::kept:
            EXPECT_TRUE(system->IsPlaying()) << what;
            EXPECT_EQ(system->StartColor().a, Sentinel().a) << what;
            break;
        }
    }
    static void ExpectSnow(const carBase& car, Emit expected, float startSpeed) {
        for (const ParticleSystem* snow : {car.tireSnow_offtrack.Get(), car.tireSnow2_offtrack.Get()}) {
            if (expected == Emit::off) {
                EXPECT_TRUE(snow->IsStopped()) << "snow";
                continue;
            }
            EXPECT_TRUE(snow->IsPlaying()) << "snow";
            EXPECT_FLOAT_EQ(snow->StartSpeed(), expected == Emit::on ? startSpeed : 9.0f) << "snow";
        }
    }

    /// The steering pivot the set-up made for a wheel (it never moves with the suspension).
    static Vector3 PivotOf(const carBase& car, int wheel) { return car.wheelT[wheel]->GetParent()->Position(); }
};

// ---- Set-up ----

TEST_F(CarEffectsTest, TheDeviceClassDecidesTheEmittersAndTheSkidRingAndTheSetUpPlacesThem) {
    struct ClassCase {
        const char* name;
        eDeviceClassQvn deviceClass;
        bool smoke, dirtAndSnow, sparks, skid, backfire, bumpers;
    };
    const ClassCase cases[] = {
        {"desktop", kDesktop, true, true, true, true, true, true},
        {"medium large", eDeviceClassQvn::MediumDevice_Large, true, false, false, true, false, false},
        {"slow", eDeviceClassQvn::SlowDevice, false, false, false, false, false, false},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.deviceClass);
        carController* car = SettledCar();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(car->tireSmoke.Get() != nullptr, c.smoke);
        EXPECT_EQ(car->tireSmoke_offtrack.Get() != nullptr, c.dirtAndSnow);
        EXPECT_EQ(car->tireSnow_offtrack.Get() != nullptr, c.dirtAndSnow);
        EXPECT_EQ(car->tireSnow2_offtrack.Get() != nullptr, c.dirtAndSnow);
        EXPECT_EQ(car->sparks_shuriken.Get() != nullptr, c.sparks);
        EXPECT_EQ(car->skid.Get() != nullptr, c.skid);
        EXPECT_EQ(car->isBackSkidMark, c.skid);
        EXPECT_EQ(car->backfireController != nullptr, c.backfire);
        EXPECT_EQ(car->frontBumper.Get() != nullptr && car->rearBumper.Get() != nullptr, c.bumpers);

        // The road smoke and the dirt spray 0.5 above the rear axle, the snow 0.4 below each
        // rear wheel, as the wheels stood at the set-up.
        const Vector3 rearAxle = (PivotOf(*car, RL) + PivotOf(*car, RR)) * 0.5f;
        const auto expectAt = [](const ParticleSystem* system, const Vector3& expected, const char* what) {
            if (!system) return;
            EXPECT_LT((system->GetTransform()->Position() - expected).Magnitude(), 1e-4f) << what;
        };
        expectAt(car->tireSmoke.Get(), rearAxle + Vector3(0, 0.5f, 0), "road smoke");
        expectAt(car->tireSmoke_offtrack.Get(), rearAxle + Vector3(0, 0.5f, 0), "dirt spray");
        expectAt(car->tireSnow_offtrack.Get(), PivotOf(*car, RL) - Vector3(0, 0.4f, 0), "snow");
        expectAt(car->tireSnow2_offtrack.Get(), PivotOf(*car, RR) - Vector3(0, 0.4f, 0), "second snow");
        if (const ParticleSystem* smoke = car->tireSmoke.Get()) {
            EXPECT_FLOAT_EQ(smoke->StartLifetime(), QUALITY_SPECS::GetTireSmokeLifetime(false, false));
        }
        if (const ParticleSystem* sparks = car->sparks_shuriken.Get()) {
            EXPECT_TRUE(sparks->IsStopped());
        }

        // The ring holds the in-race count, on an object of its own named after the car.
        if (const Skidmarks* marks = car->skid.Get()) {
            EXPECT_EQ(marks->MaxMarks(), QUALITY_SPECS::GetSkidMarkQuantity(false, false));
            EXPECT_EQ(marks->GetGameObject()->GetName(), "Skidmarks_Car_Player");
            EXPECT_EQ(marks->GetTransform()->GetParent(), nullptr);
        }

        // The car audio: initialised, heard from 10 to 500 m.
        const CarSoundController* sounds = car->carSounds.Get();
        ASSERT_NE(sounds, nullptr);
        EXPECT_TRUE(sounds->IsInit());
        EXPECT_FLOAT_EQ(sounds->MinDistance(), 10.0f);
        EXPECT_FLOAT_EQ(sounds->MaxDistance(), 500.0f);
        EXPECT_FALSE(sounds->IsForceMute());
    }
    // The tutorial's ring and its lasting mute.
    Restart(kDesktop);
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial);
    carController* tutorial = SettledCar();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->skid->MaxMarks(), 32);
    EXPECT_TRUE(tutorial->carSounds->IsForceMute());
    EXPECT_TRUE(tutorial->carSounds->IsMute());
    // The ribbon, an object of its own, goes with its car.
    const engine::Handle<Skidmarks> ribbon = tutorial->skid;
    engine::Object::Destroy(tutorial->GetGameObject());
    Frames(2);
    EXPECT_EQ(ribbon.Get(), nullptr);
}

struct MissingCase {
    const char* part;
    /// Breaks the car (before its set-up) or a template (before the car is built).
    std::function<void(carController&)> breakCar;
    std::function<void()> breakTemplate;
    /// The text the one error names, or "" when the car sets up silently.
    const char* reported;
    std::function<void(carController&)> check;
};

// A part the quality settings ask for that the template lacks: one error naming the car and
// the part, and the effects that need it do nothing. What may be absent stays silent.
TEST_F(CarEffectsTest, AMissingEffectPartIsReportedOnceAndItsEffectDoesNothing) {
    const auto rename = [](const char* name) {
        return [name](carController& car) {
            for (engine::GameObject* part : GameUtil::FindChildrenByName(car.GetGameObject(), name, true))
                part->SetName(std::string(name) + "_removed");
        };
    };
    const auto stripTemplate = [](const char* path, auto typeTag) {
        return [path, typeTag]() {
            using T = typename decltype(typeTag)::type;
            auto* effect = engine::Resources::Load<engine::GameObject>(path);
            ASSERT_NE(effect, nullptr);
            engine::Object::DestroyImmediate(effect->GetComponentInChildren<T>(true));
        };
    };
    const MissingCase cases[] = {
        {"tireSmoke", rename("tireSmoke"), {}, "tireSmoke",
         [](carController& car) { EXPECT_EQ(car.tireSmoke.Get(), nullptr); }},
        {"tireSmoke_offtrack", rename("tireSmoke_offtrack"), {}, "tireSmoke_offtrack",
         [](carController& car) {
             EXPECT_EQ(car.tireSmoke_offtrack.Get(), nullptr);
             EXPECT_NE(car.tireSnow_offtrack.Get(), nullptr) << "the snow needs no dirt spray";
         }},
        {"sparks_shuriken", rename("sparks_shuriken"), {}, "sparks_shuriken",
         [](carController& car) { EXPECT_EQ(car.sparks_shuriken.Get(), nullptr); }},
        {"a rear skid-mark locator", rename("skidMarkLocatorBackLeft"), {}, "skidMarkLocatorBackLeft",
         [](carController& car) {
             car.lastSkidTime = -100.0f;
             car.StartSkidMark(0.5f);
             EXPECT_EQ(car.backLeftLastIndex, -1) << "no marks for the missing locator";
             EXPECT_EQ(car.backRightLastIndex, 0) << "the other rear wheel still marks";
         }},
        {"the skid-mark component", {},
         stripTemplate("Prefabs/InGame/Skidmarker", std::type_identity<Skidmarks>{}),
         "the skid-mark component of Prefabs/InGame/Skidmarker",
         [](carController& car) {
             EXPECT_EQ(car.skid.Get(), nullptr);
             car.lastSkidTime = -100.0f;
             car.StartSkidMark(0.5f);
             EXPECT_EQ(car.backLeftLastIndex, -1);
         }},
        {"the backfire template", {},
         stripTemplate(BackfireController::BACKFIRE_TEMPLATE, std::type_identity<ParticleSystem>{}),
         "the backfire template Prefabs/InGame/Particles/backfire01_shuriken",
         [](carController& car) {
             ASSERT_NE(car.backfireController, nullptr);
             for (int slot = 0; slot < 4; ++slot)
                 EXPECT_EQ(car.backfireController->Emitter(static_cast<eBackfireEmitter>(slot)), nullptr);
         }},
        {"the snow emitters", rename("tireSnow_offtrack"), {}, "",
         [](carController& car) { EXPECT_EQ(car.tireSnow_offtrack.Get(), nullptr); }},
        {"the exhaust nodes",
         [rename](carController& car) {
             for (const auto& name : BackfireController::c_arEmitterNames) rename(std::string(name).c_str())(car);
         },
         {}, "",
         [](carController& car) {
             for (int slot = 0; slot < 4; ++slot)
                 EXPECT_EQ(car.backfireController->Emitter(static_cast<eBackfireEmitter>(slot)), nullptr);
             car.OnBackfireAudio();
         }},
        {"the front bumper", rename("FrontBumper"), {}, "",
         [](carController& car) {
             EXPECT_EQ(car.frontBumper.Get(), nullptr);
             EXPECT_NE(car.rearBumper.Get(), nullptr);
         }},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.part);
        Restart(kDesktop);
        MakeGround(0.0f, 50.0f);
        if (c.breakTemplate) c.breakTemplate();
        carController* car = MakeCar({0.0f, 0.12f, 0.0f});
        ASSERT_NE(car, nullptr);
        if (c.breakCar) c.breakCar(*car);
        log.Clear();
        Steps(2);

        const std::string reported = c.reported;
        if (reported.empty()) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        } else {
            ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
            for (const engine::LogMessage& m : log.Messages())
                if (m.level == engine::LogLevel::Error) {
                    EXPECT_NE(m.text.find("carBase.Start: car Car_Player"), std::string::npos) << m.text;
                    EXPECT_NE(m.text.find("is missing " + reported + ";"), std::string::npos) << m.text;
                }
        }
        c.check(*car);
        // Every effect stays safe on the partial car.
        car->SetSlideSpeed(12.0f);
        car->SetMySpeed(20.0f);
        car->lastSkidTime = -100.0f;
        car->UpdateEffects();
        car->DoBurnout();
        Steps(5);
        car->SetParticlesEmit(false);
        car->SetParticlesEmit(true);
        car->PlaySparks(Vector3::zero);
        car->OnBackfireAudio();
        car->ResetEffects();
        Steps(2);
    }

    // Without a body there is nothing to put exhaust flames on.
    Restart(kDesktop);
    carController* bodiless = MakeCar();
    ASSERT_NE(bodiless, nullptr);
    GameUtil::FindChildByName(bodiless->GetGameObject(), "car_body")->SetName("car_body_removed");
    Steps(1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Car body is null!"));
    EXPECT_EQ(bodiless->backfireController, nullptr);
}

// ---- The frame step ----

struct EffectCase {
    const char* name;
    float slide, speed;
    int gear;
    /// Game seconds since the e-brake engaged; negative: not engaged.
    float ebrakeAge;
    bool ebrakeHeld;
    TrackType surface;
    bool offTrack;
    bool smokeWasOn;
    Emit smoke;
    float smokeAlpha;
    Emit dirt;
    float dirtAlpha;
    Emit snow;
    float snowSpeed;
    /// The skid strength laid, or negative for no mark.
    float skid;
    bool locked = false;
};

TEST_F(CarEffectsTest, UpdateEffectsSetsSmokeSprayAndSkidMarksFromTheSlideTheEbrakeAndTheSurface) {
    const TrackType road = TrackType::track_road, dirt = TrackType::track_dirt, snow = TrackType::track_snow,
                    none = TrackType::track_none;
    using enum Emit;
    // The e-brake's window is 2 x time scale = 4 game seconds; its remaining strength is 0.5.
    const EffectCase cases[] = {
        {"sliding at 10 on the road", 10, 20, 2, -1, false, road, false, true, on, 1.0f / 3.0f, off, 0, off, 0, 0.2f},
        {"sliding at 35 smokes fully", 35, 30, 3, -1, false, none, false, true, on, 1.0f, off, 0, off, 0, 0.7f},
        {"sliding at 3, smoke on", 3, 20, 2, -1, false, road, false, true, kept, 0, off, 0, off, 0, 0.06f},
        {"sliding at 3, smoke off", 3, 20, 2, -1, false, road, false, false, off, 0, off, 0, off, 0, 0.06f},
        {"sliding at 2", 2, 20, 2, -1, false, road, false, true, off, 0, off, 0, off, 0, -1},
        {"e-brake just engaged", 1, 30, 2, 1.0f, false, road, false, true, on, 0.4f, off, 0, off, 0, -1},
        {"e-brake inside its window", 8, 30, 2, 3.9f, false, road, false, true, on, 0.5f, off, 0, off, 0, 0.16f},
        {"e-brake past its window", 1, 30, 2, 4.1f, false, road, false, true, on, 0.1f, off, 0, off, 0, -1},
        {"e-brake past its window, held", 1, 30, 2, 4.1f, true, road, false, true, on, 0.0f, off, 0, off, 0, -1},
        {"e-brake at display speed 40", 1, 20, 2, 1.0f, false, road, false, true, off, 0, off, 0, off, 0, -1},
        {"reversing at 6", 0, 6, -1, -1, false, road, false, false, on, 0.1f, off, 0, off, 0, -1},
        {"reverse gear at 5", 0, 5, -1, -1, false, road, false, true, off, 0, off, 0, off, 0, -1},
        {"sliding on dirt at 20", 10, 20, 2, -1, false, dirt, false, true, off, 0, on, 0.8f, kept, 0, 0.2f},
        {"sliding on dirt at 10", 10, 10, 1, -1, false, dirt, false, true, off, 0, on, 0.4f, kept, 0, 0.2f},
        {"dirt at 4", 0, 4, 0, -1, false, dirt, false, true, off, 0, on, 0.2f, kept, 0, -1},
        {"dirt at 3", 0, 3, 0, -1, false, dirt, false, true, off, 0, off, 0, off, 0, -1},
        {"snow at 15", 0, 15, 1, -1, false, snow, false, true, off, 0, kept, 0, on, 5.0f, -1},
        {"snow at 40", 0, 40, 3, -1, false, snow, false, true, off, 0, kept, 0, on, 6.0f, -1},
        {"a road ditch at 10", 8, 10, 1, -1, false, road, true, true, off, 0, kept, 0, kept, 0, 0.16f},
        {"a ditch at 2", 0, 2, 0, -1, false, dirt, true, true, off, 0, off, 0, off, 0, -1},
        {"locked", 10, 20, 2, -1, false, road, false, true, kept, 0, kept, 0, kept, 0, -1, true},
    };
    carController* car = SettledCar();
    ASSERT_NE(car, nullptr);
    Skidmarks* marks = car->skid.Get();
    ASSERT_NE(marks, nullptr);
    // An on-screen e-brake held for more than five real seconds (a game controller's key).
    engine::GameObject* layout = engine::GameObject::Create("HUDTouchRoot");
    HUDTouchLayout::Build(*layout, *engine::UiManager::EnsureUICamera());
    auto* handbrake = layout->AddComponent<HandbrakeController>();
    drift::testing::InstallFakeController().Hold(VxInput::eKey::Action1);
    Frames(102, 0.05);
    ASSERT_TRUE(handbrake->IsEbrakeHeld());

    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        MarkEmitters(*car);
        if (!c.smokeWasOn) car->tireSmoke->Stop();
        HandbrakeController::INSTANCE = c.ebrakeHeld ? handbrake : nullptr;
        car->isParticleLock = c.locked;
        car->SetSlideSpeed(c.slide);
        car->SetMySpeed(c.speed);
        car->gearCurrent = c.gear;
        car->ebrake = c.ebrakeAge >= 0.0f;
        car->startEbrakeTime = engine::Time::GameTime() - c.ebrakeAge;
        car->ebrakeRemainingTimeNorm = 0.5f;
        car->forcedTrackType = c.surface;
        car->isOfftrack = c.offTrack;
        car->burnoutTimer = 0.0f;
        car->lastSkidTime = -100.0f;
        const int before = marks->NumMarks();

        car->UpdateEffects();

        ExpectEmitter(car->tireSmoke.Get(), c.smoke, c.smokeAlpha, "road smoke");
        if (c.smoke == Emit::on) {
            // The replay's rate R, up to 2 R for the strongest smoke.
            const float rate = QUALITY_SPECS::GetTireSmokeEmissionRate(true, false);
            EXPECT_NEAR(car->tireSmoke->RateOverTime(), rate * (1.0f + c.smokeAlpha), 1e-4f);
        }
        ExpectEmitter(car->tireSmoke_offtrack.Get(), c.dirt, c.dirtAlpha, "dirt spray");
        ExpectSnow(*car, c.snow, c.snowSpeed);
        if (c.skid < 0.0f) {
            EXPECT_EQ(marks->NumMarks(), before) << "no skid mark";
        } else {
            ASSERT_EQ(marks->NumMarks(), before + 2) << "one mark per rear wheel";
            EXPECT_NEAR(marks->Section(car->backLeftLastIndex).intensity, c.skid, 1e-5f);
            EXPECT_NEAR(marks->Section(car->backRightLastIndex).intensity, c.skid, 1e-5f);
        }
    }
}

TEST_F(CarEffectsTest, ABurnoutRunsWhileTheCarRollsBackOnThrottleThenFadesOverItsLength) {
    Restart(kDesktop, GameState::GameEnding); // no physics step: the speeds stay as given
    carController* car = SettledCar();
    ASSERT_NE(car, nullptr);
    Skidmarks* marks = car->skid.Get();

    // Rolling back faster than 1 m/s on more than 0.4 motor value in gear 0 extends it each frame.
    car->SetMySpeed(-1.5f);
    car->SetSpeedCurrent(0.5f);
    car->gearCurrent = 0;
    for (int frame = 0; frame < 100; ++frame) {
        Steps(1);
        ASSERT_TRUE(car->isBurnOut);
        ASSERT_FLOAT_EQ(car->burnoutTimer, engine::Time::GameTime() * 2.0f + 5.0f);
    }
    EXPECT_NEAR(car->tireSmoke->StartColor().a, 1.0f, 1e-5f);
    EXPECT_TRUE(car->tireSmoke->IsPlaying());
    EXPECT_GT(marks->NumMarks(), 0);
    EXPECT_NEAR(marks->Section(car->backLeftLastIndex).intensity, 1.0f, 0.01f);

    struct NotABurnout {
        const char* name;
        float speed, motor;
        int gear;
    };
    for (const NotABurnout& c : {NotABurnout{"rolling back at 1", -1.0f, 0.5f, 0},
                                 NotABurnout{"motor at 0.4", -1.5f, 0.4f, 0},
                                 NotABurnout{"first gear", -1.5f, 0.5f, 1}}) {
        SCOPED_TRACE(c.name);
        const float timer = car->burnoutTimer;
        car->SetMySpeed(c.speed);
        car->SetSpeedCurrent(c.motor);
        car->gearCurrent = c.gear;
        Steps(1);
        EXPECT_FALSE(car->isBurnOut);
        EXPECT_FLOAT_EQ(car->burnoutTimer, timer);
    }

    // Then it runs out over 1.25 s of real time, its smoke fading with it.
    car->SetMySpeed(0.0f);
    car->SetSpeedCurrent(0.0f);
    const float ends = car->burnoutTimer;
    const float start = engine::Time::UnscaledTime();
    while (car->burnoutTimer != 0.0f && engine::Time::UnscaledTime() - start < 2.0f) {
        Steps(1);
        if (car->burnoutTimer != 0.0f) {
            EXPECT_NEAR(car->tireSmoke->StartColor().a, (ends - engine::Time::GameTime() * 2.0f) / 5.0f, 1e-4f);
        }
    }
    // 1.25 s after the last extension, three frames before `start`.
    EXPECT_NEAR(engine::Time::UnscaledTime() - start, 1.25f - 0.03f, 0.015f);
    // The strip closes with a mark of strength 0, unless the last burnout sample came too
    // recently for another one: then it ends at the burnout's last, faint strength.
    EXPECT_LT(marks->Section(car->backLeftLastIndex).intensity, 0.03f);

    // On dirt the dirt spray, on snow the snow spray, with the burnout's strength.
    struct SurfaceCase {
        TrackType surface;
        Emit smoke, dirt, snow;
    };
    for (const SurfaceCase& c : {SurfaceCase{TrackType::track_dirt, Emit::kept, Emit::on, Emit::off},
                                 SurfaceCase{TrackType::track_snow, Emit::kept, Emit::off, Emit::on},
                                 SurfaceCase{TrackType::track_road, Emit::on, Emit::kept, Emit::kept}}) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        MarkEmitters(*car);
        car->forcedTrackType = c.surface;
        car->DoBurnout();
        Steps(50); // a fifth of it has passed
        car->SetMySpeed(20.0f);
        car->UpdateEffects(); // the snow's start speed follows the speed
        car->SetMySpeed(0.0f);
        // One game second of the burnout's 2.5: (5 - 2) / 5 of its strength left.
        ExpectEmitter(car->tireSmoke.Get(), c.smoke, 0.6f, "road smoke");
        ExpectEmitter(car->tireSmoke_offtrack.Get(), c.dirt, 0.6f, "dirt spray");
        ExpectSnow(*car, c.snow, engine::Mathf::Lerp(4.0f, 6.0f, 20.0f / 30.0f));
        car->burnoutTimer = 0.0f;
    }
}

TEST_F(CarEffectsTest, ANewBurnoutClosesTheSkidStripFirstAndARunningOneIsOnlyExtended) {
    carController* car = SettledCar();
    ASSERT_NE(car, nullptr);
    Skidmarks* marks = car->skid.Get();
    car->SetMySpeed(20.0f);
    car->lastSkidTime = -100.0f;
    car->StartSkidMark(0.6f);
    const int strip = car->backLeftLastIndex;
    ASSERT_GE(strip, 0);

    car->lastSkidTime = -100.0f;
    car->DoBurnout();
    EXPECT_EQ(marks->Section(car->backLeftLastIndex).intensity, 0.0f);
    EXPECT_EQ(marks->Section(car->backLeftLastIndex).lastIndex, strip) << "the closing mark continues the strip";
    EXPECT_FLOAT_EQ(car->burnoutTimer, engine::Time::GameTime() * 2.0f + 5.0f);

    const int marksBefore = marks->NumMarks();
    car->lastSkidTime = -100.0f;
    Steps(10);
    car->SetMySpeed(20.0f);
    car->lastSkidTime = -100.0f;
    const int running = marks->NumMarks();
    car->DoBurnout();
    EXPECT_EQ(marks->NumMarks(), running) << "a running burnout lays no closing mark";
    EXPECT_GT(running, marksBefore);
}

// ---- Skid marks ----

TEST_F(CarEffectsTest, SkidMarksAreSampledFasterAtSpeedUnderTheRearWheelsOnlyAndBlankInTheAir) {
    carController* car = SettledCar();
    ASSERT_NE(car, nullptr);
    Skidmarks* marks = car->skid.Get();
    // The rear locators by name: "skidMarkLocatorBackLeft" stands at the rear-right wheel.
    const engine::Transform* backLeft = car->skidMarkLocatorBackLeft.Get();
    const engine::Transform* backRight = car->skidMarkLocatorBackRight.Get();
    ASSERT_NE(backLeft, nullptr);
    ASSERT_NE(backRight, nullptr);

    // The sampling period: 0.005 (at 20 m/s and above) to 0.03 (at rest) game seconds, times
    // the time scale.
    struct SampleCase {
        float speed, timeScale, period;
    };
    for (const SampleCase& c : {SampleCase{0.0f, 2.0f, 0.06f}, SampleCase{20.0f, 2.0f, 0.01f},
                                SampleCase{10.0f, 2.0f, 0.035f}, SampleCase{0.0f, 1.0f, 0.03f}}) {
        SCOPED_TRACE(std::to_string(c.speed) + " m/s at time scale " + std::to_string(c.timeScale));
        engine::Time::SetTimeScale(c.timeScale);
        car->SetMySpeed(c.speed);
        const float now = engine::Time::GameTime();
        const int before = marks->NumMarks();
        car->lastSkidTime = now - c.period + 0.001f;
        car->StartSkidMark(0.5f);
        EXPECT_EQ(marks->NumMarks(), before) << "too soon";
        car->lastSkidTime = now - c.period - 0.001f;
        car->StartSkidMark(0.5f);
        EXPECT_EQ(marks->NumMarks(), before + 2) << "one mark per rear wheel";
        EXPECT_EQ(car->lastSkidTime, now);
    }
    engine::Time::SetTimeScale(2.0f);

    // Each sample lays one mark per rear wheel at its locator, lifted to the wheel's local
    // height, with the world's up as normal; the front locators get none.
    car->lastSkidTime = -100.0f;
    car->StartSkidMark(0.5f);
    const Skidmarks::MarkSection& left = marks->Section(car->backLeftLastIndex);
    const Skidmarks::MarkSection& right = marks->Section(car->backRightLastIndex);
    EXPECT_LT((left.pos - (backLeft->Position() + Vector3(0, 0.02f, 0))).Magnitude(), 1e-4f);
    EXPECT_LT((right.pos - (backRight->Position() + Vector3(0, 0.02f, 0))).Magnitude(), 1e-4f);
    EXPECT_FLOAT_EQ(backLeft->LocalPosition().y, car->wheelT[RL]->LocalPosition().y);
    EXPECT_FLOAT_EQ(backRight->LocalPosition().y, car->wheelT[RR]->LocalPosition().y);
    EXPECT_LT(car->GetTransform()->InverseTransformPoint(left.pos).z, -1.0f) << "behind the car's centre";
    EXPECT_LT(car->GetTransform()->InverseTransformPoint(right.pos).z, -1.0f);
    EXPECT_GT(car->GetTransform()->InverseTransformPoint(left.pos).x, 0.0f) << "the rear-right wheel's place";
    EXPECT_EQ(left.normal, Vector3::up);
    EXPECT_EQ(car->frontLeftLastIndex, -1);
    EXPECT_EQ(car->frontRightLastIndex, -1);
    EXPECT_EQ(left.intensity, 0.5f);

    // In the air the marks go on with strength 0, keeping the strip's chain.
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->SetIsKinematic(false);
    car->GetTransform()->SetPosition({0.0f, 6.0f, 0.0f});
    Steps(3);
    ASSERT_FALSE(car->wheelColliders[RL]->IsGrounded());
    const int chain = car->backLeftLastIndex;
    car->lastSkidTime = -100.0f;
    car->StartSkidMark(0.5f);
    EXPECT_EQ(marks->Section(car->backLeftLastIndex).intensity, 0.0f);
    EXPECT_EQ(marks->Section(car->backRightLastIndex).intensity, 0.0f);
    EXPECT_EQ(marks->Section(car->backLeftLastIndex).lastIndex, chain) << "still linked";
}

TEST_F(CarEffectsTest, TheSkidMarksAreRebuiltInTheSameFrameAfterTheCarsEffects) {
    Restart(kDesktop, GameState::GameEnding); // no physics step: the slide stays as given
    carController* car = SettledCar();
    ASSERT_NE(car, nullptr);
    Skidmarks* marks = car->skid.Get();
    ASSERT_EQ(marks->NumMarks(), 0);
    // Sliding at 10 on the road at 20 m/s: each frame's effects lay one mark per rear wheel.
    car->SetMySpeed(20.0f);
    car->SetSlideSpeed(10.0f);
    Steps(1);
    ASSERT_EQ(marks->NumMarks(), 2);
    Steps(1);
    ASSERT_EQ(marks->NumMarks(), 4);
    // The second frame's marks continue the strips, and the rebuild later in that frame's late
    // pass already drew them: two segments in the mesh filled last, which the holder shows.
    const bool lastWasA = !marks->IsMeshANext();
    EXPECT_EQ(lastWasA ? marks->SegmentsInA() : marks->SegmentsInB(), 2);
    const engine::Mesh* filled = lastWasA ? marks->MeshA() : marks->MeshB();
    EXPECT_EQ(marks->GetComponent<engine::MeshFilter>()->SharedMesh(), filled);
    EXPECT_EQ(filled->vertices[2], marks->Section(2).posl);
    // No new marks, no rebuild: the meshes stay as they are.
    car->SetSlideSpeed(0.0f);
    Steps(2);
    EXPECT_EQ(marks->IsMeshANext(), !lastWasA);
}

// ---- Sparks, pause and backfires ----

TEST_F(CarEffectsTest, SparksFlyAtTheContactAndStopATenthOfASecondTimesTheTimeScaleAfterTheLastHit) {
    carController* car = SettledCar();
    ASSERT_NE(car, nullptr);
    ParticleSystem* sparks = car->sparks_shuriken.Get();
    engine::GameObject* wall = engine::GameObject::Create("wall_0001_col");
    wall->SetLayer(25);
    engine::Collision hit;
    hit.gameObject = wall;
    hit.relativeVelocity = Vector3(0, 0, 6.0f);
    engine::ContactPoint contact;
    contact.point = Vector3(0.7f, 0.4f, 2.0f);
    hit.contacts.push_back(contact);

    car->SetMySpeed(6.0f);
    car->OnCollisionEnter(hit);
    ASSERT_TRUE(sparks->IsPlaying());
    EXPECT_LT((sparks->GetTransform()->Position() - contact.point).Magnitude(), 1e-4f);
    // 0.1 x 2 game seconds: still flying after nine frames of 0.02 game seconds, over after 11.
    Steps(9);
    EXPECT_TRUE(sparks->IsPlaying());
    Steps(2);
    EXPECT_TRUE(sparks->IsStopped());
}

TEST_F(CarEffectsTest, PausingSwitchesEveryEmissionOffAndResumingTheSprayOfTheSurface) {
    carController* car = SettledCar();
    ASSERT_NE(car, nullptr);
    struct SurfaceCase {
        TrackType surface;
        bool dirtOn, snowOn;
    };
    for (const SurfaceCase& c : {SurfaceCase{TrackType::track_snow, false, true},
                                 SurfaceCase{TrackType::track_dirt, true, false},
                                 SurfaceCase{TrackType::track_road, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        MarkEmitters(*car);
        car->sparks_shuriken->Play();
        car->forcedTrackType = c.surface;
        car->SetParticlesEmit(false);
        for (const ParticleSystem* system : {car->tireSmoke.Get(), car->tireSmoke_offtrack.Get(),
                                             car->tireSnow_offtrack.Get(), car->tireSnow2_offtrack.Get()})
            EXPECT_FALSE(system->EmissionEnabled());
        EXPECT_TRUE(car->sparks_shuriken->IsStopped());

        car->SetParticlesEmit(true);
        EXPECT_TRUE(car->tireSmoke->EmissionEnabled()) << "the playing smoke emits again";
        EXPECT_EQ(car->tireSmoke_offtrack->EmissionEnabled(), c.dirtOn);
        EXPECT_EQ(car->tireSnow_offtrack->EmissionEnabled(), c.snowOn);
        EXPECT_EQ(car->tireSnow2_offtrack->EmissionEnabled(), c.snowOn);
        EXPECT_TRUE(car->sparks_shuriken->IsPlaying());
    }
    // A stopped smoke stays stopped; the pause message switches the emission off too.
    car->tireSmoke->Stop();
    car->SetParticlesEmit(true);
    EXPECT_TRUE(car->tireSmoke->IsStopped());
    MarkEmitters(*car);
    GameEvent pause(GameEvent::PAUSE_GAME);
    car->GetGameObject()->SendMessage("OnGamePause", engine::Value(static_cast<engine::Reflected*>(&pause)));
    EXPECT_FALSE(car->tireSmoke->EmissionEnabled());
}

TEST_F(CarEffectsTest, BackfiresFlameAtEachExhaustPointingBackwardsWhenTheCarAudioPlaysOne) {
    carController* car = SettledCar();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->backfireController, nullptr);
    for (int slot = 0; slot < 4; ++slot) {
        const std::string node(BackfireController::c_arEmitterNames[static_cast<std::size_t>(slot)]);
        SCOPED_TRACE(node);
        ParticleSystem* flame = car->backfireController->Emitter(static_cast<eBackfireEmitter>(slot));
        ASSERT_NE(flame, nullptr);
        EXPECT_EQ(flame->GetGameObject()->GetName(), node + "_emitter");
        const engine::Transform* exhaust = flame->GetTransform()->GetParent();
        EXPECT_EQ(exhaust->GetGameObject()->GetName(), node);
        EXPECT_LT((flame->GetTransform()->Position() - exhaust->Position()).Magnitude(), 1e-4f);
        EXPECT_NEAR(flame->GetTransform()->LocalEulerAngles().y, 180.0f, 1e-3f);
        EXPECT_LT(Vector3::Dot(flame->GetTransform()->Forward(), car->GetTransform()->Forward()), -0.999f);
        EXPECT_TRUE(flame->IsStopped());
    }
    car->OnBackfireAudio();
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(car->backfireController->Emitter(static_cast<eBackfireEmitter>(slot))->IsPlaying());

    // Where the device allows no backfires the hook does nothing.
    CONST::DEVICE_CLASS = eDeviceClassQvn::SlowDevice;
    for (int slot = 0; slot < 4; ++slot) car->backfireController->Emitter(static_cast<eBackfireEmitter>(slot))->Stop();
    car->OnBackfireAudio();
    EXPECT_TRUE(car->backfireController->Emitter(eBackfireEmitter::L1)->IsStopped());
}

// ---- Reset ----

TEST_F(CarEffectsTest, TheResetBeforeTheReplayClearsEveryEffectAndSwitchesToTheReplayQuality) {
    carController* car = SettledCar();
    ASSERT_NE(car, nullptr);
    Skidmarks* marks = car->skid.Get();
    carBumper* front = car->frontBumper.Get();
    for (int i = 0; i < 3; ++i) {
        engine::Collision hit;
        engine::ContactPoint contact;
        contact.point = car->GetTransform()->Position() + Vector3(-0.6f, 0.0f, 2.0f);
        hit.contacts.push_back(contact);
        hit.relativeVelocity = Vector3(0, 0, 15.0f);
        front->OnCollision(hit);
    }
    Steps(1);
    ASSERT_EQ(front->State(), eBumperState::DamagedLeft);
    car->SetMySpeed(20.0f);
    car->SetSlideSpeed(12.0f);
    for (int i = 0; i < 5; ++i) {
        car->lastSkidTime = -100.0f;
        car->UpdateEffects();
    }
    car->sparks_shuriken->Play();
    car->sparks_shuriken->Emit(5);
    car->tireSmoke->Emit(5);
    const int laid = marks->NumMarks();
    log.Clear();

    car->ResetEffects();

    EXPECT_EQ(front->State(), eBumperState::None);
    EXPECT_EQ(car->rearBumper->State(), eBumperState::None);
    EXPECT_EQ(front->GetTransform()->GetParent(), car->Body());
    EXPECT_EQ(car->doPostponedReset, 10);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Stopping tire smoke: tireSmoke"));
    for (const ParticleSystem* system : {car->sparks_shuriken.Get(), car->tireSmoke.Get(),
                                         car->tireSmoke_offtrack.Get(), car->tireSnow_offtrack.Get(),
                                         car->tireSnow2_offtrack.Get()}) {
        EXPECT_TRUE(system->IsStopped());
        EXPECT_EQ(system->ParticleCount(), 0);
    }
    for (const ParticleSystem* system : {car->tireSmoke.Get(), car->tireSmoke_offtrack.Get()}) {
        EXPECT_FLOAT_EQ(system->RateOverTime(), QUALITY_SPECS::GetTireSmokeEmissionRate(true, false));
        EXPECT_FLOAT_EQ(system->StartLifetime(), QUALITY_SPECS::GetTireSmokeLifetime(true, false));
    }
    // The ring at the replay's size, emptied; new strips start at once.
    EXPECT_EQ(marks->MaxMarks(), QUALITY_SPECS::GetSkidMarkQuantity(true, false));
    EXPECT_EQ(marks->NumMarks(), laid + 2) << "the count goes on";
    EXPECT_EQ(marks->Section(car->backLeftLastIndex).lastIndex, -1);
    EXPECT_EQ(marks->Section(car->backRightLastIndex).lastIndex, -1);
    EXPECT_EQ(car->frontLeftLastIndex, -1);
    EXPECT_EQ(car->frontRightLastIndex, -1);
    EXPECT_EQ(car->lastSkidTime, engine::Time::GameTime());

    // The bumpers' pose comes back on the tenth physics step of the running race.
    front->GetTransform()->SetLocalPosition({0.0f, 0.3f, 0.2f});
    Steps(9);
    EXPECT_NE(front->GetTransform()->LocalPosition(), Vector3::zero);
    Steps(1);
    EXPECT_EQ(front->GetTransform()->LocalPosition(), Vector3::zero);
}

// ---- On a generated track ----

TEST_F(CarEffectsTest, OnATrackADriftLeavesRearSkidMarksAndSmokeAndWallHitsLoosenTheStruckEnd) {
    engine::Runtime::Get().Reset();
    CarData::ResetForTesting();
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::Time::SetTimeScale(2.0f);
    CONST::TRACK_TYPE = eTrack::japan1;
    GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);
    ASSERT_TRUE(LoadTrack("track_1"));
    const engine::Transform* start = engine::GameObject::Find("start_01")->GetTransform();
    carController* car = MakeCar(start->Position() + Vector3(0.0f, 0.5f, 0.0f), start->Rotation());
    ASSERT_NE(car, nullptr);
    Steps(200);
    Skidmarks* marks = car->skid.Get();
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->NumMarks(), 0) << "no marks while standing";

    // Full throttle, then the wheel hard over: the car drifts.
    car->UpdateMotor(1.0f, false);
    Steps(350);
    car->SetHorizontal(1.0f);
    int smokyFrames = 0;
    float strongest = 0.0f;
    for (int k = 0; k < 60; ++k) {
        Steps(1);
        if (car->tireSmoke->IsPlaying() && car->tireSmoke->ParticleCount() > 0) ++smokyFrames;
        if (car->backLeftLastIndex >= 0) strongest = std::max(strongest, marks->Section(car->backLeftLastIndex).intensity);
    }
    EXPECT_GT(smokyFrames, 10);
    EXPECT_GT(strongest, 9.0f / 50.0f) << "a slide above 9 m/s lays marks of its strength";
    // The last marks lie at the rear wheels, on the road.
    for (const int index : {car->backLeftLastIndex, car->backRightLastIndex}) {
        const Vector3 at = car->GetTransform()->InverseTransformPoint(marks->Section(index).pos);
        EXPECT_LT(at.z, -1.0f) << "behind the car's centre";
        EXPECT_LT(std::fabs(at.y), 0.6f);
    }
    EXPECT_EQ(car->frontLeftLastIndex, -1);

    // Three runs at 15 m/s into the nearest wall, the front-left corner first.
    car->UpdateMotor(0.0f, true);
    car->SetHorizontal(0.0f);
    car->ResetEffects();
    Steps(1);
    carBumper* front = car->frontBumper.Get();
    carBumper* rear = car->rearBumper.Get();
    ASSERT_EQ(front->State(), eBumperState::None);
    engine::RaycastHit wallHit;
    const Vector3 from = start->Position() + Vector3(0.0f, 1.0f, 0.0f);
    const bool found = engine::Physics::Raycast(from, start->Right(), wallHit, 60.0f, 1 << 25) ||
                       engine::Physics::Raycast(from, -start->Right(), wallHit, 60.0f, 1 << 25);
    ASSERT_TRUE(found) << "a wall beside the start";
    Vector3 normal = wallHit.normal;
    normal.y = 0.0f;
    normal = normal.Normalized();
    auto* body = car->GetComponent<engine::Rigidbody>();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Vector3 place = wallHit.point + normal * 3.5f;
        place.y = start->Position().y + 0.3f;
        // Turned 20 degrees to the right of straight on: the left corner leads.
        car->GetTransform()->SetPositionAndRotation(
            place, Quaternion::LookRotation(-normal) * Quaternion::Euler(0.0f, 20.0f, 0.0f));
        body->SetVelocity(-normal * 15.0f);
        body->SetAngularVelocity(Vector3::zero);
        const float before = front->m_leftDamage;
        for (int k = 0; k < 40 && front->m_leftDamage == before; ++k) Steps(1);
        EXPECT_GT(front->m_leftDamage, before) << "the wall struck the front-left corner";
    }
    Steps(1);
    EXPECT_EQ(front->State(), eBumperState::DamagedLeft);
    EXPECT_FLOAT_EQ(front->m_rightDamage, 0.0f);
    EXPECT_FLOAT_EQ(rear->m_leftDamage + rear->m_rightDamage, 0.0f);
    EXPECT_EQ(rear->State(), eBumperState::None);
}

} // namespace carBase_Effects_test
