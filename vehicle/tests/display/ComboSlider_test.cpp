/*
 * Drives a HUD label through its states None, SlidingIn, Active and Fade, and checks its position,
 * visibility and colour on the way. A test sets the state directly, then runs physics steps in
 * which the driver calls the slider's update, so timed changes happen there. The device class
 * chosen before the slider is built decides whether the label slides and fades or just appears and
 * vanishes. The width ratio and the widest label width are static and shared between sliders, so
 * tests that loop over cases reset them where needed.
 */
#include "vehicle/display/ComboSlider.h"

#include "content/device/eDeviceClassQvn.h"
#include "foundation/game/CONST.h"
#include "foundation/testing/GameTest.h"
#include "ui/AlignAfterLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace ComboSlider_test {

using engine::Vector3;
using eState = ComboSlider::eState;
using eSide = ComboSlider::eSide;

/// Runs the test's step inside every physics step, as the scorer runs the sliders.
class StepDriver : public engine::MonoBehaviour {
    ENGINE_CLASS(StepDriver, engine::MonoBehaviour)
public:
    void FixedUpdate() override {
        if (step) step();
    }
    // Empty until a test has built its slider; steps before that do nothing.
    std::function<void()> step;
};

/// One label at (5, 1, 0) on a race's clock (time scale 2, 0.02 s steps, one step per 0.01 s
/// real frame), on a device class with or without the sliding effect.
class ComboSliderTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A 0.01 s real frame at time scale 2 advances game time by 0.02 s, exactly one fixed
        // step, so step counts translate directly into real time.
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        driver = engine::GameObject::Create("driver")->AddComponent<StepDriver>();
    }

    engine::SpriteText* MakeLabel(const char* name, const char* text, const Vector3& at = {5.0f, 1.0f, 0.0f}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        auto* label = object->AddComponent<engine::SpriteText>();
        label->SetText(text);
        return label;
    }

    /// A slider for a new label, built on a device class with (`sliding`) or without the effect.
    ComboSlider& Make(bool sliding, eSide side, bool canSlide = true) {
        // The device class has to be set before the slider is constructed below. Each call makes a
        // new label and replaces the slider, but the old label object stays until the caller
        // destroys it.
        CONST::DEVICE_CLASS = sliding ? eDeviceClassQvn::AndroidFastLargeDevice : eDeviceClassQvn::SlowDevice;
        label = MakeLabel("HUD_SPEEDBONUS", "SPEED BONUS");
        slider.emplace(label, side, canSlide);
        // The callback goes through the fixture, so it updates whichever slider is held at that
        // moment, also after a replacement.
        driver->step = [this] { slider->Update(); };
        return *slider;
    }

    /// `count` physics steps (each 0.01 s real).
    void Steps(int count) { Frames(count, 0.01); }
    Vector3 At() const { return label->GetTransform()->Position(); }

    StepDriver* driver = nullptr;
    engine::SpriteText* label = nullptr;
    std::optional<ComboSlider> slider;
};

TEST_F(ComboSliderTest, WithTheSlidingEffectALabelSlidesInFromOffScreenInAFifthOfASecondAndFadesOut) {
    struct Case {
        eSide side;
        float outwards; // sign of the None position's offset
    };
    for (const Case c : {Case{eSide::Right, 1.0f}, Case{eSide::Left, -1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.side));
        // The widest width is static; without this reset a width from an earlier slider could
        // still count, and the check against this label's own width would depend on test order.
        ComboSlider::ResetForTesting();
        ComboSlider& s = Make(true, c.side);
        // The waiting place lies two widths of the widest label away from the resting place, to
        // the right or left depending on the side.
        const float away = 2.0f * label->TotalWidth();
        ASSERT_GT(away, 0.0f);
        EXPECT_FLOAT_EQ(ComboSlider::s_maxWidth, label->TotalWidth());
        // The forced offset is added to the label's own place, so y becomes 1.0 + 0.5 = 1.5 both
        // while waiting and at rest.
        s.SetForcedOffset({0.0f, 0.5f, 0.0f});

        s.SetState(eState::None);
        EXPECT_TRUE(label->IsHidden());
        EXPECT_NEAR(At().x, 5.0f + c.outwards * away, 1e-4f);
        EXPECT_NEAR(At().y, 1.5f, 1e-4f);

        s.SetState(eState::SlidingIn);
        Steps(10); // 0.1 s real: halfway
        EXPECT_EQ(s.State(), eState::SlidingIn);
        EXPECT_FALSE(label->IsHidden());
        // After 10 of the 20 steps the label has covered half the way, so half of the outward
        // distance is left.
        EXPECT_NEAR(At().x, 5.0f + c.outwards * away * 0.5f, 1e-3f);
        Steps(10);
        EXPECT_EQ(s.State(), eState::Active);
        EXPECT_NEAR(At().x, 5.0f, 1e-4f);
        EXPECT_NEAR(At().y, 1.5f, 1e-4f);

        s.SetState(eState::Fade);
        Steps(10);
        EXPECT_EQ(s.State(), eState::Fade);
        // Alpha falls linearly from 1 over the same 0.2 s, so 10 steps leave 0.5.
        EXPECT_NEAR(label->GetColor().a, 0.5f, 1e-3f);
        Steps(10);
        EXPECT_EQ(s.State(), eState::None);
        EXPECT_TRUE(label->IsHidden());
        EXPECT_EQ(label->GetColor(), engine::Color::white); // white again for the next slide
        EXPECT_NEAR(At().x, 5.0f + c.outwards * away, 1e-4f);
        engine::Object::DestroyImmediate(label->GetGameObject());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(ComboSliderTest, AScreenWidenedAfterConstructionStretchesTheSlideAndTheRestingPlace) {
    ComboSlider& s = Make(true, eSide::Right);
    // Taken before the ratio changes, so it is the unstretched waiting place.
    const float none = s.GetNonePosition().x;
    CONST::WIDTH_RATIO = 1.5f;
    s.SetState(eState::None);
    s.SetState(eState::SlidingIn);
    Steps(10);
    // The slide is interpolated between the unstretched places first and the result is then
    // multiplied by 1.5; at the end that gives 5 x 1.5 = 7.5.
    EXPECT_NEAR(At().x, (0.5f * none + 0.5f * 5.0f) * 1.5f, 1e-3f);
    Steps(10);
    EXPECT_NEAR(At().x, 7.5f, 1e-4f);
}

TEST_F(ComboSliderTest, APlaceMovedAfterAResizeIsWhereTheLabelRestsWaitsAndSlidesToWithoutAStaleStretch) {
    // The display moved the label's place 3 units in for a narrower screen, whose width ratio
    // is already the new one.
    struct Case {
        const char* name;
        bool sliding;
        eState state;     // the label's state at the move
        float awayFactor; // where it is put at once: the new place plus this x 2 x the widest label
    };
    const Case cases[] = {
        {"waiting", true, eState::None, 1.0f},
        {"shown", true, eState::Active, 0.0f},
        {"fading", true, eState::Fade, 0.0f},
        {"shown in place", false, eState::Active, 0.0f},
    };
    // Moves the place from x = 5 to x = 2, the value the checks below build on.
    const Vector3 shift(-3.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CONST::WIDTH_RATIO = 1.0f;
        ComboSlider::ResetForTesting();
        ComboSlider& s = Make(c.sliding, eSide::Right);
        const float away = 2.0f * label->TotalWidth();
        s.SetState(eState::None);
        if (c.state != eState::None) s.SetState(eState::SlidingIn);
        // 25 steps outlast the 20 of a full slide, so a label that was sent in is now Active,
        // while a waiting one stays in None.
        Steps(25);
        // No step follows before the move, so the fade has only just begun when the place changes.
        if (c.state == eState::Fade) s.SetState(eState::Fade);
        // The ratio is changed before the move, as the new place already allows for it. Stretching
        // it once more would put the label at 2 x 0.8 = 1.6 instead of 2.
        CONST::WIDTH_RATIO = 0.8f;
        s.FollowPlace(shift);
        EXPECT_NEAR(At().x, 2.0f + c.awayFactor * away, 1e-4f);
        EXPECT_NEAR(At().y, 1.0f, 1e-4f);

        s.SetState(eState::None);
        if (c.sliding) {
            EXPECT_NEAR(At().x, 2.0f + away, 1e-4f) << "it waits beyond the new place";
        }
        s.SetState(eState::SlidingIn);
        Steps(25);
        EXPECT_EQ(s.State(), eState::Active);
        EXPECT_NEAR(At().x, 2.0f, 1e-4f) << "not stretched again by the ratio change";
        engine::Object::DestroyImmediate(label->GetGameObject());
    }
}

TEST_F(ComboSliderTest, WithoutTheSlidingEffectALabelAppearsAndVanishesInPlace) {
    ComboSlider& s = Make(false, eSide::Right);
    // A large offset makes a wrong position obvious: the label belongs at 5 + 2000 = 2005 in every
    // state, with no extra distance for waiting.
    s.SetForcedOffset({2000.0f, 0.0f, 0.0f});
    s.SetState(eState::None);
    EXPECT_TRUE(label->IsHidden());
    EXPECT_NEAR(At().x, 2005.0f, 1e-3f); // parked by its side's offset only
    s.SetState(eState::SlidingIn);
    // One step completes the entry, where the sliding effect would need 20.
    Steps(1);
    EXPECT_EQ(s.State(), eState::Active);
    EXPECT_FALSE(label->IsHidden());
    EXPECT_NEAR(At().x, 2005.0f, 1e-3f);
    s.SetState(eState::Fade);
    Steps(1);
    EXPECT_EQ(s.State(), eState::None);
    EXPECT_TRUE(label->IsHidden());
    EXPECT_EQ(label->GetColor(), engine::Color::white); // no alpha on these devices
}

TEST_F(ComboSliderTest, AnEntryFromTheWrongStateWarnsAndStillTakesPlace) {
    ComboSlider& s = Make(true, eSide::Left);
    s.SetState(eState::None);
    s.SetState(eState::SlidingIn);
    Steps(20);
    ASSERT_EQ(s.State(), eState::Active);
    log.Clear();
    s.SetState(eState::SlidingIn);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "How can it slide without being none?"));
    EXPECT_EQ(s.State(), eState::SlidingIn);
    // Half a slide: had the earlier, finished progress been kept, the label would already be
    // Active.
    Steps(10);
    EXPECT_EQ(s.State(), eState::SlidingIn) << "the slide starts again from the beginning";

    s.SetState(eState::None);
    log.Clear();
    s.SetState(eState::Fade);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "How can it fade without being active?"));
    EXPECT_EQ(s.State(), eState::Fade);
    Steps(20);
    EXPECT_EQ(s.State(), eState::None);
    // The log was cleared before the fade was forced, so the count of one shows that running it to
    // its end adds no further warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(ComboSliderTest, ForceClearSendsASlidingOrShownLabelToItsFade) {
    ComboSlider& s = Make(true, eSide::Right);
    struct Case {
        int stepsIn; // -1: left in None
        eState before;
    };
    for (const Case c : {Case{-1, eState::None}, Case{5, eState::SlidingIn}, Case{20, eState::Active}}) {
        SCOPED_TRACE(static_cast<int>(c.before));
        // Brings each row back to a known start, since the previous row may have ended in Fade.
        s.SetState(eState::None);
        if (c.stepsIn >= 0) {
            s.SetState(eState::SlidingIn);
            Steps(c.stepsIn);
        }
        ASSERT_EQ(s.State(), c.before);
        log.Clear();
        s.ForceClear();
        EXPECT_EQ(s.State(), c.before == eState::None ? eState::None : eState::Fade);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    }
    // The last row left the slider in Fade, so this call meets a label that is already fading.
    s.ForceClear(); // fading: stays fading
    EXPECT_EQ(s.State(), eState::Fade);
}

TEST_F(ComboSliderTest, ALabelThatCannotSlideFollowsItsReferenceLabel) {
    // A class with the sliding effect is used on purpose, so that the missing slide comes from the
    // false passed to the slider.
    CONST::DEVICE_CLASS = eDeviceClassQvn::AndroidFastLargeDevice;
    engine::SpriteText* caption = MakeLabel("TEXT_MULTIPLIERTEXT", "MULTIPLIER", {1.0f, 1.0f, 0.0f});
    // With a left anchor the position is the text's left edge, so the follower's x is the
    // caption's x plus its width plus the 0.25 gap.
    caption->SetAnchor(engine::SpriteAnchor::MiddleLeft);
    label = MakeLabel("TEXT_MULTIPLIER", "X12");
    label->SetAnchor(engine::SpriteAnchor::MiddleLeft);
    auto* align = label->GetGameObject()->AddComponent<AlignAfterLabel>();
    align->referenceLabel = caption;
    align->offset = 0.25f;
    slider.emplace(label, eSide::Left, false);
    driver->step = [this] { slider->Update(); };

    slider->SetState(eState::None);
    EXPECT_NEAR(At().x, 1.0f + caption->TotalWidth() + 0.25f, 1e-4f);
    slider->SetState(eState::SlidingIn);
    // The caption moves after the state was set, so the label can reach the new place only if the
    // slider's update aligns it again.
    caption->GetTransform()->SetPosition({3.0f, 1.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(At().x, 3.0f + caption->TotalWidth() + 0.25f, 1e-4f);
}

} // namespace ComboSlider_test
