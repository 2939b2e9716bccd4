#pragma once
// Tolerance checks shared by the maths tests, with messages that show both values.

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::test {

inline ::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected,
                                             float tolerance = 1e-5f) {
    const float error = (actual - expected).Magnitude();
    if (error <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is " << error << " from " << expected;
}

// Angle in degrees between two rotations, worked out in double from the relative
// rotation so that small differences are not lost the way acos(dot) loses them.
inline double RotationDifference(const Quaternion& a, const Quaternion& b) {
    const Quaternion r = Quaternion::Inverse(b.Normalized()) * a.Normalized();
    const double sinHalf = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    return 2.0 * std::atan2(sinHalf, std::fabs(double(r.w))) * 180.0 / 3.14159265358979323846;
}

// Same rotation (q and -q count as the same) within `toleranceDegrees`.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               double toleranceDegrees = 1e-3) {
    const double difference = RotationDifference(actual, expected);
    if (difference <= toleranceDegrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is " << difference << " degrees from " << expected;
}

// Each coordinate within `tolerance`; a failure shows the whole vector.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

inline ::testing::AssertionResult MatrixNear(const Matrix4x4& actual, const Matrix4x4& expected,
                                             float tolerance = 1e-5f) {
    for (int column = 0; column < 4; ++column) {
        const Vector4 a = actual.GetColumn(column);
        const Vector4 e = expected.GetColumn(column);
        for (int row = 0; row < 4; ++row) {
            if (!(std::fabs(a[row] - e[row]) <= tolerance)) {
                return ::testing::AssertionFailure()
                       << "m" << row << column << " differs:\n" << actual << "\nexpected\n" << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace engine::test
