/*
 * Checks the 4x4 matrix by reaching each result along a second route: TRS against the quaternion
 * formula and a product of simpler matrices, inverses against the identity, projections against
 * known corner points. The fixture supplies poses and sample points; its tests rebuild a matrix
 * for each pose and send the points through it. The plain tests build their own matrices, so no
 * test relies on another having run. A tolerance of 0.0f marks results that leave no room for
 * rounding, such as the fallback values for degenerate input.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"
#include "engine/math/tests/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

using test::MatrixNear;
using test::SameRotation;
using test::VectorNear;

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

class Matrix4x4Poses : public ::testing::Test {
protected:
    // The set climbs from the identity through unit scale and unequal scale to uniform scale about
    // a non-unit axis and one negative factor. The two unit-scale entries are the ones the rigid
    // branch of the inverse test picks up.
    const std::vector<Pose> poses = {
        {Vector3::zero, Quaternion::identity, Vector3::one},
        {Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3::one},
        {Vector3(-5, 0.5f, 8), Quaternion::Euler(10, 20, 30), Vector3(2, 3, 4)},
        {Vector3(0, -1, 0), Quaternion::AngleAxis(200, Vector3(1, 1, -2)), Vector3(0.5f, 0.5f, 0.5f)},
        {Vector3(7, 7, 7), Quaternion::Euler(-60, 135, -10), Vector3(-1, 2, 1)}, // mirrored
    };
    // The zero point isolates translation, because rotation and scale leave it where it is.
    const std::vector<Vector3> points = {Vector3::zero, Vector3(1, 2, 3), Vector3(-4, 0.25f, 9)};
};

TEST(Matrix4x4, FieldsAreRowColumnStoredByColumn) {
    // Each Vector4 is a column, so m12 (row 1, column 2) is the second component of the third
    // vector, 10. All sixteen values differ, so a swapped row and column shows up.
    const Matrix4x4 m(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16));
    EXPECT_EQ(m.m00, 1.0f);
    EXPECT_EQ(m.m30, 4.0f);
    EXPECT_EQ(m.m12, 10.0f);
    EXPECT_EQ(m.m03, 13.0f);
    EXPECT_EQ(m.GetRow(1), Vector4(2, 6, 10, 14));
    EXPECT_EQ(m.Transpose().GetColumn(1), m.GetRow(1));
    // Multiplying by the third unit vector picks out the third column. A row-vector convention
    // would return (3, 7, 11, 15) here.
    EXPECT_EQ(m * Vector4(0, 0, 1, 0), Vector4(9, 10, 11, 12));
    EXPECT_THROW(m.GetColumn(4), std::out_of_range);
    EXPECT_THROW(m.GetRow(-1), std::out_of_range);

    Matrix4x4 n = m;
    // The position is read from the last column, so replacing it moves (13, 14, 15) to the origin.
    n.SetColumn(3, Vector4(0, 0, 0, 1));
    EXPECT_EQ(n.GetPosition(), Vector3::zero);
    // A default matrix is not the identity, whose third column would be (0, 0, 1, 0).
    EXPECT_EQ(Matrix4x4().GetColumn(2), Vector4::zero);
}

TEST_F(Matrix4x4Poses, TrsMatchesTheQuaternionRotation) {
    for (const Pose& pose : poses) {
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        // The rightmost factor acts first: scale, then rotation, then translation.
        EXPECT_TRUE(MatrixNear(m, Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(pose.rotation) *
                                      Matrix4x4::Scale(pose.scale)));
        for (const Vector3& p : points) {
            const Vector3 expected = pose.position + pose.rotation * Vector3::Scale(pose.scale, p);
            EXPECT_TRUE(VectorNear(m.MultiplyPoint3x4(p), expected, 1e-4f));
            EXPECT_TRUE(VectorNear(m.MultiplyPoint(p), expected, 1e-4f));
            // MultiplyVector leaves out the translation, so the expected value has no
            // pose.position.
            EXPECT_TRUE(VectorNear(m.MultiplyVector(p), pose.rotation * Vector3::Scale(pose.scale, p), 1e-4f));
            EXPECT_TRUE(VectorNear(Matrix4x4::Rotate(pose.rotation).MultiplyVector(p), pose.rotation * p, 1e-4f));
        }
    }
}

TEST_F(Matrix4x4Poses, DecomposesBackIntoPositionRotationAndScale) {
    for (const Pose& pose : poses) {
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        EXPECT_EQ(m.GetPosition(), pose.position);
        const Matrix4x4 rebuilt = Matrix4x4::TRS(m.GetPosition(), m.Rotation(), m.LossyScale());
        EXPECT_TRUE(MatrixNear(rebuilt, m, 1e-4f));
        // A mirrored matrix fits several rotation and scale pairs, since the flip can sit on any
        // axis combined with a half turn. For the pose with negative x only the rebuilt matrix is
        // compared.
        if (pose.scale.x > 0.0f) {
            EXPECT_TRUE(SameRotation(m.Rotation(), pose.rotation));
            EXPECT_TRUE(VectorNear(m.LossyScale(), pose.scale, 1e-4f));
        }
    }
    // A mirroring scale shows as a negative x.
    EXPECT_TRUE(VectorNear(Matrix4x4::Scale(Vector3(1, 1, -2)).LossyScale(), Vector3(-1, 1, 2)));
}

TEST_F(Matrix4x4Poses, InverseUndoesTheTransform) {
    for (const Pose& pose : poses) {
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        const Matrix4x4 inverse = m.Inverse();
        EXPECT_TRUE(MatrixNear(m * inverse, Matrix4x4::identity, 1e-5f));
        EXPECT_TRUE(MatrixNear(inverse * m, Matrix4x4::identity, 1e-5f));
        EXPECT_TRUE(MatrixNear(Matrix4x4::Inverse(m), inverse));
        for (const Vector3& p : points) {
            EXPECT_TRUE(VectorNear(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
        }
        // For a rigid pose the inverse is the inverse rotation and the negated, rotated translation.
        if (pose.scale == Vector3::one) {
            // For the pose at (1, 2, 3) turned 90 degrees about y, back turns -90 degrees and
            // takes (-1, -2, -3) to (3, -2, -1), the translation of the inverse.
            const Quaternion back = Quaternion::Inverse(pose.rotation);
            EXPECT_TRUE(MatrixNear(inverse, Matrix4x4::TRS(back * -pose.position, back, Vector3::one), 1e-5f));
        }
    }
}

TEST(Matrix4x4, InverseOfAGeneralMatrix) {
    // The bottom row is (3, -1, 1, 2) instead of (0, 0, 0, 1), so an inverse that assumed an
    // affine matrix would fail here.
    const Matrix4x4 m(Vector4(2, 0, 1, 3), Vector4(1, 3, 0, -1), Vector4(0, 2, 4, 1), Vector4(5, -2, 1, 2));
    EXPECT_TRUE(MatrixNear(m * m.Inverse(), Matrix4x4::identity, 1e-5f));
    const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 1000.0f);
    EXPECT_TRUE(MatrixNear(projection * projection.Inverse(), Matrix4x4::identity, 1e-4f));
    EXPECT_TRUE(MatrixNear(Matrix4x4::identity.Inverse(), Matrix4x4::identity, 0.0f));
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
    // A zero scale on y flattens space and cannot be undone. The contract is a zero matrix, which
    // callers can detect, instead of an exception or infinities.
    EXPECT_TRUE(MatrixNear(Matrix4x4::Scale(Vector3(1, 0, 1)).Inverse(), Matrix4x4::zero, 0.0f));
    EXPECT_TRUE(MatrixNear(Matrix4x4::zero.Inverse(), Matrix4x4::zero, 0.0f));
    // The second column is twice the first, which makes the determinant 0. Products and sums of
    // such small whole numbers are exact in float, so the comparison can be exact.
    const Matrix4x4 repeated(Vector4(1, 2, 3, 4), Vector4(2, 4, 6, 8), Vector4(0, 1, 0, 1), Vector4(1, 0, 0, 1));
    EXPECT_EQ(repeated.Determinant(), 0.0f);
    EXPECT_TRUE(MatrixNear(repeated.Inverse(), Matrix4x4::zero, 0.0f));
}

TEST(Matrix4x4, Determinant) {
    EXPECT_EQ(Matrix4x4::identity.Determinant(), 1.0f);
    EXPECT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).Determinant(), 24.0f);
    // Rotation and translation each contribute a factor of 1, leaving the scale product 2 * -1 * 3
    // = -6. The negative sign reveals mirroring.
    EXPECT_NEAR(Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(30, 40, 50), Vector3(2, -1, 3)).Determinant(),
                -6.0f, 1e-4f);
    const Matrix4x4 m(Vector4(2, 0, 1, 3), Vector4(1, 3, 0, -1), Vector4(0, 2, 4, 1), Vector4(5, -2, 1, 2));
    EXPECT_NEAR(m.Determinant(), m.Transpose().Determinant(), 1e-4f);
    // The determinant of m is -157, so both sides are about 24649. Floats of that size are roughly
    // 0.002 apart, hence the wide tolerance.
    EXPECT_NEAR(Matrix4x4::Determinant(m * m), m.Determinant() * m.Determinant(), 1e-2f);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoTheClipCube) {
    const float fov = 60.0f;
    const float aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, 1.0f, 100.0f);
    // View space looks along +z: the near distance maps to depth -1 and the far distance to +1.
    EXPECT_TRUE(VectorNear(p.MultiplyPoint(Vector3(0, 0, 1)), Vector3(0, 0, -1)));
    EXPECT_TRUE(VectorNear(p.MultiplyPoint(Vector3(0, 0, 100)), Vector3(0, 0, 1), 1e-4f));
    // A point on the top-right edge of the frustum lands on x = y = 1.
    const float z = 10.0f;
    // The field of view is the full vertical angle, so half of it counts: 10 * tan(30) is about
    // 5.77, and the aspect of 2 widens that to 11.55.
    const float halfHeight = z * std::tan(fov * 0.5f * Mathf::Deg2Rad);
    const Vector3 corner = p.MultiplyPoint(Vector3(halfHeight * aspect, halfHeight, z));
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    // Clip w is the view-space depth.
    EXPECT_NEAR((p * Vector4(0, 0, z, 1)).w, z, 1e-6f);

    // Zero aspect, equal near and far, and zero field of view would each lead to a division by
    // zero. All three give the identity instead.
    EXPECT_TRUE(MatrixNear(Matrix4x4::Perspective(60.0f, 0.0f, 1.0f, 100.0f), Matrix4x4::identity, 0.0f));
    EXPECT_TRUE(MatrixNear(Matrix4x4::Perspective(60.0f, 1.0f, 5.0f, 5.0f), Matrix4x4::identity, 0.0f));
    EXPECT_TRUE(MatrixNear(Matrix4x4::Perspective(0.0f, 1.0f, 1.0f, 5.0f), Matrix4x4::identity, 0.0f));
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheClipCube) {
    // Depth maps linearly: the box is centred on z = 5.5 with half depth 5, so 10.5 becomes (10.5
    // - 5.5) / 5 = 1.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10.5f);
    EXPECT_TRUE(VectorNear(o.MultiplyPoint(Vector3(-4, -2, 0.5f)), Vector3(-1, -1, -1)));
    EXPECT_TRUE(VectorNear(o.MultiplyPoint(Vector3(4, 2, 10.5f)), Vector3(1, 1, 1)));
    EXPECT_TRUE(VectorNear(o.MultiplyPoint(Vector3(0, 0, 5.5f)), Vector3(0, 0, 0)));
    // Left equals right, so the box has no width to divide by and the identity comes back.
    EXPECT_TRUE(MatrixNear(Matrix4x4::Ortho(1, 1, -2, 2, 0, 1), Matrix4x4::identity, 0.0f));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
    const Vector3 from(1, 2, 3);
    const Vector3 to(4, 2, 7); // 5 away, level
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up);
    // The offset to the target is (3, 0, 4), of length 5, which is why five units along the local
    // forward axis reach it below.
    EXPECT_TRUE(MatrixNear(m, Matrix4x4::TRS(from, Quaternion::LookRotation(to - from), Vector3::one)));
    EXPECT_TRUE(VectorNear(m.MultiplyPoint3x4(Vector3::forward * 5.0f), to, 1e-5f));
    // The inverse works as a view matrix: the target sits straight ahead.
    EXPECT_TRUE(VectorNear(m.Inverse().MultiplyPoint3x4(to), Vector3(0, 0, 5), 1e-5f));
    // With both points equal there is no direction to face, so only the translation remains.
    EXPECT_TRUE(MatrixNear(Matrix4x4::LookAt(from, from, Vector3::up), Matrix4x4::Translate(from)));
}

TEST(Matrix4x4, MultiplyPointWithZeroWSkipsTheDivide) {
    Matrix4x4 m = Matrix4x4::identity;
    // The bottom row is now all zeros, so w is 0 for any point and dividing by it would give
    // infinities.
    m.m33 = 0.0f;
    EXPECT_EQ(m.MultiplyPoint(Vector3(1, 2, 3)), Vector3(1, 2, 3));
}

} // namespace
} // namespace engine
