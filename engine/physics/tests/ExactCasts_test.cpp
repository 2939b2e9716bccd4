/*
 * Checks the sweep of a sphere against a single triangle, comparing it with contacts worked out by
 * hand. Each table row gives a start, a span and either a contact or none, and the loop compares
 * the fraction of the span travelled, the point and the normal. Triangles without area are tried
 * separately and must be missed.
 */
#include "engine/physics/internal/ExactCasts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using engine::physics_detail::SweepSphereTriangle;
using engine::physics_detail::TriangleContact;
using engine::physics_detail::Vec3d;

void ExpectNear(const Vec3d& actual, const Vec3d& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

TEST(SweepSphereTriangleTest, FindsTheFirstTouchOfTheFrontFace) {
    // The triangle (0,0,0), (0,0,4), (4,0,0) in the y = 0 plane, its front face up; a sphere
    // of radius 0.5.
    const Vec3d a{0, 0, 0}, b{0, 0, 4}, c{4, 0, 0};
    const double radius = 0.5;
    const double vertexHeight = std::sqrt(radius * radius - 0.18); // centre 0.3, 0.3 off the corner
    struct Case {
        std::string what;
        Vec3d from, span;
        std::optional<TriangleContact> expected;
    };
    // In the first row the centre comes down from 3 to 0.5, so 3 - 4t = 0.5 gives t = 0.625. In
    // the edge row it passes 0.3 outside the edge and touches at height √(0.25 - 0.09) = 0.4,
    // hence 2.6 / 6. Rows that overlap at the start expect fraction 0 only if the motion heads
    // into the triangle.
    const Case cases[] = {
        {"face", {1, 3, 1}, {0, -4, 0}, TriangleContact{0.625, {1, 0, 1}, {0, 1, 0}}},
        {"face, slanting in", {-1, 2, 1}, {4, -4, 0}, TriangleContact{0.375, {0.5, 0, 1}, {0, 1, 0}}},
        {"edge", {2, 3, -0.3}, {0, -6, 0}, TriangleContact{2.6 / 6, {2, 0, 0}, {0, 0.8, -0.6}}},
        {"vertex", {-0.3, 3, -0.3}, {0, -6, 0},
         TriangleContact{(3 - vertexHeight) / 6, {0, 0, 0}, Vec3d{-0.3, vertexHeight, -0.3} * (1 / radius)}},
        {"passing beside the long edge", {5, 3, 5}, {0, -6, 0}, std::nullopt},
        {"stopping short", {1, 3, 1}, {0, -2, 0}, std::nullopt},
        {"overlapping at the start", {1, 0.3, 1}, {0, -4, 0}, TriangleContact{0, {1, 0, 1}, {0, 1, 0}}},
        {"centre on the face at the start", {1, 0, 1}, {0, -1, 0}, TriangleContact{0, {1, 0, 1}, {0, 1, 0}}},
        {"overlapping an edge at the start, moving away", {2, 0.2, -0.3}, {0, -0.1, -2}, std::nullopt},
        {"from behind", {1, -3, 1}, {0, 4, 0}, std::nullopt},
        {"along the plane, cutting into it", {-2, 0.4, 1}, {6, 0, 0}, std::nullopt},
        {"along the plane, overlapping at the start", {1, 0.3, 1}, {2, 0, 0}, std::nullopt},
    };
    for (const Case& k : cases) {
        TriangleContact contact;
        const bool hit = SweepSphereTriangle(k.from, k.span, radius, a, b, c, contact);
        // Ends the test on a mismatch, so a hit past this point means k.expected holds a value to
        // read.
        ASSERT_EQ(hit, k.expected.has_value()) << k.what;
        if (!hit) continue;
        EXPECT_NEAR(contact.fraction, k.expected->fraction, 1e-9) << k.what;
        ExpectNear(contact.point, k.expected->point, k.what);
        ExpectNear(contact.normal, k.expected->normal, k.what);
    }
}

// Both sweeps run straight through the collapsed shape, a line and then a single point, so a miss
// is not due to distance.
TEST(SweepSphereTriangleTest, DegenerateTrianglesAreMissed) {
    TriangleContact contact;
    EXPECT_FALSE(SweepSphereTriangle({1, 3, 1}, {0, -4, 0}, 0.5, {0, 0, 0}, {2, 0, 2}, {4, 0, 4}, contact));
    EXPECT_FALSE(SweepSphereTriangle({1, 3, 1}, {0, -4, 0}, 0.5, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}, contact));
}

} // namespace
