/*
 * Drives the player's car through a race: each physics step reads the ground and the steering,
 * then runs motion, bumpers, scoring and lights according to the race phase. The motor is a state
 * machine: calcEngine eases speedCurrent toward speedGoal and then calls the current state's step,
 * which returns the drive, sets the next goal and may switch state. Pedal calls only set
 * speedUserGoal and the gear, and collisions cut speedCurrent directly. LateUpdate handles what is
 * drawn: effects, track angle and body roll. Start must link the display before its first
 * speedometer update and set a motor state before calcEngine can give any drive.
 */
#include "vehicle/driving/carController.h"

#include "content/tracks/ACHIEVEMENT.h"
#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/progress/UPGRADES.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/game/GameUtil.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "race/track/TrackLayers.h"
#include "race/events/QvEvent.h"
#include "screens_race/HUDController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/audio/ComboSoundPlayer.h"
#include "vehicle/display/DamageController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

#include <cmath>
#include <string>

using engine::Mathf;
using GameState = GameController::GameState;

namespace {

/// Size of the catalogue's gear tables (four forward gears).
constexpr int kGearTableSize = 4;

/// A tuning slider read from the store: 0..1; anything else is edited data.
float CheckedSlider(float value, eCarType car, const char* slider) {
    // Written as a positive range test so that NaN, which fails both comparisons, also goes on to
    // the repair.
    if (value >= 0.0f && value <= 1.0f) return value;
    // NaN becomes the neutral middle 0.5, while other values move to the nearer end: 1.3 gives 1
    // and -0.2 gives 0.
    const float repaired = std::isnan(value) ? 0.5f : Mathf::Clamp01(value);
    engine::Log::Warning("carController.Start: the " + std::string(slider) + " slider of car " +
                         std::string(CarTypeName(car)) + " is " + std::to_string(value) + ", out of range 0..1; using " +
                         std::to_string(repaired) + ".");
    return repaired;
}

// Null when either the display or its combo controller is absent, so callers need a single check.
ComboController* ComboOf(const HUDController* hud) { return hud ? hud->m_comboContoller.Get() : nullptr; }

} // namespace

carController::~carController() = default;

// The strings are the names by which messages reach these handlers; renaming a method must leave
// its string as it is.
void carController::Describe(engine::ClassBuilder<carController>& c) {
    c.Method("OnGameStart", &carController::OnGameStart);
    c.Method("OnGamePause", &carController::OnGamePause);
    c.Method("OnGameResume", &carController::OnGameResume);
    c.Method("OnGameEnd", &carController::OnGameEnd);
    c.Method("Cleanup", &carController::Cleanup);
}

// ---- Start-up ----

void carController::Start() {
    // 1. The race constants of CONST from the player's upgrades of this car.
    if (PlayerProfile* profile = GameManager::Instance().m_PlayerProfile.get()) {
        // Has to run before the constants are copied below, or the car would drive without its
        // upgrades.
        profile->ApplyCarUpgrades(CONST::CAR_TYPE);
    } else {
        engine::Log::Warning("carController.Start: there is no player profile to apply the upgrades of car " +
                             std::string(CarTypeName(CONST::CAR_TYPE)) + "; the race constants stay as they are.");
    }

    // 2. Tuning from those constants.
    scoringLock = false;
    speedMax = CONST::TOP_SPEED;
    // Holds only until SetMotorState below, whose enter step replaces it with 0.3; InitAccel reads
    // CONST::ACCELERATION again each time.
    speedAccel = CONST::ACCELERATION;
    turnSpeed = CONST::TURN_SPEED;
    wheelGrip = CONST::WHEEL_GRIP;
    handbrake = CONST::HAND_BRAKE;

    // 3. The car's tuning sliders: steering 0.8 .. 1.2, suspension 0.4 .. 1.6.
    const float steering = CheckedSlider(CAR_SPECS::GetSteeringSensitivity(carType), carType, "steering");
    const float suspension = CheckedSlider(CAR_SPECS::GetSuspensionAdjustment(carType), carType, "suspension");
    // Maps the slider to a factor around 1: 0 gives 1 - SLIDER_STEERING_OFFSET, 0.5 gives exactly
    // 1, and 0.75 gives 1 plus half the offset. The suspension line works the same way.
    steeringOffset = (2.0f * steering - 1.0f) * UPGRADES::SLIDER_STEERING_OFFSET + 1.0f;
    suspensionOffset = (2.0f * suspension - 1.0f) * UPGRADES::SLIDER_SUSPENSION_OFFSET + 1.0f;

    // The base set-up links the display and the race controller too, but only after the
    // player's own steps, and the speedometer below already needs the display.
    hudController = HUDController::instance;
    m_gameController = GameController::instance;

    // 4.
    UpdateSteering();
    UpdateSpeedo();
    currentTrackDirection = GetTransform()->Forward();

    // 5. Crowd cheers.
    _playCrowdSound = PlayerPrefsExt::GetInt(CONST::KEY_CROWD_SOUND_STATE, 1) == 1;
    // The component exists only when the setting was on at start; OnDriftPoints therefore checks
    // both the flag and the handle.
    if (_playCrowdSound) comboSoundPlayer = GetGameObject()->AddComponent<ComboSoundPlayer>();

    // 6.
    ResetLapCheck();
    // Sets the first step pointers. Until then calcEngine has no state step to call and returns 0.
    SetMotorState(eMotorState::ConstantSpeed);

    // 7. and 8. Tilt steering.
    if (engine::Input::SupportsGyroscope()) engine::Input::Gyro().SetEnabled(true);
    m_carSteering = std::make_unique<carAndroidSteer>(this);

    // 9. The car assembly and the force model's links; the wheel colliders' rays serve as
    // the car's own.
    m_readsWheelRays = true;
    carBase::Start();
}

// Paired with the Unbind in OnDisable, so a disabled car is not called when points are banked.
void carController::OnEnable() { ComboController::onPointUpdate.Bind(this, &carController::OnPointBanked); }

void carController::OnDisable() { ComboController::onPointUpdate.Unbind(this, &carController::OnPointBanked); }

// ---- Physics step ----

void carController::FixedUpdate() {
    // Read once, so that the branches of this step agree on the phase even if something below
    // changes it.
    const GameState phase = CurrentGameState();
    // 0. The ground under the wheels as the last physics step's wheel rays found it.
    ReadWheelGround(true);

    // 1. Steering from the tilt or game-controller source (the replay sets it itself).
    if (phase != GameState::GameReplay) checkInput();

    // 2.
    if (engine::Time::TimeScale() == 0.0f) return;

    // 3. to 7. By race phase.
    switch (phase) {
    case GameState::GameInactive:
    case GameState::GameIntro:
    case GameState::GameIntroFade:
    case GameState::GameCountDownFade:
    case GameState::GameCountDownStart:
    case GameState::GameCountDown:
        // The motor can already work here, but UpdateAccel shifts gears only while the race runs,
        // and bumper damage and score are left alone.
        UpdatePhysics();
        break;
    case GameState::GameRunning:
        UpdatePhysics();
        UpdateBumpers();
        // UpdateScore replaces slideSpeed with its magnitude, so a step that needs the signed
        // value belongs before it.
        UpdateScore();
        UpdateOutOfTrack();
        break;
    case GameState::GameReplay:
        // UpdatePhysics is not called in the replay. Both lights are put out each step, which
        // clears whatever the race left switched on.
        ActiveBrakeLight(false);
        ActiveReverseLight(false);
        UpdateBumpers();
        break;
    case GameState::GameFinished:
        // Brake to a stop after the line.
        if (MySpeed() > 2.0f) {
            // Braking is done by asking for reverse, so the goal has to change once the car is
            // slow, or it would go on to drive backwards.
            if (!m_isMotorBlocked) speedUserGoal = REVERSE_SPEED;
            gearCurrent = -1;
        } else {
            // At 2 or slower the goal becomes 0, and the touchEnd flag turns the brake and reverse
            // lights off.
            UpdateReverseMotor(0.0f, true);
        }
        UpdatePhysics();
        UpdateBumpers();
        if (ComboController* combo = ComboOf(hudController.Get())) combo->UpdateEnd();
        break;
    case GameState::GamePaused:
    case GameState::GameEnding:
        break;
    }

    // 8. and 9.
    if (phase != GameState::GameReplay) UpdateWheels();
    UpdateSpeedo();
}

void carController::checkInput() {
    // An active game controller overrides the on-screen wheel; otherwise horizontal keeps the
    // value the wheel gave it.
    if (SteeringWheelEnable && !VxInput::AnyActiveController()) return; // the on-screen wheel steers
    // Cleared first, so the car steers straight when there is no steering source.
    horizontal = 0.0f;
    if (!m_carSteering) return;
    m_carSteering->Poll();
    SetHorizontal(m_carSteering->SteerValue());
}

void carController::UpdateScore() {
    if (scoringLock || CurrentGameState() == GameState::GameReplay) return;
    // The sign is saved before the magnitude overwrites it: -12 becomes sign -1 and speed 12. Zero
    // counts as positive. The combo update comes last and sees the unsigned speed.
    slideSign = slideSpeed >= 0.0f ? 1.0f : -1.0f;
    slideSpeed = std::fabs(slideSpeed);
    if (ComboController* combo = ComboOf(hudController.Get())) combo->Update();
}

// ---- Motor ----

float carController::calcEngine() {
    // Must come first: the gear indexes the tables below and in the state steps.
    ClampGear();
    // Kept from before the smoothing; UpdateConstantSpeed compares the two values to tell a rising
    // speed from a falling one.
    speedLast = speedCurrent;

    // speedAccel is a smoothing time set by the state's enter step, so a larger value means a
    // slower approach. Only Accel scales it by gear.
    float smoothTime = speedAccel;
    if (motorState == eMotorState::Accel) smoothTime *= m_gears.accelMult[static_cast<std::size_t>(GearIndex())];
    // The step ratio keeps the closure per step independent of the step length.
    smoothTime *= CONST::FIXED_UPDATE_RATIO;

    // A fresh zero rate every step: a plain per-step approach to the goal, never past it.
    float rate = 0.0f;
    speedCurrent = Mathf::SmoothDamp(speedCurrent, speedGoal, rate, smoothTime, Mathf::Infinity,
                                     engine::Time::FixedDeltaTime());

    // The state step runs after the smoothing and sets speedGoal for the next call, so a new pedal
    // value reaches speedCurrent one step later.
    return m_UpdateDel ? (this->*m_UpdateDel)() : 0.0f;
}

void carController::SetMotorState(eMotorState state) {
    struct Actions {
        InitDel init;
        UpdateDel update;
    };
    // By eMotorState.
    static constexpr Actions kActions[] = {
        {&carController::InitConstantSpeed, &carController::UpdateConstantSpeed},
        {&carController::InitAccel, &carController::UpdateAccel},
        {&carController::InitDecel, &carController::UpdateDecel},
        {&carController::InitGearUp, &carController::UpdateGearUp},
    };
    // The value indexes kActions directly, so the table must keep the order of eMotorState and
    // gain an entry with each new state.
    const int index = static_cast<int>(state);
    if (index < 0 || index >= static_cast<int>(eMotorState::qty)) {
        // The state stays too, so that the motor keeps reading as the state it behaves as.
        engine::Log::Warning("carController.SetMotorState: motor state " + std::to_string(index) +
                             " is out of range 0..3; the motor stays in state " +
                             std::to_string(static_cast<int>(motorState)) + " and restarts it.");
    } else {
        motorState = state;
        m_InitDel = kActions[index].init;
        m_UpdateDel = kActions[index].update;
    }
    // Called from inside a state's update, this runs the new enter step at once, and the old
    // update then finishes, including its own write to speedGoal.
    if (m_InitDel) (this->*m_InitDel)();
}

void carController::InitConstantSpeed() { speedAccel = 0.3f; }

float carController::UpdateConstantSpeed() {
    // The previous and the new motor value decide, not the pedal: an unchanged value keeps this
    // state.
    if (speedLast < speedCurrent) {
        const int gear = GetCurrentGear();
        if (gear != gearCurrent) {
            gearCurrent = gear;
            PlayGearChange();
        }
        SetMotorState(eMotorState::Accel);
    } else if (speedLast > speedCurrent) {
        SetMotorState(eMotorState::Decel);
    }
    speedGoal = speedUserGoal;
    return speedCurrent * speedMax;
}

void carController::InitAccel() {
    speedAccel = CONST::ACCELERATION;
    // Gear 0 may only mean that no gear has been chosen yet, so it is looked up from the speed.
    // Reverse (-1) and higher gears are kept.
    if (gearCurrent == 0) gearCurrent = GetCurrentGear();
}

float carController::UpdateAccel() {
    const GameState phase = CurrentGameState();
    const int gear = GearIndex();
    // The top gear asks for no shift: a table whose top gear ends below the largest goal
    // would otherwise shift into a gear the car does not have.
    if (gear < TopGear() && speedCurrent > m_gears.high[static_cast<std::size_t>(gear)]) {
        // Outside a running race the motor may pass the end of the gear without shifting, and this
        // branch then also skips the checks for slowing down.
        if (phase == GameState::GameRunning) {
            // Drops the motor value to the start of the next gear's range. With a gear ending at
            // 0.4 and the next starting at 0.3, 0.41 becomes 0.3. gearCurrent itself rises only
            // when UpdateGearUp ends the change.
            speedCurrent = m_gears.low[static_cast<std::size_t>(gear + 1)];
            SetMotorState(eMotorState::GearUp);
        }
    } else if (phase == GameState::GameRunning || phase == GameState::GameFinished) {
        // A goal still above the current value matches neither test and keeps the car
        // accelerating.
        if (speedUserGoal < speedCurrent) {
            SetMotorState(eMotorState::Decel);
        } else if (speedUserGoal == speedCurrent) {
            SetMotorState(eMotorState::ConstantSpeed);
        }
    }
    speedGoal = speedUserGoal;
    return speedCurrent * speedMax;
}

void carController::InitDecel() { speedAccel = 0.3f; }

float carController::UpdateDecel() {
    if (speedUserGoal == speedCurrent) {
        SetMotorState(eMotorState::ConstantSpeed);
    } else if (speedUserGoal > speedCurrent) {
        // The speed may have fallen through several gears, so the gear is looked up afresh before
        // pulling away.
        gearCurrent = GetCurrentGear();
        SetMotorState(eMotorState::Accel);
    }
    speedGoal = speedUserGoal;
    // Braking, reversing and lifting off apply the goal itself, not the slowly falling value.
    return speedUserGoal * speedMax;
}

void carController::InitGearUp() {
    speedAccel = 0.2f;
    // The previous change left the counter at or past changeTime; without the reset the next
    // change would end on its first step.
    gearChangeTimeCtr = 0.0f;
    PlayGearChange();
    if (CarSoundController* sounds = carSounds.Get()) sounds->PlayDelayedTurbo();
}

float carController::UpdateGearUp() {
    // Scaled by the time scale: a step of 0.02 at scale 2 adds 0.04.
    gearChangeTimeCtr += engine::Time::FixedDeltaTime() * engine::Time::TimeScale();
    if (gearChangeTimeCtr >= m_gears.changeTime) {
        if (speedUserGoal > speedCurrent) {
            // Guards the top of the gear tables in case the gear was changed while the shift was
            // running.
            if (gearCurrent < TopGear()) ++gearCurrent;
            SetMotorState(eMotorState::Accel);
        } else if (speedUserGoal < speedCurrent) {
            gearCurrent = 0;
            SetMotorState(eMotorState::Decel);
        } else {
            SetMotorState(eMotorState::ConstantSpeed);
        }
    }
    // Lets speedCurrent sink during the change. It is also set in the step that ends the change,
    // so one more approach toward 0 happens before the next state sets its own goal.
    speedGoal = 0.0f;
    return 0.0f; // no drive while the gear changes
}

// Highest usable table index: a gearCount of 6 gives 3, and 0 or less gives 0, so lookups stay
// inside the four entries.
int carController::TopGear() const { return Mathf::Clamp(gearCount, 1, kGearTableSize) - 1; }

// Reverse (-1) reads the entry of the first gear.
int carController::GearIndex() const { return Mathf::Clamp(gearCurrent, 0, TopGear()); }

void carController::ClampGear() {
    const int top = TopGear();
    // -1 is valid here and means reverse, unlike in GearIndex.
    if (gearCurrent >= -1 && gearCurrent <= top) return;
    const int clamped = Mathf::Clamp(gearCurrent, -1, top);
    if (!m_gearRangeReported) {
        // Set before logging so that a wrong gear is reported once per car and not at every
        // physics step.
        m_gearRangeReported = true;
        engine::Log::Warning("carController.calcEngine: gear " + std::to_string(gearCurrent) + " of car " +
                             std::string(CarTypeName(carType)) + " is out of range -1.." + std::to_string(top) +
                             "; using " + std::to_string(clamped) + ".");
    }
    gearCurrent = clamped;
}

void carController::PlayGearChange() {
    if (CarSoundController* sounds = carSounds.Get()) sounds->PlayGearUp();
}

int carController::GetCurrentGear() const {
    // Overlapping ranges resolve to the highest matching gear.
    for (int i = TopGear(); i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        if (m_gears.low[index] <= speedCurrent && speedCurrent <= m_gears.high[index]) return i;
    }
    // No range holds the value, as in a gap between gears or below the lowest start; the first
    // gear is used.
    return 0;
}

// ---- Driving input ----

void carController::UpdateMotor(float dm, bool /*touchEnd*/) {
    // A blocked motor still accepts 0, so the pedal can be released. The early return also keeps
    // the gear unchanged.
    if (dm != 0.0f && m_isMotorBlocked) return;
    speedUserGoal = dm;
    if (gearCurrent == -1) gearCurrent = 0;
}

void carController::UpdateReverseMotor(float dm, bool touchEnd) {
    // Blocking only holds back the goal here; unlike in UpdateMotor, the gear and the lights still
    // follow the pedal.
    if (dm == 0.0f || !m_isMotorBlocked) speedUserGoal = dm;
    gearCurrent = -1;
    // The same pedal brakes or reverses, and this check picks the light to match.
    if (IsCarReverse(1.0f)) {
        ActiveReverseLight(!touchEnd);
        ActiveBrakeLight(false);
    } else {
        ActiveBrakeLight(!touchEnd);
    }
    if (touchEnd) {
        ActiveReverseLight(false);
        ActiveBrakeLight(false);
    }
}

// Sets the goal and gear of a pressed brake pedal but leaves the lights alone.
void carController::BrakeNoReverse() {
    if (!m_isMotorBlocked) speedUserGoal = REVERSE_SPEED;
    gearCurrent = -1;
}

void carController::SetHorizontal(float value) {
    horizontal = value;
    // Keeps the last strong steering value; weaker input does not clear it, so HadAnySteering
    // stays true after the first one. Exactly 0.5 is not enough.
    if (value > 0.5f || value < -0.5f) m_minSteering = value;
}

void carController::UpdateSteering() {
    // Cached for checkInput, so this has to be called again when the steering setting changes.
    SteeringWheelEnable = GAME_SETTINGS::SteeringType() == eSteeringType::virtual_wheel;
}

bool carController::HadAnySteering() const { return m_minSteering > 0.5f || m_minSteering < -0.5f; }

// ---- Display ----

void carController::UpdateSpeedo() {
    HUDController* hud = hudController.Get();
    const float timeScale = engine::Time::TimeScale();
    if (!hud || timeScale == 0.0f) return;
    const float now = engine::Time::GameTime();
    // The interval is multiplied by the time scale, which keeps the refresh rate the same in real
    // time.
    if (now < m_lastSpeedoUpdateTime + m_speedoUpdateTimeDelta * timeScale) return;
    m_lastSpeedoUpdateTime = now;

    // Display speed, truncated (the magnitude is never negative, so floor truncates).
    const int speed = Mathf::FloorToInt(std::fabs(2.0f * mySpeed));
    // Compared before the unit conversion: switching units alone changes nothing on screen until
    // the speed differs.
    if (speed == m_lastSpeedoText) return;
    // The unit is a stored setting: read only when there is a new value to show.
    const bool kph = GAME_SETTINGS::UnitType() == eSpeedUnit::kph;
    hud->SetSpeedo(kph ? GameUtil::MileToKm(speed) : speed);
    m_lastSpeedoText = speed;
    // The record stays in the unconverted unit, whichever one is displayed.
    topSpeed = Mathf::Max(topSpeed, speed);
}

void carController::LateUpdate() {
    ReadWheelGround(false); // the wheels drawn where the last step's rays put them
    if (engine::Time::TimeScale() != 0.0f) UpdateEffects();
    if (CurrentGameState() == GameState::GameRunning) UpdateTrackAngle();
    UpdateBodyRoll();
}

void carController::UpdateTrackAngle() {
    engine::Transform* transform = GetTransform();
    // Closes a share of the gap equal to the frame time, so the direction eases toward the target
    // instead of jumping at a checkpoint.
    currentTrackDirection =
        engine::Vector3::Slerp(currentTrackDirection, targetTrackDirection, engine::Time::DeltaTime());
    // Seen from the car, x points right and z ahead: a track direction straight to the right gives
    // 90 degrees, one straight behind gives 180.
    const engine::Vector3 local = transform->InverseTransformDirection(currentTrackDirection);
    const float angle = GameUtil::ClampAngle(std::atan2(local.x, local.z) * Mathf::Rad2Deg, -360.0f, 360.0f);
    myAngle = angle;

    HUDController* hud = hudController.Get();
    if (hud) hud->UpdateAngleMeter(angle);

    const bool wrongWay = angle > 130.0f || angle < -130.0f;
    // The display is told only when the flag flips, not every frame.
    if (wrongWay != isWrongWay) {
        isWrongWay = wrongWay;
        if (hud) hud->OnWrongWay(wrongWay);
    }

    const int progress = GetCurrentTrackPercent();
    if (progress != m_lastTrackProgressText) {
        if (hud) hud->SetProgressPercent(progress);
        m_lastTrackProgressText = progress;
    }
}

void carController::UpdateBodyRoll() {
    const float speedShare = Mathf::Clamp01(2.0f * mySpeed / CONST::CAR_MAX_POSSIBLE_SPEED);
    // The lean grows with speed and steering, while the stiffness term pulls it back toward 0 as
    // speed rises. Without steering or at a standstill the target is 0.
    const float target =
        Mathf::Lerp(speedShare * CONST::MAX_SUSPENSION_SIDE * horizontal, 0.0f, speedShare * CONST::STIFFNESS_SIDE);
    float rate = 0.0f;
    // Smoothed before the body check, so the angle stays current even while there is no body to
    // turn.
    curWantedAngle = Mathf::SmoothDampAngle(curWantedAngle, target, rate, angleSmoothTime, maxAngleSpeed,
                                            engine::Time::DeltaTime());

    engine::Transform* body = Body();
    if (!body) return;
    const engine::Transform* transform = GetTransform();
    // An eighth of the angle, limited to 1.5 degrees either way: with a suspensionOffset of 1.2,
    // an angle of 8 gives 1.2, and 16 gives 2.4, cut to 1.5.
    const float roll = Mathf::Clamp(curWantedAngle * 0.125f * suspensionOffset, -1.5f, 1.5f);
    // Built from the car's own rotation each frame, so the roll does not accumulate.
    body->SetRotation(engine::Quaternion::AngleAxis(roll, transform->Forward()) * transform->Rotation());
}

// ---- Triggers ----

void carController::OnTriggerEnter(engine::Collider* other) {
    // The base handling runs in every phase; the cases below count only while the race runs.
    carBase::OnTriggerEnter(other);
    if (!other || CurrentGameState() != GameState::GameRunning) return;
    engine::GameObject* object = other->GetGameObject();
    switch (object->GetLayer()) {
    case TrackLayers::kBonusZone:
        isBonusZone = true;
        break;
    case TrackLayers::kDitch:
        ++offtrackCount;
        if (ComboController* combo = ComboOf(hudController.Get())) combo->OnOffTrackStart();
        break;
    case TrackLayers::kLap:
        OnLapTrigger(object);
        break;
    default:
        break;
    }
}

void carController::OnTriggerExit(engine::Collider* other) {
    carBase::OnTriggerExit(other);
    // Cleared in any phase, so leaving the zone after the finish does not leave the flag set.
    if (other && other->GetGameObject()->GetLayer() == TrackLayers::kBonusZone) isBonusZone = false;
}

void carController::OnLapTrigger(engine::GameObject* lapTrigger) {
    if (IsLapComplete(lapTrigger) || CHEATS::s_cheatLap) {
        // On this track the lap trigger only logs; the race is not ended from here.
        if (CONST::TRACK_TYPE == eTrack::parking) {
            engine::Log::Info("Cannot finish tutorial or parking level.");
            return;
        }
        OnFinishRace();
    }
    // An incomplete lap only matters to the tutorial's own steps, which the tutorial
    // controller judges.
}

// ---- Collisions ----

void carController::OnContactEnterImpl(const engine::Collision& collision) { OnContact(collision); }

// Lasting contact is handled like a new hit, so the impulses and the speed cut repeat with each
// report.
void carController::OnContactStayImpl(const engine::Collision& collision) { OnContact(collision); }

void carController::OnContact(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject.Get();
    if (!other) return;
    switch (other->GetLayer()) {
    case TrackLayers::kGround:
    case TrackLayers::kLooseProp:
        return;
    case CarLayers::kPlayer:
    case CarLayers::kOpponent:
        OpponentCollision(collision);
        return;
    case TrackLayers::kWall:
        WallCollision(collision);
        break;
    default:
        break;
    }
    // Any hit but the ground, props and cars drops a running combo.
    if (HUDController* hud = hudController.Get()) hud->OnCollision();
}

void carController::WallCollision(const engine::Collision& collision) {
    // The first contact is read next, which needs a non-empty list.
    if (collision.contacts.empty()) return;
    const engine::Vector3 normal = collision.contacts.front().normal;
    // Taken before the bounce. The impulse grows linearly up to 30: a speed of 15 gives 5000, and
    // 30 or more gives 10000.
    const float speed = MySpeed();

    // 1. Bounce off, harder the faster the car goes.
    DoImpact(normal * (10000.0f * Mathf::Clamp01(speed / 30.0f)));
    engine::Rigidbody* body = RigidBody();
    // Removes the spin of the hit before step 3 adds its own turn; the other order would cancel
    // that turn.
    if (body) body->SetAngularVelocity(engine::Vector3::zero);

    // 2. A hard hit costs motor value.
    if (speed > 15.0f) {
        speedCurrent *= 0.8f;
        // The cut can take the value below the current gear's range: 0.5 becomes 0.4.
        gearCurrent = GetCurrentGear();
    }

    // 3. Facing into the wall: turn away from it (a head-on hit turns right).
    const engine::Transform* transform = GetTransform();
    if (body && engine::Vector3::Dot(transform->Forward(), normal) < 0.0f) {
        const float side = Mathf::Sign(engine::Vector3::Dot(transform->Right(), normal));
        // Scaled by the pedal: no turn when it is released, and the opposite turn when the goal is
        // reverse.
        body->AddTorque(transform->Up() * (side * 10000.0f * speedUserGoal), engine::ForceMode::Impulse);
    }
}

void carController::OpponentCollision(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    const engine::Vector3 normal = collision.contacts.front().normal;
    const GameController* race = m_gameController.Get();
    const carBase* opponent = nullptr;
    float strength = 0.0f;
    // Other modes have no opponent here: no impulse is given, but the spin is still stopped below.
    switch (GameManager::Instance().PlayMode()) {
    case ePlayMode::playmode_multiplayer:
        opponent = race ? race->GetRemoteCar() : nullptr;
        strength = 1000.0f;
        break;
    case ePlayMode::playmode_tournament:
        opponent = race ? race->GetAI() : nullptr;
        strength = 500.0f;
        break;
    default:
        break;
    }
    // Uses the sum of both speeds: in multiplayer, 10 and 5 make 15, half of 30, so the impulse is
    // 500.
    if (opponent) DoImpact(normal * (strength * Mathf::Clamp01((MySpeed() + opponent->MySpeed()) / 30.0f)));
    if (engine::Rigidbody* body = RigidBody()) body->SetAngularVelocity(engine::Vector3::zero);
}

void carController::DoImpact(const engine::Vector3& impulse) {
    if (engine::Rigidbody* body = RigidBody()) body->AddForce(impulse, engine::ForceMode::Impulse);
}

void carController::OnDamage() {
    HUDController* hud = hudController.Get();
    if (DamageController* bar = hud ? hud->damageController.Get() : nullptr) bar->OnCollision(damage);
}

void carController::OnReplayEnd() {
    // A kinematic body is no longer moved by forces, so the car stays where the replay left it.
    if (engine::Rigidbody* body = RigidBody()) body->SetIsKinematic(true);
}

// ---- Race messages ----

void carController::OnGameStart(const QvEvent& /*evt*/) {
    if (SpeedCurrent() > BURNOUT_START_MIN_SPEED) DoBurnout();
    // The start direction serves as the target until it is set anew; LateUpdate turns the current
    // direction toward it.
    targetTrackDirection = GetTransform()->Forward();
    // The tutorial's runs are not replayed.
    if (Recorder* recorder = recRef.Get(); recorder && GameManager::Instance().PlayMode() != ePlayMode::playmode_tutorial)
        recorder->startRecording();
    // With no checkpoints the current target is left as it is.
    if (const GameController* race = m_gameController.Get(); race && !race->checkPoints.empty())
        targetCheckpoint = race->checkPoints.front();
}

void carController::OnGamePause(const QvEvent& /*evt*/) {
    SetParticlesEmit(false);
    if (CarSoundController* sounds = carSounds.Get()) sounds->SetMute(true);
    // Scale 0 is what stops the car: FixedUpdate, the speedometer and the effects test for it.
    engine::Time::SetTimeScale(0.0f);
}

// The running scale is a fixed 2; the value from before the pause is not stored.
void carController::OnGameResume(const QvEvent& /*evt*/) { engine::Time::SetTimeScale(2.0f); }

void carController::OnGameEnd(const QvEvent& /*evt*/) {
    if (Recorder* recorder = recRef.Get()) recorder->stopRecording();
    LastDirectionIdx = 0;
    isGoingDirectionForward = true;
}

// UpdateScore does nothing from here on, until Start or ResetTutorialProgress unlocks it.
void carController::Cleanup() { scoringLock = true; }

// ---- Other operations ----

void carController::OnFinishRace() {
    HUDController* hud = hudController.Get();
    if (!m_dontUpdateProgress && hud) hud->SetProgressPercent(100);
    // Locked before the race check, so scoring stops even without a race controller.
    scoringLock = true;
    GameController* race = m_gameController.Get();
    if (!race) {
        engine::Log::Warning("carController.OnFinishRace: there is no race controller to end the race; the car "
                             "stops scoring and the race goes on.");
        return;
    }
    // Set before the message goes out, so its receivers already find the race finished.
    race->gameCurrentState = GameState::GameFinished;
    // The event lives on this function's stack; a receiver must not keep the pointer.
    GameEvent finished(GameEvent::GAME_FINISHED);
    race->GetGameObject()->SendMessage("OnGameEnd", engine::Value(static_cast<engine::Reflected*>(&finished)));
}

void carController::ResetTutorialProgress() {
    scoringLock = false;
    currentTrackDirection = GetTransform()->Forward();
    // Target and current direction start equal, so the track angle begins at 0 with nothing to
    // ease toward.
    targetTrackDirection = currentTrackDirection;
    ResetLapCheck();
}

void carController::ResetLapCheck() {
    isGoingLapCheckForward = true;
    lapCheckCount = 0;
}

void carController::OnDriftPoints(std::int64_t points) {
    // The threshold itself earns no cheer; only more points do.
    if (points <= CONST::COMBO_SOUND_THES || !_playCrowdSound) return;
    if (ComboSoundPlayer* cheer = comboSoundPlayer.Get()) cheer->PlayComboSound();
}

void carController::OnPointBanked(std::int64_t /*total*/) {
    // The total is ignored; the records are read from the combo controller, and only in career
    // mode on devices that report during the race.
    if (GameManager::Instance().PlayMode() != ePlayMode::playmode_career ||
        !QUALITY_SPECS::HasInGameAchievementReporting())
        return;
    const ComboController* combo = ComboOf(hudController.Get());
    if (!combo) return;
    const eTrack track = CONST::TRACK_TYPE;
    const sTrackAchievementData targets = TRACKS::GetTrackAchievement(track);
    ACHIEVEMENT::CheckBestCombo(combo->m_bestCombo, track, targets);
    // The drift length is rounded to a whole number before it is checked against the track's
    // targets.
    ACHIEVEMENT::CheckLongestDrift(Mathf::RoundToInt(combo->m_longestDrift), track, targets);
}
