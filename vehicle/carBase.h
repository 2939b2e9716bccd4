#pragma once
// Base of the three driving components: carController (the player), AICar (the ghost
// opponent) and carRemote (the online opponent). It holds the car's motion state and tuning,
// owns the force model (UpdatePhysics, once per physics step, called by the driving
// subclass), finds the car's parts when it starts (wheels, body, lights), places the wheels
// on the ground with one ray per wheel, and keeps the car's track progress.
//
// Units: metres, metres per second of game time, seconds of the game clock (the race runs at
// time scale 2). Main thread only.
//
// The code is split by concern: carBase.cpp (force model, reset to the track, steering
// sensitivity), carBase_Parts.cpp (start-up set-up, wheels, lights, burnout),
// carBase_Track.cpp (triggers, collisions, track progress).

#include "content/QUALITY_SPECS.h"
#include "content/eCarDriver.h"
#include "content/eCarSoundType.h"
#include "content/eCarType.h"
#include "content/eCarWheel.h"
#include "race/Recorder.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <array>

namespace engine {
class Collider;
class GameObject;
class Material;
class Shader;
class Transform;
class WheelCollider;
struct Collision;
struct Color;
} // namespace engine

class CheckPoint;
class CarSoundController;
class GameController;
class HUDController;
class carBumper;

class carBase : public engine::MonoBehaviour {
    ENGINE_CLASS(carBase, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<carBase>& c);

    /// Surface under the car.
    enum class eTrackType : int { track_none = 0, track_dirt = 1, track_snow = 2, track_road = 3, track_qty = 4 };

    /// The motor goal of reverse and braking.
    static constexpr float REVERSE_SPEED = -0.5f;
    /// A start with the motor value above this begins with a burnout.
    static constexpr float BURNOUT_START_MIN_SPEED = 0.5f;
    /// Checkpoints a car must fall back behind its best one to count as driving backwards.
    static constexpr int MINIMUM_CHECKPOINT_TO_REVERSE = 2;
    /// Ground rays and reset casts see only the ground layer (10).
    static constexpr int GROUND_LAYER_MASK = 1 << 10;

    // ---- Virtual operations, in slot order ----
    virtual float SlideSpeed() const { return slideSpeed; }
    virtual void SetSlideSpeed(float value) { slideSpeed = value; }
    /// The steering input times the sensitivity factor.
    virtual float Steer() const { return horizontal * steeringFactor; }
    /// Stores the value as the input (the factor is not removed).
    virtual void SetSteer(float value) { horizontal = value; }
    virtual float MySpeed() const { return mySpeed; }
    virtual void SetMySpeed(float value) { mySpeed = value; }
    virtual float SpeedLast() const { return speedLast; }
    virtual void SetSpeedLast(float value) { speedLast = value; }
    virtual float SpeedCurrent() const { return speedCurrent; }
    virtual void SetSpeedCurrent(float value) { speedCurrent = value; }
    /// Light set-up for the track: beams, head lights and ground light by the quality
    /// settings. The base ignores the argument; the ghost opponent's override uses it.
    virtual void ActiveLightSystem(bool hasHeadLights);
    /// The car assembly: finds the parts and sets the tuning read from the catalogue.
    void Start() override;
    /// The engine force along the flat forward direction; the base car has no engine.
    virtual float calcEngine() { return 0.0f; }
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    /// Places the wheels on the ground, sets the ground-contact flags, steers and spins them.
    virtual void UpdateWheels();
    /// A backfire effect, when the car has one (comes with the car effects).
    virtual void OnBackfireAudio() {}
    virtual eCarDriver GetDriver() const = 0;
    virtual void OnReplayUpdate(std::int64_t /*score*/) {}
    virtual void OnReplayEnd() {}
    virtual void OnDamage() {}
    /// Called when a collision begins in a running race or the replay.
    virtual void OnContactEnterImpl(const engine::Collision& /*collision*/) {}
    /// Called while a collision lasts in phases 6, 8, 9 and 10.
    virtual void OnContactStayImpl(const engine::Collision& /*collision*/) {}

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // ---- Force model ----
    /// One physics step of the force model: measure, engine, e-brake, steering, grip, drag.
    void UpdatePhysics();
    /// True when the motor value is negative, or when the body's forward velocity in the car's
    /// own frame is at most `minSpeed`; false without a rigid body.
    bool IsCarReverse(float minSpeed) const;
    /// Puts the car back on the track centre line, facing the track direction, 5 m up.
    void ResetCarToTrack();
    /// The point of the track centre line nearest the car; `isAtSplit` when the target
    /// checkpoint lies at the edge of a fork (its position is returned then).
    engine::Vector3 GetClosestPointOnTrackCenter(bool& isAtSplit) const;
    /// Recomputes steeringFactor from the steering-sensitivity setting and stores the value.
    void SetSteerSensitivity();

    // ---- Wheels and lights ----
    /// One wheel ray from `refPos` down `refUp`; the wheel's position (hanging when missed).
    engine::Vector3 GetPositionFromGround(const engine::Vector3& refPos, const engine::Vector3& refUp,
                                          bool& isGrounded, float suspensionMult);
    void ActiveBeamLight(bool on);
    void ActiveHeadLight(bool on);
    void ActiveGroundLight(bool on);
    void ActiveReverseLight(bool on);
    /// Brake-lamp alpha 1 when on, 0.55 when off.
    void ActiveBrakeLight(bool on);
    void ActivateHeadLightLensFlares(bool on);
    void ActivateVolumetricLight(bool on);
    void SetLightSystemShader(engine::Shader* shader);
    void UpdateFlareFade();
    void SetLensFlareColor(const engine::Color& color);
    /// Starts or extends a burnout (wheel spin; the smoke comes with the effects).
    void DoBurnout();
    // The effect operations come with the car effects; until then they do nothing.
    void UpdateEffects() {}
    void StartSkidMark(float /*intensity*/) {}
    void ResetEffects() {}
    void SetParticlesEmit(bool /*on*/) {}
    void UpdateSparks() {}

    // ---- Track progress and collisions (the track world completes them) ----
    void UpdateOutOfTrack() {}
    void UpdateBumpers() {}
    bool IsLapComplete(engine::GameObject* /*lapTrigger*/) const { return false; }
    int GetCurrentTrackPercent() const { return 0; }

    // ---- Accessors ----
    engine::Transform* Body() const;
    eCarType CarType() const { return carType; }
    void SetCarType(eCarType value) { carType = value; }
    eTrackType TrackType() const { return forcedTrackType; }
    bool EBrake() const { return ebrake; }
    /// Engaging (false to true) stores the game clock in startEbrakeTime.
    void SetEBrake(bool value);
    float EBrakeRemainingTimeNorm() const { return ebrakeRemainingTimeNorm; }
    void SetEBrakeRemainingTimeNorm(float value) { ebrakeRemainingTimeNorm = value; }
    float StartEbrakeTime() const { return startEbrakeTime; }
    bool IsBonusZone() const { return isBonusZone; }
    float SlideSign() const { return slideSign; }
    float SteeringSensitivity() const { return steeringFactor; }
    void SetSteeringSensitivity(float value) { steeringFactor = value; }
    float MyAngle() const { return myAngle; }
    int GearCurrent() const { return gearCurrent; }
    void SetGearCurrent(int value) { gearCurrent = value; }
    float Damage() const { return damage; }
    bool HasWheelOnGround() const { return isAnyWheelGrounded; }
    bool HasRearWheelOnGround() const { return areRearWheelsGrounded; }
    bool IsOpponent() const { return GetDriver() != eCarDriver::player; }
    /// The catalogue entry's gear-audio multiplier of the current gear.
    float GearTreshMult() const;
    engine::Vector3 FrontWheelsAveragePosition() const;
    engine::Vector3 RearWheelsAveragePosition() const;
    engine::Vector3 AllWheelAveragePosition() const;
    engine::Vector3 FrontWheelCollidersAveragePosition() const;
    engine::Vector3 RearWheelCollidersAveragePosition() const;
    engine::Transform* GetWheelTransform(eCarWheel wheel) const;

    // ---- Links and identity ----
    /// The recorder of this car's run; set by the car builder.
    engine::Handle<Recorder> recRef;
    engine::Handle<HUDController> hudController;
    engine::Handle<GameController> m_gameController;
    /// Which catalogue car this is; set by the car builder before start-up.
    eCarType carType = eCarType::car_mizuchi_srz;

    // ---- Motion state ----
    engine::Vector3 flatDir;
    float mySpeed = 0.0f;
    float slideSpeed = 0.0f;
    float slideSign = 0.0f;
    float myAngle = 0.0f;
    engine::Vector3 brakeForce;

    // ---- Driver inputs ----
    float horizontal = 0.0f;
    float steeringFactor = 1.0f;
    bool ebrake = false;
    float startEbrakeTime = 0.0f;
    float ebrakeRemainingTimeNorm = 0.0f;

    // ---- Tuning ----
    float wheelGrip = 0.2f;
    float torqueMultiplier = 1.25f;
    float turnSpeed = 0.01f;
    float handbrake = 0.0f;
    float maxBrakeAccel = 10.0f;
    float steeringOffset = 1.0f;
    float suspensionOffset = 1.0f;
    float speedMax = 7000.0f;
    float speedAccel = 0.1f;
    float speedLast = 0.0f;
    float speedCurrent = 0.0f;
    int gearCount = 4;
    /// -1 = reverse, 0 .. gearCount - 1 forward gears.
    int gearCurrent = 0;
    float gearChangeTimeCtr = 0.0f;

    // ---- Ground contact (UpdateWheels) ----
    bool isAnyWheelGrounded = false;
    bool areRearWheelsGrounded = false;
    std::array<engine::Handle<engine::Transform>, 4> wheelT{};
    std::array<engine::Handle<engine::WheelCollider>, 4> wheelColliders{};
    float wheelRadius = 0.6f;
    engine::Handle<engine::Collider> lastCollider;
    engine::RaycastHit lastGroundHitInfo;

    // ---- Parts (start-up) ----
    engine::Handle<engine::Transform> carBody;
    engine::Handle<engine::GameObject> frontLeftSteer, frontRightSteer;
    engine::Handle<engine::GameObject> groundLight, headBeams, headLights, m_headlightL, m_headlightR,
        m_volumetricLight, reverseLights, brakeLights;
    /// A private copy of the brake-lamp material, shared by both lamps; owned by the car.
    engine::Handle<engine::Material> brakeLightsMat;
    engine::Handle<CarSoundController> carSounds;
    engine::Handle<carBumper> frontBumper, rearBumper;
    eCarSoundType carSoundType = static_cast<eCarSoundType>(-1);

    // ---- Burnout ----
    float burnoutLength = 5.0f;
    /// End of the running burnout as game clock x time scale; 0 = none.
    float burnoutTimer = 0.0f;
    bool isBurnOut = false;
    bool isParticleLock = false;
    float lastCollisionTime = 0.0f;

    // ---- Track and damage ----
    engine::Handle<CheckPoint> targetCheckpoint;
    engine::Vector3 targetTrackDirection;
    int maxTargetCheckpointIndex = 0;
    int lastCheckIdx = -1;
    int lapCheckCount = 0;
    bool isGoingLapCheckForward = false;
    int LastDirectionIdx = 0;
    int DirectionCounter = 0;
    bool isGoingDirectionForward = true;
    bool isOfftrack = false;
    eTrackType forcedTrackType = eTrackType::track_none;
    bool isBonusZone = false;
    float m_progressOffset = 0.0f;
    bool m_dontUpdateProgress = false;
    float damage = 0.0f;
    float damageTimer = 0.0f;
    int doPostponedReset = 0;

protected:
    carBase() = default;

    /// The car's rigid body, cached at start-up (none before or without one).
    engine::Rigidbody* RigidBody() const { return m_body.Get(); }

    /// The catalogue's gear tables of carType, copied at start-up so the physics step reads
    /// no catalogue.
    struct GearTables {
        std::array<float, 4> low{0.0f, 0.5f, 0.65f, 0.85f};
        std::array<float, 4> high{0.75f, 0.85f, 0.9f, 1.0f};
        std::array<float, 4> accelMult{1.0f, 1.15f, 1.3f, 1.5f};
        std::array<float, 4> audioMult{1.0f, 1.0f, 1.0f, 1.0f};
        float changeTime = 0.0f;
    };
    GearTables m_gears;

    /// The force model's links and tuning read at start-up: the rigid body, CarData's grip
    /// multipliers and, from the catalogue entry of carType, the torque multiplier, the sound
    /// type and the gear tables; clears the damage. Part of the start-up set-up.
    void InitForceModel();

private:
    /// Looks up the parts and logs one error naming the car and every part that is missing.
    void FindParts();
    void SetupBrakeLamps();

    engine::Handle<engine::Rigidbody> m_body;
    /// CarData's grip multipliers, copied at start-up.
    float m_gripLowSpeedMult = 2.0f;
    float m_gripNormalMult = 1.0f;
    float m_gripEBrakeMult = 0.5f;
    /// Whether the four wheel colliders were all found (no rays without them).
    bool m_hasWheelColliders = false;
    /// Suspension radius and distance of the rear-right wheel collider (all four rays use them).
    float m_rayRadius = 0.0f;
    float m_raySuspension = 0.0f;
    /// How UpdateWheels finds the ground, read from the quality settings at start-up.
    QUALITY_SPECS::eSuspensionQualityType m_suspensionQuality = QUALITY_SPECS::eSuspensionQualityType::none;
};
