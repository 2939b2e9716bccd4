/*
 * Checks how the Fire TV pad turns platform axis values into menu events and steering values. The
 * first test pushes axes through a hub and reads the events of that frame; the second reads
 * GetAxis on a pad of its own. Both deal with a d-pad that counts twice: by itself, and added to
 * the stick.
 */
#include "input/VxControllerAmazon.h"

#include "input/tests/PadTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace input_test {

using VxControllerAmazonTest = PadTest;

TEST_F(VxControllerAmazonTest, TheDpadNavigatesOnceThoughItMovesTwoAxes) {
    struct Case {
        const char* name;
        AxisValues axes;
        Events events;
    };
    // Horizontal3 at -1 takes both Axis0 (the sum) and Axis4 past the dead zone in one frame, yet
    // gives one "Left". With 0.9 on the stick against -0.9 the sum is 0, so Axis4 alone navigates.
    const std::vector<Case> cases = {
        {"d-pad left", {{"Horizontal3", -1}}, {"Left"}},
        {"d-pad right", {{"Horizontal3", 1}}, {"Right"}},
        {"d-pad up is +1", {{"Vertical3", 1}}, {"Up"}},
        {"d-pad down", {{"Vertical3", -1}}, {"Down"}},
        {"stick left", {{"Horizontal", -0.7f}}, {"Left"}},
        {"stick up", {{"Vertical", 0.7f}}, {"Up"}},
        {"stick against d-pad: the d-pad alone navigates", {{"Horizontal", 0.9f}, {"Horizontal3", -0.9f}}, {"Left"}},
        {"diagonal on the d-pad", {{"Horizontal3", -1}, {"Vertical3", -1}}, {"Left", "Down"}},
        {"the pad's own d-pad axes are not the Fire TV's", {{"5th_Axis", -1}, {"6th_Axis", 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        VxInput& hub = MakeConnectedPadHub(true);
        ASSERT_EQ(hub.Controllers()[0]->Type(), eControllerType::Joystick);
        EXPECT_EQ(AxesFrame(c.axes), c.events);
        // The same values in a second frame turn the axis from down to held, which raises nothing.
        EXPECT_TRUE(AxesFrame(c.axes).empty()) << "held";
    }
}

TEST_F(VxControllerAmazonTest, SteeringAndVerticalAreStickPlusDpadClamped) {
    struct Case {
        AxisValues axes;
        float axis0, axis1, axis4, axis5;
    };
    const std::vector<Case> cases = {
        {{{"Horizontal", 0.3f}, {"Horizontal3", -0.1f}}, 0.2f, 0.0f, -0.1f, 0.0f},
        {{{"Horizontal", 0.8f}, {"Horizontal3", 0.7f}}, 1.0f, 0.0f, 0.7f, 0.0f},
        {{{"Vertical", 0.5f}, {"Vertical3", 0.8f}}, 0.0f, 1.0f, 0.0f, 0.8f},
        {{{"Vertical", -0.9f}, {"Vertical3", -0.9f}}, 0.0f, -1.0f, 0.0f, -0.9f},
        {{{"5th_Axis", 1.0f}, {"6th_Axis", 1.0f}}, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    const VxControllerAmazon pad;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.axes[0].first << " " << c.axes[0].second);
        // The script keeps its values between cases. Without this, Horizontal at 0.8 from the
        // second case would still steer in the third, which expects 0 on Axis0.
        for (const char* name : {"Horizontal", "Vertical", "Horizontal3", "Vertical3", "5th_Axis", "6th_Axis"})
            script.SetAxis(name, 0.0f);
        AxesFrame(c.axes);
        EXPECT_FLOAT_EQ(pad.GetAxis(eAxis::Axis0), c.axis0);
        EXPECT_FLOAT_EQ(pad.GetAxis(eAxis::Axis1), c.axis1);
        EXPECT_FLOAT_EQ(pad.GetAxis(eAxis::Axis4), c.axis4);
        EXPECT_FLOAT_EQ(pad.GetAxis(eAxis::Axis5), c.axis5);
    }
}

} // namespace input_test
