#pragma once
// Base of the three driving components: carController (the player), AICar (the ghost
// opponent) and carRemote (the online opponent). It holds the car's motion state and tuning,
// owns the force model (UpdatePhysics, once per physics step, called by the driving
// subclass), finds the car's parts when it starts (wheels, body, lights, effects), places the
// wheels on the ground with one ray per wheel, drives the tyre and body effects each frame,
// and keeps the car's track progress.
//
// Units: metres, metres per second of game time, seconds of the game clock (the race runs at
// time scale 2). Main thread only.
//
// The code is split by concern: carBase.cpp (force model, reset to the track, steering
// sensitivity), carBase_Parts.cpp (start-up set-up, wheels, lights), carBase_Effects.cpp
// (smoke, spray, skid marks, burnouts, sparks, backfires and their set-up),
// carBase_Track.cpp (triggers, collisions, track progress).

#include "content/device/QUALITY_SPECS.h"
#include "content/cars/eCarDriver.h"
#include "content/cars/eCarSoundType.h"
#include "content/cars/eCarType.h"
#include "content/cars/eCarWheel.h"
#include "race/replay/Recorder.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Collider;
class GameObject;
class Material;
class ParticleSystem;
class Shader;
class Transform;
class WheelCollider;
struct Collision;
struct Color;
} // namespace engine

class BackfireController;
class CheckPoint;
class CarSoundController;
class GameController;
class HUDController;
class Skidmarks;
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
    /// By the other collider's layer: ditch (18) and terrain surface (31) set the surface, lap
    /// triggers (21) count laps, checkpoints (12) count the direction and become the target;
    /// tutorial nodes (tag "tutorial") go to the running tutorial.
    void OnTriggerEnter(engine::Collider* other) override;
    /// Leaving a ditch or a terrain surface clears the off-track flag and the surface.
    void OnTriggerExit(engine::Collider* other) override;
    /// Places the wheels on the ground, sets the ground-contact flags, steers and spins them.
    /// A car that reads its wheel colliders' rays (see m_readsWheelRays) only notes its four
    /// rays here; ReadWheelGround finishes the ground contact after the physics step.
    virtual void UpdateWheels();
    /// Ground contact from the rays the wheel colliders cast in the physics step after the last
    /// UpdateWheels (the car's own rays: from each collider down its up axis, at the pose of
    /// that moment); where a collider's hit cannot stand for the car's ray (a nearer object
    /// that is not the ground, a shorter ray) the car casts that ray itself, and where the
    /// collider did not cast, the ray from where the collider is. Without `stepped`, only once
    /// some collider has cast since UpdateWheels. Nothing while no reading waits.
    void ReadWheelGround(bool stepped);
    /// The car audio played a backfire: the exhaust flames, where the device allows them.
    virtual void OnBackfireAudio();
    virtual eCarDriver GetDriver() const = 0;
    virtual void OnReplayUpdate(std::int64_t /*score*/) {}
    virtual void OnReplayEnd() {}
    virtual void OnDamage() {}
    /// Called when a collision begins in a running race or the replay.
    virtual void OnContactEnterImpl(const engine::Collision& /*collision*/) {}
    /// Called while a collision lasts in phases 6, 8, 9 and 10.
    virtual void OnContactStayImpl(const engine::Collision& /*collision*/) {}

    /// In a running race and its replay, except with the ground: bumper and damage, the
    /// subclass's reactions, sparks.
    void OnCollisionEnter(const engine::Collision& collision) override;
    /// In phases 6, 8, 9 and 10: the wall scrape sound, then the subclass's reactions.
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

    // ---- Effects (carBase_Effects.cpp) ----
    // Display speeds (twice MySpeed) and game-clock times; durations meant in real time are
    // multiplied by the time scale. Every emitter the device class leaves out, or the car's
    // template lacks, is skipped.

    /// Once per frame while the time scale is not 0 (the cars' late-frame step): burnout,
    /// road smoke, dirt and snow spray, skid marks and the sparks' stop. Nothing while
    /// isParticleLock.
    void UpdateEffects();
    /// Starts a burnout of burnoutLength (clock x time scale) from now, or extends the running
    /// one; a new burnout first closes the running skid strip.
    void DoBurnout();
    /// Adds a mark of `intensity` under each rear wheel (0 for a wheel off the ground), at
    /// most every 0.005 (fast) to 0.03 (slow) game seconds x time scale.
    void StartSkidMark(float intensity);
    /// Before the replay and on tutorial restarts: the reverb off, the bumpers back on the
    /// body and intact (their pose restored ten physics steps later), every emitter cleared
    /// and stopped with the replay's smoke rate and lifetime, the skid ring at the replay's
    /// size and new strips.
    void ResetEffects();
    /// Pause (false) and its end: switches the emission of every emitter.
    void SetParticlesEmit(bool on);
    /// Stops the sparks 0.1 x time scale game seconds after the last spark collision.
    void UpdateSparks();
    /// Starts the sparks at `point` (world space); UpdateSparks stops them.
    void PlaySparks(const engine::Vector3& point);

    // ---- Track progress and collisions (carBase_Track.cpp) ----
    // Trigger numbers: the digits after the first "_" of the object's name, as many as follow
    // its last "_" ("lap_0004_mesh" is 4). A checkpoint counts with its CheckPoint's number.
    // A name without such a number is warned about once and that trigger is not counted.

    /// Counts the lap trigger `lapTrigger` (layer 21): forwards when it is the one after the
    /// last one (after the last of the race, the first again), backwards otherwise; entering
    /// the same trigger again changes nothing.
    void MarkLapCheckPoint(engine::GameObject* lapTrigger);
    /// True when every lap trigger of the race was counted forwards and the last one was the
    /// expected one. The trigger is not read.
    bool IsLapComplete(engine::GameObject* lapTrigger) const;
    /// Counts the checkpoint `checkPoint` (layer 12) by the lap rule over the race's checkpoints.
    void UpdateDirectionForward(engine::GameObject* checkPoint);
    /// 0..1 along the track: the target checkpoint's number over the last checkpoint's (in the
    /// tutorial both from m_progressOffset on). 0 without a target, without checkpoints, or
    /// when the last number is 0 or less or equals the tutorial offset.
    float GetTrackProgress() const;
    /// GetTrackProgress clamped to 0..1 as a whole percentage (halves to even).
    int GetCurrentTrackPercent() const;
    /// Freezes the progress shown at the finish (tutorial).
    void LockProgress() { m_dontUpdateProgress = true; }
    void UnLockProgress() { m_dontUpdateProgress = false; }
    /// True in a career, tournament or online race away from the parking track while the
    /// target lies MINIMUM_CHECKPOINT_TO_REVERSE or more checkpoints behind the best one.
    bool IsCheatingInReverse() const;
    /// Metres from the line between the target's neighbours to the car's position plus
    /// `posOffset`, horizontally; positive to the right of the track direction. 0 without a
    /// target or when the line has no length.
    float GetDistanceFromRoadCenter(const engine::Vector3& posOffset) const;
    /// Once per running physics step: back to the track when too far from its centre line
    /// (not on the parking track) or when falling with no ground below. Not in the tutorial.
    void UpdateOutOfTrack();
    /// Once per physics step with dynamic bumpers: the bumpers' pose is restored on the call
    /// that brings doPostponedReset to 0.
    void UpdateBumpers();
    /// A bumper hit (running race), the damage window, the damage sound and, in a running
    /// race, the damage of a beginning collision.
    void OnContactBumper(const engine::Collision& collision);
    /// Sparks at the first contact with a car or a wall when the car is fast enough.
    void OnContactSparks(const engine::Collision& collision);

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
    /// Ground contact as of the last wheel reading (see ReadWheelGround).
    bool HasWheelOnGround() const {
        ReadWheelGroundIfRenewed();
        return isAnyWheelGrounded;
    }
    bool HasRearWheelOnGround() const {
        ReadWheelGroundIfRenewed();
        return areRearWheelsGrounded;
    }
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
    /// The player car reads its ground contact from the wheel colliders' own rays: one ray a
    /// wheel a step serves the suspension and the car.
    bool m_readsWheelRays = false;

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

    // ---- Effects ----
    /// Vertical offsets of the road smoke (above the rear axle) and the snow (below each rear
    /// wheel), metres; the sparks' run-on after the last hit, game seconds x time scale;
    /// the skid sampling period at full and at no speed, game seconds x time scale.
    static constexpr float smokeY = 0.5f;
    static constexpr float snowY = -0.4f;
    static constexpr float maxSparksTime = 0.1f;
    static constexpr float minSkidTimeDelta = 0.005f;
    static constexpr float maxSkidTimeDelta = 0.03f;
    /// The exhaust flames; none where the device allows no backfires or without a body.
    std::unique_ptr<BackfireController> backfireController;
    engine::Handle<engine::ParticleSystem> tireSmoke, tireSmoke_offtrack, tireSnow_offtrack, tireSnow2_offtrack,
        sparks_shuriken;
    /// The skid-mark ribbon (its own object in the scene, removed with the car).
    engine::Handle<Skidmarks> skid;
    engine::Handle<engine::Transform> skidMarkLocatorFrontLeft, skidMarkLocatorFrontRight, skidMarkLocatorBackLeft,
        skidMarkLocatorBackRight;
    bool isBackSkidMark = false;
    /// Last mark of each locator's strip; -1 starts a new strip.
    int backLeftLastIndex = -1;
    int backRightLastIndex = -1;
    int frontLeftLastIndex = -1;
    int frontRightLastIndex = -1;
    /// Game clock of the last skid sample.
    float lastSkidTime = 0.0f;
    float burnoutLength = 5.0f;
    /// End of the running burnout as game clock x time scale; 0 = none.
    float burnoutTimer = 0.0f;
    bool isBurnOut = false;
    /// Freezes every effect (the race controller sets it around the replay).
    bool isParticleLock = false;
    /// Game clock of the last spark collision.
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
    /// Physics steps left until the bumpers' pose is restored.
    int doPostponedReset = 0;
    /// The first contact of the last collision that threw sparks (for debug drawing).
    engine::ContactPoint m_lastSparkCollision;

    /// The skid-mark object goes with the car.
    void OnDestroy() override;

protected:
    carBase();
    ~carBase() override;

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
    /// Looks up the parts of set-up steps 1 to 4; adds the name of every missing one to
    /// `missing` (comma-separated).
    void FindParts(std::string& missing);
    void SetupBrakeLamps();
    /// Set-up steps 6 and 9 to 13: backfires, bumpers, emitters and their places, skid marks
    /// and the car audio; adds missing parts to `missing`.
    void SetupEffects(std::string& missing);
    /// Adds `part` to the comma-separated list `missing`.
    static void NoteMissing(std::string& missing, std::string_view part);
    /// One error naming the car and every part in `missing` (nothing when it is empty).
    void ReportMissingParts(const std::string& missing) const;

    // Emitters switched by UpdateEffects; alpha is the start colour's alpha.
    void SetTireSmoke(bool on, float alpha);
    void SetDirtSpray(bool on, float alpha);
    void SetSnowSpray(bool on);
    /// The rear locator of `wheel` moved to the wheel's local height; a mark there.
    int AddRearMark(engine::Transform* locator, int wheel, float intensity, int lastIndex);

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
    /// The wheel colliders' step stamps when UpdateWheels noted that the ground is to be read
    /// from their next rays.
    std::array<std::uint64_t, 4> m_notedSteps{};
    bool m_wheelRaysNoted = false;
    /// Whether the wheel colliders' rays can stand for the car's this step: a simulated body,
    /// full suspension quality, and four enabled colliders centred on their objects that see
    /// the ground layer.
    bool CanReadWheelRays() const;
    void NoteWheelRays();
    /// The accessors' reading: the flags are read in const calls, as of the last step.
    void ReadWheelGroundIfRenewed() const { const_cast<carBase*>(this)->ReadWheelGround(false); }
    /// How UpdateWheels finds the ground, read from the quality settings at start-up.
    QUALITY_SPECS::eSuspensionQualityType m_suspensionQuality = QUALITY_SPECS::eSuspensionQualityType::none;
    /// The quality settings give this car dirt particles (read at start-up for the frame step).
    bool m_hasDirtParticles = false;
    /// The quality table's replay-variant smoke rate for this car (the road smoke's R).
    float m_replaySmokeRate = 0.0f;
};
