#pragma once
// The scripted driver: a component on the player car that works the player's own inputs only,
// as a player with the on-screen wheel and no game controller does: the throttle
// (UpdateMotor), the e-brake and the wheel (SetHorizontal). It follows a smooth line through
// the start, the checkpoint chain (branch "a" at the fork) and a run-out past the finish,
// steers for a point ahead on it, lets the car drift through the curves and lifts off before
// them. The skill says how boldly; a seed other than 0 varies the aim and the corner speeds
// by a few percent.
//
// The inputs are set in the late-frame pass, after the car has moved in the frame, for the
// next frame's physics steps, while the race runs and after the finish (the car rolls on past
// the line); in every other race phase the car is left alone. The course is built from the
// race controller's checkpoints on the first drive unless FollowCourse was called.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

class carController;
class GameController;
namespace engine {
class Rigidbody;
}

namespace drift::content {

/// How boldly the scripted driver goes.
struct DriverSkill {
    /// Shown in tables.
    const char* name = "";
    /// Lateral acceleration the driver plans its corner speeds with, m/s^2: higher carries
    /// more speed into a curve and so a wider drift.
    float cornerGrip = 20.0f;
    /// How far ahead on the course the driver aims: metres, plus seconds times the speed.
    float aimDistance = 15.0f;
    float aimSeconds = 0.6f;
    /// Deceleration the driver counts on when lifting off before a curve, m/s^2.
    float liftOffDecel = 9.0f;
};

/// The line the driver follows, on the ground plane: the start, the checkpoint chain and a
/// run-out, sampled every 2 m along a spline through them.
class DriverCourse {
public:
    /// False (and the course left empty) when the race has fewer than two checkpoints of the
    /// main line to follow.
    bool Build(const GameController& race, const engine::Vector3& start);
    bool Empty() const { return m_points.empty(); }
    /// Metres from the start to the end of the run-out (0 when empty).
    float Length() const { return m_along.empty() ? 0.0f : m_along.back(); }
    /// Metres along the course of the point nearest `p`, searched near `hint` (the previous
    /// answer), so that a curve doubling back is never mistaken for the car's place.
    float Project(const engine::Vector3& p, float hint) const;
    /// The point `s` metres along (clamped to the ends).
    engine::Vector3 PointAt(float s) const;
    /// Unsigned heading change per metre at `s`, radians per metre.
    float CurvatureAt(float s) const;
    /// The same, walking on from `cursor`: a course sample left by a call for an `s` no
    /// larger than this one (kNoCursor searches the whole course). Looks ahead along the
    /// course without searching it again for each distance.
    float CurvatureAt(float s, std::size_t& cursor) const;
    static constexpr std::size_t kNoCursor = static_cast<std::size_t>(-1);

private:
    std::size_t Index(float s) const;

    std::vector<engine::Vector3> m_points;
    std::vector<float> m_along;
    std::vector<float> m_curvature;
};

class ScriptedDriver : public engine::MonoBehaviour {
    ENGINE_CLASS(ScriptedDriver, engine::MonoBehaviour)
public:
    ScriptedDriver() = default;

    /// The graded skills, weakest first: "steady", "keen", "bold".
    static const std::vector<DriverSkill>& Grades();
    /// The skill at `level` 0..1 (clamped): 0, 0.5 and 1 are the three grades exactly, levels
    /// between them mix the two neighbours linearly. Named after the grade at or below it.
    static DriverSkill SkillAt(float level);

    /// Sets the skill and the seed; call before the first drive.
    void Configure(const DriverSkill& skill, std::uint32_t seed);
    /// Builds the course from `race`'s checkpoints, beginning at `start` (world space). False,
    /// with the course left empty, when the race has no checkpoint chain to follow.
    bool FollowCourse(const GameController& race, const engine::Vector3& start);

    /// While the race runs or has finished: the inputs for the next physics step.
    void LateUpdate() override;
    /// Sets the car's inputs once, now, from where it is and how it moves. Does nothing
    /// without a course, without the car's driving component and body, or while the body is
    /// kinematic (the car is being placed or replayed).
    void Drive();

    /// Metres along the course at the last drive.
    float Along() const { return m_along; }
    const DriverCourse& Course() const { return m_course; }
    const DriverSkill& Skill() const { return m_skill; }

private:
    DriverSkill m_skill;
    DriverCourse m_course;
    float m_along = 0.0f;
    /// The course was tried on the first drive and there was none (warned once).
    bool m_noCourse = false;
    engine::Handle<carController> m_car;
    engine::Handle<engine::Rigidbody> m_body;
};

} // namespace drift::content
