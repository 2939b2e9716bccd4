#pragma once
// Closed-form cast tests in double precision, for the shapes where Bullet's iterative ones
// are too loose or too slow. Internal to engine/physics; free of Bullet, so that the tests
// can drive them with plain numbers.

namespace engine::physics_detail {

struct Vec3d {
    double x = 0, y = 0, z = 0;
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    friend Vec3d operator+(const Vec3d& a, const Vec3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3d operator-(const Vec3d& a, const Vec3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3d operator*(const Vec3d& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
    double Dot(const Vec3d& b) const { return x * b.x + y * b.y + z * b.z; }
    Vec3d Cross(const Vec3d& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
};

/// Where a cast first touches a shape: the fraction along it (0..1) and the normal there
/// (not unit length), in the frame of the inputs.
struct RayEntry {
    double fraction = 0;
    Vec3d normal;
};

/// Entry of the ray `origin + t * segment` (t in 0..1) into the sphere of `radius` about
/// `centre`; the origin is outside it.
bool SphereEntry(const Vec3d& origin, const Vec3d& segment, const Vec3d& centre, double radius, RayEntry& entry);

/// Where a swept sphere first touches a triangle: the fraction along the sweep, the point on
/// the triangle and the unit normal there, facing the sphere's centre.
struct TriangleContact {
    double fraction = 0;
    Vec3d point;
    Vec3d normal;
};

/// Sweeps a sphere of `radius` whose centre moves from `from` by `span` (fractions 0..1)
/// against the triangle a, b, c, seen from its front only (the side (b - a) x (c - a) points
/// to): a sweep that runs along the triangle's plane or comes from behind misses it.
/// A sphere that overlaps or touches the triangle at the start and moves closer to it gives
/// fraction 0; one that moves away misses it (it cannot touch it again).
bool SweepSphereTriangle(const Vec3d& from, const Vec3d& span, double radius, const Vec3d& a, const Vec3d& b,
                         const Vec3d& c, TriangleContact& contact);

} // namespace engine::physics_detail
