/*
 * Runs the staged start-up component frame by frame and checks when each stage switches its object
 * on. InitCoreObjects activates the plug-ins object at once, the core object follows when more
 * than 1 s has passed, and after a second such wait the state is done. The tests run at time
 * scales 0, 1 and 2 with the same expected frame counts, which can hold only if the waits use
 * unscaled time.
 */
#include "foundation/plugin/VxBootstrapCore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VxPlugin::VxUtilities::VxBootstrapCore;
using eState = VxBootstrapCore::eState;

// Frames of a quarter of a real second: the fourth frame after a stage starts is exactly
// 1 s later, the fifth the first one beyond it.
constexpr double kFrame = 0.25;

class VxBootstrapCoreTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<float> {
protected:
    // Both objects start switched off, so an active flag seen later must come from the component.
    void SetUp() override {
        EngineTest::SetUp();
        plugins = engine::GameObject::Create("VxPlugins");
        plugins->SetActive(false);
        core = engine::GameObject::Create("CoreObjects");
        core->SetActive(false);
        bootstrap = engine::GameObject::Create("Bootstrap")->AddComponent<VxBootstrapCore>();
        bootstrap->m_vxpluginsObject = plugins;
        bootstrap->m_coreObjects = core;
        engine::Time::SetTimeScale(GetParam());
    }

    engine::GameObject* plugins = nullptr;
    engine::GameObject* core = nullptr;
    VxBootstrapCore* bootstrap = nullptr;
};

TEST_P(VxBootstrapCoreTest, StagesFollowTheUnscaledClock) {
    EXPECT_EQ(bootstrap->GetGameObject()->GetScene(), engine::SceneManager::GetDontDestroyOnLoadScene());
    // Eight frames are 2 s, longer than one stage's wait, so this shows that no stage starts
    // before InitCoreObjects is called.
    Frames(8, kFrame);
    EXPECT_EQ(bootstrap->State(), eState::none);
    EXPECT_FALSE(plugins->ActiveSelf());

    bootstrap->InitCoreObjects();
    EXPECT_EQ(bootstrap->State(), eState::initVxPlugins);
    EXPECT_TRUE(plugins->ActiveSelf()) << "at once";
    EXPECT_FALSE(core->ActiveSelf());

    Frames(4, kFrame);
    EXPECT_EQ(bootstrap->State(), eState::initVxPlugins) << "exactly 1 s is not yet beyond it";
    EXPECT_FALSE(core->ActiveSelf());
    // The fifth frame brings the stage to 1.25 s. The next stage counts from here, so done is
    // reached on the tenth frame after the call.
    Frame(kFrame);
    EXPECT_EQ(bootstrap->State(), eState::initCoreObjects);
    EXPECT_TRUE(core->ActiveSelf());

    Frames(4, kFrame);
    EXPECT_EQ(bootstrap->State(), eState::initCoreObjects);
    Frame(kFrame);
    EXPECT_EQ(bootstrap->State(), eState::done);
    Frames(20, kFrame);
    EXPECT_EQ(bootstrap->State(), eState::done);
    EXPECT_TRUE(plugins->ActiveSelf());
    EXPECT_TRUE(core->ActiveSelf());

    // Calling again restarts the sequence; the objects are already on.
    bootstrap->InitCoreObjects();
    EXPECT_EQ(bootstrap->State(), eState::initVxPlugins);
    // Five frames are again enough for one stage, so the second call restarts the wait as well as
    // the state.
    Frames(5, kFrame);
    EXPECT_EQ(bootstrap->State(), eState::initCoreObjects);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "every stage has its state";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_P(VxBootstrapCoreTest, MissingObjectsAreWarnedAboutAndTheStagesGoOn) {
    // The two objects are missing in different ways: this field is null, while the core field was
    // assigned an object that is then destroyed.
    bootstrap->m_vxpluginsObject = nullptr;
    engine::Object::Destroy(core);
    Frame(kFrame);
    bootstrap->InitCoreObjects();
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "VxBootstrapCore has no plug-ins object to activate"));
    // Ten frames cover two stages of five, so the state must reach done with neither object there
    // to activate.
    Frames(10, kFrame);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "VxBootstrapCore has no core-objects object to activate"));
    EXPECT_EQ(bootstrap->State(), eState::done);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, VxBootstrapCoreTest, ::testing::Values(0.0f, 1.0f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Test names must be unique within the suite. The cast drops the
                             // fraction, so adding 1.5 beside 1.0 would give the name Scale1
                             // twice.
                             return info.param == 0.0f ? std::string("Paused")
                                                       : "Scale" + std::to_string(static_cast<int>(info.param));
                         });

} // namespace
