/*
 * Tests the car's sound controller on a player car built from the committed assets. A test either
 * calls UpdateMotor with explicit engine speeds, or stops the car's own driving, writes speeds,
 * gear and surface into it and calls Update; it then reads clip, volume, pitch and play state from
 * audio sources found by child name. Expected volumes are mostly recomputed from the controller's
 * current load and gains. Changing the engine type changes the set of sources, so they are looked
 * up afterwards. With time scale 2, cooldowns count real seconds while fades and the engine wobble
 * count game seconds.
 */
#include "vehicle/audio/CarSoundController.h"

#include "content/cars/CAR_SPECS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/plugin/VxCore.h"
#include "input/HandbrakeController.h"
#include "input/testing/FakeController.h"
#include "screens_race/HUDTouchLayout.h"
#include "vehicle/effects/BackfireController.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/math/Random.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>
#include <set>
#include <string>
#include <vector>

namespace car_sound_controller_test {

using engine::AudioSource;
using engine::GameObject;
using GameState = GameController::GameState;
using TrackType = carBase::eTrackType;
using eFadeState = CarSoundController::eFadeState;

// Absolute tolerance for volumes and pitches, which the tests recompute in single precision and
// perhaps in another order of operations than the controller.
constexpr float kTol = 1e-4f;

// Gives an empty name for a null source as well as for one without a clip, so a failed comparison
// prints a text instead of dereferencing null.
std::string ClipName(const AudioSource* source) {
    return source && source->Clip() ? source->Clip()->GetName() : std::string();
}

// A player car from the committed templates on flat ground, set up and unmuted. Tests that drive
// the car audio's inputs themselves switch the car's own driving off (DriveByHand), so that its
// physics step does not overwrite them.
class CarSound : public drift::testing::PlayerCarTest {
protected:
    void SetUp() override {
        PlayerCarTest::SetUp();
        MakeGround();
        car = MakeCar();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // the car and its sound controller without checking them again.
        ASSERT_NE(car, nullptr);
        Steps(4); // set-up, then the unmute two running frames later
        sound = car->carSounds.Get();
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(sound->IsInit());
        ASSERT_FALSE(sound->IsMute());
        // Fixes the engine's random sequence, so the tests that collect drawn clips or count tyre
        // starts see the same draws on each run.
        engine::Random::InitState(7);
    }

    /// The car keeps the speeds, gear and surface the test gives it.
    void DriveByHand() {
        // With the component disabled, the values below stay until a test changes them: at rest in
        // gear index 0, on the road, with the rear wheels on the ground. The last and current
        // speeds must match, because their difference drives the engine load.
        car->SetEnabled(false);
        car->SetSpeedCurrent(0.0f);
        car->SetSpeedLast(0.0f);
        car->SetMySpeed(0.0f);
        car->SetSlideSpeed(0.0f);
        car->gearCurrent = 0;
        car->burnoutTimer = 0.0f;
        car->ebrake = false;
        car->forcedTrackType = TrackType::track_road;
        car->isOfftrack = false;
        car->areRearWheelsGrounded = true;
    }

    /// A fresh set-up with another engine type, unmuted at the settings' volumes.
    void Retype(eCarSoundType type) {
        // Init leaves the sources at volume 0, so the unmute is what makes them audible.
        sound->Init(type, false);
        sound->SetMute(false);
    }

    // Searches below this controller's own object, so another car's sources in the scene are not
    // found. Null means that the current engine type has no such source, which some tests expect.
    AudioSource* Src(const std::string& name) const {
        GameObject* found = GameUtil::FindChildByName(sound->GetGameObject(), name);
        return found ? found->GetComponent<AudioSource>() : nullptr;
    }

    /// V x car volume of a kind, as the engine step uses it.
    float EngineGain(eCarVolumeType kind) const {
        // The car volume is looked up for the type the controller has at the moment of the call,
        // so after Retype the gain is the new type's.
        return sound->VolumeEngineMult() * sound->VolumeEngine() * GAME_SETTINGS::GetCarVolume(sound->SoundType(), kind);
    }

    /// Messages so far that contain `part`.
    std::size_t Logged(std::string_view part) const {
        // Counts over all log levels, unlike log.Count; a test that cares about the level checks
        // it separately. Clearing the log restarts the count.
        std::size_t count = 0;
        for (const engine::LogMessage& message : log.Messages())
            if (message.text.find(part) != std::string::npos) ++count;
        return count;
    }

    carController* car = nullptr;
    CarSoundController* sound = nullptr;
};

// ---- Engine bands ----

TEST_F(CarSound, BandsCrossFadeByRpmWithStrictBoundsAndTheLimiterAloneAtTheTop) {
    struct Band {
        int index;
        float share; // of L x V x car volume
        float pitch;
    };
    struct Case {
        const char* name;
        eCarSoundType type;
        float rpm;
        std::vector<Band> on; // every other on-throttle band is silent
    };
    // The last on-throttle band alone at full share. Its pitch is the clamped engine speed over
    // the band's reference, so 12000 RPM expects the same 9000 / reference as 9000 RPM does.
    const auto limiter = [](eCarSoundType type) {
        const auto bands = CarSoundController::OnBands(type);
        return Band{static_cast<int>(bands.size()) - 1, 1.0f, 9000.0f / bands.back().reference};
    };
    // The upper band's share at 2000 RPM: 120.6 / 719.5, about 0.168. The lower band keeps the
    // other 0.832, so a cross-fade adds up to 1.
    const float d = (2000.0f - 1879.4f) / (2598.9f - 1879.4f);
    const std::vector<Case> cases = {
        {"two bands at 2000", eCarSoundType::FourCylTurbo, 2000.0f, {{0, 1.0f - d, 1.0f}, {1, d, 2000.0f / 3500.0f}}},
        {"the start of OnLow belongs to OnIdle alone", eCarSoundType::FourCylTurbo, 1879.4f,
         {{0, 1.0f, 1879.4f / 2000.0f}}},
        {"the limiter of FourCylTurbo", eCarSoundType::FourCylTurbo, 9000.0f, {limiter(eCarSoundType::FourCylTurbo)}},
        {"the limiter of V8Muscle", eCarSoundType::V8Muscle, 9000.0f, {limiter(eCarSoundType::V8Muscle)}},
        {"the limiter of V6TwinTurbo", eCarSoundType::V6TwinTurbo, 9000.0f, {limiter(eCarSoundType::V6TwinTurbo)}},
        {"the limiter of EuroSport", eCarSoundType::EuroSport, 9000.0f, {limiter(eCarSoundType::EuroSport)}},
        {"the limiter of V12Supercar", eCarSoundType::V12Supercar, 9000.0f, {limiter(eCarSoundType::V12Supercar)}},
        {"above the clamp is the top", eCarSoundType::V12Supercar, 12000.0f, {limiter(eCarSoundType::V12Supercar)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Retype(c.type);
        log.Clear();
        // Load offset 1 on a resting car: on-throttle L = 1 (or all but), off-throttle L = 0.
        sound->UpdateMotor(c.rpm, 0.0f, 1.0f);
        // The load is read back rather than taken as 0: with an offset of 1 the clamp hides a
        // positive load, but a slightly negative one lowers the gain.
        const float gain = std::clamp(sound->Load() + 1.0f, 0.0f, 1.0f) * EngineGain(eCarVolumeType::MotorOn);
        const int count = static_cast<int>(CarSoundController::OnBands(c.type).size());
        for (int i = 0; i < count; ++i) {
            const AudioSource* band = Src("MotorOn" + std::to_string(i));
            ASSERT_NE(band, nullptr);
            // A band missing from the row keeps share 0, so the loop also catches sound leaking
            // from a neighbouring band. Pitch and play state are compared only for the listed
            // bands.
            float share = 0.0f;
            for (const Band& b : c.on)
                if (b.index == i) {
                    share = b.share;
                    EXPECT_NEAR(band->Pitch(), b.pitch, kTol) << i;
                    EXPECT_TRUE(band->IsPlaying()) << i;
                }
            EXPECT_NEAR(band->Volume(), share * gain, kTol) << "MotorOn" << i;
        }
        for (int i = 0; i < static_cast<int>(CarSoundController::OffBands(c.type).size()); ++i)
            EXPECT_NEAR(Src("MotorOff" + std::to_string(i))->Volume(), 0.0f, kTol);
        // Even 12000 RPM must not warn, since it is clamped to 9000 before a band is looked up.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    }
}

TEST_F(CarSound, OffThrottleBandsTakeTheLoadTheOnThrottleBandsLeave) {
    Retype(eCarSoundType::V6TwinTurbo);
    for (const float loadOffset : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(loadOffset);
        // 3000 RPM: OnLow alone on throttle; OffVeryLow and OffLow cross-fade off throttle.
        sound->UpdateMotor(3000.0f, 0.0f, loadOffset);
        // The two sets divide the load between them: at load 0 an offset of 0.3 gives 0.3 to the
        // on-throttle bands and 0.7 to the off-throttle ones, each scaled by its own car volume.
        const float on = std::clamp(sound->Load() + loadOffset, 0.0f, 1.0f);
        EXPECT_NEAR(Src("MotorOn1")->Volume(), on * EngineGain(eCarVolumeType::MotorOn), kTol);
        // Compares the sum of the two cross-fading bands, so the check does not depend on where
        // 3000 RPM falls between them.
        const float off = Src("MotorOff2")->Volume() + Src("MotorOff3")->Volume();
        EXPECT_NEAR(off, (1.0f - on) * EngineGain(eCarVolumeType::MotorOff), kTol);
    }
}

TEST_F(CarSound, OutsideEveryBandNoBandPlaysLouderThanOneBandAndEachUpdateWarns) {
    struct Case {
        const char* name;
        float rpm;
        float offset;
        std::size_t onWarnings; // the on-throttle set warns only between 800 and 9000
    };
    // The offset is added after the engine speed has been clamped: 9000 + 1500 = 10500 is past the
    // last band, 800 - 1200 = -400 is below the first, and 800 - 800 = 0 sits on the first band's
    // excluded lower bound.
    const std::vector<Case> cases = {
        {"the wobble takes the limiter past 10000", 9000.0f, 1500.0f, 0},
        {"the wobble takes the idle below 0", 800.0f, -1200.0f, 0},
        {"exactly 0", 800.0f, -800.0f, 0},
    };
    for (const eCarSoundType type : {eCarSoundType::FourCylTurbo, eCarSoundType::V6TwinTurbo}) {
        Retype(type);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on type " + std::to_string(static_cast<int>(type)));
            log.Clear();
            // Two updates show that the warning comes each time and not just once, hence the
            // expected counts of 2 below.
            for (int update = 0; update < 2; ++update) sound->UpdateMotor(c.rpm, c.offset, 0.4f);
            const float on = std::clamp(sound->Load() + 0.4f, 0.0f, 1.0f);
            // With no matching band, each set must still add up to its share of the load, so the
            // engine neither drops out nor doubles; the ceiling on single bands catches one that
            // is too loud.
            for (const auto& [prefix, count, ceiling] :
                 {std::tuple{"MotorOn", CarSoundController::OnBands(type).size(), on * EngineGain(eCarVolumeType::MotorOn)},
                  std::tuple{"MotorOff", CarSoundController::OffBands(type).size(),
                             (1.0f - on) * EngineGain(eCarVolumeType::MotorOff)}}) {
                float sum = 0.0f;
                for (std::size_t i = 0; i < count; ++i) {
                    const float volume = Src(prefix + std::to_string(i))->Volume();
                    EXPECT_LE(volume, ceiling + kTol) << prefix << i;
                    sum += volume;
                }
                EXPECT_NEAR(sum, ceiling, kTol) << prefix;
            }
            EXPECT_EQ(Logged("Missing MotorOff sound for RPM :"), 2u);
            EXPECT_EQ(Logged("Missing MotorOn sound for RPM :"), 2 * c.onWarnings);
        }
    }
}

// ---- Engine step inputs ----

TEST_F(CarSound, TheRpmComesFromTheMotorValueTheGearAndReverse) {
    DriveByHand();
    const sCarSpec spec = CAR_SPECS::GetCarSpecs(car->CarType());
    // The limits come from the engine type and the gear multipliers from the car, so the expected
    // values follow the tables when these are tuned.
    const CarSoundController::sEngineSpec& engineSpec = CarSoundController::EngineSpec(sound->SoundType());
    struct Case {
        const char* name;
        float speed;
        int gear;
        float rpm;
    };
    const float top = engineSpec.motorMaxRPM;
    // The expected speed is motor value x gear multiplier x maximum, raised to a floor. Rolling
    // backwards uses the size of the motor value, a fixed multiplier of 1.75 and a floor of 800:
    // -0.3 gives 0.525 of the maximum. Gear indices start at 0, and index 9 falls back to index 3.
    const std::vector<Case> cases = {
        {"reverse", -0.3f, -1, std::max(800.0f, 1.75f * 0.3f * top)},
        {"slow reverse stays at 800", -0.02f, -1, 800.0f},
        {"reverse gear rolling forwards uses gear 1", 0.5f, -1, std::max(engineSpec.motorMinRPM, spec.GearAudioMult[0] * 0.5f * top)},
        {"gear 1", 0.5f, 0, std::max(engineSpec.motorMinRPM, spec.GearAudioMult[0] * 0.5f * top)},
        {"gear 4", 0.7f, 3, std::max(engineSpec.motorMinRPM, spec.GearAudioMult[3] * 0.7f * top)},
        {"a gear past the table uses the last", 0.7f, 9, std::max(engineSpec.motorMinRPM, spec.GearAudioMult[3] * 0.7f * top)},
        {"standing still idles at the minimum", 0.0f, 0, engineSpec.motorMinRPM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal current and last speeds keep a change of speed from adding load, leaving the
        // engine speed as the thing under test.
        car->SetSpeedCurrent(c.speed);
        car->SetSpeedLast(c.speed);
        car->gearCurrent = c.gear;
        sound->Update();
        EXPECT_NEAR(sound->LastMotorInput().rpm, c.rpm, 0.01f);
    }
}

TEST_F(CarSound, TheWobbleWrapsAtTenAndTheLoadOffsetFollowsTheSpeed) {
    DriveByHand();
    car->SetSlideSpeed(40.0f); // rate min(32, 20) per game second
    car->SetMySpeed(20.0f);
    // No frame runs during this test, so each update advances the phase by the same step: 0.02
    // game seconds x 20 = 0.4. Forty updates cover 16 and so pass the wrap at 10 from any starting
    // phase.
    const float dt = engine::Time::DeltaTime();
    float phase = sound->TimeCnt();
    bool wrapped = false;
    for (int update = 0; update < 40; ++update) {
        sound->Update();
        phase += dt * 20.0f;
        if (phase > 10.0f) {
            // The wrap keeps the remainder: a phase of 10.2 goes on from 0.2, not from 0.
            phase -= 10.0f;
            wrapped = true;
        }
        ASSERT_NEAR(sound->TimeCnt(), phase, 1e-3f) << update;
        // The wobble reaches at most 20 x 16 = 320 RPM either way. The sine is taken from the
        // controller's own phase, so rounding in the test's copy does not add up here.
        EXPECT_NEAR(sound->LastMotorInput().rpmOffset, std::sin(sound->TimeCnt()) * 20.0f * 16.0f, 0.05f);
    }
    EXPECT_TRUE(wrapped);

    // A speed of 20 gives 0.4, that is 1/50 per unit. At that rate 80 would give 1.6 and -5 would
    // give -0.1, so these two show the limits of 0 and 1.
    for (const auto& [speed, loadOffset] : {std::pair{20.0f, 0.4f}, {80.0f, 1.0f}, {-5.0f, 0.0f}}) {
        car->SetMySpeed(speed);
        sound->Update();
        EXPECT_NEAR(sound->LastMotorInput().loadOffset, loadOffset, kTol) << speed;
    }
}

TEST_F(CarSound, TheLoadRisesWithTheMotorAndSettlesBack) {
    DriveByHand();
    car->SetSpeedLast(0.2f);
    car->SetSpeedCurrent(0.5f);
    sound->Update();
    EXPECT_GT(sound->Load(), 1.0f); // 0.3 x 7, then one smoothing step toward 0
    EXPECT_LT(sound->Load(), 2.1f);
    // The disabled car does not carry its current speed over to the last one. Without this line
    // each update would see the same rise again and the load would not settle.
    car->SetSpeedLast(0.5f);
    for (int update = 0; update < 1000; ++update) sound->Update();
    EXPECT_NEAR(sound->Load(), 0.0f, 1e-3f);
}

TEST_F(CarSound, EuroSportRumblesDrawTheFirstThreeClipsInTheirWindowsWhileLifting) {
    Retype(eCarSoundType::EuroSport);
    DriveByHand();
    // A fall of 0.15 x 7 gives -1.05 before smoothing; the rumble needs such a negative load.
    car->SetSpeedLast(0.6f);
    car->SetSpeedCurrent(0.45f);
    sound->Update(); // a lifting load
    // From here on UpdateMotor is called directly, so the load stays as the one Update left it and
    // can be used in the expected volumes.
    const float load = sound->Load();
    ASSERT_LT(load, 0.0f);
    AudioSource* rumble = Src("Rumble");
    ASSERT_NE(rumble, nullptr);

    std::set<std::string> drawn;
    // A clip is drawn only when the rumble starts, so each pass first stops it at 2000 RPM. Forty
    // starts make it practically certain that all three clips turn up, and that a fourth one would
    // be noticed.
    for (int draw = 0; draw < 40; ++draw) {
        sound->UpdateMotor(2000.0f, 0.0f, 0.0f); // below every window: stops
        EXPECT_FALSE(rumble->IsPlaying());
        sound->UpdateMotor(3500.0f, 0.0f, 0.0f); // the first window
        EXPECT_TRUE(rumble->IsPlaying());
        drawn.insert(ClipName(rumble));
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"eurosport_rumbles_1", "eurosport_rumbles_2", "eurosport_rumbles_3"}));
    // At 3500 RPM the ramp of the first window stands at 1300 / 1800, about 0.72. The load counts
    // by its size, limited to 1.
    const float expected = (3500.0f - 2200.0f) / 1800.0f * std::fabs(std::max(load, -1.0f)) *
                           EngineGain(eCarVolumeType::Rumble);
    EXPECT_NEAR(rumble->Volume(), expected, kTol);
    // Between the windows (4004.5 .. 5291.5) it stops; a playing rumble keeps its clip in one.
    sound->UpdateMotor(4500.0f, 0.0f, 0.0f);
    EXPECT_FALSE(rumble->IsPlaying());
    sound->UpdateMotor(6000.0f, 0.0f, 0.0f);
    const std::string clip = ClipName(rumble);
    sound->UpdateMotor(6100.0f, 0.0f, 0.0f);
    EXPECT_EQ(ClipName(rumble), clip);
    // No ramp factor here: at 6100 RPM the second window is at its full share.
    EXPECT_NEAR(rumble->Volume(), std::fabs(std::max(load, -1.0f)) * EngineGain(eCarVolumeType::Rumble), kTol);
}

TEST_F(CarSound, TheExhaustResonanceFollowsTheLoadBothWays) {
    Retype(eCarSoundType::V6TwinTurbo); // on 1, off 0.5
    DriveByHand();
    AudioSource* exhaust = Src("Exhaust");
    ASSERT_NE(exhaust, nullptr);
    // The first pair speeds the motor up, the second slows it down. The third number is the factor
    // this engine type applies in that direction.
    for (const auto& [last, current, share] : {std::tuple{0.3f, 0.5f, 1.0f}, std::tuple{0.5f, 0.3f, 0.5f}}) {
        car->SetSpeedLast(last);
        car->SetSpeedCurrent(current);
        sound->Update();
        // Update has set the load from the speeds; this second call replaces its engine speed with
        // 3600 RPM, for which a pitch of 2 is expected.
        sound->UpdateMotor(3600.0f, 0.0f, 0.0f);
        // A load of 3 either way is full volume, so a load of 1.5 gives 0.5 and anything beyond 3
        // is cut off.
        const float c = std::clamp(sound->Load() / 3.0f, -1.0f, 1.0f);
        SCOPED_TRACE(c);
        EXPECT_TRUE(exhaust->IsPlaying());
        EXPECT_NEAR(exhaust->Pitch(), 2.0f, kTol);
        EXPECT_NEAR(exhaust->Volume(), EngineGain(eCarVolumeType::Exhaust) * std::fabs(c) * share, kTol);
    }
}

// ---- Blow-off ----

TEST_F(CarSound, WithoutTheBlowOffSettingNoEngineHasATurbo) {
    // The setting decides whether the source is created at all, so it has to be off before the
    // set-up runs again.
    GAME_SETTINGS::SetBOVSound(eActiveState::disabled);
    Retype(eCarSoundType::V6TwinTurbo);
    EXPECT_EQ(Src("Turbo"), nullptr);
    log.Clear();
    sound->PlayTurbo(true);
    sound->PlayDelayedTurbo();
    // 100 steps are one real second, well past the delay of 0.375, so the delayed request has also
    // met the missing source by the time the log is checked.
    Steps(100); // past the delayed one
    EXPECT_EQ(Logged("AudioSource"), 0u);
    EXPECT_EQ(Logged("CarSoundController"), 0u);
}

TEST_F(CarSound, BlowOffsComeWhenLiftingAtSpeedAtMostEveryThreeRealSeconds) {
    Retype(eCarSoundType::FourCylTurbo);
    DriveByHand();
    AudioSource* turbo = Src("Turbo");
    ASSERT_NE(turbo, nullptr);
    Frames(31, 0.1); // past 3 real seconds
    Frame(0.01);     // the race's frame time for the updates below
    // One update sees the change of speed; afterwards both speeds are equal, so later frames do
    // not count it as another lift.
    const auto lift = [&](float from, float to) {
        car->SetSpeedLast(from);
        car->SetSpeedCurrent(to);
        sound->Update();
        car->SetSpeedLast(to); // the next frames hold the speed
    };
    // Not while the motor is slow or speeding up.
    lift(0.45f, 0.2f);
    // The drop of 0.25 is larger than the one that plays further down, so it is the motor value
    // below one half that holds the blow-off back.
    EXPECT_FALSE(turbo->IsPlaying());
    lift(0.6f, 0.8f);
    EXPECT_FALSE(turbo->IsPlaying());
    // A hard lift above half speed.
    lift(0.9f, 0.7f);
    // The fall of 0.2 x 7 gives -1.4 before smoothing and whatever load is left from before. The
    // assertion makes sure the case really is a hard lift.
    ASSERT_LT(sound->Load(), -1.0f);
    EXPECT_TRUE(turbo->IsPlaying());
    EXPECT_EQ(ClipName(turbo), "turbo_dump_med_5");

    // Unforced requests: 2 real seconds after the last one refused, 3 played.
    Frames(20, 0.1);
    // The first blow-off has to be over by now, or the checks below could not tell a refused
    // request from an accepted one.
    ASSERT_FALSE(turbo->IsPlaying());
    sound->PlayTurbo(false);
    EXPECT_FALSE(turbo->IsPlaying());
    Frames(10, 0.1);
    // Brings the wait to 3.01 real seconds; exactly 3 could fall on either side of the limit
    // through rounding.
    Frame(0.01);
    sound->PlayTurbo(false);
    EXPECT_TRUE(turbo->IsPlaying());
}

TEST_F(CarSound, TheBlowOffClipGoesBySpeedAndTheDelayedOneFiresAfterThreeEighthsOfARealSecond) {
    Retype(eCarSoundType::V6TwinTurbo);
    DriveByHand();
    AudioSource* turbo = Src("Turbo");
    ASSERT_NE(turbo, nullptr);
    // The bounds belong to the upper range: 0.59 still takes the low clip, while 0.6 takes the
    // medium and 0.8 the high one.
    for (const auto& [speed, clip] : {std::pair{0.59f, "turbo_dump_low_1"}, std::pair{0.6f, "turbo_dump_med_1"},
                                      std::pair{0.8f, "turbo_dump_high_1"}}) {
        car->SetSpeedCurrent(speed);
        car->SetSpeedLast(speed);
        engine::HeadlessAudio::EndClip(*turbo);
        // A forced request skips the three-second wait, so three in a row play without time
        // advancing.
        sound->PlayTurbo(true);
        EXPECT_EQ(ClipName(turbo), clip) << speed;
        EXPECT_NEAR(turbo->Volume(), sound->VolumeEngine() * GAME_SETTINGS::GetCarVolume(sound->SoundType(), eCarVolumeType::Turbo), kTol);
    }
    engine::HeadlessAudio::EndClip(*turbo);
    sound->PlayDelayedTurbo();
    // The two waits enclose the delay of 0.375 s: silent after 0.37, playing after 0.39.
    Frames(37, 0.01); // 0.37 real seconds
    EXPECT_FALSE(turbo->IsPlaying());
    Frames(2, 0.01);
    EXPECT_TRUE(turbo->IsPlaying());
    // The motor value is still 0.8 from the last pass of the loop, hence the high clip.
    EXPECT_EQ(ClipName(turbo), "turbo_dump_high_1");
}

// ---- Tyre skid ----

TEST_F(CarSound, TheSkidFollowsSlideSpeedSurfaceBurnoutAndTheEbrake) {
    DriveByHand();
    // An e-brake held for more than five real seconds (a game controller's key).
    GameObject* layout = GameObject::Create("HUDTouchRoot");
    HUDTouchLayout::Build(*layout, *engine::UiManager::EnsureUICamera());
    auto* handbrake = layout->AddComponent<HandbrakeController>();
    drift::testing::InstallFakeController().Hold(VxInput::eKey::Action1);
    Frames(102, 0.05);
    ASSERT_TRUE(handbrake->IsEbrakeHeld());
    // The hold ran 102 frames with a handbrake control in the scene, so the car's inputs are put
    // back to rest before the cases start.
    DriveByHand();

    struct Case {
        const char* name;
        float slide, speed;
        TrackType surface;
        float burnout;     // share of the burnout left, -1 for none
        bool ebrake, held; // e-brake on at 0.5 of its strength; the touch control reports a hold
        int gear;
        float s, v, b; // the skid's inputs
    };
    // The e-brake's part at half strength is 0.5 x 17 = 8.5. The fading row takes 0.9 of it, 7.65,
    // which with the slide of 1 makes 8.65.
    const float eb = 0.5f * 17.0f;
    // The last three numbers are what the skid should work from, which can differ from the car's
    // own values: a half-spent burnout replaces a slide of 1 and a speed of 2 by 16 and 62, and
    // reversing at 9 counts as a slide of 3 though the car has none.
    const std::vector<Case> cases = {
        {"a slide on the road", 8.0f, 15.0f, TrackType::track_road, -1, false, false, 0, 8.0f, 15.0f, 0.0f},
        {"the same slide on dirt", 8.0f, 15.0f, TrackType::track_dirt, -1, false, false, 0, 8.0f, 15.0f, 0.0f},
        {"the same slide on snow", 8.0f, 15.0f, TrackType::track_snow, -1, false, false, 0, 8.0f, 15.0f, 0.0f},
        {"a half-spent burnout", 1.0f, 2.0f, TrackType::track_road, 0.5f, false, false, 0, 16.0f, 62.0f, 0.0f},
        {"a fading e-brake", 1.0f, 25.0f, TrackType::track_road, -1, true, false, 0, 1.0f, 25.0f, eb * 0.9f},
        {"an e-brake held for good", 1.0f, 25.0f, TrackType::track_road, -1, true, true, 0, 1.0f, 25.0f, 0.0f},
        {"an e-brake below 40 display speed", 1.0f, 19.0f, TrackType::track_road, -1, true, false, 0, 1.0f, 19.0f, 0.0f},
        {"reversing", 0.0f, 9.0f, TrackType::track_road, -1, false, false, -1, 3.0f, 9.0f, 0.0f},
        {"too little slide", 2.0f, 15.0f, TrackType::track_road, -1, false, false, 0, 2.0f, 15.0f, 0.0f},
    };
    AudioSource* skid = Src("TireSkid");
    ASSERT_NE(skid, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->SetSlideSpeed(c.slide);
        car->SetMySpeed(c.speed);
        car->forcedTrackType = c.surface;
        car->gearCurrent = c.gear;
        // The timer holds the moment the burnout ends on the scaled clock, so the remaining share
        // of its length is added to the present time. 0 is in the past and means no burnout.
        car->burnoutTimer = c.burnout < 0.0f ? 0.0f
                                             : engine::Time::GameTime() * engine::Time::TimeScale() + c.burnout * car->burnoutLength;
        car->ebrake = c.ebrake;
        car->ebrakeRemainingTimeNorm = 0.5f;
        // A null instance stands for no touch control reporting a hold, so the e-brake counts as
        // fading. With the instance set, the long hold above removes the e-brake's part.
        HandbrakeController::INSTANCE = c.held ? handbrake : nullptr;
        sound->Update();
        // The bound is strict: the row with a slide of exactly 2 stays silent.
        const bool sounding = c.b + c.s > 2.0f;
        const float quarter = c.surface == TrackType::track_road ? 1.0f : 0.25f;
        // The road slide as an example: 15 / 12 is limited to 1, 8 / 20 gives 0.4, and with 0.55
        // the result is 0.22 of the effects volume. Dirt and snow take a quarter of that, 0.055.
        const float volume = sounding ? std::clamp(c.v / 12.0f, 0.0f, 1.0f) * std::clamp((c.b + c.s) / 20.0f, 0.0f, 1.0f) *
                                            sound->VolumeSFX() * 0.55f * quarter
                                      : 0.0f;
        EXPECT_NEAR(skid->Volume(), volume, kTol);
        EXPECT_EQ(skid->IsPlaying(), sounding);
        if (sounding) {
            // Only the slide raises the pitch; the e-brake's part makes the skid louder but not
            // higher, so the fading row expects 0.71.
            EXPECT_NEAR(skid->Pitch(), 0.7f + 0.01f * c.s, kTol);
        }
    }
    // The static pointer would outlive the control, which goes with this test's scene.
    HandbrakeController::INSTANCE = nullptr;
}

TEST_F(CarSound, ANewSkidClipOnlyWhenTheSlideTurnsWithoutTheEbrakeAndNoneInTheAir) {
    DriveByHand();
    AudioSource* skid = Src("TireSkid");
    car->SetSlideSpeed(10.0f);
    car->SetMySpeed(20.0f);
    car->slideSign = 1.0f;
    sound->Update();
    const std::string first = ClipName(skid);
    for (int update = 0; update < 20; ++update) sound->Update();
    EXPECT_EQ(ClipName(skid), first) << "the same slide keeps its clip";

    std::set<std::string> clips;
    // The sign flips on each update, so each one counts as a new turn. The draws are random and
    // may repeat a clip, so just two different ones are required.
    for (int update = 0; update < 30; ++update) {
        car->slideSign = -car->slideSign;
        sound->Update();
        clips.insert(ClipName(skid));
    }
    EXPECT_GE(clips.size(), 2u) << "turning slides draw new clips";

    car->ebrake = true;
    car->ebrakeRemainingTimeNorm = 1.0f;
    car->SetMySpeed(25.0f);
    car->SetSlideSpeed(1.0f); // b = 17 x 0.9
    const std::string held = ClipName(skid);
    // The same flips as before, now with the e-brake on, must leave the clip alone.
    for (int update = 0; update < 20; ++update) {
        car->slideSign = -car->slideSign;
        sound->Update();
        EXPECT_EQ(ClipName(skid), held);
    }

    // The slide and e-brake inputs still call for a skid; lifting the rear wheels alone has to
    // silence it.
    car->areRearWheelsGrounded = false;
    sound->Update();
    EXPECT_FLOAT_EQ(skid->Volume(), 0.0f);
    EXPECT_FALSE(skid->IsPlaying());
}

// ---- Off-road ----

TEST_F(CarSound, SurfaceTransitionsPlayOnlyAboveFifteenAndNotFromAnOffTrackZone) {
    DriveByHand();
    AudioSource* transition = Src("OffroadTransition");
    ASSERT_NE(transition, nullptr);
    struct Case {
        const char* name;
        float speed;
        bool offTrackZone;
        bool plays;
        float pitch;
    };
    // The pitch is speed / 20, capped at 1.5: 16 gives 0.8 and 24 gives 1.2, while 40 would give
    // 2. The bound of 15 is itself excluded.
    const std::vector<Case> cases = {
        {"at 15", 15.0f, false, false, 0.0f},
        {"at 16", 16.0f, false, true, 0.8f},
        {"at 24", 24.0f, false, true, 1.2f},
        {"at 40", 40.0f, false, true, 1.5f},
        {"at 30 inside an off-track zone", 30.0f, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->SetMySpeed(c.speed);
        car->isOfftrack = c.offTrackZone;
        // The car starts on the road, and each row goes to dirt and back, so both steps are real
        // changes of surface and the next row starts from the road again.
        for (const auto& [surface, clip] : {std::pair{TrackType::track_dirt, "road_to_gravel"},
                                            std::pair{TrackType::track_road, "gravel_to_road"}}) {
            // Stopping the source first means that a playing one can only come from this change of
            // surface.
            transition->Stop();
            car->forcedTrackType = surface;
            sound->Update();
            EXPECT_EQ(transition->IsPlaying(), c.plays) << clip;
            if (c.plays) {
                EXPECT_EQ(ClipName(transition), clip);
                EXPECT_NEAR(transition->Pitch(), c.pitch, kTol);
                // The volume grows up to a speed of 30: 24 gives 0.8 of the full value and 40 the
                // full value.
                EXPECT_NEAR(transition->Volume(), std::min(c.speed / 30.0f, 1.0f) * sound->VolumeSFX() * 0.4f, kTol);
            }
        }
    }
}

TEST_F(CarSound, OffRoadLoopsTakeTheSurfacesPairAndSplitTheVolumeBySlide) {
    struct Case {
        const char* name;
        eTrack track;
        TrackType surface;
        const char* drive;
        const char* drift;
    };
    const std::vector<Case> cases = {
        {"dirt on a dirt track", eTrack::japan1, TrackType::track_dirt, "gravel_drive_loop", "gravel_drift_loop"},
        {"snow on a snow track", eTrack::alps1, TrackType::track_snow, "snow_drive_loop", "snow_drift_loop"},
        {"dirt on a snow track", eTrack::alps1, TrackType::track_dirt, "gravel_drive_loop", "gravel_drift_loop"},
        {"sand goes into the gravel pair", eTrack::canyon1, TrackType::track_dirt, "sand_drive_loop", "sand_drive_skid"},
    };
    DriveByHand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The track decides which clips the set-up loads for a surface, so it must be set before
        // Retype: the same dirt surface takes the sand clips on canyon1.
        CONST::TRACK_TYPE = c.track;
        Retype(eCarSoundType::EuroSport);
        car->forcedTrackType = c.surface;
        car->SetMySpeed(6.0f);
        car->SetSlideSpeed(10.0f);
        sound->Update();
        AudioSource* drive = Src("OffroadDrive");
        AudioSource* drift = Src("OffroadDrift");
        EXPECT_EQ(ClipName(drive), c.drive);
        EXPECT_EQ(ClipName(drift), c.drift);
        // a = 0.5, c = 0.5, g = 0.24.
        EXPECT_NEAR(drive->Volume(), 0.24f * 0.75f * sound->VolumeSFX() * 0.65f, kTol);
        // The shares 0.75 and 0.25 divide one volume, giving 0.18 to driving and 0.06 to drifting
        // before the effects volume and the fixed factor.
        EXPECT_NEAR(drift->Volume(), 0.24f * 0.25f * sound->VolumeSFX() * 0.65f, kTol);
        EXPECT_NEAR(drive->Pitch(), 0.6f, kTol);
        EXPECT_TRUE(drive->IsPlaying());
        EXPECT_TRUE(drift->IsPlaying());
        car->forcedTrackType = TrackType::track_road;
        // One update on the road is enough to silence the loops. The drive loop is checked by its
        // volume, the drift loop by its play state.
        sound->Update();
        EXPECT_FLOAT_EQ(drive->Volume(), 0.0f);
        EXPECT_FALSE(drift->IsPlaying());
    }
}

// ---- One-shots ----

TEST_F(CarSound, GearBackfireAndDamageSoundsNeverOverlap) {
    DriveByHand();
    AudioSource* gear = Src("Gear");
    AudioSource* backfire = Src("Backfire");
    ASSERT_TRUE(car->backfireController);
    std::vector<engine::ParticleSystem*> flames;
    for (const eBackfireEmitter slot : {eBackfireEmitter::L1, eBackfireEmitter::L2, eBackfireEmitter::R1, eBackfireEmitter::R2})
        if (engine::ParticleSystem* flame = car->backfireController->Emitter(slot)) flames.push_back(flame);
    // An empty list would let the flame loops below pass without checking anything.
    ASSERT_FALSE(flames.empty()) << "the committed car has exhaust nodes";

    sound->PlayGearUp();
    EXPECT_TRUE(gear->IsPlaying());
    EXPECT_NEAR(gear->Volume(), sound->VolumeSFX() * 0.3f, kTol);
    EXPECT_TRUE(backfire->IsPlaying());
    EXPECT_NEAR(backfire->Volume(), sound->VolumeSFX() * 0.4f, kTol);
    for (engine::ParticleSystem* flame : flames) EXPECT_TRUE(flame->IsPlaying()) << "the backfire hook fired";
    // While both play, a second shift changes nothing and fires no flames.
    for (engine::ParticleSystem* flame : flames) flame->Stop();
    const std::string gearClip = ClipName(gear);
    // Repeated because a single wrong redraw could pick the same clip by chance and go unnoticed.
    for (int shift = 0; shift < 10; ++shift) sound->PlayGearUp();
    EXPECT_EQ(ClipName(gear), gearClip);
    for (engine::ParticleSystem* flame : flames) EXPECT_FALSE(flame->IsPlaying());
    // A backfire alone while the gear clip still plays.
    engine::HeadlessAudio::EndClip(*backfire);
    sound->PlayBackfire();
    EXPECT_TRUE(backfire->IsPlaying());
    for (engine::ParticleSystem* flame : flames) EXPECT_TRUE(flame->IsPlaying());

    AudioSource* damage = Src("Damage");
    // A negative motor value shows that the hit's volume uses its size: 0.6 in reverse sounds as
    // loud as 0.6 forwards.
    car->SetSpeedCurrent(-0.6f);
    sound->PlayDamage(eCarDamageSound::Cone);
    EXPECT_EQ(ClipName(damage), "hit_cone");
    EXPECT_NEAR(damage->Volume(), 0.6f * sound->VolumeSFX() * 0.5f, kTol);
    // While the first hit still sounds, another kind of hit neither replaces nor restarts it; once
    // the clip has ended, the same call is accepted.
    sound->PlayDamage(eCarDamageSound::Barrier);
    EXPECT_EQ(ClipName(damage), "hit_cone");
    engine::HeadlessAudio::EndClip(*damage);
    sound->PlayDamage(eCarDamageSound::Barrier);
    EXPECT_EQ(ClipName(damage), "hit_barrier");
}

TEST_F(CarSound, GearShiftsStartTheTyresOneTimeInSix) {
    DriveByHand();
    AudioSource* gear = Src("Gear");
    AudioSource* tyres = Src("TireStart");
    int starts = 0;
    for (int shift = 0; shift < 600; ++shift) {
        // Both clips are ended before each shift, since a shift is ignored while the gear clip
        // plays and an old tyre start would be counted again.
        engine::HeadlessAudio::EndClip(*gear);
        engine::HeadlessAudio::EndClip(*tyres);
        sound->PlayGearUp();
        if (tyres->IsPlaying()) ++starts;
    }
    // 600 shifts at one in six give 100 starts on average with a standard deviation of about 9, so
    // the limits lie more than four deviations away on both sides.
    EXPECT_GT(starts, 60);
    EXPECT_LT(starts, 140);
}

TEST_F(CarSound, TheScrapeLoopLastsWhileTheWallIsTouchedAndAFifthOfARealSecondMore) {
    DriveByHand();
    AudioSource* scrape = Src("BarrierScrape");
    ASSERT_NE(scrape, nullptr);
    car->SetMySpeed(4.0f);
    sound->PlayStaySound(eCarDamageSound::ScrapeBarrier);
    EXPECT_FALSE(scrape->IsPlaying()) << "too slow to start";
    // The plain barrier kind is tried slow and then fast, so that speed cannot be the reason it
    // does not start the loop.
    sound->PlayStaySound(eCarDamageSound::Barrier);
    car->SetMySpeed(10.0f);
    sound->PlayStaySound(eCarDamageSound::Barrier);
    EXPECT_FALSE(scrape->IsPlaying()) << "only the scrape kind lasts";
    sound->PlayStaySound(eCarDamageSound::ScrapeBarrier);
    EXPECT_TRUE(scrape->IsPlaying());
    EXPECT_EQ(ClipName(scrape), "scrape_barrier");
    // The first 0.5 is the share for a speed of 10, the second the source's fixed factor.
    EXPECT_NEAR(scrape->Volume(), 0.5f * sound->VolumeSFX() * 0.5f, kTol);
    // The two waits, 0.19 and then 0.21 real seconds, enclose the fifth of a second for which the
    // loop outlasts the last contact.
    Frames(19, 0.01); // 0.19 real seconds
    EXPECT_TRUE(scrape->IsPlaying());
    Frames(2, 0.01);
    EXPECT_FALSE(scrape->IsPlaying());
    // A slow car stops it at once.
    sound->PlayStaySound(eCarDamageSound::ScrapeBarrier);
    // The contact has just been renewed and one frame is far shorter than the hold time, so only
    // the low speed can end the loop here.
    car->SetMySpeed(4.0f);
    Frame(0.01);
    EXPECT_FALSE(scrape->IsPlaying());
}

// ---- Volume ----

TEST_F(CarSound, APauseUnmutesTwoRunningFramesAfterTheResumeUnlessForceMuted) {
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "force-muted" : "muted by the pause");
        if (forced) sound->ForceMute(true);
        else sound->SetMute(true);
        // A time scale of 0 is the pause; frames that run during it must not count towards the
        // unmute.
        engine::Time::SetTimeScale(0.0f);
        Frames(5);
        EXPECT_TRUE(sound->IsMute());
        engine::Time::SetTimeScale(2.0f);
        // The first running frame still leaves the car muted, the second lifts an ordinary mute.
        // The ten frames after that show that a forced mute does not wear off.
        Frame();
        EXPECT_TRUE(sound->IsMute());
        Frame();
        EXPECT_EQ(sound->IsMute(), forced);
        Frames(10);
        EXPECT_EQ(sound->IsMute(), forced);
    }
    // Lifting the forced mute takes effect in the call itself, without waiting for frames.
    sound->ForceMute(false);
    EXPECT_FALSE(sound->IsMute());
    EXPECT_FLOAT_EQ(sound->VolumeSFX(), GAME_SETTINGS::SoundFxVolume());
}

TEST_F(CarSound, FadesMoveTheVolumesByFrameTimeAndFadingInSilencesEverySourceAtOnce) {
    GAME_SETTINGS::SetSoundFxVolume(0.5f);
    GAME_SETTINGS::SetEngineFxValue(0.3f);
    // Takes the settings just written over as the current volumes, from which the fade starts.
    sound->SetMute(false);
    sound->SetFadeState(eFadeState::Out);
    Frames(10, 0.01); // 0.2 game seconds
    // Fading out takes 0.2 per game second off both volumes, whatever their level: 0.2 seconds
    // cost 0.04.
    EXPECT_NEAR(sound->VolumeSFX(), 0.5f - 0.04f, 1e-4f);
    EXPECT_NEAR(sound->VolumeEngine(), 0.3f - 0.04f, 1e-4f);
    EXPECT_EQ(sound->FadeState(), eFadeState::Out);
    // Three more game seconds are worth 0.6, more than the 0.46 left, so the volumes stop at 0 and
    // the fade ends by itself.
    Frames(150, 0.01);
    EXPECT_FLOAT_EQ(sound->VolumeSFX(), 0.0f);
    EXPECT_EQ(sound->FadeState(), eFadeState::None);

    sound->SetFadeState(eFadeState::In);
    for (const AudioSource* source : sound->GetGameObject()->GetComponentsInChildren<AudioSource>())
        EXPECT_FLOAT_EQ(source->Volume(), 0.0f) << source->GetName();
    Frames(10, 0.01);
    // Fading in runs at half the speed of fading out, 0.1 per game second.
    EXPECT_NEAR(sound->VolumeSFX(), 0.02f, 1e-4f);
    EXPECT_NEAR(sound->VolumeEngine(), 0.02f, 1e-4f);
    // Six game seconds are worth 0.6, enough for both volumes. Each stops at its own setting, the
    // engine at 0.3 before the effects at 0.5.
    Frames(300, 0.01);
    EXPECT_FLOAT_EQ(sound->VolumeSFX(), 0.5f);
    EXPECT_FLOAT_EQ(sound->VolumeEngine(), 0.3f);
    EXPECT_EQ(sound->FadeState(), eFadeState::None);
}

TEST_F(CarSound, TheAppWideVolumeChangeReachesTheCarUntilItIsDisabled) {
    GAME_SETTINGS::SetSoundFxVolume(0.8f);
    GAME_SETTINGS::SetEngineFxValue(0.6f);
    VxCore::Instance().OnVolumeChange();
    EXPECT_FLOAT_EQ(sound->VolumeSFX(), 0.8f);
    EXPECT_FLOAT_EQ(sound->VolumeEngine(), 0.6f);
    sound->SetMute(true);
    // A change of settings must not make a muted car audible.
    VxCore::Instance().OnVolumeChange();
    EXPECT_FLOAT_EQ(sound->VolumeSFX(), 0.0f);
    sound->SetMute(false);
    // Disabling the component ends its listening, so the later change to 0.1 does not arrive and
    // 0.8 stays.
    sound->SetEnabled(false);
    GAME_SETTINGS::SetSoundFxVolume(0.1f);
    VxCore::Instance().OnVolumeChange();
    EXPECT_FLOAT_EQ(sound->VolumeSFX(), 0.8f);
}

TEST_F(CarSound, MutingAndUnmutingSetEverySourcesVolume) {
    Retype(eCarSoundType::V6TwinTurbo); // every kind of source
    // The two settings differ, so a source that follows the wrong one is noticed.
    GAME_SETTINGS::SetSoundFxVolume(0.8f);
    GAME_SETTINGS::SetEngineFxValue(0.6f);
    const auto carVolume = [](eCarVolumeType kind) { return GAME_SETTINGS::GetCarVolume(eCarSoundType::V6TwinTurbo, kind); };
    struct Row {
        const char* source;
        float volume; // unmuted
    };
    // Engine sources take 0.6 x the type's car volume, the others 0.8 x a fixed factor, for
    // example 0.24 for the gear. These are full volumes without load or slide, which enter with
    // the next update. MotorOff6 is the last of seven bands.
    const std::vector<Row> rows = {
        {"MotorOn0", 0.6f * carVolume(eCarVolumeType::MotorOn)},  {"MotorOff6", 0.6f * carVolume(eCarVolumeType::MotorOff)},
        {"Rumble", 0.6f * carVolume(eCarVolumeType::Rumble)},     {"Exhaust", 0.6f * carVolume(eCarVolumeType::Exhaust)},
        {"Turbo", 0.6f * carVolume(eCarVolumeType::Turbo)},       {"Gear", 0.8f * 0.3f},
        {"Damage", 0.8f * 0.5f},                                  {"BarrierScrape", 0.8f * 0.5f},
        {"Backfire", 0.8f * 0.4f},                                {"OffroadTransition", 0.8f * 0.4f},
        {"OffroadDrift", 0.8f * 0.9f},                            {"OffroadDrive", 0.8f * 0.65f},
        {"TireStart", 0.8f * 0.55f},                              {"TireSkid", 0.8f * 0.55f},
    };
    for (const bool mute : {false, true}) {
        sound->SetMute(mute);
        for (const Row& row : rows) {
            const AudioSource* source = Src(row.source);
            ASSERT_NE(source, nullptr) << row.source;
            // Muting both zeroes the volume and sets the source's mute flag; either one alone
            // would fail here.
            EXPECT_NEAR(source->Volume(), mute ? 0.0f : row.volume, kTol) << row.source;
            EXPECT_EQ(source->Mute(), mute) << row.source;
        }
    }
}

// ---- Set-up ----

TEST_F(CarSound, SlowDevicesGiveTheOpponentsOrEveryCarThePlayersEngine) {
    // The player's car and a remote opponent with another engine.
    controller->SetPlayer(car);
    eCarType other = eCarType::car_mizuchi_srz;
    // Looks for a car type whose engine differs from the player's; the last match wins. With equal
    // engines the two outcomes below could not be told apart, which the later assertion on the own
    // type guards.
    for (int t = 0; t < static_cast<int>(eCarType::car_qty); ++t)
        if (CAR_SPECS::GetCarSpecs(static_cast<eCarType>(t)).CarSoundType != car->carSoundType) other = static_cast<eCarType>(t);
    GameObject* remoteObject = CAR_SPECS::CreateRemoteCarObject(other, CarCostume{});
    ASSERT_NE(remoteObject, nullptr);
    remoteObject->GetTransform()->SetPosition({10.0f, 0.6f, 0.0f});
    Steps(2);
    CarSoundController* remote = remoteObject->GetComponentInChildren<CarSoundController>();
    ASSERT_NE(remote, nullptr);
    const eCarSoundType own = remoteObject->GetComponent<carBase>()->carSoundType;
    ASSERT_NE(own, car->carSoundType);

    struct Case {
        int deviceClass;
        bool opponentTakesPlayers;
    };
    // Each row is a device class and whether a remote car takes the player's engine on it. The
    // player's own engine must stay the same in all rows.
    const std::vector<Case> cases = {{0, false}, {1, true},  {2, true},  {3, false}, {6, false}, {7, true},
                                     {8, true},  {9, true},  {10, true}, {11, false}, {12, false}, {16, true},
                                     {17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceClass);
        CONST::DEVICE_CLASS = static_cast<eDeviceClassQvn>(c.deviceClass);
        // Init without arguments chooses the engine anew by the device class, so one pair of cars
        // can serve all rows.
        remote->Init();
        sound->Init();
        EXPECT_EQ(remote->SoundType(), c.opponentTakesPlayers ? car->carSoundType : own);
        EXPECT_EQ(sound->SoundType(), car->carSoundType);
    }
}

TEST_F(CarSound, TheCarIsHeardOnlyInTheRaceStatesThatDrive) {
    DriveByHand();
    for (int state = 0; state <= 10; ++state) {
        SCOPED_TRACE(state);
        controller->gameCurrentState = static_cast<GameState>(state);
        car->SetSpeedLast(0.0f);
        car->SetSpeedCurrent(0.5f);
        // The rise of 0.5 in the motor value changes the load in an update that does its work,
        // while one that returns early leaves it alone. A changed load therefore stands for a car
        // that is heard.
        const float before = sound->Load();
        sound->Update();
        const bool heard = state != 0 && state != 1 && state != 2 && state != 7;
        EXPECT_EQ(sound->Load() != before, heard);
    }
}

TEST_F(CarSound, EachEngineTypeGetsTheSourcesOfItsBandsAndClips) {
    struct Case {
        eCarSoundType type;
        std::size_t on, off;
        bool turbo, rumble, exhaust;
    };
    const std::vector<Case> cases = {
        {eCarSoundType::FourCylTurbo, 5, 5, true, false, false}, {eCarSoundType::V8Muscle, 6, 6, false, true, false},
        {eCarSoundType::V6TwinTurbo, 5, 7, true, true, true},    {eCarSoundType::EuroSport, 6, 6, false, true, true},
        {eCarSoundType::V12Supercar, 6, 6, false, true, true},
    };
    const std::set<std::string> linear = {"OffroadDrive", "OffroadDrift", "TireSkid"};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Init is called without the unmute that Retype adds, which is why the sources are
        // expected at volume 0.
        sound->Init(c.type, false);
        const GameObject* motor = GameUtil::FindChildByName(sound->GetGameObject(), "Motor");
        ASSERT_NE(motor, nullptr);
        EXPECT_EQ(motor->GetTransform()->ChildCount(), static_cast<int>(c.on + c.off));
        EXPECT_NE(Src("MotorOn" + std::to_string(c.on - 1)), nullptr);
        // Band names count from 0, so this is one past the last. It also shows that bands of the
        // previous type are gone: six on-throttle bands are followed by five.
        EXPECT_EQ(Src("MotorOn" + std::to_string(c.on)), nullptr);
        EXPECT_NE(Src("MotorOff" + std::to_string(c.off - 1)), nullptr);
        EXPECT_EQ(Src("Turbo") != nullptr, c.turbo);
        EXPECT_EQ(Src("Rumble") != nullptr, c.rumble);
        EXPECT_EQ(Src("Exhaust") != nullptr, c.exhaust);
        for (const AudioSource* source : sound->GetGameObject()->GetComponentsInChildren<AudioSource>()) {
            const std::string& name = source->GetGameObject()->GetName();
            SCOPED_TRACE(name);
            EXPECT_FLOAT_EQ(source->MinDistance(), 10.0f);
            EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
            EXPECT_FLOAT_EQ(source->DopplerLevel(), 0.0f);
            EXPECT_FLOAT_EQ(source->SpatialBlend(), 1.0f);
            EXPECT_FALSE(source->PlayOnAwake());
            EXPECT_FALSE(source->IsPlaying());
            EXPECT_EQ(source->GetTransform()->LocalPosition(), engine::Vector3::zero);
            // The prefix covers both the on-throttle and the off-throttle bands; together with the
            // three named loops these fade linearly with distance, and the other sources must not.
            const bool isLinear = name.rfind("Motor", 0) == 0 || linear.contains(name);
            EXPECT_EQ(source->RolloffMode() == engine::AudioRolloffMode::Linear, isLinear);
        }
    }
}

TEST_F(CarSound, AnEngineTypeOutOfRangeBecomesFourCylTurboWithAnError) {
    // Values right next to the valid range and far from it on both sides.
    for (const int type : {-1, -7, 5, 99}) {
        SCOPED_TRACE(type);
        log.Clear();
        sound->Init(static_cast<eCarSoundType>(type), false);
        EXPECT_EQ(sound->SoundType(), eCarSoundType::FourCylTurbo);
        EXPECT_EQ(Logged("Invalid sound type for car... Overwriting with 4cyl."), 1u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "no table was read outside its range";
        // The fifth and last on-throttle band of FourCylTurbo, so the set-up ran through with the
        // replacement type.
        EXPECT_NE(Src("MotorOn4"), nullptr);
    }
}

TEST_F(CarSound, WithoutACarTheControllerStaysInert) {
    GameObject* lone = GameObject::Create("AudioSources");
    auto* orphan = lone->AddComponent<CarSoundController>();
    // Clears what adding the component may have logged, so the count below belongs to the explicit
    // Init.
    log.Clear();
    orphan->Init();
    EXPECT_EQ(Logged("cannot find its car"), 1u);
    EXPECT_FALSE(orphan->IsInit());
    EXPECT_TRUE(lone->GetComponentsInChildren<AudioSource>().empty());
    // Each entry point has to return early without a car. The frames that follow run its updates
    // too, and the one error from Init must remain the only one.
    orphan->PlayGearUp();
    orphan->PlayTurbo(true);
    orphan->PlayDamage(eCarDamageSound::Car);
    orphan->PlayStaySound(eCarDamageSound::ScrapeBarrier);
    orphan->UpdateMotor(3000.0f, 0.0f, 1.0f);
    Steps(10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(CarSound, MissingClipsAreReportedAndTheirSourcesStaySilent) {
    DriveByHand();
    // The root changes only after the car has been built, because the car itself needs the
    // committed assets.
    engine::Resources::SetRoot(DataFolder()); // no clips at all
    log.Clear();
    Retype(eCarSoundType::V6TwinTurbo);
    EXPECT_EQ(Logged("Cannot find audioclip : Audio/InGame/v6tt/v6tt_onidle"), 1u);
    EXPECT_EQ(Logged("Cannot find audioclip : Audio/InGame/backfires/backfire_long_2"), 1u);
    EXPECT_EQ(Logged("Cannot find audioclip : Audio/InGame/Offroad_sounds/gravel_drive_loop"), 1u);
    EXPECT_EQ(Logged("Cannot find audioclip : Audio/InGame/tire_start"), 1u);
    // 17 engine clips, 5 damage, 9 numbered, 2 transitions, the dirt pair and the tyre start.
    EXPECT_EQ(Logged("Cannot find audioclip : "), 17u + 5u + 9u + 2u + 2u + 1u);
    // Turbo and rumble have no source at all without their clips; the sources that do exist are
    // checked for silence further down.
    EXPECT_EQ(Src("Turbo"), nullptr);
    EXPECT_EQ(Src("Rumble"), nullptr);
    log.Clear();
    car->SetSpeedCurrent(0.5f);
    car->SetSlideSpeed(10.0f);
    car->SetMySpeed(20.0f);
    car->forcedTrackType = TrackType::track_dirt;
    // The inputs above would normally sound the engine, the skid and the off-road loops, so
    // silence here is due to the missing clips.
    for (int update = 0; update < 5; ++update) sound->Update();
    sound->PlayGearUp();
    sound->PlayDamage(eCarDamageSound::Car);
    sound->PlayStaySound(eCarDamageSound::ScrapeBarrier);
    for (const AudioSource* source : sound->GetGameObject()->GetComponentsInChildren<AudioSource>())
        EXPECT_FALSE(source->IsPlaying()) << source->GetGameObject()->GetName();
    // Missing clips are reported at set-up only; playing and updating must not repeat it each
    // frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// ---- The committed clips ----

TEST_F(CarSound, EveryTypeFindsEveryClipOnEveryTrackSurfaceInBothQualities) {
    for (const eDeviceClassQvn deviceClass : {eDeviceClassQvn::AndroidFastLargeDevice, eDeviceClassQvn::WP8LowDevice})
        for (const eTrack track : {eTrack::japan1, eTrack::alps1, eTrack::canyon1})
            for (int type = 0; type < static_cast<int>(eCarSoundType::qty); ++type) {
                SCOPED_TRACE(std::to_string(static_cast<int>(deviceClass)) + " " + std::to_string(static_cast<int>(track)) +
                             " " + std::to_string(type));
                // Both values are read during Init, so they have to be set before it.
                CONST::DEVICE_CLASS = deviceClass;
                CONST::TRACK_TYPE = track;
                log.Clear();
                sound->Init(static_cast<eCarSoundType>(type), false);
                EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << (log.Messages().empty() ? "" : log.Messages()[0].text);
                EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
                const AudioSource* idle = Src("MotorOn0");
                ASSERT_NE(idle, nullptr);
                ASSERT_NE(idle->Clip(), nullptr);
                const bool high = deviceClass != eDeviceClassQvn::WP8LowDevice;
                // The sample rate shows which set of clips was loaded: the low one has half the
                // rate. Without this check a fallback to the other set would pass unnoticed.
                EXPECT_EQ(idle->Clip()->Frequency(), high ? 22050 : 11025);
            }
}

} // namespace car_sound_controller_test
