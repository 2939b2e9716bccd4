/*
 * Computes volume, centroid and inertia for collision shapes, and turns them into what a rigid
 * body needs. The shape functions return inertia about the shape's own centroid at density 1, so
 * the volume stands in for the mass. InertiaAbout then scales that to a real mass, rotates it and
 * moves it to a common pivot. Its results can be summed over several shapes before PrincipalAxes
 * splits the total into three moments and a rotation.
 */
#include "engine/physics/internal/MassProperties.h"

#include <cmath>

namespace engine::physics_detail {

namespace {

constexpr btScalar kPi = btScalar(3.14159265358979323846);

btMatrix3x3 Diagonal(btScalar x, btScalar y, btScalar z) {
    return btMatrix3x3(x, 0, 0, 0, y, 0, 0, 0, z);
}

btMatrix3x3 Outer(const btVector3& a, const btVector3& b) {
    return btMatrix3x3(a.x() * b.x(), a.x() * b.y(), a.x() * b.z(), a.y() * b.x(), a.y() * b.y(), a.y() * b.z(),
                       a.z() * b.x(), a.z() * b.y(), a.z() * b.z());
}

btMatrix3x3 Scaled(const btMatrix3x3& m, btScalar s) {
    btMatrix3x3 out = m;
    for (int r = 0; r < 3; ++r) out[r] *= s;
    return out;
}

btMatrix3x3 Sum(const btMatrix3x3& a, const btMatrix3x3& b) {
    btMatrix3x3 out = a;
    for (int r = 0; r < 3; ++r) out[r] += b[r];
    return out;
}

// Inertia of a point mass at offset d about the origin.
btMatrix3x3 PointInertia(btScalar mass, const btVector3& d) {
    // The parallel axis term, mass * (|d|² I - d dᵀ). Mass 2 at (3, 0, 0) gives 0 about x and 18
    // about y and z.
    return Sum(Diagonal(mass * d.length2(), mass * d.length2(), mass * d.length2()), Scaled(Outer(d, d), -mass));
}

} // namespace

MassData BoxMass(const btVector3& h, const btVector3& center) {
    MassData m;
    m.volume = 8 * h.x() * h.y() * h.z();
    m.centroid = center;
    // h holds half extents, so the usual mass / 12 * (full sizes squared) becomes mass / 3 * (half
    // sizes squared).
    const btScalar k = m.volume / 3;
    m.inertia = Diagonal(k * (h.y() * h.y() + h.z() * h.z()), k * (h.x() * h.x() + h.z() * h.z()),
                         k * (h.x() * h.x() + h.y() * h.y()));
    return m;
}

MassData SphereMass(btScalar r, const btVector3& center) {
    MassData m;
    m.volume = btScalar(4) / 3 * kPi * r * r * r;
    m.centroid = center;
    const btScalar i = btScalar(0.4) * m.volume * r * r;
    m.inertia = Diagonal(i, i, i);
    return m;
}

// h is the length of the cylinder alone, without the caps; at h = 0 both moments reduce to those
// of a sphere.
MassData CapsuleMass(btScalar r, btScalar h, int axis, const btVector3& center) {
    MassData m;
    const btScalar cylinder = kPi * r * r * h;
    const btScalar caps = btScalar(4) / 3 * kPi * r * r * r;
    m.volume = cylinder + caps;
    m.centroid = center;
    const btScalar along = cylinder * r * r / 2 + caps * btScalar(0.4) * r * r;
    // The caps' centroids sit 3r/8 beyond the cylinder ends.
    const btScalar across = cylinder * (h * h / 12 + r * r / 4) + caps * (btScalar(0.4) * r * r + h * h / 4 + 3 * h * r / 8);
    btVector3 d(across, across, across);
    d[axis] = along;
    m.inertia = Diagonal(d.x(), d.y(), d.z());
    return m;
}

MassData PolyhedronMass(const std::vector<btVector3>& vertices, const std::vector<int>& triangles) {
    MassData m;
    if (vertices.empty()) return m;
    // Working relative to the vertex average keeps the numbers small for a mesh far from its local
    // origin, which limits cancellation in the sums.
    btVector3 origin(0, 0, 0);
    for (const btVector3& v : vertices) origin += v;
    origin /= btScalar(vertices.size());

    // Sum over the tetrahedra (origin, a, b, c) of their signed volume, first and second moments.
    btScalar volume = 0;
    btVector3 first(0, 0, 0);
    btMatrix3x3 second = Diagonal(0, 0, 0);
    // Second moments of the unit corner tetrahedron, times 120. The columns matrix maps that
    // tetrahedron onto (origin, a, b, c), and its determinant scales the volume: det 1 gives a
    // volume of 1/6.
    const btMatrix3x3 canonical(2, 1, 1, 1, 2, 1, 1, 1, 2);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const btVector3 a = vertices[triangles[t]] - origin;
        const btVector3 b = vertices[triangles[t + 1]] - origin;
        const btVector3 c = vertices[triangles[t + 2]] - origin;
        const btMatrix3x3 columns(a.x(), b.x(), c.x(), a.y(), b.y(), c.y(), a.z(), b.z(), c.z());
        const btScalar det = columns.determinant();
        // The volumes are signed, so for a closed, consistently wound mesh the parts outside the
        // surface cancel out, even when the mesh is concave.
        volume += det / 6;
        first += (a + b + c) * (det / 24);
        second = Sum(second, Scaled(columns * canonical * columns.transpose(), det / 120));
    }
    // A flat or open mesh can sum to almost no volume, and dividing by it below would blow up. The
    // bounding box replaces it, with half extents of at least 0.001 so that its volume is never 0.
    if (std::fabs(volume) < btScalar(1e-9)) {
        btVector3 lo = vertices.front(), hi = vertices.front();
        for (const btVector3& v : vertices) {
            lo.setMin(v);
            hi.setMax(v);
        }
        btVector3 half = (hi - lo) * btScalar(0.5);
        half.setMax(btVector3(btScalar(1e-3), btScalar(1e-3), btScalar(1e-3)));
        return BoxMass(half, (hi + lo) * btScalar(0.5));
    }
    // The winding flips the sign of all three sums alike, so they are negated together.
    if (volume < 0) { // faces wound the other way round
        volume = -volume;
        first = -first;
        second = Scaled(second, -1);
    }
    const btVector3 c = first / volume;
    // Moves the second moments from the working origin to the centroid; the inertia is then trace
    // * I - covariance.
    const btMatrix3x3 covariance = Sum(second, Scaled(Outer(c, c), -volume));
    const btScalar trace = covariance[0][0] + covariance[1][1] + covariance[2][2];
    m.volume = volume;
    m.centroid = origin + c;
    m.inertia = Sum(Diagonal(trace, trace, trace), Scaled(covariance, -1));
    return m;
}

btMatrix3x3 InertiaAbout(const MassData& data, btScalar mass, const btMatrix3x3& basis, const btVector3& origin,
                         const btVector3& pivot) {
    // A shape without volume gets density 0 and counts as a point mass at its centroid.
    const btScalar density = data.volume > 0 ? mass / data.volume : 0;
    const btMatrix3x3 own = basis * Scaled(data.inertia, density) * basis.transpose();
    const btVector3 d = basis * data.centroid + origin - pivot;
    return Sum(own, PointInertia(mass, d));
}

void PrincipalAxes(const btMatrix3x3& inertia, btScalar minMoment, btVector3& moments, btQuaternion& rotation) {
    btMatrix3x3 diagonal = inertia;
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    diagonal.diagonalize(axes, btScalar(1e-7), 32);
    // A quaternion cannot hold a reflection. Negating one column makes the axes right-handed, and
    // that column remains a principal axis with the same moment.
    if (axes.determinant() < 0) {
        for (int r = 0; r < 3; ++r) axes[r][2] = -axes[r][2];
    }
    // Raises moments that are tiny, or slightly negative from rounding, to minMoment.
    moments.setValue(btMax(diagonal[0][0], minMoment), btMax(diagonal[1][1], minMoment),
                     btMax(diagonal[2][2], minMoment));
    axes.getRotation(rotation);
    rotation.normalize();
}

} // namespace engine::physics_detail
