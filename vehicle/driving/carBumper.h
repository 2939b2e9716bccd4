#pragma once
// A breakable bumper of a race car ("FrontBumper" or "RearBumper", made by the graphics set-up
// where the device has dynamic bumpers): the bumper mesh and the hinge nodes at its left and
// right ends. Hits add up per end; past a threshold that end comes loose and the mesh hangs
// from the other hinge, swinging on a damped spring driven by the car's speed and slide; hit
// hard enough and shaken enough it falls off after a delay and tumbles away as a physics body
// of its own. The car resets it to None with its effects; the replay restores recorded states.
//
// Times are on the game clock; delays that must last in real time are multiplied by the time
// scale. A bumper without its mesh or without both hinges ignores hits and state steps (its
// state is still stored). Main thread only.

#include "vehicle/driving/carBase.h"
#include "vehicle/driving/eBumperState.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
struct Collision;
}

class carBumper : public engine::MonoBehaviour {
    ENGINE_CLASS(carBumper, engine::MonoBehaviour)
public:
    /// The enter step and the per-frame step of a state.
    using StateDel = void (carBumper::*)();

    carBumper() = default;
    static void Describe(engine::ClassBuilder<carBumper>& c);

    static constexpr const char* FRONTBUMPERNAME = "FrontBumper";
    static constexpr const char* REARBUMPERNAME = "RearBumper";
    /// Impacts at this relative speed (m/s) or slower leave the bumpers alone; a hit counts
    /// between this and MAX_BUMPER_COLLISION_MAGNITUDE.
    static constexpr float MIN_BUMPER_COLLISION_MAGNITUDE = 7.5f;
    static constexpr float MAX_BUMPER_COLLISION_MAGNITUDE = 15.0f;
    /// Game time the last bumper of any car fell off (0 at start); shared by every bumper for
    /// the whole process.
    static inline float m_lastBrokenTime = 0.0f;
    /// Back to 0, for tests.
    static void ResetForTesting() { m_lastBrokenTime = 0.0f; }

    // End damage above which that end comes loose; accumulated damage above which it can fall.
    static constexpr float FRONT_DAMAGED_MIN = 30.0f;
    static constexpr float REAR_DAMAGED_MIN = 25.0f;
    static constexpr float FRONT_DAMAGED_MAX = 90.0f;
    static constexpr float REAR_DAMAGED_MAX = 55.0f;
    // Car slide speed (m/s), doubled car speed and spring speed needed to fall.
    static constexpr float FRONT_SLIDE_FALLING = 20.0f;
    static constexpr float REAR_SLIDE_FALLING = 20.0f;
    static constexpr float FRONT_SPEED_FALLING = 30.0f;
    static constexpr float REAR_SPEED_FALLING = 30.0f;
    static constexpr float FRONT_SPRING_FALLING = 30.0f;
    static constexpr float REAR_SPRING_FALLING = 30.0f;
    /// Spring drive at full speed and full slide.
    static constexpr float MAXIMUM_SPRING_FORCE = 10.26f;
    /// Spring rest position, stiffness and damping factor per frame.
    static constexpr float restLength = 0.0f;
    static constexpr float k = 2.0f;
    static constexpr float damping = 0.99f;
    /// Pull of a loose bumper (stored negated in gravitySpring).
    static constexpr float gravSpring = 6.5f;
    /// Game seconds (x time scale) between passing the fall check and falling, and between
    /// two bumpers falling anywhere.
    static constexpr float m_brokenDelay = 1.0f;
    static constexpr float m_globalBrokenDelay = 4.0f;
    /// Physics layers of a fallen bumper's mesh: first one the car does not hit, then, 15
    /// units away from the car, the loose props' layer.
    static constexpr int kFallenLayer = 27;
    static constexpr int kPropsLayer = 20;

    /// True for the rear bumper (the rear thresholds).
    bool m_isBackBumper = false;
    /// The loose end is the left end.
    bool m_isLeftDamaged = false;
    /// Game time after which a bumper in BrokenDelay may fall.
    float m_brokenDelayTime = 0.0f;
    /// The driving component of the car the bumper belongs to.
    engine::Handle<carBase> m_car;
    float m_leftDamage = 0.0f;
    float m_rightDamage = 0.0f;
    /// Hit strength counted toward falling off.
    float m_damageToMax = 0.0f;
    /// Constant pull of the spring: -0.05 at construction, -6.5 once damaged.
    float gravitySpring = -0.05f;
    /// Spring position (the swing), kept in -3..8, and velocity, kept in -100..100.
    float curPos = 0.0f;
    float vel = 0.0f;
    float mass = 1.0f;
    /// Reset to false when the bumper breaks off; nothing sets it, so the far check runs on.
    bool m_didFlagSwitch = false;

    /// None when the component starts.
    void Start() override;
    /// The current state's per-frame step, when the time scale is not 0 and the bumper is
    /// complete.
    void Update() override;

    eBumperState State() const { return m_state; }
    /// Stores the state and, on a complete bumper, runs its enter step. A value outside
    /// None .. Broken is warned about, keeps the current state and runs its enter step again.
    void SetState(eBumperState state);

    /// A hit at this bumper's end of the car, handed on by the car while the race runs:
    /// clamp(relative speed, 7.5, 15) adds to the struck end (left when the contact lies left
    /// of the car's centre) and to the damage toward falling, in every state.
    void OnCollision(const engine::Collision& collision);

    /// The bumper's mesh object; none until set.
    engine::GameObject* GetBumperMesh() const { return m_bumperMesh.Get(); }
    /// Also records the mesh's current local position as its place on the bumper.
    void SetBumperMesh(engine::GameObject* mesh);
    /// The mesh's local position when it was set (zero without a mesh).
    const engine::Vector3& RestPosition() const { return m_originalPosition; }

    /// The hinge nodes at the left and right ends; none until set.
    engine::Transform* GetLeftNode() const { return m_leftNode.Get(); }
    void SetLeftNode(engine::Transform* node) { m_leftNode = node; }
    engine::Transform* GetRightNode() const { return m_rightNode.Get(); }
    void SetRightNode(engine::Transform* node) { m_rightNode = node; }
    /// The hinge the mesh hangs from while damaged; none otherwise.
    engine::Transform* GetDamagedNode() const { return m_damagedNodePtr.Get(); }

    /// Mesh and both hinges present: only then do hits and state steps act.
    bool IsComplete() const;

private:
    void InitNone();
    void UpdateNone();
    void InitDamagedLeft();
    void InitDamagedRight();
    void UpdateDamaged();
    void InitBrokenDelay();
    void UpdateBrokenDelay();
    void InitBroken();
    void UpdateBroken();

    /// The loose end hangs from `hinge`.
    void HangFrom(engine::Transform* hinge, bool isLeftDamaged, float damageToMax);
    void UpdateSpring();
    void CheckFall();

    eBumperState m_state = eBumperState::None;
    engine::Handle<engine::Transform> m_leftNode;
    engine::Handle<engine::Transform> m_rightNode;
    engine::Handle<engine::GameObject> m_bumperMesh;
    engine::Handle<engine::Transform> m_damagedNodePtr;
    engine::Vector3 m_originalPosition;
    StateDel m_InitDel = nullptr;
    StateDel m_UpdateDel = nullptr;
};
