#include "race/flow/TimeManager.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace TimeManager_test {

/// Real seconds of the test frames: 0.25 s of game time at time scale 2, exact in binary.
constexpr double kFrame = 0.125;

class NetworkClockTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Time::SetTimeScale(2.0f);
        clock = engine::GameObject::Create("NtTimer")->AddComponent<TimeManager>();
    }
    TimeManager* clock = nullptr;
};

TEST_F(NetworkClockTest, AtTimeScaleZeroOneRequestGoesOutThenTheClockWaitsForTheScale) {
    Frames(3, kFrame);
    EXPECT_EQ(clock->RequestsSent(), 0); // not running before Init
    EXPECT_EQ(TimeManager::Instance(), clock);

    engine::Time::SetTimeScale(0.0f);
    clock->Init();
    Frames(50, kFrame);
    EXPECT_EQ(clock->RequestsSent(), 1);

    engine::Time::SetTimeScale(2.0f);
    Frames(24, kFrame); // 6 game seconds: 3 x the scale, not yet more
    EXPECT_EQ(clock->RequestsSent(), 1);
    Frames(4, kFrame);
    EXPECT_EQ(clock->RequestsSent(), 2);
}

TEST_F(NetworkClockTest, BeforeTheFirstAnswerTheServerClockCountsFromZero) {
    clock->Init();
    Frames(16, kFrame); // 4 game seconds, 2 real
    EXPECT_DOUBLE_EQ(clock->AveragePing(), 0.0);
    EXPECT_DOUBLE_EQ(clock->NetworkTime(), 2000.0);
}

TEST_F(NetworkClockTest, OneAnswerOnlyGivesItsRoundTripAsTheAverage) {
    clock->Init();
    Frame(kFrame); // the first request, at game time 0.25
    ASSERT_EQ(clock->RequestsSent(), 1);
    Frames(4, kFrame);
    clock->Synchronize(10000.0);
    // The round trip is measured on the game clock: 1 game second, half a real one.
    EXPECT_DOUBLE_EQ(clock->AveragePing(), 1000.0);
    EXPECT_DOUBLE_EQ(clock->NetworkTime(), 10500.0);
    Frames(8, kFrame); // 2 game seconds, 1 real
    EXPECT_DOUBLE_EQ(clock->NetworkTime(), 11500.0);

    // Never read at scale 0 in a race; if it is, the last estimate stands.
    engine::Time::SetTimeScale(0.0f);
    Frames(4, kFrame);
    EXPECT_DOUBLE_EQ(clock->NetworkTime(), 11500.0);
}

TEST_F(NetworkClockTest, TheAverageCoversTheLastTenAnswers) {
    clock->Init();
    Frame(kFrame);
    // Answers 0.25, 0.5, ... game seconds after the one request (no second is due before 6).
    for (int answer = 1; answer <= 11; ++answer) {
        Frame(kFrame);
        clock->Synchronize(0.0);
        if (answer == 10) {
            EXPECT_DOUBLE_EQ(clock->AveragePing(), 1375.0); // 250 .. 2500
        }
    }
    EXPECT_DOUBLE_EQ(clock->AveragePing(), 1625.0); // 500 .. 2750
    EXPECT_EQ(clock->RequestsSent(), 1);
}

} // namespace TimeManager_test
