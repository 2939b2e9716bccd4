#pragma once
// A sphere collider. The radius scales with the largest axis of the object's scale.

#include "engine/physics/Collider.h"
#include "engine/math/Vector3.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_CLASS(SphereCollider, Collider)
public:
    static void Describe(ClassBuilder<SphereCollider>& c);

    /// Centre in the object's local space.
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// In local units (default 0.5). A negative radius counts by its magnitude; non-finite
    /// values are refused (logged).
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

private:
    void FillGeometry(physics_detail::ColliderGeometry& out) const override;

    Vector3 m_center;
    float m_radius = 0.5f;
};

} // namespace engine
