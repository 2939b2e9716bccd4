/*
 * Computes the 2D vector operations that need roots, trigonometry or clamping, and streams a
 * vector as text. Nothing is stored between calls: SmoothDamp hands its velocity back through a
 * reference, so the caller must keep it for each moving value and pass it in again on the next
 * step. Zero lengths take an early return before they could be divided by.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"

#include <ostream>

namespace engine {

namespace {
// Below this product of magnitudes the angle between two vectors is meaningless.
constexpr float kAngleDenominatorEpsilon = 1e-15f;
} // namespace

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // A negative delta gets here too and moves away from the target. From (0, 0) to (3, 4) with
    // delta 2, 25 exceeds 4, so the result is (1.2, 1.6).
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < kAngleDenominatorEpsilon) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The 2D cross product is positive for a counter-clockwise turn: (1, 0) to (0, 1) gives 1, so
    // +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
    maxLength = Mathf::Max(maxLength, 0.0f);
    const float sqrMagnitude = vector.SqrMagnitude();
    if (sqrMagnitude <= maxLength * maxLength) {
        return vector;
    }
    const float magnitude = std::sqrt(sqrMagnitude);
    return vector / magnitude * maxLength;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Same steps as Mathf::SmoothDamp, with the change limited by its length.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x): smoothTime 0.5 and deltaTime 0.1 give x = 0.4 and a decay of about
    // 0.67.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector2 originalTarget = target;
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector2 output = target + (change + temp) * decay;
    // A positive product means the step overshot the real target, so it stops there.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = Vector2();
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << v.x << ", " << v.y << ')';
}

} // namespace engine
