/*
 * Checks clip loading, sampling and blending, and the player that drives clips over time. The
 * fixture writes two small clip files, and most tests build an object with a child that the curves
 * move. Time passes either through Frames(), where 60 frames make one second of game time, or not
 * at all, when a test sets the state times by hand and calls Sample(). The expected positions
 * follow from the keys by linear interpolation.
 */
#include "engine/render/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/tests/fixtures/AssetFolderTest.h"
#include "engine/math/tests/MathExpect.h"
#include "engine/render/AnimationClip.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;

namespace {

using engine::test::ExpectNear;

// Supplies the clips "rise" and "side" as files, so the tests go through the real loader. One
// moves along y and the other along x, which lets a blended position show how much each clip
// contributed.
class AnimationTest : public enginetest::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        // Rises 2 units over 2 s; the child "blade" turns 90 degrees about y in the first second.
        WriteResource("Animations/rise.anim", R"({"length": 2, "curves": [
            {"path": "", "property": "localPosition",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 2, 0]}]},
            {"path": "blade", "property": "localEulerAngles",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]})");
        // This clip leaves out "length" and "path": the length then comes from the last key, and
        // the curve moves the animated object itself, just as the empty path in "rise" does.
        WriteResource("Animations/side.anim", R"({"curves": [{"property": "localPosition",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}]})");
    }

    // An object with a child "blade" and an animation player holding both clips.
    Animation* MakePlayer() {
        GameObject* go = GameObject::Create("shadow");
        // The child's name has to match the path "blade" in the rise clip, or the rotation curve
        // would have no target here.
        GameObject::Create("blade")->GetTransform()->SetParent(go->GetTransform());
        auto* animation = go->AddComponent<Animation>();
        // Leaves the start to each test, so that the states it sees running are the ones it
        // started or enabled.
        animation->SetPlayAutomatically(false);
        animation->AddClip(AnimationClip::Load("Animations/rise"), "rise");
        animation->AddClip(AnimationClip::Load("Animations/side"), "side");
        return animation;
    }
};

TEST_F(AnimationTest, ClipsLoadFromFilesAndSampleBetweenKeys) {
    AnimationClip* rise = AnimationClip::Load("Animations/rise");
    ASSERT_NE(rise, nullptr);
    EXPECT_EQ(rise->GetName(), "rise");
    EXPECT_EQ(rise->Length(), 2.0f);
    EXPECT_EQ(rise->GetWrapMode(), WrapMode::Once);
    // Pointer equality matters: a second load hands out the same clip object.
    EXPECT_EQ(AnimationClip::Load("Animations/rise"), rise); // cached
    EXPECT_EQ(AnimationClip::Load("Animations/side")->Length(), 1.0f); // the last key's time

    GameObject* go = GameObject::Create("shadow");
    Transform* blade = GameObject::Create("blade")->GetTransform();
    blade->SetParent(go->GetTransform());
    // 0.5 s is a quarter of the 2 s rise, so y = 2 x 0.25 = 0.5. The blade's turn lasts just 1 s
    // and is half done, at 45 degrees.
    rise->SampleAnimation(go, 0.5f);
    ExpectNear(go->GetTransform()->LocalPosition(), Vector3(0, 0.5f, 0));
    EXPECT_NEAR(Quaternion::Angle(blade->LocalRotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    rise->SampleAnimation(go, 7.0f); // clamped to the end
    ExpectNear(go->GetTransform()->LocalPosition(), Vector3(0, 2, 0));
    // The turn has its last key at 1 s, before the clip's end, and holds that value from there on.
    EXPECT_NEAR(Quaternion::Angle(blade->LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);

    // A missing file gives null without an error in the log; the count below also covers the loads
    // above.
    EXPECT_EQ(AnimationClip::Load("Animations/none"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// One row per wrap mode: the state of the rise clip half a second after its end.
struct WrapCase {
    const char* name;
    WrapMode mode;
    float height; // after 2.5 s of a 2 s clip rising 1 unit per second
    bool playing;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
inline void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base next
// to the one the fixture already has.
class AnimationWrapTest : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AnimationWrapTest, TheWrapModeDecidesWhatFollowsTheEnd) {
    const WrapCase& c = GetParam();
    Animation* animation = MakePlayer();
    animation->GetState("rise")->SetWrapMode(c.mode);
    ASSERT_TRUE(animation->Play("rise"));
    Frames(150); // 2.5 s of game time
    EXPECT_EQ(animation->IsPlaying("rise"), c.playing);
    EXPECT_NEAR(animation->GetTransform()->LocalPosition().y, c.height, 0.02f);
}

// At 2.5 s the 2 s clip is 0.5 s past its end. Once has stopped and leaves the object at the top,
// 2. Loop has begun again: 2.5 - 2 = 0.5. PingPong is on its way down: 2 - 0.5 = 1.5. ClampForever
// holds 2 like Once but still counts as playing.
INSTANTIATE_TEST_SUITE_P(Modes, AnimationWrapTest,
                         ::testing::Values(WrapCase{"once", WrapMode::Once, 2.0f, false},
                                           WrapCase{"loop", WrapMode::Loop, 0.5f, true},
                                           WrapCase{"pingPong", WrapMode::PingPong, 1.5f, true},
                                           WrapCase{"clampForever", WrapMode::ClampForever, 2.0f, true}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, StatesStandStillAtTimeScaleZeroAndCanBeDrivenByHand) {
    Animation* animation = MakePlayer();
    animation->Play("rise");
    // Set before the first frame runs, so the time can be compared with exactly 0.
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(animation->GetState("rise")->Time(), 0.0f);

    // Speed 0 with the time set each frame, as the car shadow does.
    AnimationState* rise = animation->GetState("rise");
    rise->SetSpeed(0.0f);
    // Normalized time is a share of the length: 0.25 x 2 s = 0.5 s, where the clip is 0.5 up. The
    // next frame must apply this pose even though neither the speed nor the time scale moves the
    // state on.
    rise->SetNormalizedTime(0.25f);
    EXPECT_FLOAT_EQ(rise->Time(), 0.5f);
    Frame();
    ExpectNear(animation->GetTransform()->LocalPosition(), Vector3(0, 0.5f, 0));
}

// The four steps build on each other: every Sample() starts from the pose and the settings that
// the previous step left. Sample() applies the poses at once, without a frame.
TEST_F(AnimationTest, WeightsAndLayersBlendThePoses) {
    Animation* animation = MakePlayer();
    AnimationState* rise = animation->GetState("rise");
    AnimationState* side = animation->GetState("side");
    for (AnimationState* s : {rise, side}) {
        s->SetEnabled(true);
        s->SetSpeed(0.0f);
        // Both times below lie exactly on the end of their clip, and a looping mode could read
        // that as the start.
        s->SetWrapMode(WrapMode::ClampForever);
    }
    rise->SetTime(2.0f); // (0, 2, 0)
    side->SetTime(1.0f); // (4, 0, 0)
    rise->SetWeight(1.0f);
    side->SetWeight(1.0f); // weights of one layer above 1 are scaled down: half each
    animation->Sample();
    // Half of (0, 2, 0) plus half of (4, 0, 0).
    ExpectNear(animation->GetTransform()->LocalPosition(), Vector3(2, 1, 0));

    side->SetLayer(1); // a higher layer takes its weight first
    side->SetWeight(0.75f);
    animation->Sample();
    // Layer 1 takes 0.75 and leaves 0.25 for layer 0: x = 0.75 x 4 = 3, y = 0.25 x 2 = 0.5.
    ExpectNear(animation->GetTransform()->LocalPosition(), Vector3(3, 0.5f, 0));

    side->SetBlendMode(AnimationBlendMode::Additive); // adds its change from the first pose on top
    side->SetWeight(0.5f);
    animation->Sample();
    // An additive state takes no weight from the layer below, so rise counts in full: (0, 2, 0) +
    // 0.5 x ((4, 0, 0) - (0, 0, 0)).
    ExpectNear(animation->GetTransform()->LocalPosition(), Vector3(2, 2, 0));

    rise->SetWeight(0.25f); // the rest of the weight keeps the current pose (2, 2, 0)
    side->SetEnabled(false);
    animation->Sample();
    // 0.25 x (0, 2, 0) + 0.75 x (2, 2, 0) = (1.5, 2, 0). This depends on the pose left by the step
    // above.
    ExpectNear(animation->GetTransform()->LocalPosition(), Vector3(1.5f, 2, 0));
}

TEST_F(AnimationTest, PlayStopsTheLayerAndCrossFadeHandsOver) {
    Animation* animation = MakePlayer();
    // Looping clips do not end by themselves, so a state that stops below was stopped by Play or
    // by the fade.
    animation->GetState("rise")->SetWrapMode(WrapMode::Loop);
    animation->GetState("side")->SetWrapMode(WrapMode::Loop);
    animation->Play("rise");
    animation->Play("side");
    EXPECT_FALSE(animation->IsPlaying("rise"));
    EXPECT_TRUE(animation->IsPlaying("side"));

    animation->CrossFade("rise", 0.5f);
    Frames(15); // a quarter second: half way
    EXPECT_NEAR(animation->GetState("rise")->Weight(), 0.5f, 0.02f);
    EXPECT_NEAR(animation->GetState("side")->Weight(), 0.5f, 0.02f);
    // The outgoing state goes on playing while it fades; it stops once the fade is complete.
    EXPECT_TRUE(animation->IsPlaying("side"));
    // 15 + 16 = 31 frames, one more than the half second needs, so that rounding in the summed
    // time cannot leave the fade unfinished.
    Frames(16);
    EXPECT_FLOAT_EQ(animation->GetState("rise")->Weight(), 1.0f);
    EXPECT_FALSE(animation->IsPlaying("side"));

    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
    // Stop also rewinds the states.
    EXPECT_EQ(animation->GetState("rise")->Time(), 0.0f);

    // An unknown name is a warning and a false result; nothing starts.
    EXPECT_FALSE(animation->Play("jump"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Animation.Play: the animation state \"jump\" could not be played because it couldn't be found."));
}

TEST_F(AnimationTest, TheDefaultClipPlaysAutomatically) {
    GameObject* go = GameObject::Create("crowd");
    auto* animation = go->AddComponent<Animation>();
    animation->SetClip(AnimationClip::Load("Animations/side"));
    // Setting the clip does not start it; the automatic start happens once frames run.
    EXPECT_FALSE(animation->IsPlaying());
    Frames(30);
    EXPECT_TRUE(animation->IsPlaying("side"));
    // 30 frames are half of the 1 s clip: x = 4 x 0.5 = 2.
    ExpectNear(go->GetTransform()->LocalPosition(), Vector3(2, 0, 0), 0.02f);

    // A copy gets the clip through its serialised fields and starts on its own.
    GameObject* copy = Object::Instantiate(go, Vector3(0, 1, 0), Quaternion::identity);
    auto* copied = copy->GetComponent<Animation>();
    ASSERT_NE(copied->GetState("side"), nullptr);
    // The copy does not take over the running state of its source, which is playing at this
    // moment.
    EXPECT_FALSE(copied->IsPlaying("side"));
    Frames(15);
    EXPECT_TRUE(copied->IsPlaying("side"));
    // 15 frames are a quarter of the clip, so x = 1. The curve writes the whole local position,
    // which is why the y of 1 given to Instantiate is gone.
    ExpectNear(copy->GetTransform()->LocalPosition(), Vector3(1, 0, 0), 0.02f);
}

TEST_F(AnimationTest, BadCurvesAreReportedAndTheRestLoads) {
    // Each entry breaks one rule: a negative length, an unknown wrap mode, an unknown key, a
    // property that cannot be animated, an empty key list, and a key whose value is not a vector.
    WriteResource("Animations/bad.anim", R"({"length": -1, "wrapMode": "Bounce", "fps": 30, "curves": [
        {"property": "localColor", "keys": [{"time": 0, "value": [0, 0, 0]}]},
        {"property": "localScale", "keys": []},
        {"property": "localScale", "keys": [{"time": 0, "value": "big"}, {"time": 1, "value": [2, 2, 2]}]}]})");
    AnimationClip* clip = AnimationClip::Load("Animations/bad");
    ASSERT_NE(clip, nullptr);
    // A wrong property or an empty key list drops the whole curve. A bad key drops just that key,
    // so the third curve survives with its second key.
    ASSERT_EQ(clip->Curves().size(), 1u);
    EXPECT_EQ(clip->Curves()[0].keys.size(), 1u);
    // The refused -1 counts as no length, and the last remaining key, at 1 s, sets it.
    EXPECT_EQ(clip->Length(), 1.0f);
    const std::string file = m_root + "/Resources/Animations/bad.anim: ";
    EXPECT_TRUE(log.Has(LogLevel::Error, file + "unknown key \"fps\""));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        file + "key \"wrapMode\": expected Once, Loop, PingPong or ClampForever, got \"Bounce\""));
    EXPECT_TRUE(log.Has(LogLevel::Error, file + "key \"length\": a clip length cannot be negative"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        file + "curve [0]: \"property\" must be localPosition, localEulerAngles or localScale"));
    EXPECT_TRUE(log.Has(LogLevel::Error, file + "curve [1]: \"keys\" must be a non-empty array"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, file + "curve [2] key [0] \"value\": "));

    // Unlike a file with bad entries, text that is not JSON gives no clip at all.
    WriteResource("Animations/broken.anim", "{not json");
    EXPECT_EQ(AnimationClip::Load("Animations/broken"), nullptr);
    EXPECT_EQ(AnimationClip::Load("../escape"), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Resources.Load: \"../escape\" is not a valid resource path"));
}

} // namespace
