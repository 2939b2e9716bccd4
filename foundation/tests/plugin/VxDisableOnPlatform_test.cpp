/*
 * Checks a component that switches its object off on listed platforms. Each case builds a template
 * carrying the component and its list, instantiates it, and then looks at the copy's active flag
 * and at the log. The fixture sets the platform to Android, so the results do not depend on the
 * machine that runs the tests.
 */
#include "foundation/plugin/VxDisableOnPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::RuntimePlatform;
using VxPlugin::VxUtilities::VxDisableOnPlatform;

class VxDisableOnPlatformTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::ResetForTesting();
        engine::Application::SetPlatform(RuntimePlatform::Android);
    }
    void TearDown() override {
        engine::Application::ResetForTesting();
        EngineTest::TearDown();
    }

    // A scene object as the editor leaves it: the list is set before the object is created.
    engine::GameObject* CreateWithList(const std::vector<RuntimePlatform>& platforms) {
        engine::GameObject* original = engine::GameObject::Create("gated");
        original->MarkAsTemplate();
        // The list can be filled only after AddComponent has returned, which would be too late for
        // an object that acts when it is created. The copy made from the template has its list
        // from the start.
        original->AddComponent<VxDisableOnPlatform>()->m_disabledPlatforms = platforms;
        return engine::Object::Instantiate(original);
    }
};

TEST_F(VxDisableOnPlatformTest, ObjectsAreSwitchedOffOnlyOnListedPlatforms) {
    struct Case {
        const char* name;
        std::vector<RuntimePlatform> platforms;
        bool active;
        // Expected number of log lines, one for every matching entry: Android listed twice gives
        // two lines for one object.
        int lines;
    };
    const std::vector<Case> cases = {
        {"current platform listed", {RuntimePlatform::IPhonePlayer, RuntimePlatform::Android}, false, 1},
        {"listed twice", {RuntimePlatform::Android, RuntimePlatform::Android}, false, 2},
        {"other platforms", {RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsPlayer}, true, 0},
        {"empty list", {}, true, 0},
    };
    for (const Case& c : cases) {
        log.Clear();
        engine::GameObject* object = CreateWithList(c.platforms);
        EXPECT_EQ(object->ActiveSelf(), c.active) << c.name;
        int lines = 0;
        // Counts only Info messages with the exact text, so other log output does not disturb the
        // result.
        for (const engine::LogMessage& m : log.Messages())
            if (m.level == engine::LogLevel::Info && m.text == "Disabling game object for platform:Android") {
                EXPECT_EQ(m.context, object->GetName()) << c.name;
                ++lines;
            }
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(VxDisableOnPlatformTest, OnlyCreationCountsAndNothingHappensOutsidePlay) {
    engine::GameObject* object = CreateWithList({RuntimePlatform::Android});
    ASSERT_FALSE(object->ActiveSelf());
    // Switched on by hand, the object is still on a frame later, so the list is not applied again
    // when it is enabled or updated.
    object->SetActive(true);
    Frame();
    EXPECT_TRUE(object->ActiveSelf()) << "switched on again later, it stays on";

    // The same list that switched the first object off has no effect when the application is not
    // playing.
    engine::Application::SetIsPlaying(false);
    EXPECT_TRUE(CreateWithList({RuntimePlatform::Android})->ActiveSelf());
}

} // namespace
