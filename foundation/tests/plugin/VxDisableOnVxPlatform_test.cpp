/*
 * Checks a component that switches its object off by the store a build is made for, not by the
 * platform it runs on. As the list must be there when the object is created, it is set on a
 * template and the tests examine the instantiated copy. The expected results assume a Google Play
 * build, which the fixture does not set up.
 */
#include "foundation/plugin/VxDisableOnVxPlatform.h"

#include "services/plugins/VxApplication.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Application.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using VxPlugin::VxApplication;
using VxPlugin::VxUtilities::VxDisableOnVxPlatform;
using P = VxApplication::ePlatform;

class VxDisableOnVxPlatformTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::ResetForTesting();
    }
    void TearDown() override {
        engine::Application::ResetForTesting();
        EngineTest::TearDown();
    }

    // A scene object as the editor leaves it: the list is set before the object is created.
    engine::GameObject* CreateWithList(const std::vector<P>& platforms) {
        engine::GameObject* original = engine::GameObject::Create("gated");
        original->MarkAsTemplate();
        original->AddComponent<VxDisableOnVxPlatform>()->m_disabledPlatforms = platforms;
        return engine::Object::Instantiate(original);
    }
};

TEST_F(VxDisableOnVxPlatformTest, ObjectsAreSwitchedOffOnlyInBuildsForListedStores) {
    // The rows below treat GooglePlay as the current store, so in a build for another store their
    // results would mean nothing and the test stops here.
    ASSERT_EQ(VxApplication::Platform(), P::GooglePlay);
    struct Case {
        const char* name;
        std::vector<P> platforms;
        bool active;
        // Expected number of Info lines, one for each matching entry, so a store listed twice
        // gives two.
        std::size_t lines;
    };
    const std::vector<Case> cases = {
        {"this build's store listed", {P::AmazonStore, P::GooglePlay}, false, 1},
        {"listed twice", {P::GooglePlay, P::GooglePlay}, false, 2},
        {"other stores", {P::iOS, P::TVOS, P::AmazonStore, P::WindowsStore, P::Standalone, P::LeiaLoft}, true, 0},
        {"empty list", {}, true, 0},
    };
    for (const Case& c : cases) {
        // Without this, the lines of earlier rows would be added to the count.
        log.Clear();
        engine::GameObject* object = CreateWithList(c.platforms);
        EXPECT_EQ(object->ActiveSelf(), c.active) << c.name;
        // Counts every Info message whatever its text, so creating the object must log nothing
        // else at that level.
        EXPECT_EQ(log.Count(engine::LogLevel::Info), c.lines) << c.name;
        if (c.lines > 0) {
            EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Disabling game object for platform:GooglePlay")) << c.name;
        }
    }
}

TEST_F(VxDisableOnVxPlatformTest, NothingHappensOutsidePlay) {
    // Must come before the object is created, because the list is applied at creation.
    engine::Application::SetIsPlaying(false);
    EXPECT_TRUE(CreateWithList({P::GooglePlay})->ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 0u);
}

} // namespace
