#pragma once
// The player's car: turns throttle, reverse, e-brake and steering input into the motor value
// and the engine force through a four-state motor with an automatic gearbox, runs the car's
// physics step by race phase, feeds drift scoring, drives the speedometer, angle meter,
// wrong-way warning and progress display, rolls the body with the steering, answers the race
// messages, finishes the race at the line and reacts to walls and the opponent.
// Main thread only.

#include "vehicle/driving/carBase.h"
#include "vehicle/driving/carSteering.h"

#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>

class ComboSoundPlayer;
class QvEvent;

class carController : public carBase {
    ENGINE_CLASS(carController, carBase)
public:
    enum class eMotorState : int { ConstantSpeed = 0, Accel = 1, Decel = 2, GearUp = 3, qty = 4 };
    /// The entry action and the per-step action (returns the engine force) of a motor state.
    using InitDel = void (carController::*)();
    using UpdateDel = float (carController::*)();

    carController() = default;
    ~carController() override;
    static void Describe(engine::ClassBuilder<carController>& c);

    // ---- carBase overrides ----
    void Start() override;
    float calcEngine() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    eCarDriver GetDriver() const override { return eCarDriver::player; }
    void OnReplayEnd() override;
    void OnDamage() override;
    void OnContactEnterImpl(const engine::Collision& collision) override;
    void OnContactStayImpl(const engine::Collision& collision) override;

    void FixedUpdate() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- Driving input ----
    void UpdateMotor(float dm, bool touchEnd);
    void UpdateReverseMotor(float dm, bool touchEnd);
    void BrakeNoReverse();
    void SetHorizontal(float value);
    void UpdateSteering();

    // ---- Race messages ----
    void OnGameStart(const QvEvent& evt);
    void OnGamePause(const QvEvent& evt);
    void OnGameResume(const QvEvent& evt);
    void OnGameEnd(const QvEvent& evt);
    void Cleanup();

    // ---- Other operations ----
    void OnFinishRace();
    void ResetTutorialProgress();
    void ResetLapCheck();
    int GetCurrentGear() const;
    void OnDriftPoints(std::int64_t points);
    void OnPointBanked(std::int64_t total);
    void OnOffTrack() { ++offtrackCount; }
    void DoImpact(const engine::Vector3& impulse);
    void UpdateSpeedo();

    eMotorState MotorState() const { return motorState; }
    void SetMotorState(eMotorState state);
    float SpeedUserGoal() const { return speedUserGoal; }
    void SetSpeedUserGoal(float value) { speedUserGoal = value; }
    bool HadAnySteering() const;
    carSteering* Steering() const { return m_carSteering.get(); }

    // ---- Fields ----
    bool m_isMotorBlocked = false;
    eMotorState motorState = eMotorState::ConstantSpeed;
    InitDel m_InitDel = nullptr;
    UpdateDel m_UpdateDel = nullptr;
    int topSpeed = 0;
    int offtrackCount = 0;
    int m_lastSpeedoText = -1;
    float m_lastSpeedoUpdateTime = 0.0f;
    float m_speedoUpdateTimeDelta = 0.25f;
    bool scoringLock = false;
    engine::Vector3 currentTrackDirection;
    bool isWrongWay = false;
    float speedUserGoal = 0.0f;
    float speedGoal = 0.0f;
    engine::Handle<ComboSoundPlayer> comboSoundPlayer;
    bool _playCrowdSound = true;
    bool SteeringWheelEnable = false;
    std::unique_ptr<carSteering> m_carSteering;
    int m_lastTrackProgressText = -1;
    float angleSmoothTime = 0.04f;
    float maxAngleSpeed = 5.0f;
    float curWantedAngle = 0.0f;
    float m_minSteering = 0.0f;

private:
    // Entry and per-step actions of the motor states (m_InitDel, m_UpdateDel).
    void InitConstantSpeed();
    float UpdateConstantSpeed();
    void InitAccel();
    float UpdateAccel();
    void InitDecel();
    float UpdateDecel();
    void InitGearUp();
    float UpdateGearUp();

    /// The highest forward gear the gear tables hold for this car.
    int TopGear() const;
    /// The gear tables' index of the current gear: reverse reads gear 0's entries.
    int GearIndex() const;
    /// Brings a gear set from outside (a snapshot, a caller) into -1 .. TopGear().
    void ClampGear();
    void PlayGearChange();

    void checkInput();
    void UpdateScore();
    void UpdateTrackAngle();
    void UpdateBodyRoll();
    void OnLapTrigger(engine::GameObject* lapTrigger);
    void OnContact(const engine::Collision& collision);
    void WallCollision(const engine::Collision& collision);
    void OpponentCollision(const engine::Collision& collision);

    /// One warning per car for a gear out of range, however often it arrives.
    bool m_gearRangeReported = false;
};
