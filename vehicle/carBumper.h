#pragma once
// A bumper holder of a race car ("FrontBumper" or "RearBumper", made by the graphics set-up
// where the device has dynamic bumpers): the bumper mesh with its rest position and the two
// corner nodes. Damage and falling off come with the car model; until then a hit is only
// counted.

#include "vehicle/carBase.h"
#include "vehicle/eBumperState.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class carBumper : public engine::MonoBehaviour {
    ENGINE_CLASS(carBumper, engine::MonoBehaviour)
public:
    carBumper() = default;
    static void Describe(engine::ClassBuilder<carBumper>& c);

    static constexpr const char* FRONTBUMPERNAME = "FrontBumper";
    static constexpr const char* REARBUMPERNAME = "RearBumper";
    /// Impacts at this relative speed (m/s) or slower leave the bumpers alone.
    static constexpr float MIN_BUMPER_COLLISION_MAGNITUDE = 7.5f;

    /// True for the rear holder.
    bool m_isBackBumper = false;
    /// The driving component of the car the bumper belongs to.
    engine::Handle<carBase> m_car;

    /// The bumper's mesh object; none until set.
    engine::GameObject* GetBumperMesh() const { return m_bumperMesh.Get(); }
    /// Also records the mesh's current local position as the bumper's rest position.
    void SetBumperMesh(engine::GameObject* mesh);
    /// The mesh's local position when it was set (zero without a mesh).
    const engine::Vector3& RestPosition() const { return m_restPosition; }

    /// The left and right corner nodes; none until set.
    engine::Transform* GetLeftNode() const { return m_leftNode.Get(); }
    void SetLeftNode(engine::Transform* node) { m_leftNode = node; }
    engine::Transform* GetRightNode() const { return m_rightNode.Get(); }
    void SetRightNode(engine::Transform* node) { m_rightNode = node; }

    /// The bumper's state: None when it starts; the car resets it and the replay restores
    /// recorded ones. Only stored for now.
    eBumperState State() const { return m_state; }
    /// A value outside None .. Broken is warned about and keeps the current state.
    void SetState(eBumperState state);

    /// A hit at this bumper's end of the car, handed on by the car while the race runs.
    void OnCollision(const engine::Collision& /*collision*/) { ++m_hitCount; }
    /// The hits handed on so far.
    int HitCount() const { return m_hitCount; }

private:
    engine::Handle<engine::GameObject> m_bumperMesh;
    engine::Vector3 m_restPosition;
    engine::Handle<engine::Transform> m_leftNode;
    engine::Handle<engine::Transform> m_rightNode;
    int m_hitCount = 0;
    eBumperState m_state = eBumperState::None;
};
