/*
 * Checks the HID pad's stick and d-pad, first as menu navigation over several frames, then as
 * steering values. In both, stick and d-pad are merged into one value per direction before
 * anything else is decided. Navigation also depends on the frames before, so its cases are
 * sequences played on one hub, while steering depends on the current values alone.
 */
#include "input/VxControllerHIDJoystick.h"

#include "input/tests/PadTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace input_test {

using VxControllerHIDJoystickTest = PadTest;

TEST_F(VxControllerHIDJoystickTest, StickSequencesNavigateOncePerPush) {
    struct Step {
        AxisValues axes;
        Events events;
    };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
    };
    const std::string h = "Horizontal", v = "Vertical", dh = "5th_Axis", dv = "6th_Axis";
    // After a hold, 0 gives AXIS_UP and the next frame AXIS_UNDEFINE whatever its value, so a push
    // right after one frame of rest is spent on that step and the following frame navigates.
    // Easing back to 0.3 skips AXIS_UP, so the next push navigates at once. Opposite pushes of 0.9
    // and -0.9 cancel to 0 and raise nothing.
    const std::vector<Sequence> sequences = {
        {"held left", {{{{h, -1}}, {"Left"}}, {{{h, -1}}, {}}, {{{h, -1}}, {}}}},
        {"rest for one frame: the second pushed frame navigates",
         {{{{h, -1}}, {"Left"}}, {{{h, -1}}, {}}, {{{h, 0}}, {}}, {{{h, -1}}, {}}, {{{h, -1}}, {"Left"}}}},
        {"rest for two frames: the first pushed frame navigates",
         {{{{h, -1}}, {"Left"}}, {{{h, -1}}, {}}, {{{h, 0}}, {}}, {{{h, 0}}, {}}, {{{h, -1}}, {"Left"}}}},
        {"eased back to 0.3", {{{{h, -1}}, {"Left"}}, {{{h, -1}}, {}}, {{{h, -0.3f}}, {}}, {{{h, -1}}, {"Left"}}}},
        {"right", {{{{h, 1}}, {"Right"}}}},
        {"at the dead zone, then past it", {{{{h, 0.5f}}, {}}, {{{h, 0.51f}}, {"Right"}}}},
        {"stick up is +1", {{{{v, 1}}, {"Up"}}}},
        {"stick down", {{{{v, -0.8f}}, {"Down"}}}},
        {"d-pad left", {{{{dh, -1}}, {"Left"}}}},
        {"d-pad down is +1", {{{{dv, 1}}, {"Down"}}}},
        {"stick and d-pad together: one event", {{{{h, 0.6f}, {dh, 0.6f}}, {"Right"}}}},
        {"stick against d-pad", {{{{h, 0.9f}, {dh, -0.9f}}, {}}}},
        {"diagonal", {{{{h, 0.8f}, {v, 0.8f}}, {"Right", "Up"}}, {{{h, 0.8f}, {v, 0.8f}}, {}}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        // Axis states carry over from frame to frame. A hub kept from "held left" would still be
        // holding, and the first push of the next sequence would raise no event.
        engine::Runtime::Get().Reset();
        MakeConnectedPadHub(false);
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "frame " << i + 1);
            EXPECT_EQ(AxesFrame(s.steps[i].axes), s.steps[i].events);
        }
    }
}

TEST_F(VxControllerHIDJoystickTest, SteeringIsStickPlusDpadClampedAndVerticalIsStickMinusDpad) {
    struct Case {
        AxisValues axes;
        float axis0, axis1;
    };
    // 6th_Axis is positive downwards while Vertical is positive upwards, hence the minus: 0.5 -
    // 0.8 = -0.3, and -0.9 - 0.9 = -1.8 is clamped to -1.
    const std::vector<Case> cases = {
        {{{"Horizontal", 0.3f}, {"5th_Axis", -0.1f}}, 0.2f, 0.0f},
        {{{"Horizontal", 0.8f}, {"5th_Axis", 0.7f}}, 1.0f, 0.0f},
        {{{"Horizontal", -0.8f}, {"5th_Axis", -0.7f}}, -1.0f, 0.0f},
        {{{"Vertical", 0.5f}, {"6th_Axis", 0.8f}}, 0.0f, -0.3f},
        {{{"Vertical", -0.9f}, {"6th_Axis", 0.9f}}, 0.0f, -1.0f},
        {{{"6th_Axis", -1.0f}}, 0.0f, 1.0f},
        {{{"Horizontal3", 1.0f}, {"Vertical3", 1.0f}}, 0.0f, 0.0f}, // the Fire TV's d-pad axes
    };
    const VxControllerHIDJoystick pad;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.axes[0].first << " " << c.axes[0].second);
        for (const char* name :
             {"Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3", "Vertical3", "5th_Axis", "6th_Axis"})
            script.SetAxis(name, 0.0f);
        AxesFrame(c.axes);
        EXPECT_FLOAT_EQ(pad.GetAxis(eAxis::Axis0), c.axis0);
        EXPECT_FLOAT_EQ(pad.GetAxis(eAxis::Axis1), c.axis1);
    }
    // Vertical2 is the base's name for Axis3. Only Axis0 and Axis1 mix in the d-pad, so this value
    // comes through unchanged.
    script.SetAxis("Vertical2", -0.4f);
    Frame();
    EXPECT_FLOAT_EQ(pad.GetAxis(eAxis::Axis3), -0.4f) << "the other axes as the base";
}

} // namespace input_test
