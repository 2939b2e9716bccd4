/*
 * Runs tweens for a set number of frames and checks where the object ends up, which callbacks
 * arrive and how often. A tween call takes an object and a record of arguments that names its
 * callbacks as strings; the receiver component registers those names and records what comes in.
 * Simulated frames move time on, so each check depends on the number of frames run before it.
 * Several tests run spare frames to show that a finished, replaced or stopped tween stays silent.
 */
#include "engine/ui/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Answers the tween callbacks by name and keeps what arrived.
class TweenReceiver : public MonoBehaviour {
    ENGINE_CLASS(TweenReceiver, MonoBehaviour)
public:
    // A tween's onUpdate and onComplete are matched against these strings, which need not equal
    // the C++ names: "updateFromValueColor" leads to OnColor. A callback must be registered here
    // before a record can name it.
    static void Describe(ClassBuilder<TweenReceiver>& c) {
        c.Method("OnDone", &TweenReceiver::OnDone);
        c.Method("OnDoneWith", &TweenReceiver::OnDoneWith);
        c.Method("updateFromValueColor", &TweenReceiver::OnColor);
        c.Method("updateFromValueX", &TweenReceiver::OnVector);
        c.Method("OnFloat", &TweenReceiver::OnFloat);
    }
    void OnDone() {
        // Counted before the hook runs, so a hook that starts another tween already finds this
        // completion included.
        ++completions;
        if (onDone) onDone();
    }
    void OnDoneWith(const std::string& text) { completionArgs.push_back(text); }
    void OnColor(Color c) { colors.push_back(c); }
    void OnVector(Vector3 v) { vectors.push_back(v); }
    void OnFloat(float f) { floats.push_back(f); }

    int completions = 0;
    std::function<void()> onDone;
    std::vector<std::string> completionArgs;
    std::vector<Color> colors;
    std::vector<Vector3> vectors;
    std::vector<float> floats;
};

class TweenTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bar = GameObject::Create("Bar");
        receiver = bar->AddComponent<TweenReceiver>();
    }
    Vector3 Position() const { return bar->GetTransform()->Position(); }

    GameObject* bar = nullptr;
    TweenReceiver* receiver = nullptr;
};

// Frames are 1/60 s unless a test says otherwise, so a 1 s tween takes 60 frames.

class TweenFrameRateTest : public TweenTest, public ::testing::WithParamInterface<int> {};

TEST_P(TweenFrameRateTest, MoveReachesItsEndExactlyAndCallsItsCompletionOnce) {
    const int framesPerSecond = GetParam();
    const double frame = 1.0 / framesPerSecond;
    ASSERT_NE(Tween::MoveTo(bar, TweenArgs{.position = Vector3(10.0f, 4.0f, -2.0f), .time = 1.0f, .onComplete = "OnDone"}),
              nullptr);
    // The frame rates are all even, so both halves are equal: at 50 frames per second, 25 frames
    // make half a second. With the default easing that is half the way, hence 5 of 10 and 2 of 4.
    Frames(framesPerSecond / 2, frame);
    EXPECT_NEAR(Position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 2.0f, 1e-3f);
    EXPECT_EQ(receiver->completions, 0);
    EXPECT_TRUE(Tween::IsTweening(bar));

    // Whole frames of 1/30 s add up to a few nanoseconds short of a second; still on time.
    Frames(framesPerSecond - framesPerSecond / 2, frame);
    // Compared exactly, not with a tolerance: the last step has to land on the target itself
    // rather than on a share of the way that rounding leaves just short of 1.
    EXPECT_EQ(Position().x, 10.0f);
    EXPECT_EQ(Position().y, 4.0f);
    EXPECT_EQ(Position().z, -2.0f);
    EXPECT_EQ(receiver->completions, 1);
    EXPECT_FALSE(Tween::IsTweening(bar));

    Frames(30, frame);
    EXPECT_EQ(receiver->completions, 1);
    EXPECT_EQ(bar->GetComponent<Tween>(), nullptr) << "a finished tween removes itself";
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, TweenFrameRateTest, ::testing::Values(60, 30, 50, 24),
                         [](const ::testing::TestParamInfo<int>& info) { return "Fps" + std::to_string(info.param); });

TEST_F(TweenTest, StandsStillAtTimeScaleZero) {
    Tween::MoveTo(bar, TweenArgs{.x = 10.0f, .time = 1.0f, .onComplete = "OnDone"});
    Frames(30);
    const Vector3 halfWay = Position();

    // The 120 frames are two seconds, twice the tween's length, so a tween that ignored the time
    // scale would be finished here. The last 30 frames then complete the 60, which shows that the
    // paused ones were not counted.
    Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_EQ(Position(), halfWay);
    EXPECT_EQ(receiver->completions, 0);
    EXPECT_TRUE(Tween::IsTweening(bar));

    Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(Position().x, 10.0f);
    EXPECT_EQ(receiver->completions, 1);
}

TEST_F(TweenTest, ColorValueStepsEaseTowardsTheTargetAndEndOnIt) {
    Tween::ValueTo(bar, Color(1, 1, 1, 1), Color(1, 1, 1, 0),
                   TweenArgs{.time = 0.5f, .easing = Ease::InOutSine, .onUpdate = "updateFromValueColor",
                             .onComplete = "OnDone"});
    Frames(45);

    ASSERT_EQ(receiver->colors.size(), 30u) << "one call a frame for 0.5 s";
    EXPECT_EQ(receiver->colors.back().a, 0.0f);
    EXPECT_EQ(receiver->colors.back().r, 1.0f);
    // Sine easing starts slowly: after a 30th of the time far less than a 30th of the way.
    EXPECT_GT(receiver->colors.front().a, 0.99f);
    // Index 14 is the 15th of 30 calls, so half the time and an alpha of 0.5. The curve is
    // steepest there, changing by about pi / 2 / 30 = 0.052 a frame, so the tolerance allows for
    // about one frame.
    EXPECT_NEAR(receiver->colors[14].a, 0.5f, 0.06f);
    for (std::size_t i = 1; i < receiver->colors.size(); ++i)
        EXPECT_LT(receiver->colors[i].a, receiver->colors[i - 1].a) << "step " << i;
    EXPECT_EQ(receiver->completions, 1);
}

TEST_F(TweenTest, VectorValueAfterADelayCallsTheGivenTargetsWithTheArgument) {
    GameObject* screen = GameObject::Create("Screen");
    auto* screenReceiver = screen->AddComponent<TweenReceiver>();
    Tween::ValueTo(bar, Vector3(0, 0, 0), Vector3(1, 2, 3),
                   TweenArgs{.time = 0.25f, .delay = 0.5f, .onUpdate = "updateFromValueX", .onUpdateTarget = screen,
                             .onComplete = "OnDoneWith", .onCompleteTarget = screen, .onCompleteArg = Value("photo")});
    // The delay takes 30 frames and the value run 15 more. After 25 frames no value may have been
    // sent; after 55 the run, due to end at frame 45, is over.
    Frames(25);
    EXPECT_TRUE(screenReceiver->vectors.empty()) << "still in the delay";
    EXPECT_TRUE(Tween::IsTweening(bar));

    Frames(30);
    ASSERT_FALSE(screenReceiver->vectors.empty());
    EXPECT_EQ(screenReceiver->vectors.back(), Vector3(1, 2, 3));
    EXPECT_EQ(screenReceiver->completionArgs, std::vector<std::string>{"photo"});
    EXPECT_TRUE(receiver->vectors.empty()) << "the tweened object is not the receiver here";
}

TEST_F(TweenTest, NewMoveReplacesTheRunningOneWhileAValueTweenGoesOn) {
    Tween::MoveTo(bar, TweenArgs{.x = 10.0f, .time = 1.0f, .onComplete = "OnDone"});
    Tween::ValueTo(bar, 0.0f, 1.0f, TweenArgs{.time = 2.0f, .onUpdate = "OnFloat"});
    Frames(30);
    const float xWhenReplaced = Position().x;

    // This record sets y alone, so x must hold whatever the first move had reached. The frames are
    // counted to match: 30 + 90 = 120, exactly the 2 s of the value tween, while the new move
    // needs 60 of the last 90.
    Tween::MoveTo(bar, TweenArgs{.y = -5.0f, .time = 1.0f, .space = Space::Self});
    Frames(90);
    EXPECT_EQ(Position().x, xWhenReplaced) << "the replaced move no longer runs";
    EXPECT_EQ(Position().y, -5.0f);
    EXPECT_EQ(receiver->completions, 0) << "a replaced move makes no completion call";
    ASSERT_EQ(receiver->floats.size(), 120u);
    EXPECT_EQ(receiver->floats.back(), 1.0f);
}

TEST_F(TweenTest, NewValueTweenReplacesOneFeedingTheSameMethod) {
    Tween::ValueTo(bar, 0.0f, 1.0f, TweenArgs{.time = 1.0f, .onUpdate = "OnFloat", .onComplete = "OnDone"});
    Frames(30);
    // The first tween feeds OnFloat 30 times before it is replaced and the second 30 times after,
    // together 60. If the first ran on, there would be more calls and it would also reach OnDone.
    Tween::ValueTo(bar, 10.0f, 20.0f, TweenArgs{.time = 0.5f, .onUpdate = "OnFloat"});
    Frames(60);
    EXPECT_EQ(receiver->floats.size(), 60u);
    EXPECT_EQ(receiver->floats.back(), 20.0f);
    EXPECT_EQ(receiver->completions, 0);
}

TEST_F(TweenTest, IsTweeningAndStop) {
    EXPECT_FALSE(Tween::IsTweening(bar));
    EXPECT_FALSE(Tween::IsTweening(nullptr));
    Tween::MoveTo(bar, TweenArgs{.x = 10.0f, .time = 1.0f, .delay = 0.5f, .onComplete = "OnDone"});
    EXPECT_TRUE(Tween::IsTweening(bar)) << "from the call on, delay included";

    // A copy of the object carries no running tween.
    GameObject* copy = Object::Instantiate(bar);
    EXPECT_FALSE(Tween::IsTweening(copy));

    // Ten frames beyond the 30 of the delay, so the stop catches the move under way. The object
    // then stays there instead of jumping to the end.
    Frames(40);
    EXPECT_TRUE(Tween::IsTweening(bar));
    Tween::Stop(bar);
    EXPECT_FALSE(Tween::IsTweening(bar));
    const Vector3 stoppedAt = Position();
    Frames(90);
    EXPECT_EQ(Position(), stoppedAt);
    EXPECT_EQ(receiver->completions, 0);
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, MovesInWorldOrLocalSpace) {
    GameObject* panel = GameObject::Create("Panel");
    panel->GetTransform()->SetPosition(Vector3(100, 0, 0));
    bar->GetTransform()->SetParent(panel->GetTransform(), false);

    // The target is a world position by default: 110 less the panel's 100 gives a local x of 10.
    // The MoveBy below adds 3 in local space, so 13 locally and 113 in the world.
    Tween::MoveTo(bar, TweenArgs{.position = Vector3(110, 5, 0), .time = 0.5f});
    Frames(30);
    EXPECT_EQ(bar->GetTransform()->LocalPosition(), Vector3(10, 5, 0));

    Tween::MoveBy(bar, TweenArgs{.x = 3.0f, .time = 0.5f, .space = Space::Self});
    Frames(30);
    EXPECT_EQ(bar->GetTransform()->LocalPosition(), Vector3(13, 5, 0));
    EXPECT_EQ(Position(), Vector3(113, 5, 0));
}

TEST_F(TweenTest, ScaleAndRotationRunSideBySide) {
    Tween::ScaleTo(bar, TweenArgs{.scale = Vector3(2, 2, 2), .time = 1.0f});
    // The two differ in kind, so the second does not replace the first as a second move would.
    Tween::RotateTo(bar, TweenArgs{.rotation = Vector3(0, 215, 0), .time = 1.0f, .space = Space::Self});
    Frames(30);
    // 215 degrees is reached the shorter way, 145 degrees round; half way after half the time.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, bar->GetTransform()->LocalRotation()), 72.5f, 0.5f);
    EXPECT_NEAR(bar->GetTransform()->LocalScale().x, 1.5f, 1e-3f);

    Frames(30);
    EXPECT_EQ(bar->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(bar->GetTransform()->LocalRotation(), Quaternion::Euler(0, 215, 0));
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenOnTheSameObject) {
    const TweenArgs fade{.time = 0.25f, .onUpdate = "OnFloat", .onComplete = "OnDone"};
    receiver->onDone = [&] { Tween::ValueTo(bar, 0.0f, 1.0f, fade); };
    Tween::ValueTo(bar, 0.0f, 1.0f, fade);
    // Each run takes 15 frames, so two are over by frame 30. The hook is called from within a
    // completion, so a tween started there must survive the removal of the one just ending.
    Frames(31);
    EXPECT_EQ(receiver->completions, 2);
    EXPECT_TRUE(Tween::IsTweening(bar)) << "the third run has begun";
}

TEST_F(TweenTest, BadRecordsAreRefusedWithAnError) {
    struct BadCall {
        const char* what;
        std::function<Tween*()> start;
        const char* error;
    };
    // Each call is wrapped in a function so that it runs in the loop below, after the log is
    // cleared; an error from an earlier case can't satisfy a later one. The position in the scale
    // case doesn't count as a scale.
    const std::vector<BadCall> calls = {
        {"no object", [] { return Tween::MoveTo(nullptr, TweenArgs{.x = 1.0f}); }, "Tween.MoveTo: no game object given."},
        {"nothing to move", [&] { return Tween::MoveTo(bar, TweenArgs{.time = 1.0f}); },
         "Tween.MoveTo: the record gives no position or axis to move to."},
        {"nothing to scale", [&] { return Tween::ScaleTo(bar, TweenArgs{.position = Vector3(1, 1, 1)}); },
         "Tween.ScaleTo: the record gives no scale or axis to scale to."},
        {"no receiver method", [&] { return Tween::ValueTo(bar, 0.0f, 1.0f, TweenArgs{.time = 1.0f}); },
         "Tween.ValueTo: the record gives no onUpdate method to receive the values."},
    };
    for (const BadCall& call : calls) {
        SCOPED_TRACE(call.what);
        log.Clear();
        EXPECT_EQ(call.start(), nullptr);
        EXPECT_TRUE(log.Has(LogLevel::Error, call.error));
    }
    EXPECT_FALSE(Tween::IsTweening(bar));
}

TEST_F(TweenTest, NegativeTimeWarnsAndEndsAtTheFirstStep) {
    Tween::MoveTo(bar, TweenArgs{.x = 4.0f, .time = -1.0f, .onComplete = "OnDone"});
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Tween.MoveTo: the time must be a finite number of seconds, 0 or more; using 0."));
    Frame();
    EXPECT_EQ(Position().x, 4.0f);
    EXPECT_EQ(receiver->completions, 1);
}

} // namespace
