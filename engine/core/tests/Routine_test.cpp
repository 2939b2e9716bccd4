/*
 * Tests coroutines run by a component: when each kind of wait resumes, and how routines end.
 * Runner's routines note each step together with the frame number, and the tests drive time by
 * hand through Frame and Frames, so the expected steps are exact. LiveCounter shows whether the
 * locals of a routine that never finishes by itself were destroyed when it was stopped.
 */
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Counts live instances so tests can see a stopped routine's locals were destroyed.
struct LiveCounter {
    // Shared by the whole test program, so a routine left running in one test would upset the
    // counts in the next.
    static inline int live = 0;
    LiveCounter() { ++live; }
    ~LiveCounter() { --live; }
};

struct ManualOperation : AsyncOperation {
    bool done = false;
    bool IsDone() const override { return done; }
};

class Runner : public MonoBehaviour {
    ENGINE_CLASS(Runner, MonoBehaviour)
public:
    std::vector<std::string> steps;
    bool flag = false;

    // Produces entries such as "b@2", meaning step b ran in frame 2.
    void Mark(const std::string& s) { steps.push_back(s + "@" + std::to_string(Time::FrameCount())); }

    Routine Frames() {
        Mark("a");
        co_await NextFrame{};
        Mark("b");
        co_await NextFrame{};
        Mark("c");
    }
    Routine GameSeconds(float s) {
        co_await WaitForSeconds{s};
        Mark("game");
    }
    Routine RealSeconds(float s) {
        co_await WaitForSecondsRealtime{s};
        Mark("real");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate{};
        Mark("fixed" + std::to_string(Time::FixedStepCount()));
    }
    Routine Until() {
        // The condition reads flag through this each time it is evaluated, so a test can change
        // the flag while the routine is suspended.
        co_await WaitUntil{[this] { return flag; }};
        Mark("until");
        co_await WaitWhile{[this] { return flag; }};
        Mark("while");
    }
    Routine Child() {
        Mark("child-start");
        co_await NextFrame{};
        Mark("child-end");
    }
    Routine Parent() {
        // Awaits a routine directly, without StartCoroutine. Waiter differs in that it awaits the
        // handle of one already started on its own.
        co_await Child();
        Mark("parent-after-child");
    }
    Routine Waiter(Coroutine other) {
        co_await other;
        Mark("waited");
    }
    Routine Async(std::shared_ptr<ManualOperation> op) {
        co_await op;
        Mark("async");
    }
    Routine Forever() {
        // Lives in the coroutine's own frame. As the loop never exits, its destructor runs only
        // when that frame is destroyed from outside.
        LiveCounter keep;
        for (;;) co_await NextFrame{};
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

class RoutineTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The object is created after the base SetUp, so that the fixture is ready before anything
        // is added.
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

} // namespace

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    Frame(); // frame 1
    runner->StartCoroutine(runner->Frames());
    EXPECT_THAT(runner->steps, ElementsAre("a@1"));
    // Two waits need two frames. The third frame shows that a finished routine adds nothing more.
    Frames(3);
    EXPECT_THAT(runner->steps, ElementsAre("a@1", "b@2", "c@3"));
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndStallAtZero) {
    Time::SetTimeScale(2.0f);
    runner->StartCoroutine(runner->GameSeconds(1.0f));
    runner->StartCoroutine(runner->RealSeconds(1.0f));
    // At scale 2 each frame adds 1/30 s of game time, so one game second is reached in frame 30.
    // The real-time wait needs 60 frames and is still pending after 31.
    Frames(31, 1.0 / 60.0); // 0.52 real s, 1.03 game s
    EXPECT_THAT(runner->steps, ElementsAre("game@30"));

    runner->steps.clear();
    Time::SetTimeScale(0.0f);
    // At scale 0 game time stands still, so this wait cannot finish in any number of frames. The
    // real-time wait from above has about 0.48 s left and does finish.
    runner->StartCoroutine(runner->GameSeconds(0.1f));
    Frames(60, 1.0 / 60.0);
    ASSERT_EQ(runner->steps.size(), 1u); // only the real-time wait finished
    EXPECT_TRUE(runner->steps[0].starts_with("real@"));
}

TEST_F(RoutineTest, FixedUpdateWaitResumesAfterTheNextPhysicsStep) {
    Time::SetFixedDeltaTime(0.02f);
    runner->StartCoroutine(runner->Fixed());
    Frame(0.01); // no step yet
    EXPECT_TRUE(runner->steps.empty());
    // The two frames add up to 0.025 s, which passes the 0.02 s step once. The entry therefore
    // reads step 1 in frame 2.
    Frame(0.015);
    EXPECT_THAT(runner->steps, ElementsAre("fixed1@2"));
}

TEST_F(RoutineTest, ConditionsArePolledFromTheNextFrame) {
    runner->StartCoroutine(runner->Until());
    Frames(3);
    EXPECT_TRUE(runner->steps.empty());
    // The flag is seen in frame 4, ending WaitUntil. It stays true through frame 5, holding
    // WaitWhile, and is cleared before frame 6.
    runner->flag = true;
    Frame();
    EXPECT_THAT(runner->steps, ElementsAre("until@4"));
    Frame();
    runner->flag = false;
    Frame();
    EXPECT_THAT(runner->steps, ElementsAre("until@4", "while@6"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    Frame();
    runner->StartCoroutine(runner->Parent());
    // This is a second, separate Child. Parent runs its own, which is why child-start appears
    // twice in frame 1.
    Coroutine child = runner->StartCoroutine(runner->Child());
    runner->StartCoroutine(runner->Waiter(child));
    // Routines resume in the order they were started, and whoever awaits a routine continues in
    // the same frame it ends, not one frame later.
    Frames(2);
    EXPECT_THAT(runner->steps, ElementsAre("child-start@1", "child-start@1", "child-end@2", "parent-after-child@2",
                                           "child-end@2", "waited@2"));
}

TEST_F(RoutineTest, AsyncOperationsAreAwaited) {
    // Shared ownership lets the test keep its hold on the operation and complete it while the
    // routine waits.
    auto op = std::make_shared<ManualOperation>();
    runner->StartCoroutine(runner->Async(op));
    Frames(3);
    EXPECT_TRUE(runner->steps.empty());
    op->done = true;
    Frame();
    EXPECT_EQ(runner->steps.size(), 1u);
}

TEST_F(RoutineTest, StoppingReleasesTheRoutineAndItsLocals) {
    Coroutine a = runner->StartCoroutine(runner->Forever());
    runner->StartCoroutine(runner->Forever());
    EXPECT_EQ(LiveCounter::live, 2);
    runner->StopCoroutine(a);
    EXPECT_FALSE(a.IsAlive());
    // No frame runs between stopping and this check, so the locals must be destroyed during
    // StopCoroutine itself.
    EXPECT_EQ(LiveCounter::live, 1);
    runner->StopAllCoroutines();
    EXPECT_EQ(LiveCounter::live, 0);
}

TEST_F(RoutineTest, RoutinesEndSilentlyWithTheirComponentOrOnDeactivation) {
    runner->StartCoroutine(runner->Forever());
    Frame();
    runner->GetGameObject()->SetActive(false);
    // Deactivating the object ends its routines at once, again without a frame in between.
    EXPECT_EQ(LiveCounter::live, 0);
    runner->GetGameObject()->SetActive(true);
    runner->StartCoroutine(runner->Forever());
    Object::Destroy(runner->GetGameObject());
    // Frames run before the check, so the test does not depend on Destroy taking effect
    // immediately.
    Frames(2);
    EXPECT_EQ(LiveCounter::live, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    Coroutine c = runner->StartCoroutine(runner->Throws());
    // The exception is thrown on resuming in the first frame. It must be logged and not escape
    // into the frame loop, and the second frame must run normally.
    Frames(2);
    EXPECT_TRUE(log.Has(LogLevel::Exception, "routine failed"));
    EXPECT_FALSE(c.IsAlive());
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    runner->GetGameObject()->SetActive(false);
    Coroutine c = runner->StartCoroutine(runner->Forever());
    // A refused start returns an invalid handle and logs one error, and no LiveCounter is left
    // behind.
    EXPECT_FALSE(c.IsValid());
    EXPECT_EQ(LiveCounter::live, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}
