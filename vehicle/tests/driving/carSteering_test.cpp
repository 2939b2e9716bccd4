/*
 * Feeds made-up device and controller readings to carAndroidSteer and checks the steering value
 * that comes out, then checks two arithmetic helpers of carSteering directly. A test sets tilt or
 * gravity on the headless input, calls Frame() so that the reading counts, and then polls the
 * source through Steer. The source keeps state between polls, so the rows of a table run in order
 * on one source and a row can depend on those before it. Device model and gyroscope support are
 * set before the source is built, because its gyroscope and television flags are checked straight
 * after construction.
 */
#include "vehicle/driving/carSteering.h"

#include "foundation/game/CONST.h"
#include "foundation/testing/GameTest.h"
#include "input/VxInput.h"
#include "input/testing/FakeController.h"
#include "services/tests/device/EtceteraStandIn.h"

#include "engine/data/Application.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace carSteering_test {

using engine::HeadlessInput;
using engine::LogLevel;
using engine::Vector3;

// Compares unequal to everything, itself included, so it serves both as an undefined axis and as a
// case for isEqual.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Compared as a whole string, so the leading and trailing spaces count.
constexpr const char* kFallback = " Falling back to accelerometer! ";
// The smallest float above the dead zone. Paired with the bound itself, which steers 0, it pins
// the comparison down to a single float step.
const float kJustPastDeadZone = std::nextafter(carSteering::ACCELEROMRTER_DEAD_ZONE, 1.0f);

class SteeringTest : public drift::testing::GameTest {
protected:
    // The simulated device and the application state are set through static calls rather than
    // fixture members, so they are put back here for the next test.
    void TearDown() override {
        VxPlugin::test_support::UseDesktop();
        engine::Application::ResetForTesting();
        GameTest::TearDown();
    }

    /// The device reports these readings from the next frame on.
    static void Tilt(const Vector3& acceleration) { HeadlessInput::Instance().SetAcceleration(acceleration); }
    // Only gravity varies; the other two readings stay fixed. Calling Frame() again without a new
    // call here repeats the same gravity, which is how the tests produce a still reading.
    static void Gravity(const Vector3& gravity) {
        HeadlessInput::Instance().SetGyroReading(gravity, engine::Quaternion::identity, Vector3::zero);
    }
    /// A game controller on the input hub whose first axis reads `axis`, with the two steering
    /// keys held or not.
    static void Controller(float axis, bool left = false, bool right = false, bool active = true) {
        // Sets every value on each call, so no axis, key or active flag carries over from the
        // previous case.
        drift::testing::FakeController& pad = drift::testing::InstallFakeController();
        pad.SetActive(active);
        pad.SetAxis(VxInput::eAxis::Axis0, axis);
        pad.Hold(VxInput::eKey::Action5, left);
        pad.Hold(VxInput::eKey::Action6, right);
    }
    /// No game controller in use: the stand-in, if any, unplugged and at rest.
    static void NoController() {
        if (drift::testing::FakeController* pad = drift::testing::FindFakeController()) {
            pad->SetActive(false);
            pad->SetAxis(VxInput::eAxis::Axis0, 0.0f);
        }
    }
    // Counts since the log was last cleared, so a loop over several cases has to clear it for each
    // one.
    std::size_t FallbackCount() const {
        std::size_t count = 0;
        for (const engine::LogMessage& m : log.Messages()) count += m.level == LogLevel::Info && m.text == kFallback;
        return count;
    }
    // One physics step: the value is read only after a poll, and calling this twice without
    // Frame() in between polls the same frame twice.
    static float Steer(carAndroidSteer& source) {
        source.Poll();
        return source.SteerValue();
    }
};

// Up to and including the dead zone the result is 0; beyond it the tilt is multiplied by the
// factor without first subtracting the zone. So 0.3 gives 0.3 at factor 1 and 0.6 at factor 2,
// while 0.04 gives 0, not 0.08.
TEST_F(SteeringTest, TiltPastTheDeadZoneSteersByTheRawTilt) {
    struct Case {
        float x;
        float tiltFactor;
        float steer;
    };
    // In sequence on one source: a tilt inside the dead zone after one outside it steers 0 again.
    const std::vector<Case> cases = {
        {0.3f, 1.0f, 0.3f},
        {carSteering::ACCELEROMRTER_DEAD_ZONE, 1.0f, 0.0f},
        {kJustPastDeadZone, 1.0f, kJustPastDeadZone},
        {-carSteering::ACCELEROMRTER_DEAD_ZONE, 1.0f, 0.0f},
        {-kJustPastDeadZone, 1.0f, -kJustPastDeadZone},
        {-0.8f, 1.0f, -0.8f},
        {0.0f, 1.0f, 0.0f},
        {0.3f, 2.0f, 0.6f},
        {0.04f, 2.0f, 0.0f}, // the dead zone applies to the tilt, not to the scaled value
    };
    Frame();
    carAndroidSteer source(nullptr);
    EXPECT_FALSE(source.GyroEnabled()) << "the headless device has no gyroscope";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << ", tilt factor " << c.tiltFactor);
        // A global that the source follows after construction: the same object has to react when
        // the factor goes from 1 to 2.
        CONST::TILT_FACTOR = c.tiltFactor;
        Tilt({c.x, -0.9f, 0.4f}); // only x steers
        Frame();
        EXPECT_EQ(Steer(source), c.steer);
    }
}

TEST_F(SteeringTest, AStillOrEmptyGravityReadingSwitchesToTheAccelerometerForGood) {
    struct Step {
        std::optional<Vector3> gravity; // a new reading, or the previous one again
        bool newFrame;
        float steer;
        // Checked after the poll, so on the switching step it is already false although the value
        // still came from gravity.
        bool gyroAfter;
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    const Vector3 g1{0.2f, -0.97f, 0.1f};
    const Vector3 g2{0.3f, -0.95f, 0.0f};
    // Opposite in sign to the gravity readings' x, so the result shows which sensor steered.
    const float accelerometer = -0.6f;
    const std::vector<Scenario> scenarios = {
        {"a reading repeated by the next frame",
         {{g1, true, 0.2f, true},
          {std::nullopt, false, 0.2f, true}, // a second physics step of the same frame
          {g2, true, 0.3f, true},
          {std::nullopt, true, 0.3f, false}, // that poll still returns the gravity
          {g1, true, accelerometer, false},
          {g2, true, accelerometer, false}}},
        {"a gyroscope that reads nothing",
         {{Vector3::zero, true, 0.0f, false}, {g1, true, accelerometer, false}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        engine::Runtime::Get().Reset();
        log.Clear();
        // Has to come before the source is built, which switches the gyroscope on only if the
        // device has one.
        HeadlessInput::Instance().SetGyroSupported(true);
        Tilt({accelerometer, -0.8f, 0.0f});
        Frame();
        carAndroidSteer source(nullptr);
        EXPECT_TRUE(source.GyroEnabled());
        EXPECT_TRUE(engine::Input::Gyro().Enabled()) << "the source switches the gyroscope on";
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            SCOPED_TRACE(::testing::Message() << "step " << i);
            if (step.gravity) Gravity(*step.gravity);
            if (step.newFrame) Frame();
            EXPECT_FLOAT_EQ(Steer(source), step.steer);
            EXPECT_EQ(source.GyroEnabled(), step.gyroAfter);
        }
        // One message per source: the polls after the switch do not log it again.
        EXPECT_EQ(FallbackCount(), 1u);
    }
}

// A defined, nonzero axis wins. At 0 or undefined the keys decide, left before right, and tilt
// counts only when no controller is active.
TEST_F(SteeringTest, AGameControllerSteersByItsAxisElseByItsKeys) {
    struct Case {
        const char* name;
        float axis;
        bool left;
        bool right;
        bool active;
        float steer;
    };
    // Differs from every axis and key result in the table, so tilt cannot be mistaken for them.
    const float tilt = 0.7f;
    const std::vector<Case> cases = {
        {"axis", 0.4f, false, false, true, 0.4f},
        {"full axis left", -1.0f, false, false, true, -1.0f},
        {"axis before the keys", 0.4f, true, false, true, 0.4f},
        {"axis at rest, no key", 0.0f, false, false, true, 0.0f},
        {"axis at rest, left key", 0.0f, true, false, true, -1.0f},
        {"axis at rest, right key", 0.0f, false, true, true, 1.0f},
        {"axis at rest, both keys: left wins", 0.0f, true, true, true, -1.0f},
        {"undefined axis, right key", kNaN, false, true, true, 1.0f},
        {"undefined axis, no key", kNaN, false, false, true, 0.0f},
        {"no active controller: tilt", 0.4f, true, false, false, tilt},
    };
    Tilt({tilt, 0.0f, 0.0f});
    Frame();
    carAndroidSteer source(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No Frame() follows: unlike a tilt, controller state reaches the next poll within the
        // same frame.
        Controller(c.axis, c.left, c.right, c.active);
        EXPECT_EQ(Steer(source), c.steer);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "an undefined axis is normal for a controller";
}

// A television steers by the axis alone: with the axis at rest, a held left key gives 0 where a
// phone gives -1, and without a controller it gives 0 where a phone gives the tilt.
TEST_F(SteeringTest, ATelevisionNeverReadsTilt) {
    struct Device {
        const char* model;
        const char* maker;
        bool googleTV;
        bool isTV;
    };
    // Neither the maker nor the Google TV flag settles it alone: Google makes both a television
    // and a phone here, and the Amazon models are televisions with the flag off.
    const std::vector<Device> devices = {
        {"AFTB", "Amazon", false, true},
        {"AFTMM", "Amazon", false, true},
        {"sabrina", "Google", true, true},
        {"Pixel 7", "Google", false, false},
    };
    struct Input {
        const char* name;
        std::optional<float> axis; // none: no active controller
        bool left;
        float tvSteer;
        float phoneSteer;
    };
    // Used as x for both accelerometer and gravity, so a phone's expected value stays the same
    // across its fallback.
    const float tilt = 0.7f;
    const std::vector<Input> inputs = {
        {"no controller", std::nullopt, false, 0.0f, tilt},
        {"axis", 0.4f, false, 0.4f, 0.4f},
        {"axis at rest, left key", 0.0f, true, 0.0f, -1.0f},
        {"undefined axis, left key", kNaN, true, 0.0f, -1.0f},
        {"no controller again", std::nullopt, false, 0.0f, tilt},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.model);
        engine::Runtime::Get().Reset();
        log.Clear();
        VxPlugin::test_support::UseAndroidDevice(d.model, d.maker, d.googleTV);
        HeadlessInput::Instance().SetGyroSupported(true);
        Tilt({tilt, 0.0f, 0.0f});
        Gravity({tilt, -0.7f, 0.0f});
        Frame();
        carAndroidSteer source(nullptr);
        EXPECT_EQ(source.IsTV(), d.isTV);
        for (const Input& in : inputs) {
            SCOPED_TRACE(in.name);
            Frame(); // the same gravity each frame: a tilt source falls back to the accelerometer
            if (in.axis)
                Controller(*in.axis, in.left);
            else
                NoController();
            EXPECT_FLOAT_EQ(Steer(source), d.isTV ? in.tvSteer : in.phoneSteer);
        }
        EXPECT_EQ(source.GyroEnabled(), d.isTV) << "only a tilt source compares gravity readings";
        EXPECT_EQ(FallbackCount(), d.isTV ? 0u : 1u);
        // The hub reads an undefined axis as 0, so no source ever sees one.
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    }
}

TEST_F(SteeringTest, LowPassFilterAndFloatEquality) {
    carSteering base;
    // 1/60 of the way per sample, and the state carries over to the next sample.
    EXPECT_EQ(base.LowPassFilterAccelerometer({60.0f, -6.0f, 0.0f}), Vector3(1.0f, -0.1f, 0.0f));
    // The second sample starts from the first result: x goes from 1 to 1 + (60 - 1) / 60, y from
    // -0.1 to -0.1 + (-6 + 0.1) / 60.
    EXPECT_EQ(base.LowPassFilterAccelerometer({60.0f, -6.0f, 0.0f}), Vector3(1.0f + 59.0f / 60.0f, -0.1f - 5.9f / 60.0f, 0.0f));

    // The smallest positive float is the whole tolerance: a difference of one still counts as
    // equal, two do not. Near 1 neighbouring floats lie much further apart, so there only
    // identical values match.
    constexpr float d = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a;
        float b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {1.0f, 1.0f, true},       {0.0f, d, true},
        {-d, 0.0f, true},         {0.0f, 2.0f * d, false},
        {1.0f, std::nextafter(1.0f, 2.0f), false},
        {kNaN, kNaN, false},      {-0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(carSteering::isEqual(c.a, c.b), c.equal);
    }
}

} // namespace carSteering_test
