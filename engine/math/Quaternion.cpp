#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {
// A unit vector perpendicular to the unit vector `v`.
Vector3 AnyPerpendicular(const Vector3& v) {
    const Vector3 helper = std::fabs(v.y) < 0.99f ? Vector3::up : Vector3::right;
    return Vector3::Cross(v, helper).Normalized();
}

// Rotation whose basis columns are the orthonormal `right`, `up` and `forward`.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of the four candidate components to keep precision.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = Quaternion(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = Quaternion((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = Quaternion((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
    }
    return q.Normalized();
}

// Degrees into [0, 360).
float WrapDegrees(float degrees) {
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    // A tiny negative angle plus 360 rounds to 360.
    if (degrees >= 360.0f) {
        degrees -= 360.0f;
    }
    return degrees + 0.0f; // turns -0 into 0
}

Quaternion Negated(const Quaternion& q) {
    return Quaternion(-q.x, -q.y, -q.z, -q.w);
}
} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    // The rotation matrix R = Ry * Rx * Rz has m12 = -sin x and (m02, m22) = cos x * (sin y, cos y).
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

    const float cosX = std::sqrt(m02 * m02 + m22 * m22);
    const float ex = std::atan2(-m12, cosX);
    // At x = +-90 the y and z turns share an axis; put the whole turn into y.
    const float ey = cosX > 1e-6f ? std::atan2(m02, m22) : std::atan2(-m20, m00);
    // z comes from what is left once the x and y turns are undone (Rz = (Ry * Rx)^T * R,
    // first column), not from m10 and m11: near x = +-90 the y found above is noisy, and
    // this z makes up for that noise so the angles still rebuild the rotation closely.
    const float sinX = std::sin(ex);
    const float cosXAngle = std::cos(ex);
    const float sinY = std::sin(ey);
    const float cosY = std::cos(ey);
    const float cosZ = cosY * m00 - sinY * m20;
    const float sinZ = cosXAngle * m10 + sinX * (sinY * m00 + cosY * m20);
    const float ez = std::atan2(sinZ, cosZ);
    return Vector3(WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg));
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0.0f) {
        return identity;
    }
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return Quaternion(unit.x * s, unit.y * s, unit.z * s, std::cos(half));
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = Normalized();
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    axis = Vector3(q.x, q.y, q.z).Normalized();
    if (axis.SqrMagnitude() == 0.0f) {
        axis = Vector3::right;
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        return identity;
    }
    Vector3 right = Vector3::Cross(upwards.Normalized(), f);
    const float rightLength = right.Magnitude();
    if (rightLength < 1e-6f) {
        return FromToRotation(Vector3::forward, f);
    }
    right = right / rightLength;
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    const Vector3 from = fromDirection.Normalized();
    const Vector3 to = toDirection.Normalized();
    if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f) {
        return identity;
    }
    const float cosine = Vector3::Dot(from, to);
    if (cosine < -0.999999f) {
        // Opposite directions: half a turn about any perpendicular axis.
        const Vector3 axis = AnyPerpendicular(from);
        return Quaternion(axis.x, axis.y, axis.z, 0.0f);
    }
    // Half-way quaternion: (from x to, 1 + from . to) normalised is the rotation by the
    // angle between them, without any trigonometry.
    const Vector3 c = Vector3::Cross(from, to);
    return Quaternion(c.x, c.y, c.z, 1.0f + cosine).Normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    const float sqrMagnitude = Dot(rotation, rotation);
    if (sqrMagnitude == 0.0f) {
        return identity;
    }
    return Quaternion(-rotation.x / sqrMagnitude, -rotation.y / sqrMagnitude, -rotation.z / sqrMagnitude,
                      rotation.w / sqrMagnitude);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    Quaternion end = b;
    if (cosine < 0.0f) {
        cosine = -cosine;
        end = Negated(b);
    }
    float weightA = 1.0f - t;
    float weightB = t;
    // Nearly equal rotations: sin(theta) is too small to divide by, and a lerp is exact enough.
    if (cosine < 0.9995f) {
        const float theta = std::acos(cosine);
        const float sinTheta = std::sin(theta);
        weightA = std::sin((1.0f - t) * theta) / sinTheta;
        weightB = std::sin(t * theta) / sinTheta;
    }
    return Quaternion(weightA * a.x + weightB * end.x, weightA * a.y + weightB * end.y,
                      weightA * a.z + weightB * end.z, weightA * a.w + weightB * end.w)
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion end = Dot(a, b) < 0.0f ? Negated(b) : b;
    const float s = 1.0f - t;
    return Quaternion(s * a.x + t * end.x, s * a.y + t * end.y, s * a.z + t * end.z, s * a.w + t * end.w)
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float cosine = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return cosine > kDotEqualThreshold ? 0.0f : std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalized() const {
    const float magnitude = std::sqrt(Dot(*this, *this));
    if (magnitude < Vector3::kNormalizeEpsilon) {
        return identity;
    }
    return Quaternion(x / magnitude, y / magnitude, z / magnitude, w / magnitude);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

} // namespace engine
