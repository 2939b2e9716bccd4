#pragma once
// Volume, centroid and inertia of shapes at unit density, and the principal axes of a
// combined inertia tensor. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

struct MassData {
    /// m³; the mass share of a shape is its volume over the body's total.
    btScalar volume = 0;
    /// Centroid in the shape's frame.
    btVector3 centroid{0, 0, 0};
    /// Inertia about the centroid, in the shape's axes, for density 1 (so mass = volume).
    btMatrix3x3 inertia = btMatrix3x3::getIdentity() * btScalar(0);
};

MassData BoxMass(const btVector3& halfExtents, const btVector3& center);
MassData SphereMass(btScalar radius, const btVector3& center);
/// `axis` 0, 1 or 2; `cylinderHeight` between the cap centres.
MassData CapsuleMass(btScalar radius, btScalar cylinderHeight, int axis, const btVector3& center);
/// A closed convex polyhedron given as a fan-triangulated face list (three indices per
/// triangle, outward winding not required). A flat or empty one gets the mass of its box.
MassData PolyhedronMass(const std::vector<btVector3>& vertices, const std::vector<int>& triangles);

/// Inertia of `data` scaled to `mass`, moved into a parent frame (rotation `basis`, origin
/// `origin`) and taken about the point `pivot` of that frame (parallel axes).
btMatrix3x3 InertiaAbout(const MassData& data, btScalar mass, const btMatrix3x3& basis, const btVector3& origin,
                         const btVector3& pivot);

/// Splits a symmetric inertia tensor into principal moments and the rotation of the
/// principal axes (a proper rotation); moments are at least `minMoment`.
void PrincipalAxes(const btMatrix3x3& inertia, btScalar minMoment, btVector3& moments, btQuaternion& rotation);

} // namespace engine::physics_detail
