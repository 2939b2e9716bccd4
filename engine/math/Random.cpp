#include "engine/math/Random.h"

#include "engine/math/Mathf.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

namespace engine {

namespace {

struct Xorshift128 {
    std::uint32_t x, y, z, w;

    void Seed(std::uint32_t seed) {
        // Spread the seed over the four words (the Mersenne Twister initialisation
        // recurrence); the +i keeps the state non-zero even for seed 0.
        std::uint32_t s[4];
        s[0] = seed;
        for (std::uint32_t i = 1; i < 4; ++i) {
            s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + i;
        }
        x = s[0];
        y = s[1];
        z = s[2];
        w = s[3];
    }

    std::uint32_t Next() {
        const std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

std::uint32_t StartupSeed() {
    std::uint32_t seed = static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= device();
    } catch (...) {
        // No entropy source: the clock alone still differs from run to run.
    }
    return seed;
}

Xorshift128& Generator() {
    // Built on first use, so other start-up code may draw numbers safely.
    static Xorshift128 generator = [] {
        Xorshift128 g{};
        g.Seed(StartupSeed());
        return g;
    }();
    return generator;
}

constexpr std::uint32_t kValueMask = (1u << 23) - 1u;

} // namespace

void Random::InitState(int seed) {
    Generator().Seed(static_cast<std::uint32_t>(seed));
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto [0, span) without a division.
    const std::uint64_t offset = (static_cast<std::uint64_t>(Generator().Next()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

float Random::Range(float min, float max) {
    const float t = Value();
    // The weighted form hits both ends exactly at t = 0 and t = 1; the clamp removes any
    // rounding step outside them in between.
    const float value = min * (1.0f - t) + max * t;
    return Mathf::Clamp(value, Mathf::Min(min, max), Mathf::Max(min, max));
}

float Random::Value() {
    // 23 random bits divided by their largest value, so both 0 and 1 can occur.
    return static_cast<float>(Generator().Next() & kValueMask) / static_cast<float>(kValueMask);
}

Vector3 Random::InsideUnitSphere() {
    // The cube root spreads the radius so that points are uniform by volume.
    const Vector3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Vector2 Random::InsideUnitCircle() {
    const float radius = std::sqrt(Value());
    const float angle = Value() * 2.0f * Mathf::PI;
    return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

Vector3 Random::OnUnitSphere() {
    // Uniform height and angle give a uniform point on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * 2.0f * Mathf::PI;
    const float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return Vector3(ring * std::cos(angle), ring * std::sin(angle), z).Normalized();
}

Quaternion Random::RotationUniform() {
    // Shoemake's method: three uniform numbers give a uniform unit quaternion.
    const float u1 = Value();
    const float a = Value() * 2.0f * Mathf::PI;
    const float b = Value() * 2.0f * Mathf::PI;
    const float low = std::sqrt(1.0f - u1);
    const float high = std::sqrt(u1);
    return Quaternion(low * std::sin(a), low * std::cos(a), high * std::sin(b), high * std::cos(b)).Normalized();
}

} // namespace engine
