#pragma once
// The engine's shared pseudo-random generator (xorshift128). Seeded from the
// clock and the system's entropy on first use; InitState makes the sequence
// repeatable.
// Not thread-safe: call it from the main thread only.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Random {
    /// Restarts the sequence: the same seed always gives the same numbers.
    static void InitState(int seed);
    /// Integer in [min, max): max is excluded. Returns min when max <= min.
    static int Range(int min, int max);
    /// Float in [min, max], both bounds included (the order of the bounds does not matter).
    static float Range(float min, float max);
    /// Float in [0, 1], both bounds included.
    static float Value();
    /// Uniform point inside or on the sphere of radius 1.
    static Vector3 InsideUnitSphere();
    /// Uniform point inside or on the circle of radius 1.
    static Vector2 InsideUnitCircle();
    /// Uniform point on the surface of the sphere of radius 1.
    static Vector3 OnUnitSphere();
    /// Uniformly distributed rotation.
    static Quaternion RotationUniform();
};

} // namespace engine
