#pragma once
// A 4x4 transformation matrix acting on column vectors (M * v), stored column by
// column; field mRC is row R, column C. Transforms compose right to left: in
// A * B, B applies first.
//
// Projections follow the engine's left-handed view space: the camera looks along
// +Z, +X right, +Y up, and near/far map to clip-space depth -1/+1 (w = view z).

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <iosfwd>

namespace engine {

struct Matrix4x4 {
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f; // column 0
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f; // column 1
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f; // column 2
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f; // column 3

    /// The zero matrix.
    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                        const Vector4& column3)
        : m00(column0.x), m10(column0.y), m20(column0.z), m30(column0.w),
          m01(column1.x), m11(column1.y), m21(column1.z), m31(column1.w),
          m02(column2.x), m12(column2.y), m22(column2.z), m32(column2.w),
          m03(column3.x), m13(column3.y), m23(column3.z), m33(column3.w) {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    /// Column or row 0..3; any other index throws std::out_of_range.
    Vector4 GetColumn(int index) const;
    void SetColumn(int index, const Vector4& column);
    Vector4 GetRow(int index) const;

    /// Translation (column 3).
    Vector3 GetPosition() const { return Vector3(m03, m13, m23); }
    /// Rotation of a TRS matrix (scale removed; a mirroring scale is folded into a proper rotation).
    Quaternion Rotation() const;
    /// Scale of a TRS matrix: the lengths of the basis columns, x negated when the
    /// matrix mirrors. Approximate when the matrix has shear.
    Vector3 LossyScale() const;

    /// Inverse; the zero matrix when this one is singular.
    Matrix4x4 Inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.Inverse(); }
    Matrix4x4 Transpose() const;
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.Transpose(); }
    float Determinant() const;
    static float Determinant(const Matrix4x4& m) { return m.Determinant(); }

    /// Transforms a point with the full matrix and divides by the resulting w (skipped when w is 0).
    Vector3 MultiplyPoint(const Vector3& point) const;
    /// Transforms a point by an affine matrix (the bottom row is ignored): faster than MultiplyPoint.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    /// Transforms a direction: no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    /// Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    /// Perspective projection: vertical field of view in degrees, aspect = width / height,
    /// clip planes at view-space distances `zNear` and `zFar`. Identity for degenerate inputs.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);
    /// Orthographic projection of the view-space box; identity for an empty box.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// Pose of an object at `from` facing `to` with its up axis towards `up` (object to
    /// world, as Quaternion::LookRotation); its Inverse() is the matching view matrix.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend constexpr Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
        return Vector4(m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
                       m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
                       m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
                       m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w);
    }
    /// Writes the four rows, one per line.
    friend std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);
};

inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 1.0f, 0.0f, 0.0f),
                                               Vector4(0.0f, 0.0f, 1.0f, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 1.0f)};
inline constexpr Matrix4x4 Matrix4x4::zero{};

} // namespace engine
