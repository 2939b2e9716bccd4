/*
 * Exercises the component that ticks auto-ticked timers: when its object appears, how long it
 * holds a timer, in what order timers run, and what is forgotten when it is disabled or its scene
 * unloads. The ticker is reached through a static Instance(), so the fixture resets it around each
 * test. Tests create timers, advance frames with Step and read the fire counts and the time
 * remaining.
 */
#include "foundation/timing/VxTimerTicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"
#include "foundation/timing/VxTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Time;
using Vx_Timers::VxTimer;
using Vx_Timers::VxTimerTicker;

class VxTimerTickerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxTimerTicker::ResetForTesting();
        Time::SetTimeScale(2.0f);
    }
    void TearDown() override {
        // Mirrors SetUp: the ticker is reset while the engine fixture is still in place.
        VxTimerTicker::ResetForTesting();
        EngineTest::TearDown();
    }

    /// One frame of 0.25 s of game time (0.125 s real at time scale 2).
    void Step(int count = 1) { Frames(count, 0.125); }

    static int LiveObjectsNamed(const std::string& name) {
        int count = 0;
        // Entries can be null or waiting for destruction; neither counts as live.
        for (engine::GameObject* go : engine::GameObject::All())
            if (go && !go->IsDestroyPending() && go->GetName() == name) ++count;
        return count;
    }
};

TEST_F(VxTimerTickerTest, FirstAutoTickedTimerCreatesOneTickerObjectInTheActiveScene) {
    auto manual = VxTimer<>::Create(1.0f, [] {}, 0, false);
    EXPECT_EQ(LiveObjectsNamed("VxTimerTicker"), 0) << "a manual timer never asks for a ticker";

    auto a = VxTimer<>::Create(1.0f, [] {});
    auto b = VxTimer<>::Create(1.0f, [] {});
    VxTimerTicker* ticker = VxTimerTicker::Instance();
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(LiveObjectsNamed("VxTimerTicker"), 1);
    EXPECT_EQ(ticker->GetGameObject()->GetScene(), engine::SceneManager::GetActiveScene());
}

TEST_F(VxTimerTickerTest, TickerKeepsAStartedTimerAliveAndReleasesItAtTheEndOfItsLastFrame) {
    int fires = 0;
    // The test keeps only a weak pointer, so its expiry shows when the ticker lets go of the
    // timer.
    std::weak_ptr<VxTimer<>> watch = VxTimer<>::Create(0.25f, [&] { ++fires; });
    ASSERT_FALSE(watch.expired()) << "the ticker holds the timer without its creator";
    // The first step brings 0.25 down to 0 without firing; the second finds the time used up and
    // fires.
    Step();
    EXPECT_EQ(fires, 0);
    Step();
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(watch.expired()) << "finished in this frame, dropped at its end";
}

TEST_F(VxTimerTickerTest, TimerStoppedByItsOwnActionIsDroppedInTheSameFrame) {
    std::shared_ptr<VxTimer<>> timer;
    int fires = 0;
    // Captured by reference, since `timer` is assigned only after Create returns; the action first
    // runs in Step.
    timer = VxTimer<>::Create(0.0f, [&] {
        ++fires;
        timer->Stop();
    }, -1);
    Step();
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(timer->bTimerFinished);
    EXPECT_FALSE(timer->bActive);

    // Reset alone makes it active but it is no longer registered; Start registers it again.
    timer->Reset();
    Step(3);
    EXPECT_EQ(fires, 1);
    timer->Start();
    Step();
    EXPECT_EQ(fires, 2);
}

TEST_F(VxTimerTickerTest, TimersRunInRegistrationOrderAndOnesRegisteredDuringThePassTickInIt) {
    std::vector<std::string> order;
    std::shared_ptr<VxTimer<>> late;
    auto first = VxTimer<>::Create(0.0f, [&] {
        order.push_back("first");
        late = VxTimer<>::Create(0.0f, [&] { order.push_back("late"); });
    });
    auto second = VxTimer<>::Create(0.0f, [&] { order.push_back("second"); });
    // Timers of zero length fire on their first tick, so one step is enough to record the whole
    // order.
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(VxTimerTickerTest, RegistrationIsUniqueAndRemoveTimerStopsTicking) {
    auto timer = VxTimer<>::Create(1.0f, [] {});
    timer->Start();
    VxTimerTicker::Instance()->AddTimer(timer);
    Step();
    // Create, Start and AddTimer each register the timer. If all three counted, one step would
    // leave 1 - 3 * 0.25 = 0.25.
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 0.75) << "ticked once per frame";

    VxTimerTicker::Instance()->RemoveTimer(timer.get());
    Step(2);
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 0.75);
    // Removal only ends the ticking; the timer's own state stays as it was.
    EXPECT_TRUE(timer->bActive);

    VxTimerTicker::Instance()->AddTimer(nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "VxTimerTicker.AddTimer: no timer given"));
}

TEST_F(VxTimerTickerTest, DisablingTheTickerForgetsEveryRegisteredTimer) {
    auto timer = VxTimer<>::Create(1.0f, [] {});
    VxTimerTicker* ticker = VxTimerTicker::Instance();
    Step();
    ticker->SetEnabled(false);
    ticker->SetEnabled(true);
    Step(2);
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 0.75);
    // Start registers the timer again and keeps its time, so the next step goes from 0.75 to 0.5.
    timer->Start();
    Step();
    EXPECT_DOUBLE_EQ(timer->timeRemaining, 0.5);
}

TEST_F(VxTimerTickerTest, AfterItsSceneUnloadsANewTickerTicksOnlyTheTimersStartedSince) {
    engine::SceneManager::RegisterScene("next", [] {});
    auto old = VxTimer<>::Create(1.0f, [] {});
    Step();
    engine::SceneManager::LoadScene("next");
    EXPECT_EQ(LiveObjectsNamed("VxTimerTicker"), 0) << "the ticker is not kept across loads";

    auto fresh = VxTimer<>::Create(1.0f, [] {});
    EXPECT_EQ(LiveObjectsNamed("VxTimerTicker"), 1);
    EXPECT_EQ(VxTimerTicker::Instance()->GetGameObject()->GetScene(), engine::SceneManager::GetActiveScene());
    Step(2);
    // Two steps since the load give 1 - 2 * 0.25 = 0.5, while the old timer keeps the 0.75 left by
    // its single step before the load.
    EXPECT_DOUBLE_EQ(fresh->timeRemaining, 0.5);
    EXPECT_DOUBLE_EQ(old->timeRemaining, 0.75) << "forgotten with the old ticker";
    EXPECT_TRUE(old->bActive);
}

} // namespace
