/*
 * Checks the vertical scale of the letterbox bars as they move between 2 and 1 over three seconds
 * of game time. With the time scale at 2, a frame of 0.125 s real advances the game by 0.25 s, so
 * a full move takes 12 frames. The tests read the scale after chosen frames and use doAction to
 * see whether a move is still running.
 */
#include "race/flow/Cinematic.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace Cinematic_test {

// Frames of 1/8 s real: a quarter second of game time at the race's time scale 2.
class CinematicTest : public drift::testing::GameTest {
protected:
    static constexpr double kFrame = 0.125;
    void SetUp() override {
        GameTest::SetUp();
        engine::Time::SetTimeScale(2.0f);
        letterbox = engine::GameObject::Create("Letterbox");
        bars = letterbox->AddComponent<Cinematic>();
    }
    float Vertical() const { return letterbox->GetTransform()->LocalScale().y; }

    engine::GameObject* letterbox = nullptr;
    Cinematic* bars = nullptr;
};

TEST_F(CinematicTest, TheBarsWideInOverThreeGameSecondsFromTheStart) {
    Frame(kFrame);
    // One frame of 0.25 s covers a twelfth of the way from 2 to 1: 2 - 0.0833 = 1.9167.
    EXPECT_FLOAT_EQ(Vertical(), 2.0f - 0.25f / 3.0f);
    Frames(10, kFrame);
    EXPECT_TRUE(bars->doAction);
    Frame(kFrame); // 3 s of game time, 1.5 s real
    EXPECT_FLOAT_EQ(Vertical(), 1.0f);
    EXPECT_FALSE(bars->doAction);
}

TEST_F(CinematicTest, AWideOutMidwayReversesFromTheSameScale) {
    Frames(6, kFrame); // halfway through the wide-in
    ASSERT_FLOAT_EQ(Vertical(), 1.5f);
    letterbox->SendMessage("DoWideOut");
    EXPECT_FLOAT_EQ(Vertical(), 1.5f);
    Frame(kFrame);
    // Continues from 1.5, not from 1: 1.5 + 0.25 / 3 = 1.5833.
    EXPECT_FLOAT_EQ(Vertical(), 1.0f + 1.75f / 3.0f);
    Frames(4, kFrame);
    EXPECT_TRUE(bars->doAction);
    Frame(kFrame); // the remaining 1.5 s of game time
    EXPECT_FLOAT_EQ(Vertical(), 2.0f);
    EXPECT_FALSE(bars->doAction);
}

TEST_F(CinematicTest, AWideOutWhileIdleStartsFromTheNarrowBars) {
    Frames(12, kFrame);
    ASSERT_FALSE(bars->doAction);
    // An odd scale of 1.3 shows whether DoWideOut starts from the current scale or sets it to 1
    // first.
    letterbox->GetTransform()->SetLocalScale(engine::Vector3(1, 1.3f, 1));
    bars->DoWideOut();
    EXPECT_FLOAT_EQ(Vertical(), 1.0f);
    Frames(6, kFrame);
    EXPECT_FLOAT_EQ(Vertical(), 1.5f);
}

} // namespace Cinematic_test
