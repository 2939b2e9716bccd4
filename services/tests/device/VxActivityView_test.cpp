#include "services/device/VxActivityView.h"
#include "services/device/VxActivityViewAndroid.h"

#include "services/tests/device/EtceteraStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using VxPlugin::VxActivityView;
using VxPlugin::VxActivityViewAndroid;

const std::string kAutoClose = "VxActivityView::AutoClose";
// The line for a hide without a delay. The automatic close leaves it too, since it hides the view
// through the same SetActivityViewEnabled call.
const std::string kHidden = "VxActivityView::SetActivityViewEnabled::aIsEnabled:False::aAutoCloseDelay:0";

class VxActivityViewTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        view = engine::GameObject::Create("VxPlugin.VxActivityView")->AddComponent<VxActivityView>();
        Frame(kStep); // starts the component; the clock stands at 0.25 s
    }

    // A quarter second is exact in binary, so ten steps add up to 2.5 s without rounding error and
    // the frame right at the limit can be tested.
    static constexpr double kStep = 0.25;
    VxActivityView* view = nullptr;
};

TEST_F(VxActivityViewTest, ClosesItselfInTheFirstFrameAfterTheDelayOfRealTimeAtAnyTimeScale) {
    // At scale 0 the game clock stands still, yet the view must close. At 2 it must not close
    // early.
    for (float timeScale : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(timeScale);
        engine::Time::SetTimeScale(timeScale);
        log.Clear();
        const float shownAt = engine::Time::UnscaledTime();
        view->SetActivityViewEnabled(true, 2.5f);
        EXPECT_TRUE(log.Has(LogLevel::Info, "VxActivityView::SetActivityViewEnabled::aIsEnabled:True::aAutoCloseDelay:2.5"));

        Frames(10, kStep); // up to exactly 2.5 s after the show: not yet past
        EXPECT_FLOAT_EQ(engine::Time::UnscaledTime() - shownAt, 2.5f);
        EXPECT_FALSE(log.Has(LogLevel::Info, kAutoClose));

        Frame(kStep);
        EXPECT_EQ(log.Count(LogLevel::Info), 3u) << "show, auto close, hide";
        EXPECT_TRUE(log.Has(LogLevel::Info, kAutoClose));
        EXPECT_TRUE(log.Has(LogLevel::Info, kHidden));

        Frames(20, kStep); // the close happens once
        EXPECT_EQ(log.Count(LogLevel::Info), 3u);
    }
}

TEST_F(VxActivityViewTest, ALaterSwitchReplacesThePendingClose) {
    // The first show alone would close after 2.0 s. The second, at 1.5 s, moves that to 3.5 s, so
    // at the end of the next eight frames the view is past the old limit and just at the new one.
    view->SetActivityViewEnabled(true, 2.0f);
    Frames(6, kStep);                          // 1.5 s later, shown again for 2 s more
    view->SetActivityViewEnabled(true, 2.0f);
    Frames(8, kStep);                          // 2.0 s after the second show
    EXPECT_FALSE(log.Has(LogLevel::Info, kAutoClose));
    Frame(kStep);
    EXPECT_TRUE(log.Has(LogLevel::Info, kAutoClose));

    log.Clear();
    view->SetActivityViewEnabled(true, 1.0f);
    view->SetActivityViewEnabled(false, 0.0f); // switched off by hand: nothing left to close
    view->SetActivityViewEnabled(true, 0.0f);  // shown without a delay: stays
    // Ten seconds, far beyond the 1 s delay that the hide cancelled.
    Frames(40, kStep);
    EXPECT_FALSE(log.Has(LogLevel::Info, kAutoClose));
    EXPECT_FALSE(view->IsImplemented());
}

class VxActivityViewAndroidTest : public VxPlugin::test_support::EtceteraStandInTest {
protected:
    void SetUp() override {
        EtceteraStandInTest::SetUp();
        view = engine::GameObject::Create("VxPlugin.VxActivityViewAndroid")->AddComponent<VxActivityViewAndroid>();
        Frame();
    }

    /// The arguments of the last spinner call: visible, message, milliseconds.
    const engine::JavaArgs& LastSpinnerArgs() const {
        // Static because the function returns a reference: the empty list has to outlive the call
        // when nothing has been recorded yet.
        static const engine::JavaArgs none;
        return pluginCalls.empty() ? none : pluginCalls.back().args;
    }

    VxActivityViewAndroid* view = nullptr;
};

TEST_F(VxActivityViewAndroidTest, HandsTheSpinnerAndItsCloseToThePlugin) {
    EXPECT_TRUE(view->IsImplemented());
    view->SetActivityViewEnabled(true, 2.5f);

    EXPECT_TRUE(log.Has(LogLevel::Info, "VxActivityViewAndroid::SetActivityViewEnabledImpl::aIsEnabled:True"));
    ASSERT_EQ(pluginCalls.size(), 1u);
    EXPECT_EQ(pluginCalls[0].kind, engine::JavaCallKind::Call);
    EXPECT_EQ(pluginCalls[0].member, "SetActivitySpinnerVisible");
    const engine::JavaArgs& args = pluginCalls[0].args;
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0].GetType(), engine::JavaValue::Type::Bool);
    EXPECT_TRUE(args[0].AsBool());
    EXPECT_EQ(args[1].AsString(), "Loading...");
    EXPECT_EQ(args[2].GetType(), engine::JavaValue::Type::Int);
    // The delay is given in seconds and crosses to Java as whole milliseconds: 2.5 becomes 2500.
    EXPECT_EQ(args[2].AsInt(), 2500);

    Frames(300); // 5 s: the native side closes the spinner, not the per-frame check
    EXPECT_FALSE(log.Has(LogLevel::Info, kAutoClose));
    EXPECT_EQ(pluginCalls.size(), 1u);

    view->SetActivityViewEnabled(false, 0.0f);
    EXPECT_TRUE(log.Has(LogLevel::Info, "VxActivityViewAndroid::SetActivityViewEnabledImpl::aIsEnabled:False"));
    EXPECT_FALSE(LastSpinnerArgs()[0].AsBool());
    EXPECT_EQ(LastSpinnerArgs()[2].AsInt(), 0);
}

TEST_F(VxActivityViewAndroidTest, RoundsTheDelayToWholeMillisecondsHalvesToEven) {
    struct Case {
        float seconds;
        int milliseconds;
    };
    // A negative delay passes through unchanged in sign. 1.0e10 s would be 1.0e13 ms, more than an
    // int holds, so it stops at the largest int, and a delay that is not a number becomes 0.
    const std::vector<Case> cases = {
        {10.0f, 10000},
        {0.0f, 0},
        {0.0025f, 2},   // 2.5 ms: down to the even 2
        {0.0035f, 4},   // 3.5 ms: up to the even 4
        {0.0005f, 0},   // 0.5 ms
        {0.0125f, 12},  // 12.5 ms
        {0.0026f, 3},
        {-1.5f, -1500},
        {1.0e10f, std::numeric_limits<int>::max()},
        {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        view->SetActivityViewEnabled(true, c.seconds);
        ASSERT_EQ(LastSpinnerArgs().size(), 3u);
        EXPECT_EQ(LastSpinnerArgs()[2].AsInt(), c.milliseconds);
    }
}

TEST_F(VxActivityViewAndroidTest, OffAndroidTheSpinnerCallReachesNoJavaCode) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    // The reset follows the platform change so that VxEtcetera doesn't go on with what it set up
    // for Android. The Java class stays registered, so the empty call list means that no call was
    // tried.
    VxPlugin::VxEtcetera::ResetForTesting();
    view->SetActivityViewEnabled(true, 1.0f);
    EXPECT_TRUE(pluginCalls.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Two seconds, twice the delay: the Android view doesn't fall back on the per-frame close here
    // either.
    Frames(120);
    EXPECT_FALSE(log.Has(LogLevel::Info, kAutoClose));
}

} // namespace
