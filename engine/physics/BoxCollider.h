#pragma once
// A box collider: an oriented box in the object's local space, scaled with the object.

#include "engine/physics/Collider.h"
#include "engine/math/Vector3.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_CLASS(BoxCollider, Collider)
public:
    static void Describe(ClassBuilder<BoxCollider>& c);

    /// Centre of the box in the object's local space.
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// Full size in the object's local space. A box added without a size is fitted to the
    /// bounds of its object's mesh (MeshFilter) when the physics layer first sees it, or is
    /// 1 x 1 x 1 without a mesh; asking for the size does that fit at once.
    Vector3 Size() const;
    /// Negative components count by their magnitude; non-finite values are refused (logged).
    void SetSize(const Vector3& size);

private:
    void FillGeometry(physics_detail::ColliderGeometry& out) const override;
    void FitToObject() override;

    Vector3 m_center;
    Vector3 m_size; // zero until set or fitted
};

} // namespace engine
