/*
 * Computes the 3D vector operations that need roots, trigonometry or fallbacks. SlerpUnclamped and
 * RotateTowards split each input into length and unit direction, turn the direction and scale it
 * back, so length and angle change independently. Inputs too short to have a direction fall back
 * to straight-line movement there, and to zero in Angle and Project. SmoothDamp and OrthoNormalize
 * also write results back through reference parameters.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

#include <ostream>

namespace engine {

namespace {
// Below this product of magnitudes the angle between two vectors is meaningless.
constexpr float kAngleDenominatorEpsilon = 1e-15f;

// A unit vector perpendicular to the unit vector `v`.
Vector3 AnyPerpendicular(const Vector3& v) {
    // Crossing with a nearly parallel axis would give almost zero length, so a vector close to
    // vertical uses right instead of up.
    const Vector3 helper = std::fabs(v.y) < 0.99f ? Vector3::up : Vector3::right;
    return Vector3::Cross(v, helper).Normalized();
}

// Turns the unit vector `from` by `radians` in the plane it shares with the unit vector
// `to` (towards `to` for positive angles).
Vector3 TurnTowards(const Vector3& from, const Vector3& to, float radians) {
    // Removing the part of `to` along `from` leaves the direction of the turn, perpendicular to
    // `from`; its length is the sine of the angle between them.
    Vector3 side = to - from * Vector3::Dot(from, to);
    const float sideLength = side.Magnitude();
    // Parallel or opposite directions share no single plane; any perpendicular will do.
    side = sideLength > 1e-6f ? side / sideLength : AnyPerpendicular(from);
    // Both axes are perpendicular unit vectors, so the result keeps unit length for any angle,
    // including negative ones that turn away.
    return from * std::cos(radians) + side * std::sin(radians);
}
} // namespace

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < kAngleDenominatorEpsilon) {
        return 0.0f;
    }
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Forward to right about up: the cross product is up, its dot with the axis is 1, so the
    // result is +90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrMagnitude = onNormal.SqrMagnitude();
    if (sqrMagnitude < Mathf::Epsilon) {
        return Vector3();
    }
    // Dividing by the squared length lets `onNormal` have any length above the cutoff: (3, 4, 0)
    // onto (2, 0, 0) gives 6 / 4 = 1.5 and so (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    maxLength = Mathf::Max(maxLength, 0.0f);
    const float sqrMagnitude = vector.SqrMagnitude();
    if (sqrMagnitude <= maxLength * maxLength) {
        return vector;
    }
    return vector / std::sqrt(sqrMagnitude) * maxLength;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = a.Magnitude();
    const float lengthB = b.Magnitude();
    if (lengthA < kNormalizeEpsilon || lengthB < kNormalizeEpsilon) {
        return LerpUnclamped(a, b, t);
    }
    const Vector3 directionA = a / lengthA;
    const Vector3 directionB = b / lengthB;
    const float angle = std::acos(Mathf::Clamp(Dot(directionA, directionB), -1.0f, 1.0f));
    const float length = lengthA + (lengthB - lengthA) * t;
    // Forward with length 2 and right with length 4 at t = 0.5 give a turn of 45 degrees and
    // length 3.
    return TurnTowards(directionA, directionB, angle * t) * length;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentLength = current.Magnitude();
    const float targetLength = target.Magnitude();
    if (currentLength < kNormalizeEpsilon || targetLength < kNormalizeEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 currentDirection = current / currentLength;
    const Vector3 targetDirection = target / targetLength;
    const float angle = std::acos(Mathf::Clamp(Dot(currentDirection, targetDirection), -1.0f, 1.0f));
    const float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    if (maxRadiansDelta >= angle) {
        return targetDirection * length;
    }
    // Turning away stops at the opposite direction.
    const float step = Mathf::Max(maxRadiansDelta, angle - Mathf::PI);
    // With 90 degrees between the vectors, a request of -180 is cut to -90, which lands opposite
    // the target.
    return TurnTowards(currentDirection, targetDirection, step) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Same steps as Mathf::SmoothDamp, with the change limited by its length.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // The rest of the step works toward this nearer target, which limits the speed; the real one
    // is kept for the overshoot test.
    target = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = Vector3();
    }
    return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = normal.Normalized();
    // Normalized returns an exact zero for tiny input, so comparing with 0 is enough. The normal
    // must be settled first, because the tangent is derived from it.
    if (normal.SqrMagnitude() == 0.0f) {
        normal = forward;
    }
    tangent = ProjectOnPlane(tangent, normal).Normalized();
    // A tangent that is near zero or parallel to the normal can lose everything in the projection.
    if (tangent.SqrMagnitude() == 0.0f) {
        tangent = AnyPerpendicular(normal);
    }
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace engine
