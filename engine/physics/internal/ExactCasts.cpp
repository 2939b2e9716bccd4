#include "engine/physics/internal/ExactCasts.h"

#include <cmath>

namespace engine::physics_detail {

namespace {

// The point of the triangle a, b, c nearest to p, by the Voronoi region p lies in.
Vec3d NearestOnTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    const Vec3d ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3d bp = p - b;
    const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3d cp = p - c;
    const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// Whether q, on the plane of a, b, c (normal n), lies within the triangle or on its border.
bool OnTriangle(const Vec3d& q, const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& n) {
    return (b - a).Cross(q - a).Dot(n) >= 0 && (c - b).Cross(q - b).Dot(n) >= 0 && (a - c).Cross(q - c).Dot(n) >= 0;
}

// Entry of the sphere's centre, moving from `from` by `span`, into the cylinder of `radius`
// about the edge p0-p1, where it lies beside the edge (the ends are the vertices' tests).
// The centre starts outside the cylinder or beyond the edge's ends.
bool EdgeEntry(const Vec3d& from, const Vec3d& span, const Vec3d& p0, const Vec3d& p1, double radius,
               double& fraction, Vec3d& point) {
    const Vec3d e = p1 - p0, m = from - p0;
    const double ee = e.Dot(e), ed = e.Dot(span), em = e.Dot(m);
    // |m + t span|² - ((m + t span)·e)² / ee = radius², times ee: a t² + 2 b t + c = 0.
    const double a = ee * span.Dot(span) - ed * ed;
    const double b = ee * m.Dot(span) - em * ed;
    const double c = ee * (m.Dot(m) - radius * radius) - em * em;
    // Inside the infinite cylinder at the start (so beyond an end), or not closing in on the
    // edge's line (a sweep along the edge included): a line enters a cylinder once at most.
    if (ee <= 0 || c <= 0 || b >= 0) return false;
    const double disc = b * b - a * c;
    if (disc < 0) return false;
    // The nearer root, written without the cancellation of -b - sqrt(disc) for small a.
    const double t = c / (-b + std::sqrt(disc));
    if (t > 1) return false;
    const double s = (em + t * ed) / ee;
    if (s < 0 || s > 1) return false;
    fraction = t;
    point = p0 + e * s;
    return true;
}

} // namespace

bool SphereEntry(const Vec3d& origin, const Vec3d& segment, const Vec3d& centre, double radius, RayEntry& entry) {
    const Vec3d o = origin - centre;
    const double a = segment.Dot(segment);
    const double b = o.Dot(segment);
    const double c = o.Dot(o) - radius * radius;
    const double disc = b * b - a * c;
    if (a <= 0 || disc < 0) return false;
    const double t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    entry.fraction = t;
    entry.normal = o + segment * t;
    return true;
}

bool SweepSphereTriangle(const Vec3d& from, const Vec3d& span, double radius, const Vec3d& a, const Vec3d& b,
                         const Vec3d& c, TriangleContact& contact) {
    const Vec3d n = (b - a).Cross(c - a);
    // Back faces, sweeps along the plane and degenerate triangles (also NaN input) miss.
    if (!(n.Dot(span) < 0)) return false;
    const Vec3d unit = n * (1 / std::sqrt(n.Dot(n)));

    // The plane first, as it rules out most triangles cheaply. Where the sphere reaches the
    // plane, if that is inside the triangle, is the first touch; the plane out of reach means
    // the triangle is too.
    const double height = unit.Dot(from - a);
    if (height < -radius) return false; // behind the plane and moving further back
    if (height > radius) {
        const double t = (height - radius) / -unit.Dot(span);
        if (t > 1) return false;
        const Vec3d q = from + span * t - unit * radius;
        if (OnTriangle(q, a, b, c, n)) {
            contact = {t, q, unit};
            return true;
        }
    } else {
        const Vec3d nearest = NearestOnTriangle(from, a, b, c);
        const Vec3d gap = from - nearest;
        const double gap2 = gap.Dot(gap);
        if (gap2 <= radius * radius) {
            // Touching at the start. The distance to a convex set along a line falls, then
            // rises: a sphere that moves away never touches it again. A centre on the
            // triangle is on the front side for this purpose.
            const Vec3d away = gap2 > 0 ? gap * (1 / std::sqrt(gap2)) : unit;
            if (away.Dot(span) >= 0) return false;
            contact = {0, nearest, away};
            return true;
        }
    }

    // Otherwise the sphere first touches an edge or a corner.
    bool hit = false;
    double best = 2;
    Vec3d point;
    const Vec3d corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        double t = 0;
        Vec3d q;
        if (EdgeEntry(from, span, corners[i], corners[(i + 1) % 3], radius, t, q) && t < best) {
            best = t;
            point = q;
            hit = true;
        }
        RayEntry entry;
        if (SphereEntry(from, span, corners[i], radius, entry) && entry.fraction < best) {
            best = entry.fraction;
            point = corners[i];
            hit = true;
        }
    }
    if (!hit) return false;
    const Vec3d normal = from + span * best - point;
    const double length = std::sqrt(normal.Dot(normal));
    contact = {best, point, length > 0 ? normal * (1 / length) : unit};
    return true;
}

} // namespace engine::physics_detail
