/*
 * Builds, combines, inverts and applies 4x4 transforms as arithmetic on the sixteen fields. TRS
 * scales the columns of Rotate's result, LookAt goes through TRS, and Rotation and LossyScale read
 * those parts back from the columns. Inverse and Determinant share one set of 2x2 minors.
 * Degenerate input gives identity from Rotate, Perspective and Ortho but zero from Inverse, while
 * a bad row or column index throws.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace engine {

Vector4 Matrix4x4::GetColumn(int index) const {
    switch (index) {
    case 0: return Vector4(m00, m10, m20, m30);
    case 1: return Vector4(m01, m11, m21, m31);
    case 2: return Vector4(m02, m12, m22, m32);
    case 3: return Vector4(m03, m13, m23, m33);
    default: throw std::out_of_range("Matrix4x4 column index must be 0 to 3");
    }
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    switch (index) {
    case 0: m00 = column.x; m10 = column.y; m20 = column.z; m30 = column.w; break;
    case 1: m01 = column.x; m11 = column.y; m21 = column.z; m31 = column.w; break;
    case 2: m02 = column.x; m12 = column.y; m22 = column.z; m32 = column.w; break;
    case 3: m03 = column.x; m13 = column.y; m23 = column.z; m33 = column.w; break;
    default: throw std::out_of_range("Matrix4x4 column index must be 0 to 3");
    }
}

Vector4 Matrix4x4::GetRow(int index) const {
    switch (index) {
    case 0: return Vector4(m00, m01, m02, m03);
    case 1: return Vector4(m10, m11, m12, m13);
    case 2: return Vector4(m20, m21, m22, m23);
    case 3: return Vector4(m30, m31, m32, m33);
    default: throw std::out_of_range("Matrix4x4 row index must be 0 to 3");
    }
}

// The x column is never read, so its sign and any shear in it have no effect here; a zero z column
// gives identity.
Quaternion Matrix4x4::Rotation() const {
    // LookRotation rebuilds an orthonormal basis from the forward and up columns, which
    // drops their scale and turns a mirrored basis into a proper rotation.
    return Quaternion::LookRotation(Vector3(m02, m12, m22), Vector3(m01, m11, m21));
}

Vector3 Matrix4x4::LossyScale() const {
    const Vector3 c0(m00, m10, m20);
    const Vector3 c1(m01, m11, m21);
    const Vector3 c2(m02, m12, m22);
    Vector3 scale(c0.Magnitude(), c1.Magnitude(), c2.Magnitude());
    // A negative triple product means the basis is mirrored. The columns can't tell which axis was
    // flipped, so x takes the sign: Scale(1, -2, 3) reads back as (-1, 2, 3). Rotation then gives
    // half a turn about z, and the two together rebuild the same matrix.
    if (Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0.0f) {
        scale.x = -scale.x;
    }
    return scale;
}

namespace {

// The 2x2 minors of the top two rows (s) and the bottom two rows (c); the determinant and
// the cofactors of the inverse are built from them.
struct Minors {
    // Inverse unpacks these fields by position, so their declaration order must match its binding
    // list.
    float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
    explicit Minors(const Matrix4x4& m)
        : s0(m.m00 * m.m11 - m.m10 * m.m01), s1(m.m00 * m.m12 - m.m10 * m.m02), s2(m.m00 * m.m13 - m.m10 * m.m03),
          s3(m.m01 * m.m12 - m.m11 * m.m02), s4(m.m01 * m.m13 - m.m11 * m.m03), s5(m.m02 * m.m13 - m.m12 * m.m03),
          c0(m.m20 * m.m31 - m.m30 * m.m21), c1(m.m20 * m.m32 - m.m30 * m.m22), c2(m.m20 * m.m33 - m.m30 * m.m23),
          c3(m.m21 * m.m32 - m.m31 * m.m22), c4(m.m21 * m.m33 - m.m31 * m.m23), c5(m.m22 * m.m33 - m.m32 * m.m23) {}
    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

} // namespace

Matrix4x4 Matrix4x4::Inverse() const {
    const Minors k(*this);
    const auto [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = k;
    const float det = k.Determinant();
    // The zero test is exact because small scales are still invertible: a uniform scale of 0.001
    // has a determinant of about 1e-9. NaN and infinity end up here too.
    if (det == 0.0f || !std::isfinite(det)) {
        return zero;
    }
    const float inv = 1.0f / det;
    Matrix4x4 r;
    // Each element is a signed cofactor of the transposed position over the determinant. Columns 0
    // and 1 pair top-row or second-row fields with the c minors, columns 2 and 3 pair lower-row
    // fields with the s minors. For Scale(2, 4, 5), c5 = 5 and det = 40, so m00 = 4 * 5 / 40 =
    // 0.5.
    r.m00 = (m11 * c5 - m12 * c4 + m13 * c3) * inv;
    r.m01 = (-m01 * c5 + m02 * c4 - m03 * c3) * inv;
    r.m02 = (m31 * s5 - m32 * s4 + m33 * s3) * inv;
    r.m03 = (-m21 * s5 + m22 * s4 - m23 * s3) * inv;
    r.m10 = (-m10 * c5 + m12 * c2 - m13 * c1) * inv;
    r.m11 = (m00 * c5 - m02 * c2 + m03 * c1) * inv;
    r.m12 = (-m30 * s5 + m32 * s2 - m33 * s1) * inv;
    r.m13 = (m20 * s5 - m22 * s2 + m23 * s1) * inv;
    r.m20 = (m10 * c4 - m11 * c2 + m13 * c0) * inv;
    r.m21 = (-m00 * c4 + m01 * c2 - m03 * c0) * inv;
    r.m22 = (m30 * s4 - m31 * s2 + m33 * s0) * inv;
    r.m23 = (-m20 * s4 + m21 * s2 - m23 * s0) * inv;
    r.m30 = (-m10 * c3 + m11 * c1 - m12 * c0) * inv;
    r.m31 = (m00 * c3 - m01 * c1 + m02 * c0) * inv;
    r.m32 = (-m30 * s3 + m31 * s1 - m32 * s0) * inv;
    r.m33 = (m20 * s3 - m21 * s1 + m22 * s0) * inv;
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    // The constructor takes columns, so handing it the rows swaps the two.
    return Matrix4x4(GetRow(0), GetRow(1), GetRow(2), GetRow(3));
}

float Matrix4x4::Determinant() const { return Minors(*this).Determinant(); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const Vector3 p = MultiplyPoint3x4(point);
    const float w = m30 * point.x + m31 * point.y + m32 * point.z + m33;
    // With a Perspective matrix w equals the view-space z, so points in the camera's own plane
    // come back undivided.
    if (w == 0.0f) {
        return p;
    }
    return Vector3(p.x / w, p.y / w, p.z / w);
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    return Vector3(m00 * point.x + m01 * point.y + m02 * point.z + m03,
                   m10 * point.x + m11 * point.y + m12 * point.z + m13,
                   m20 * point.x + m21 * point.y + m22 * point.z + m23);
}

// Scale still applies, so a unit direction may not stay unit length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
    return Vector3(m00 * vector.x + m01 * vector.y + m02 * vector.z,
                   m10 * vector.x + m11 * vector.y + m12 * vector.z,
                   m20 * vector.x + m21 * vector.y + m22 * vector.z);
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = Rotate(rotation);
    // Scaling columns is the same as multiplying by the scale on the right, so it acts before the
    // rotation. Rotate leaves w at 0 in these columns, which keeps the bottom row intact.
    m.SetColumn(0, m.GetColumn(0) * scale.x);
    m.SetColumn(1, m.GetColumn(1) * scale.y);
    m.SetColumn(2, m.GetColumn(2) * scale.z);
    m.SetColumn(3, Vector4(position.x, position.y, position.z, 1.0f));
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 m = identity;
    m.m03 = offset.x;
    m.m13 = offset.y;
    m.m23 = offset.z;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float sqrMagnitude = Quaternion::Dot(q, q);
    if (sqrMagnitude == 0.0f) {
        return identity;
    }
    // Dividing by the squared length keeps a slightly denormalised quaternion a pure rotation.
    const float s = 2.0f / sqrMagnitude;
    // Every term is a product of two components, so q and -q give the same matrix. For 90 degrees
    // about up, yy and wy are both 1, making column 2 (1, 0, 0): forward turns to right.
    const float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
    const float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
    const float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz);
    m.m10 = xy + wz;
    m.m20 = xz - wy;
    m.m01 = xy - wz;
    m.m11 = 1.0f - (xx + zz);
    m.m21 = yz + wx;
    m.m02 = xz + wy;
    m.m12 = yz - wx;
    m.m22 = 1.0f - (xx + yy);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 m;
    m.m00 = scale.x;
    m.m11 = scale.y;
    m.m22 = scale.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float zNear, float zFar) {
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    if (aspect == 0.0f || zNear == zFar || tanHalf == 0.0f || !std::isfinite(tanHalf)) {
        return identity;
    }
    const float cotangent = 1.0f / tanHalf;
    const float depth = zFar - zNear;
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    // These two terms give -1 at zNear and +1 at zFar after the divide by w. With planes 1 and 3
    // they are 2 and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3.
    m.m22 = (zFar + zNear) / depth;
    m.m23 = -2.0f * zFar * zNear / depth;
    // Copies view z into w; m33 must stay 0 for that.
    m.m32 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) {
        return identity;
    }
    Matrix4x4 m;
    // Each axis is scaled to a length of 2, then shifted to centre on 0: for left 0 and right 10,
    // x becomes 0.2 * x - 1.
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = 2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // When `from` equals `to` the direction is zero, so the pose keeps its position with no
    // rotation.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Each column of the product is `a` applied to that column of `b`.
    return Matrix4x4(a * b.GetColumn(0), a * b.GetColumn(1), a * b.GetColumn(2), a * b.GetColumn(3));
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    for (int row = 0; row < 4; ++row) {
        const Vector4 r = m.GetRow(row);
        os << (row == 0 ? "" : "\n") << r.x << '\t' << r.y << '\t' << r.z << '\t' << r.w;
    }
    return os;
}

} // namespace engine
