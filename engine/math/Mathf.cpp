/*
 * Holds the longer scalar helpers: rounding, saturating conversion to int, wrapping, angle steps
 * and spring smoothing. The angle functions use Repeat to find the shortest signed turn and apply
 * it to the starting angle, so their results may lie outside 0..360.
 */
#include "engine/math/Mathf.h"

namespace engine {

float Mathf::Round(float f) {
    // Written out rather than std::nearbyint so the result does not depend on the
    // floating-point rounding mode some other library may have left set.
    const float lower = std::floor(f);
    const float fraction = f - lower; // exact for floats
    if (fraction > 0.5f) {
        return lower + 1.0f;
    }
    if (fraction < 0.5f) {
        return lower;
    }
    // An exact half goes to the even neighbour. For -2.5, lower is -3, which is odd, so the result
    // is -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::ToInt(float integral) {
    // Converting NaN or an out-of-range float to int is undefined behaviour.
    if (std::isnan(integral)) {
        return 0;
    }
    // 2^31 is exact as a float while the largest int is not, so the test is against 2^31 itself.
    // The lower limit is exact and may be converted, hence the strict comparison there.
    if (integral >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (integral < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(integral);
}

// From 350 to 10 the wrapped difference is 20, so halfway gives 360 rather than 180.
float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target here prevents stepping past it. A negative maxDelta never passes this
    // test, so the value moves away.
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // Aims at current + delta, not target, to go the short way: 350 towards 10 by 5 gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) {
        return 0.0f;
    }
    // floor makes negative values wrap upwards: -30 with length 360 gives 330. The clamp catches
    // rounding just outside the range, so length itself can be returned.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 stays 4 within the period of 6 and folds back to 2.
    return length - std::fabs(t - length);
}

bool Mathf::Approximately(float a, float b) {
    // The Epsilon term gives a non-zero tolerance near zero; without it 0 would not compare equal
    // to 0.
    return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Keeps the division below away from zero.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of exp(-x).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    // Speed is capped by limiting the distance the spring sees: maxSpeed 10 and smoothTime 0.5
    // allow 5 units.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The overshoot test uses the caller's target, not the speed-limited one.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Moves the target to within half a turn of current, so SmoothDamp's plain subtraction and
    // overshoot test take the short way.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

} // namespace engine
