/*
 * Keeps the centre and size of a box in local space and hands them to the physics world as
 * geometry. A zero size doubles as the mark for "not set yet", which FitToObject replaces from the
 * mesh. Values accepted by the setters are reported through MarkChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/MeshFilter.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <cmath>

namespace engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
    c.Field("center", &BoxCollider::m_center);
    c.Field("size", &BoxCollider::m_size);
}

void BoxCollider::SetCenter(const Vector3& center) {
    if (!Finite(center)) {
        Log::Warning("BoxCollider.SetCenter: the centre must be finite; ignored.", this);
        return;
    }
    m_center = center;
    MarkChanged();
}

Vector3 BoxCollider::Size() const {
    // This can trigger the pending fit, which writes m_center and m_size; hence the const_cast in
    // a const getter.
    physics_detail::World::Get().EnsureSeen(const_cast<BoxCollider*>(this));
    return m_size == Vector3::zero ? Vector3::one : m_size;
}

void BoxCollider::SetSize(const Vector3& size) {
    if (!Finite(size)) {
        Log::Warning("BoxCollider.SetSize: the size must be finite; ignored.", this);
        return;
    }
    m_size = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
    MarkChanged();
}

void BoxCollider::FitToObject() {
    // Only a size that is zero on all axes is fitted; (2, 0, 1) counts as set and stays, along
    // with its centre.
    if (!(m_size == Vector3::zero)) return;
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (mesh) {
        m_center = mesh->bounds.center;
        m_size = mesh->bounds.Size();
    }
    // Also covers a mesh whose bounds have no extent; its centre is kept.
    if (m_size == Vector3::zero) m_size = Vector3::one;
}

void BoxCollider::FillGeometry(physics_detail::ColliderGeometry& out) const {
    out.kind = physics_detail::GeometryKind::Box;
    out.center = m_center;
    out.size = m_size == Vector3::zero ? Vector3::one : m_size;
}

} // namespace engine
