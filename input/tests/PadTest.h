#pragma once
// The joystick-type back-ends' tests: a hub on an Android phone (the HID back-end) or on a
// Fire TV (the Fire TV back-end), with a pad plugged in before start.

#include "input/tests/HubTest.h"

#include <string>
#include <utility>
#include <vector>

namespace input_test {

using AxisValues = std::vector<std::pair<std::string, float>>;

class PadTest : public HubTest {
protected:
    /// The hub of a phone or of a Fire TV; its events from now on go to `events`.
    VxInput& MakePadHub(bool fireTV) {
        VxPlugin::test_support::UseAndroidDevice(fireTV ? "AFTB" : "Pixel 7", fireTV ? "Amazon" : "Google", false);
        VxInput& hub = MakeHub();
        events.Take();
        events.BindBackEndEvents();
        return hub;
    }
    /// As MakePadHub, with a pad that connects in the first frame (its "active" is taken).
    VxInput& MakeConnectedPadHub(bool fireTV) {
        script.SetJoystickNames({"Pad"});
        VxInput& hub = MakePadHub(fireTV);
        Frame();
        EXPECT_EQ(events.Take(), Events{"active"});
        return hub;
    }
    /// The axes take these values in the next frame; the events of that frame.
    Events AxesFrame(const AxisValues& axes) {
        for (const auto& [name, value] : axes) script.SetAxis(name, value);
        Frame();
        return events.Take();
    }

    EventLog events;
};

} // namespace input_test
