/*
 * Pins down how VxTimer counts, fires, loops, pauses, stops and resets. A table of runs goes
 * through both ManualTick and the ticker, which must give the same result; single tests then cover
 * time scale, pause, reset, stop, bound arguments and empty actions. The rule behind most numbers
 * is that a timer fires on the tick after its length is used up, not on the tick that uses it up.
 * The fixture resets the shared ticker before and after each test.
 */
#include "foundation/timing/VxTimer.h"

#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"
#include "foundation/timing/VxTimerTicker.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Time;
using Vx_Timers::VxTimer;
using Vx_Timers::VxTimerTicker;

class VxTimerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxTimerTicker::ResetForTesting();
        Time::SetMaximumDeltaTime(1.0f); // frames of up to 1 s of game time, uncapped
    }
    void TearDown() override {
        VxTimerTicker::ResetForTesting();
        EngineTest::TearDown();
    }

    /// One frame of `gameSeconds` game time at time scale 2.
    void GameFrame(double gameSeconds) {
        Time::SetTimeScale(2.0f);
        // The frame takes real seconds, so GameFrame(0.5) passes 0.25 and the scale doubles it
        // again.
        Frame(gameSeconds / 2.0);
    }
};

// ---- One run of ticks, through ManualTick and through the ticker at time scale 2 ----------

struct RunCase {
    // Also becomes part of the gtest test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    bool countUp;
    float length;
    // Further runs after the first: 2 gives three fires, 0 gives one, and -1 goes on without end.
    int loops;
    double step; // game seconds per tick
    int ticks;
    std::vector<int> firesOn; // tick numbers, from 1
    bool finished;
    // For a count-up timer this is the time counted so far, which is why such a run can end at its
    // full length.
    double remainingAfter;
};

// Length 1 with steps of 0.25 is used up by ticks 1 to 4, and tick 5 fires and starts the next
// run, hence 5, 10, 15. Steps of 0.3 also need four ticks; the 0.2 they overshoot is dropped, so
// the fires stay five ticks apart. In CountUpEndless, tick 20 fires and restarts from 0, and tick
// 21 leaves 0.25. A count-up timer of zero length has no end to reach: 8 * 0.25 = 2.
const RunCase kRunCases[] = {
    {"CountDownLoopsTwice", false, 1.0f, 2, 0.25, 16, {5, 10, 15}, true, 0.0},
    {"CountDownOnceFiresOnTheTickAfterTheLengthIsUsedUp", false, 1.0f, 0, 0.5, 4, {3}, true, 0.0},
    {"CountDownEndless", false, 1.0f, -1, 0.5, 10, {3, 6, 9}, false, 0.5},
    {"CountDownOvershootIsNotCarried", false, 1.0f, 2, 0.3, 15, {5, 10, 15}, true, 0.0},
    {"CountDownOfZeroLengthFiresEveryTick", false, 0.0f, 1, 0.25, 3, {1, 2}, true, 0.0},
    {"CountUpOnceKeepsItsFullTime", true, 1.0f, 0, 0.25, 6, {5}, true, 1.0},
    {"CountUpEndless", true, 1.0f, -1, 0.25, 21, {5, 10, 15, 20}, false, 0.25},
    {"CountUpOfZeroLengthIsAStopwatch", true, 0.0f, 0, 0.25, 8, {}, false, 2.0},
};

// gtest finds this by argument lookup and prints the case name on failure; without it the struct
// would be shown as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

enum class Driver { ManualTick, TickerAtTimeScale2 };

const char* DriverName(Driver driver) { return driver == Driver::ManualTick ? "Manual" : "Ticker"; }
void PrintTo(Driver driver, std::ostream* os) { *os << DriverName(driver); }

class VxTimerRunTest : public VxTimerTest, public ::testing::WithParamInterface<std::tuple<RunCase, Driver>> {};

TEST_P(VxTimerRunTest, FiresOnTheExpectedTicksAndEndsAsExpected) {
    const auto& [c, driver] = GetParam();
    const bool manual = driver == Driver::ManualTick;
    // The action reads this variable when it fires, so the loop below must count with it and not
    // declare a counter of its own.
    int tick = 0;
    std::vector<int> fired;
    // The last argument turns auto-ticking off for the manual driver; otherwise ManualTick would
    // be ignored.
    auto timer = VxTimer<>::Create(c.length, [&] { fired.push_back(tick); }, c.countUp, c.loops, !manual);
    for (tick = 1; tick <= c.ticks; ++tick) {
        if (manual)
            timer->ManualTick(c.step);
        else
            GameFrame(c.step);
    }
    EXPECT_EQ(fired, c.firesOn);
    EXPECT_EQ(timer->bTimerFinished, c.finished);
    EXPECT_EQ(timer->bActive, !c.finished);
    EXPECT_NEAR(timer->timeRemaining, c.remainingAfter, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Runs, VxTimerRunTest,
                         ::testing::Combine(::testing::ValuesIn(kRunCases),
                                            ::testing::Values(Driver::ManualTick, Driver::TickerAtTimeScale2)),
                         [](const auto& info) {
                             // The std::string is needed because two C strings cannot be added.
                             // Names come out as CountDownEndless_Manual or
                             // CountDownEndless_Ticker.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    DriverName(std::get<1>(info.param));
                         });

// ---- Game time, pause, stop and reset ---------------------------------------------------------

TEST_F(VxTimerTest, TimeScaleZeroHoldsAutoTickedTimersAndScaleTwoRunsThemAtDoubleSpeed) {
    int downFires = 0;
    int upFires = 0;
    auto down = VxTimer<>::Create(1.0f, [&] { ++downFires; });
    auto up = VxTimer<>::Create(1.0f, [&] { ++upFires; }, true);
    Time::SetTimeScale(0.0f);
    // Three seconds of real time, three times the timers' length, would have fired both if real
    // time counted.
    Frames(30, 0.1);
    EXPECT_DOUBLE_EQ(down->timeRemaining, 1.0);
    EXPECT_DOUBLE_EQ(up->timeRemaining, 0.0);

    Time::SetTimeScale(2.0f);
    Frames(2, 0.25); // 1 s of game time in 0.5 s of real time
    EXPECT_DOUBLE_EQ(down->timeRemaining, 0.0);
    EXPECT_DOUBLE_EQ(up->timeRemaining, 1.0);
    // Both have just reached their end, 0 for the one and 1 for the other, but firing waits for
    // the next frame.
    EXPECT_EQ(downFires + upFires, 0);
    Frame(0.25);
    EXPECT_EQ(downFires, 1);
    EXPECT_EQ(upFires, 1);
}

TEST_F(VxTimerTest, PauseHoldsStartAndResetResumeAndManualTickIsIgnoredWhenAutoTicked) {
    int fires = 0;
    // The int 1 is a loop count; a bool in this place, as in the test above, asks for a count-up
    // timer.
    auto timer = VxTimer<>::Create(1.0f, [&] { ++fires; }, 1);
    GameFrame(0.25);
    // Five seconds would use up the whole run if they were counted.
    timer->ManualTick(5.0);
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 0.75) << "ManualTick does nothing to an auto-ticked timer";

    timer->Pause();
    GameFrame(0.25);
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 0.75);
    timer->Start();
    GameFrame(0.25);
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 0.5) << "Start resumes without resetting the time";

    timer->Pause();
    timer->Reset();
    EXPECT_FALSE(timer->bPaused);
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 1.0);
    GameFrame(0.25);
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 0.75);

    auto manual = VxTimer<>::Create(1.0f, [&] { ++fires; }, 0, false);
    manual->Pause();
    // Pause holds a manual timer too: the 2 s would otherwise use up its length of 1.
    manual->ManualTick(2.0);
    EXPECT_DOUBLE_EQ(manual->timeRemaining, 1.0);
    GameFrame(0.25);
    EXPECT_DOUBLE_EQ(manual->timeRemaining, 1.0) << "the ticker never ticks a manual timer";
    EXPECT_EQ(fires, 0);
}

TEST_F(VxTimerTest, ResetRestoresTheRunsAndACountUpTimerThenFiresOnItsNextTick) {
    int fires = 0;
    auto timer = VxTimer<>::Create(1.0f, [&] { ++fires; }, true, 2, false);
    // Four ticks reach the length of 1; the fifth fires and takes one of the two loops.
    for (int i = 0; i < 5; ++i) timer->ManualTick(0.25);
    ASSERT_EQ(fires, 1);
    EXPECT_EQ(timer->loopsLeft, 1);

    timer->Reset();
    EXPECT_EQ(timer->loopsLeft, 2);
    // One tick is enough here, where the first run needed five; firing then starts the count again
    // from 0.
    timer->ManualTick(0.25);
    EXPECT_EQ(fires, 2) << "reset puts a count-up timer at its full length";
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 0.0);
}

TEST_F(VxTimerTest, StopFinishesTheTimerAndNoFurtherTickFiresIt) {
    int fires = 0;
    auto timer = VxTimer<>::Create(0.25f, [&] { ++fires; }, -1);
    GameFrame(0.25);
    GameFrame(0.25);
    ASSERT_EQ(fires, 1);
    timer->Stop();
    EXPECT_TRUE(timer->bTimerFinished);
    EXPECT_FALSE(timer->bActive);
    // Each run of this endless timer takes two frames, so six frames would have fired it three
    // more times.
    for (int i = 0; i < 6; ++i) GameFrame(0.25);
    EXPECT_EQ(fires, 1);
}

// ---- Bound arguments and empty actions ------------------------------------------------------------

TEST_F(VxTimerTest, GenericFormsRunTheirActionWithTheBoundArguments) {
    std::vector<std::string> seen;
    // The 7 is the bound argument, not a loop count: options start only after one value for each
    // template type.
    auto one = VxTimer<int>::Create(0.5f, [&](int a) { seen.push_back("1:" + std::to_string(a)); }, 7);
    auto two = VxTimer<int, std::string>::Create(
        0.5f, [&](int a, std::string b) { seen.push_back("2:" + std::to_string(a) + b); }, 7, "b", true);
    auto three = VxTimer<int, std::string, double>::Create(
        0.5f, [&](int a, std::string b, double c) { seen.push_back("3:" + std::to_string(a) + b + std::to_string(c)); },
        7, "b", 2.5, 1);
    auto four = VxTimer<int, std::string, double, char>::Create(
        0.5f,
        [&](int a, std::string b, double c, char d) {
            seen.push_back("4:" + std::to_string(a) + b + std::to_string(c) + d);
        },
        7, "b", 2.5, 'd', false, 0, false);
    EXPECT_TRUE(two->bIsCountUpTimer);
    EXPECT_EQ(three->loopCount, 1);
    EXPECT_FALSE(four->bAutoTick);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

    for (int i = 0; i < 6; ++i) GameFrame(0.25);
    // The first two frames use up 0.5 s and frame 3 fires the three auto-ticked timers in creation
    // order. Only the third has a loop left, and fires again on frame 6. std::to_string writes a
    // double with six decimals, hence 2.500000.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:7", "2:7b", "3:7b2.500000", "3:7b2.500000"}));

    seen.clear();
    for (int i = 0; i < 3; ++i) four->ManualTick(0.25);
    EXPECT_EQ(seen, (std::vector<std::string>{"4:7b2.500000d"}));
}

TEST_F(VxTimerTest, EmptyActionIsRefusedWithAWarningAndTheTimerStillRunsItsCourse) {
    const std::string warning = "VxTimer: empty action refused; the timer runs nothing when it fires";
    auto plain = VxTimer<>::Create(0.25f, nullptr, 1);
    auto bound = VxTimer<int, int>::Create(0.25f, nullptr, 1, 2, true, 0, false);
    // Counted before the first tick, so the two warnings come from Create.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, warning));

    // The plain timer needs all four ticks: two runs of one tick to use up 0.25 and one to fire.
    for (int i = 0; i < 4; ++i) {
        GameFrame(0.25);
        bound->ManualTick(0.25);
    }
    EXPECT_TRUE(plain->bTimerFinished);
    EXPECT_TRUE(bound->bTimerFinished);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u) << "firing logs nothing more";
}

} // namespace
