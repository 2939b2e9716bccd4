#pragma once
// What a collider component asks the world to build, in the collider object's local
// space before scaling. Each collider type fills it; the world compares it every sync and
// rebuilds the shape when it changes.

#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {
class Mesh;
}

namespace engine::physics_detail {

enum class GeometryKind { None, Box, Sphere, Capsule, Mesh, Wheel };

struct ColliderGeometry {
    GeometryKind kind = GeometryKind::None;
    Vector3 center;
    /// Box: full size.
    Vector3 size;
    /// Sphere, capsule, wheel.
    float radius = 0.0f;
    /// Capsule: total height, caps included.
    float height = 0.0f;
    /// Capsule axis: 0 x, 1 y, 2 z.
    int direction = 1;
    const Mesh* mesh = nullptr;
    /// The mesh was set and has been freed since.
    bool meshLost = false;
    /// Bumped by MeshCollider::SetSharedMesh so that a re-assigned mesh is read again.
    std::uint64_t meshRevision = 0;
    bool convex = false;

    friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

} // namespace engine::physics_detail
