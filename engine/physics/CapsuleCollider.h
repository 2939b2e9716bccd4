#pragma once
// A capsule collider: a cylinder with hemispherical caps along one local axis.

#include "engine/physics/Collider.h"
#include "engine/math/Vector3.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_CLASS(CapsuleCollider, Collider)
public:
    static void Describe(ClassBuilder<CapsuleCollider>& c);

    /// Centre in the object's local space.
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// Cap radius in local units (default 0.5).
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Total height, caps included, in local units (default 2); below twice the radius the
    /// capsule is a sphere.
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// Local axis of the capsule: 0 x, 1 y (default), 2 z; other values are refused (logged).
    int Direction() const { return m_direction; }
    void SetDirection(int direction);

private:
    void FillGeometry(physics_detail::ColliderGeometry& out) const override;

    Vector3 m_center;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

} // namespace engine
