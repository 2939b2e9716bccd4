/*
 * Checks calls scheduled by method name with Invoke and InvokeRepeating: when they fire, how they
 * are cancelled and what ends them. The fixture sets the time scale to 2, so a frame of 1/60 s
 * adds 1/30 s of game time and a delay counted in real time would show.
 */
#include "TestComponents.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Timed : public MonoBehaviour {
    ENGINE_CLASS(Timed, MonoBehaviour)
public:
    // The names registered here are the ones the tests schedule by; a name not listed, like
    // Missing, ends in a logged error.
    static void Describe(ClassBuilder<Timed>& c) {
        c.Method("Tick", &Timed::Tick);
        c.Method("Chain", &Timed::Chain);
        c.Method("Other", &Timed::Other);
    }
    std::vector<float> ticks; // game time of each call
    int chains = 0;
    int others = 0;
    void Tick() { ticks.push_back(Time::GameTime()); }
    // Re-schedules itself with no delay: must run once per pass, never recursively.
    void Chain() {
        ++chains;
        Invoke("Chain", 0.0f);
    }
    void Other() { ++others; }
};

class InvokeTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetTimeScale(2.0f);
        timed = GameObject::Create("timer")->AddComponent<Timed>();
    }
    Timed* timed = nullptr;
};

} // namespace

TEST_F(InvokeTest, DelayIsInGameTime) {
    timed->Invoke("Tick", 1.0f);
    Frames(29, 1.0 / 60.0); // 0.967 s of game time
    EXPECT_TRUE(timed->ticks.empty());
    EXPECT_TRUE(timed->IsInvoking("Tick"));
    // 31 frames make 31/30 = 1.033 s, just past the delay.
    Frames(2, 1.0 / 60.0);
    ASSERT_EQ(timed->ticks.size(), 1u);
    EXPECT_GE(timed->ticks[0], 1.0f);
    EXPECT_FALSE(timed->IsInvoking());
}

TEST_F(InvokeTest, RepeatingCallsKeepTheirPeriodUntilCancelled) {
    timed->InvokeRepeating("Tick", 0.5f, 0.25f);
    Frames(60, 1.0 / 60.0); // two game seconds: calls at 0.5, 0.75, ... 2.0
    // The first call at 0.5 and six more periods of 0.25 end exactly at 2.0, hence 7.
    EXPECT_EQ(timed->ticks.size(), 7u);
    timed->CancelInvoke("Tick");
    Frames(60, 1.0 / 60.0);
    EXPECT_EQ(timed->ticks.size(), 7u);
}

TEST_F(InvokeTest, SeveralPendingCallsOfOneNameAllFireAndCancelTakesThemAll) {
    timed->Invoke("Tick", 0.1f);
    timed->Invoke("Tick", 0.2f);
    timed->Invoke("Other", 0.1f);
    // Ten frames are 0.33 s of game time, enough for both delays.
    Frames(10);
    EXPECT_EQ(timed->ticks.size(), 2u);
    timed->Invoke("Tick", 0.1f);
    timed->Invoke("Tick", 0.1f);
    timed->Invoke("Other", 0.1f);
    timed->CancelInvoke("Tick");
    EXPECT_TRUE(timed->IsInvoking());
    EXPECT_FALSE(timed->IsInvoking("Tick"));
    Frames(10);
    EXPECT_EQ(timed->ticks.size(), 2u);
    EXPECT_EQ(timed->others, 2);
}

TEST_F(InvokeTest, NothingFiresAtTimeScaleZero) {
    timed->Invoke("Tick", 0.0f);
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(timed->ticks.empty());
    Time::SetTimeScale(2.0f);
    // The call with no delay was held, not lost: it fires once on the first frame whose time
    // advances.
    Frame();
    EXPECT_EQ(timed->ticks.size(), 1u);
}

TEST_F(InvokeTest, ZeroDelayFromInsideACallRunsOnTheNextPass) {
    timed->Invoke("Chain", 0.0f);
    Frame();
    EXPECT_EQ(timed->chains, 1);
    Frames(3);
    // One call per frame: 1 from the first frame and 3 from these.
    EXPECT_EQ(timed->chains, 4);
}

TEST_F(InvokeTest, CallsKeepRunningWhileInactiveAndDieWithTheComponent) {
    timed->InvokeRepeating("Tick", 0.0f, 0.1f);
    timed->GetGameObject()->SetActive(false);
    Frames(6, 0.05); // 0.6 game seconds
    // Calls are due every 0.1 s over 0.6 s; the bound of 5 leaves room for rounding at the edges.
    EXPECT_GE(timed->ticks.size(), 5u);
    Handle<Timed> h(timed);
    Object::Destroy(timed->GetGameObject());
    Frame();
    EXPECT_FALSE(h);
    Frames(5); // the pending repeat must not touch the freed component
}

TEST_F(InvokeTest, UnknownMethodIsALoggedError) {
    timed->Invoke("Missing", 0.0f);
    Frame();
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Missing"));
    EXPECT_FALSE(timed->IsInvoking());
}

TEST_F(InvokeTest, RepeatingWithoutAPeriodIsRefused) {
    timed->InvokeRepeating("Tick", 0.0f, 0.0f);
    // With a period of zero the next call would be due at the same moment, so nothing is
    // scheduled.
    EXPECT_FALSE(timed->IsInvoking());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}
