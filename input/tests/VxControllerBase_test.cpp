/*
 * Checks the reads that controllers share: names to platform keys and axes, and the rule for what
 * counts as activity. A minimal subclass fills in the virtual methods, so the results come from
 * the base class alone. Each test scripts the platform's input, runs a frame to make it current,
 * then reads the controller directly without making a hub.
 */
#include "input/VxControllerBase.h"

#include "input/tests/HubTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace input_test {

/// The base's reads and rules alone.
class BaseOnly : public VxControllerBase {
public:
    std::string Name() const override { return "MogaWP8"; }
    bool IsAvailable() const override { return true; }
    bool IsUIDependant() const override { return false; }
    eControllerType Type() const override { return eControllerType::MogaWP8; }
};

using VxControllerBaseTest = HubTest;

TEST_F(VxControllerBaseTest, DefaultNames) {
    for (std::size_t i = 0; i < VxControllerBase::arDefaultActionNames.size(); ++i)
        EXPECT_EQ(VxControllerBase::arDefaultActionNames[i], "joystick button " + std::to_string(i));
    // The position is the eAxis value, so the order matters. The empty names at 6 to 9 mark axes
    // that have no platform axis behind them.
    const std::vector<std::string> axes = {"Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3",
                                           "Vertical3",  "",         "",            "",          ""};
    EXPECT_EQ(std::vector<std::string>(VxControllerBase::arDefaultAxisNames.begin(),
                                       VxControllerBase::arDefaultAxisNames.end()),
              axes);
}

TEST_F(VxControllerBaseTest, ActionKeyNReadsJoystickButtonN) {
    const BaseOnly base;
    for (int n = 0; n < VxControllerBase::kKeyCount; ++n) {
        SCOPED_TRACE(n);
        const auto key = static_cast<eKey>(n);
        const KeyCode button = engine::JoystickButton(n);
        script.PressKey(button);
        Frame();
        EXPECT_TRUE(base.GetKey(key));
        EXPECT_TRUE(base.GetKeyDown(key));
        EXPECT_FALSE(base.GetKeyUp(key));
        // The neighbouring key must stay up, which catches a mapping that is off by one. The
        // modulo wraps the last key round to key 0.
        EXPECT_FALSE(base.GetKey(static_cast<eKey>((n + 1) % VxControllerBase::kKeyCount)));
        script.ReleaseKey(button);
        Frame();
        EXPECT_FALSE(base.GetKey(key));
        EXPECT_TRUE(base.GetKeyUp(key));
    }
    // Qty is one of the enum's values but not a key: it reads as not held, and the read must not
    // log an error either.
    EXPECT_FALSE(base.GetKey(eKey::Qty));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(VxControllerBaseTest, AxesZeroToFiveReadTheirNamesAndSixToNineReadNothing) {
    // Every axis the platform has, the pad's extra ones included, is pushed.
    for (const char* name :
         {"Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3", "Vertical3", "5th_Axis", "6th_Axis"})
        script.SetAxis(name, 0.9f);
    Frame();
    const BaseOnly base;
    for (int i = 0; i < VxControllerBase::kAxisCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(base.GetAxis(static_cast<eAxis>(i)), i < 6 ? 0.9f : 0.0f);
    }
    EXPECT_EQ(base.GetAxis(eAxis::Qty), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "an empty name asks the platform nothing";
}

TEST_F(VxControllerBaseTest, AnAxisCountsAsActivityOnlyStrictlyBeyondAQuarter) {
    struct Case {
        float value;
        bool activity;
    };
    // 0.25 is exact in binary, so the limit itself can be tested: it is still rest, while the next
    // float above it is activity. The sign does not matter.
    const std::vector<Case> cases = {
        {0.25f, false}, {-0.25f, false}, {0.2501f, true}, {-0.2501f, true}, {std::nextafter(0.25f, 1.0f), true},
        {1.0f, true},   {0.0f, false},
    };
    const BaseOnly base;
    for (const char* axis : {"Horizontal", "Vertical3"}) {
        // The cases share one controller. The step from 1.0 to 0.0 shows that activity ends as
        // soon as the axis is back at rest.
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << axis << " " << c.value);
            script.SetAxis(axis, c.value);
            Frame();
            EXPECT_EQ(base.HasAxisActivity(), c.activity);
            EXPECT_EQ(base.HasActivity(), c.activity);
            EXPECT_FALSE(base.HasKeyActivity());
        }
        script.SetAxis(axis, 0.0f);
    }
}

TEST_F(VxControllerBaseTest, OnlyTheFrameOfAPressIsKeyActivity) {
    const BaseOnly base;
    script.PressKey(KeyCode::JoystickButton13);
    Frame();
    EXPECT_TRUE(base.HasKeyActivity());
    EXPECT_TRUE(base.HasActivity());
    // Nothing is scripted before this frame, so the button stays held but its down edge is over.
    // Key activity follows the edge, not the held state.
    Frame();
    EXPECT_TRUE(base.GetKey(eKey::Action13));
    EXPECT_FALSE(base.HasKeyActivity()) << "held from an earlier frame";
    EXPECT_FALSE(base.HasActivity());
    script.PressKey(KeyCode::JoystickButton14); // not reachable through an action key
    Frame();
    EXPECT_FALSE(base.HasKeyActivity());
}

} // namespace input_test
