#include "devtools/ScriptedDriver.h"

#include "race/track/CheckPoint.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace drift::content {

namespace {

using engine::Mathf;
using engine::Vector3;
using GameState = GameController::GameState;

/// The course is sampled this densely (metres).
constexpr float kCourseSample = 2.0f;
/// The course runs on past the last checkpoint by this much (metres), beyond the finish.
constexpr float kRunOut = 150.0f;
/// Largest share by which a seed other than 0 varies the aim and the corner speeds.
constexpr float kSeedVariation = 0.06f;

/// Heading of a direction on the ground plane: radians from +z towards +x.
float Yaw(const Vector3& v) { return std::atan2(v.x, v.z); }

/// a - b wrapped into -pi .. pi.
float AngleDiff(float a, float b) {
    float d = std::fmod(a - b, 2.0f * Mathf::PI);
    if (d > Mathf::PI) d -= 2.0f * Mathf::PI;
    if (d < -Mathf::PI) d += 2.0f * Mathf::PI;
    return d;
}

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

/// A number in -1 .. 1 from a seed and a salt (a 32-bit integer hash), 0 for seed 0.
float SeedVariation(std::uint32_t seed, std::uint32_t salt) {
    if (seed == 0) return 0.0f;
    std::uint32_t x = seed * 0x9E3779B1u ^ salt;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return static_cast<float>(x) / 2147483647.5f - 1.0f;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The course.

bool DriverCourse::Build(const GameController& race, const Vector3& start) {
    m_points.clear();
    m_along.clear();
    m_curvature.clear();
    const CheckPoint* first = nullptr;
    for (const auto& cp : race.Checkpoints())
        if (cp && !cp->IsSplitCheckpoint() && (!first || cp->number < first->number)) first = cp.Get();
    if (!first) return false;
    std::vector<Vector3> keys = {Flat(start)};
    std::set<const CheckPoint*> seen;
    for (const CheckPoint* cp = first; cp && seen.insert(cp).second; cp = cp->nextCheckPoint.Get())
        keys.push_back(Flat(cp->GetTransform()->Position()));
    if (keys.size() < 3) return false;
    const Vector3 onward = (keys.back() - keys[keys.size() - 2]).Normalized();
    keys.push_back(keys.back() + onward * kRunOut);

    // Catmull-Rom through the keys, so that the line bends with the road instead of cutting
    // across the inside of a curve between two checkpoints.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Vector3& p0 = keys[i == 0 ? 0 : i - 1];
        const Vector3& p1 = keys[i];
        const Vector3& p2 = keys[i + 1];
        const Vector3& p3 = keys[std::min(i + 2, keys.size() - 1)];
        const int n = std::max(1, static_cast<int>(std::ceil((p2 - p1).Magnitude() / kCourseSample)));
        for (int k = 0; k < n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            const float t2 = t * t;
            const float t3 = t2 * t;
            m_points.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                               0.5f);
        }
    }
    m_points.push_back(keys.back());
    m_along.assign(m_points.size(), 0.0f);
    for (std::size_t i = 1; i < m_points.size(); ++i)
        m_along[i] = m_along[i - 1] + (m_points[i] - m_points[i - 1]).Magnitude();
    // Heading change per metre, measured over a few samples either side.
    m_curvature.assign(m_points.size(), 0.0f);
    constexpr std::size_t kSpan = 3;
    for (std::size_t i = kSpan; i + kSpan < m_points.size(); ++i) {
        const float before = Yaw(m_points[i] - m_points[i - kSpan]);
        const float after = Yaw(m_points[i + kSpan] - m_points[i]);
        const float length = m_along[i + kSpan] - m_along[i - kSpan];
        m_curvature[i] = length > 0.0f ? AngleDiff(after, before) / (0.5f * length) : 0.0f;
    }
    return true;
}

float DriverCourse::Project(const Vector3& p, float hint) const {
    if (m_points.empty()) return hint;
    const std::size_t h = Index(hint);
    const std::size_t from = h > 20 ? h - 20 : 0;
    const std::size_t to = std::min(m_points.size() - 1, h + 40);
    float best = hint;
    float bestDistance = Mathf::Infinity;
    const Vector3 q = Flat(p);
    for (std::size_t i = from; i < to; ++i) {
        const Vector3& a = m_points[i];
        const Vector3 ab = m_points[i + 1] - a;
        const float lengthSq = ab.SqrMagnitude();
        const float t = lengthSq > 0.0f ? Mathf::Clamp01(Vector3::Dot(q - a, ab) / lengthSq) : 0.0f;
        const float d = (a + ab * t - q).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = m_along[i] + t * (m_along[i + 1] - m_along[i]);
        }
    }
    return best;
}

Vector3 DriverCourse::PointAt(float s) const {
    if (m_points.empty()) return {};
    const std::size_t i = Index(s);
    if (i + 1 >= m_points.size()) return m_points.back();
    const float span = m_along[i + 1] - m_along[i];
    const float t = span > 0.0f ? Mathf::Clamp01((s - m_along[i]) / span) : 0.0f;
    return Vector3::Lerp(m_points[i], m_points[i + 1], t);
}

float DriverCourse::CurvatureAt(float s) const {
    return m_curvature.empty() ? 0.0f : std::fabs(m_curvature[Index(s)]);
}

float DriverCourse::CurvatureAt(float s, std::size_t& cursor) const {
    if (m_curvature.empty()) return 0.0f;
    // The distances along only rise: the last sample at or before `s` is the one Index finds.
    if (cursor >= m_along.size()) cursor = Index(s);
    else
        while (cursor + 1 < m_along.size() && m_along[cursor + 1] <= s) ++cursor;
    return std::fabs(m_curvature[cursor]);
}

std::size_t DriverCourse::Index(float s) const {
    const auto it = std::upper_bound(m_along.begin(), m_along.end(), s);
    if (it == m_along.begin()) return 0;
    return static_cast<std::size_t>(it - m_along.begin()) - 1;
}

// ---------------------------------------------------------------------------------------
// The driver.

const std::vector<DriverSkill>& ScriptedDriver::Grades() {
    static const std::vector<DriverSkill> grades = {
        {.name = "steady", .cornerGrip = 20.0f, .aimDistance = 15.0f, .aimSeconds = 0.6f},
        {.name = "keen", .cornerGrip = 30.0f, .aimDistance = 20.0f, .aimSeconds = 0.8f},
        {.name = "bold", .cornerGrip = 40.0f, .aimDistance = 25.0f, .aimSeconds = 1.0f},
    };
    return grades;
}

DriverSkill ScriptedDriver::SkillAt(float level) {
    const std::vector<DriverSkill>& grades = Grades();
    const float last = static_cast<float>(grades.size() - 1);
    // NaN counts as the weakest grade.
    const float position = std::isnan(level) ? 0.0f : Mathf::Clamp01(level) * last;
    const auto below = static_cast<std::size_t>(std::floor(position));
    if (below + 1 >= grades.size()) return grades.back();
    const float t = position - static_cast<float>(below);
    if (t == 0.0f) return grades[below];
    const DriverSkill& a = grades[below];
    const DriverSkill& b = grades[below + 1];
    return {.name = a.name,
            .cornerGrip = Mathf::Lerp(a.cornerGrip, b.cornerGrip, t),
            .aimDistance = Mathf::Lerp(a.aimDistance, b.aimDistance, t),
            .aimSeconds = Mathf::Lerp(a.aimSeconds, b.aimSeconds, t),
            .liftOffDecel = Mathf::Lerp(a.liftOffDecel, b.liftOffDecel, t)};
}

void ScriptedDriver::Configure(const DriverSkill& skill, std::uint32_t seed) {
    m_skill = skill;
    const float aim = 1.0f + kSeedVariation * SeedVariation(seed, 1u);
    m_skill.aimDistance *= aim;
    m_skill.aimSeconds *= aim;
    m_skill.cornerGrip *= 1.0f + kSeedVariation * SeedVariation(seed, 2u);
}

bool ScriptedDriver::FollowCourse(const GameController& race, const Vector3& start) {
    m_along = 0.0f;
    m_noCourse = !m_course.Build(race, start);
    return !m_noCourse;
}

void ScriptedDriver::LateUpdate() {
    const GameState state = CurrentGameState();
    if (state != GameState::GameRunning && state != GameState::GameFinished) return;
    if (m_course.Empty()) {
        if (m_noCourse) return;
        const GameController* race = GameController::instance.Get();
        if (!race || !FollowCourse(*race, GetTransform()->Position())) {
            m_noCourse = true;
            engine::Log::Warning("ScriptedDriver: the race has no checkpoint chain to follow (at least two "
                                 "checkpoints of the main line are needed); the car is left alone.",
                                 this);
            return;
        }
    }
    Drive();
}

void ScriptedDriver::Drive() {
    if (m_course.Empty()) return;
    if (!m_car.Get()) m_car = GetComponent<carController>();
    if (!m_body.Get()) m_body = GetComponent<engine::Rigidbody>();
    carController* car = m_car.Get();
    const engine::Rigidbody* body = m_body.Get();
    // A kinematic car is being placed or replayed, not driven.
    if (!car || !body || body->IsKinematic()) return;

    const engine::Transform* transform = car->GetTransform();
    const Vector3 position = transform->Position();
    const Vector3 velocity = Flat(body->Velocity());
    const float speed = velocity.Magnitude();
    const float nose = Yaw(Flat(transform->Forward()));
    const float travel = speed > 2.0f ? Yaw(velocity) : nose;
    m_along = m_course.Project(position, m_along);

    // Throttle: full up to the lowest of the corner speeds ahead, each raised by what lifting
    // off loses on the way there; lift off above it, and the e-brake well above.
    float target = Mathf::Infinity;
    const float horizon = 20.0f + speed * speed / (2.0f * m_skill.liftOffDecel);
    std::size_t ahead = DriverCourse::kNoCursor;
    for (float d = 0.0f; d <= horizon; d += 4.0f) {
        const float corner = std::sqrt(m_skill.cornerGrip / std::max(m_course.CurvatureAt(m_along + d, ahead), 1e-5f));
        target = std::min(target, std::sqrt(corner * corner + 2.0f * m_skill.liftOffDecel * d));
    }
    const bool gas = speed < target;
    car->UpdateMotor(gas ? 1.0f : 0.0f, !gas);
    car->SetEBrake(speed > target + 6.0f);

    // Steering: the car's travel turns towards its nose, so the nose leads the travel by a
    // slip in proportion to the turn still to make towards the aim point (up to about 50
    // degrees), and the wheel turns the nose there, damped by the yaw rate.
    const float aimAhead = m_skill.aimDistance + m_skill.aimSeconds * speed;
    const float toAim = AngleDiff(Yaw(m_course.PointAt(m_along + aimAhead) - Flat(position)), travel);
    const float slip = Mathf::Clamp(1.6f * toAim, -0.9f, 0.9f);
    const float noseError = AngleDiff(travel + slip, nose);
    car->SetHorizontal(Mathf::Clamp(2.5f * noseError - 0.35f * body->AngularVelocity().y, -1.0f, 1.0f));
}

} // namespace drift::content
