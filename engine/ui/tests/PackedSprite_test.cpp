/*
 * Plays sprite animations on a simulated clock and checks the frame index shown after each step.
 * The fixture gives one sprite two animations at ten frames per second, number 0 that ends and
 * number 1 that loops, so a 0.1 s frame advances the animation by exactly one step. Each test runs
 * a first Frame() so that the component's start is done before the checks.
 */
#include "engine/ui/PackedSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::PackedSprite;
using engine::SpriteAnimation;

class PackedSpriteTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sprite = engine::GameObject::Create("UILoadingIcon")->AddComponent<PackedSprite>();
        SpriteAnimation spin;
        spin.name = "spin";
        spin.frames = {4, 5, 6};
        spin.framesPerSecond = 10.0f;
        // One cycle means one repeat after the first pass, so the three frames are shown twice
        // before the animation stops.
        spin.loopCycles = 1;
        SpriteAnimation forever = spin;
        forever.name = "forever";
        forever.frames = {1, 2};
        // A count of -1 repeats without end.
        forever.loopCycles = -1;
        sprite->SetAnimations({spin, forever});
    }
    // Frame index after each of `frames` frames of 0.1 s (one animation step each).
    std::vector<int> Steps(int frames) {
        std::vector<int> shown;
        for (int i = 0; i < frames; ++i) {
            Frame(0.1);
            shown.push_back(sprite->FrameIndex());
        }
        return shown;
    }
    PackedSprite* sprite = nullptr;
};

TEST_F(PackedSpriteTest, AnAnimationPlaysItsFramesRepeatsAndStopsOnTheLast) {
    Frame(); // start
    sprite->PlayAnim(0);
    EXPECT_EQ(sprite->FrameIndex(), 4);
    // PlayAnim already shows 4, so the steps begin at 5: the first pass ends at 6, the repeat
    // shows 4, 5, 6, and the last two steps hold the 6.
    EXPECT_EQ(Steps(7), (std::vector<int>{5, 6, 4, 5, 6, 6, 6}));
    EXPECT_FALSE(sprite->IsAnimating());
    EXPECT_EQ(sprite->CurrentAnimation(), 0);
}

TEST_F(PackedSpriteTest, AnimationsAreChosenByNumberOrNameAndCanLoopForEver) {
    Frame();
    sprite->GetGameObject()->SendMessage("PlayAnim", std::string("forever"));
    EXPECT_EQ(Steps(5), (std::vector<int>{2, 1, 2, 1, 2}));
    EXPECT_TRUE(sprite->IsAnimating());
    sprite->StopAnim();
    EXPECT_EQ(Steps(2), (std::vector<int>{2, 2}));
    // There is neither a number 9 nor an animation called "missing", and each request logs its own
    // warning.
    sprite->PlayAnim(9);
    sprite->PlayAnim("missing");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(PackedSpriteTest, AnimationsRunInGameTimeAndStandStillAtTimeScaleZero) {
    Frame();
    sprite->PlayAnim(1);
    engine::Time::SetTimeScale(0.0f);
    EXPECT_EQ(Steps(3), (std::vector<int>{1, 1, 1}));
    engine::Time::SetTimeScale(2.0f);
    Frame(0.05); // 0.1 s of game time
    EXPECT_EQ(sprite->FrameIndex(), 2);
}

TEST_F(PackedSpriteTest, ColourAndStartAnimationComeFromTheSprite) {
    PackedSprite* icon = engine::GameObject::Create("ICON")->AddComponent<PackedSprite>();
    icon->SetAnimations(sprite->Animations());
    // Set before the icon's first frame, because its start in that frame is what begins the
    // animation.
    icon->SetPlayOnStart(1);
    icon->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
    Frame();
    EXPECT_TRUE(icon->IsAnimating());
    EXPECT_EQ(icon->GetColor().a, 0.5f);
}

} // namespace
