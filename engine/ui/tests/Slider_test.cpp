/*
 * Checks how a slider finds or makes its knob, places it along its width and turns presses and
 * drags into values from 0 to 1. A value set by code moves the knob silently, while pointer input
 * also calls OnValue on the target, and the receiver records what it was given. A missing knob is
 * made at the slider's start, so MakeSlider runs a frame before it hands the slider over.
 */
#include "engine/ui/Slider.h"

#include "fixtures/UiTest.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Button;
using engine::GameObject;
using engine::LogLevel;
using engine::Slider;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::FloatNear;

class SliderTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = Make<uitest::UiTestReceiver>("SCREEN");
    }
    /// A slider 4 wide from x -2 to 2, its start done.
    Slider* MakeSlider() {
        Slider* slider = Make<Slider>("UIMusicSlider");
        slider->SetSize(4.0f, 0.5f);
        slider->SetTarget(screen);
        slider->SetMethodToInvoke("OnValue");
        Frame(); // Start
        return slider;
    }
    uitest::UiTestReceiver* screen = nullptr;
};

TEST_F(SliderTest, AKnobFromTheLayoutIsFoundByName) {
    GameObject* object = GameObject::Create("UIMusicSlider");
    // The decoy is a button as well and becomes a child first, so taking the first button found,
    // or one merely called Knob, would fail the test.
    GameObject* decoy = GameObject::Create("Knob");
    decoy->AddComponent<Button>();
    decoy->GetTransform()->SetParent(object->GetTransform());
    GameObject* knobObject = GameObject::Create("UIMusicSlider - Knob");
    Button* knob = knobObject->AddComponent<Button>();
    knobObject->GetTransform()->SetParent(object->GetTransform());
    Slider* slider = object->AddComponent<Slider>();
    // The knob is known even before the slider's start. The same check after Frame() shows that
    // the start keeps it.
    EXPECT_EQ(slider->GetKnob(), knob);
    Frame();
    EXPECT_EQ(slider->GetKnob(), knob);
    EXPECT_EQ(object->GetTransform()->ChildCount(), 2); // none made
}

TEST_F(SliderTest, WithoutAKnobOneIsMadeAtStart) {
    Slider* slider = Make<Slider>("UIEngineSoundSlider");
    EXPECT_EQ(slider->GetKnob(), nullptr);
    Frame();
    Button* knob = slider->GetKnob();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetName(), "UIEngineSoundSlider - Knob");
    EXPECT_EQ(knob->GetTransform()->GetParent(), slider->GetTransform());
}

TEST_F(SliderTest, TheKnobSitsAtTheValueAlongTheWidth) {
    Slider* slider = MakeSlider();
    slider->SetValue(0.25f);
    // The track starts at x -2 and is 4 wide, so 0.25 puts the knob at -2 + 0.25 * 4 = -1.
    EXPECT_FLOAT_EQ(slider->GetKnob()->GetTransform()->Position().x, -1.0f);
    // Values beyond the range are clamped without a warning: 7 becomes 1 and the knob goes to the
    // right end, x 2. The one warning counted below is for the NaN.
    slider->SetValue(7.0f);
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(slider->GetKnob()->GetTransform()->Position().x, 2.0f);
    slider->SetValue(NAN);
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(screen->calls.empty()); // set by code: nothing is reported
}

TEST_F(SliderTest, DraggingTheKnobChangesTheValueWhateverTheDragThreshold) {
    // Far larger than the moves below, so the drag works only if the knob does not wait for this
    // threshold.
    engine::UiManager::Instance()->SetDragThreshold(999999.0f);
    Slider* slider = MakeSlider();
    slider->SetValue(0.5f);
    // This press leaves the value at 0.5 and reports nothing, which is why just two values are
    // expected at the end.
    Press(Screen(0.0f, 0.0f)); // on the knob, at the value already
    MoveTo(Screen(1.0f, 0.0f));
    // x 1 is 3 of the 4 units along the track, hence 0.75.
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    MoveTo(Screen(5.0f, 0.0f)); // beyond the end
    EXPECT_EQ(slider->Value(), 1.0f);
    Release();
    EXPECT_THAT(screen->values, ElementsAre(FloatNear(0.75f, 1e-3f), 1.0f));
    EXPECT_NEAR(slider->GetKnob()->GetTransform()->Position().x, 2.0f, 1e-4f);
}

TEST_F(SliderTest, PressingTheTrackJumpsToThePointer) {
    Slider* slider = MakeSlider();
    // The press alone sets the value, (-1 + 2) / 4 = 0.25, and the release adds no second report.
    Press(Screen(-1.0f, 0.0f));
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    Release();
    EXPECT_EQ(screen->values.size(), 1u);
}

} // namespace
