// The scripted driver: its skill levels, when it takes the wheel and when it leaves the car
// alone. What it drives like is proven by the ghost records, which it regenerates byte for byte.

#include "devtools/ScriptedDriver.h"

#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace scripted_driver_test {

using drift::content::DriverSkill;
using drift::content::ScriptedDriver;

// Levels outside 0 to 1 are clamped and NaN counts as 0. Between grades the numbers mix linearly:
// 0.25 lies halfway from steady to keen, so the grip is (20 + 30) / 2 = 25. The name is not mixed
// but comes from the lower grade, which is why 0.75 is still "keen".
TEST(ScriptedDriverSkill, TheGradesSitAtZeroHalfAndOneAndLevelsBetweenMixTheNeighbours) {
    struct Case {
        float level;
        const char* name;
        float cornerGrip, aimDistance, aimSeconds;
    };
    const std::vector<Case> cases = {
        {0.0f, "steady", 20.0f, 15.0f, 0.6f},
        {0.5f, "keen", 30.0f, 20.0f, 0.8f},
        {1.0f, "bold", 40.0f, 25.0f, 1.0f},
        {0.25f, "steady", 25.0f, 17.5f, 0.7f},
        {0.75f, "keen", 35.0f, 22.5f, 0.9f},
        {-3.0f, "steady", 20.0f, 15.0f, 0.6f},
        {7.0f, "bold", 40.0f, 25.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), "steady", 20.0f, 15.0f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const DriverSkill skill = ScriptedDriver::SkillAt(c.level);
        EXPECT_STREQ(skill.name, c.name);
        EXPECT_FLOAT_EQ(skill.cornerGrip, c.cornerGrip);
        EXPECT_FLOAT_EQ(skill.aimDistance, c.aimDistance);
        EXPECT_FLOAT_EQ(skill.aimSeconds, c.aimSeconds);
        // The same in every case, mixed or clamped, so it has no column in the table.
        EXPECT_FLOAT_EQ(skill.liftOffDecel, 9.0f);
    }
    // The grades themselves, exactly: the ghost records were driven with them.
    for (std::size_t i = 0; i < ScriptedDriver::Grades().size(); ++i) {
        // The grades are half a level apart, so index i sits at level i * 0.5. EXPECT_EQ allows no
        // rounding here, unlike the float comparisons above: mixing must return a grade unchanged
        // when the level hits it.
        const DriverSkill at = ScriptedDriver::SkillAt(static_cast<float>(i) * 0.5f);
        EXPECT_EQ(at.cornerGrip, ScriptedDriver::Grades()[i].cornerGrip);
        EXPECT_EQ(at.aimSeconds, ScriptedDriver::Grades()[i].aimSeconds);
    }
}

// Adds a driver to the player car of a loaded track. Each test asserts its own setup, since the
// helper reports failure only by returning null.
class ScriptedDriverTest : public drift::testing::PlayerCarTest {
protected:
    /// The player car on the track's first start point with a keen driver.
    ScriptedDriver* DriverOnTrack() {
        // The scene must be loaded before the start point can be looked up in it.
        if (!LoadTrack(TRACKS::GetSceneNameFromTrack(CONST::TRACK_TYPE))) return nullptr;
        const engine::GameObject* start = engine::GameObject::Find("start_01");
        if (!start) return nullptr;
        // Placed 0.5 above the start point, so the car first has to drop onto its wheels; the test
        // gives it steps for that before it measures anything.
        car = MakeCar(start->GetTransform()->Position() + engine::Vector3(0.0f, 0.5f, 0.0f),
                      start->GetTransform()->Rotation());
        if (!car) return nullptr;
        controller->SetPlayer(car);
        auto* driver = car->GetGameObject()->AddComponent<ScriptedDriver>();
        // Level 0.5 is exactly the keen grade, with nothing mixed in.
        driver->Configure(ScriptedDriver::SkillAt(0.5f), 0);
        return driver;
    }

    // Null until DriverOnTrack or the test itself makes the car.
    carController* car = nullptr;
};

// Walks one car through the race by writing the controller's state directly. The idle states have
// to come first: once the race has run, the course is built and the check that it is empty could
// no longer hold.
TEST_F(ScriptedDriverTest, TakesTheWheelOnlyWhileTheRaceRunsOrHasFinished) {
    ScriptedDriver* driver = DriverOnTrack();
    ASSERT_NE(driver, nullptr);
    controller->gameCurrentState = GameState::GameCountDown;
    Steps(50); // the car settles on its wheels

    // These include states from after the start, such as the pause and the replay, where the
    // driver must keep its hands off too.
    const std::vector<GameState> idle = {GameState::GameInactive,      GameState::GameIntro,
                                         GameState::GameIntroFade,     GameState::GameCountDownFade,
                                         GameState::GameCountDownStart, GameState::GameCountDown,
                                         GameState::GamePaused,        GameState::GameReplay,
                                         GameState::GameEnding};
    for (const GameState state : idle) {
        SCOPED_TRACE(static_cast<int>(state));
        controller->gameCurrentState = state;
        // 0.25 marks the throttle as untouched. It differs from the driver's full throttle of 1.0
        // and is exact in binary, so it can be compared with ==. It is written again for each
        // state so that every pass stands alone.
        car->SetSpeedUserGoal(0.25f);
        Steps(1);
        EXPECT_EQ(car->SpeedUserGoal(), 0.25f) << "the throttle is the player's";
        EXPECT_TRUE(driver->Course().Empty()) << "no course is built before the race runs";
    }

    controller->gameCurrentState = GameState::GameRunning;
    // A single step has to be enough both to build the course and to set the throttle.
    Steps(1);
    ASSERT_FALSE(driver->Course().Empty()) << "the course comes from the race's checkpoints";
    EXPECT_EQ(car->SpeedUserGoal(), 1.0f) << "full throttle from a standing start";
    // At 100 steps a second this is four seconds, so passing 40 needs an average above 10 units a
    // second from standstill.
    Steps(400);
    EXPECT_GT(driver->Along(), 40.0f) << "four seconds along the course";
    EXPECT_LT(driver->Along(), driver->Course().Length());
    {
        // Looking ahead by walking the course finds what a search at each distance finds:
        // before the start, on repeated and tiny steps, across the whole course and past its end.
        const drift::content::DriverCourse& course = driver->Course();
        // The cursor carries the position of the walk from one call to the next, and kNoCursor
        // begins a new one. The overload without a cursor searches afresh each time and serves as
        // the reference.
        std::size_t cursor = drift::content::DriverCourse::kNoCursor;
        std::vector<float> distances = {-5.0f, 0.0f, 0.0f, 0.001f, 3.0f, 3.0f};
        // The distances never decrease, so the shared cursor only has to move forward.
        for (float s = 4.0f; s < course.Length() + 30.0f; s += 2.7f) distances.push_back(s);
        for (const float s : distances) {
            SCOPED_TRACE(s);
            EXPECT_EQ(course.CurvatureAt(s, cursor), course.CurvatureAt(s));
        }
        // The last walk ended beyond the course, so the cursor is reset before asking for a
        // distance further back.
        cursor = drift::content::DriverCourse::kNoCursor;
        EXPECT_EQ(course.CurvatureAt(driver->Along(), cursor), course.CurvatureAt(driver->Along())) << "a fresh walk";
    }

    controller->gameCurrentState = GameState::GameFinished;
    // The marker again, but now it must be overwritten. What the driver chooses instead is left
    // open, since it depends on where the car is.
    car->SetSpeedUserGoal(0.25f);
    Steps(1);
    EXPECT_NE(car->SpeedUserGoal(), 0.25f) << "it drives on past the finish";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ScriptedDriverTest, WithoutCheckpointsItWarnsOnceAndLeavesTheCarAlone) {
    // Plain ground in place of a track scene, so there are no checkpoints to build a course from.
    MakeGround();
    car = MakeCar();
    ASSERT_NE(car, nullptr);
    controller->SetPlayer(car);
    auto* driver = car->GetGameObject()->AddComponent<ScriptedDriver>();
    car->SetSpeedUserGoal(0.25f);

    // Several steps, because a warning repeated on each step would only show up as a count above
    // one.
    Steps(5);

    EXPECT_TRUE(driver->Course().Empty());
    EXPECT_EQ(car->SpeedUserGoal(), 0.25f);
    int warnings = 0;
    // Each message adds 1 or 0. Matching the text as well as the level keeps unrelated warnings
    // out of the count.
    for (const engine::LogMessage& m : log.Messages())
        warnings += m.level == engine::LogLevel::Warning &&
                    m.text.find("ScriptedDriver: the race has no checkpoint chain") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

} // namespace scripted_driver_test
