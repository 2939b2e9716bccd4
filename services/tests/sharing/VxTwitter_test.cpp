/*
 * Checks that VxTwitter on this platform does nothing but log: the five operations each write one
 * Info line with kUnsupported, raise no event and leave the login state false. The fixture creates
 * the component by its registered class name and points all five events at one counter. The
 * class's static state is reset before and after each test, because the events are reached through
 * static functions and not through the component.
 */
#include "services/sharing/VxTwitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "services/tests/ServiceTest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using VxPlugin::VxTwitter;

using VxPlugin::testing::kUnsupported;

class VxTwitterTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxTwitter::ResetForTesting();
        auto* object = engine::GameObject::Create(VxTwitter::StaticClass().Name());
        twitter = object->AddComponent<VxTwitter>();
        // Every event counts into one tally; none may fire on this platform.
        VxTwitter::OnTwitterInitializedEvent().BindCallable(this, [this] { ++raised; });
        for (auto* event : {&VxTwitter::OnLoginSucceededEvent(), &VxTwitter::OnLoginFailedEvent(),
                            &VxTwitter::OnRequestDidFinishEvent(), &VxTwitter::OnRequestDidFailEvent()})
            event->BindCallable(this, [this](std::string) { ++raised; });
        // Last step of the setup, so lines written while the component was created and bound are
        // not counted by a test.
        log.Clear();
    }
    void TearDown() override {
        VxTwitter::ResetForTesting();
        EngineTest::TearDown();
    }

    // Level and text must both match exactly; the same text logged as a warning would not count.
    std::size_t UnsupportedLines() const {
        const auto& messages = log.Messages();
        return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [](const auto& m) {
            return m.level == LogLevel::Info && m.text == kUnsupported;
        }));
    }

    VxTwitter* twitter = nullptr;
    int raised = 0;
};

TEST_F(VxTwitterTest, IsTheNullObjectUnderItsRegistryName) {
    EXPECT_EQ(VxTwitter::StaticClass().Name(), "VxPlugin.VxTwitter");
    EXPECT_TRUE(twitter->HasValidatedDependencies());
    EXPECT_FALSE(twitter->IsImplemented());
}

TEST_F(VxTwitterTest, EveryOperationLogsTheUnsupportedLineOncePerCall) {
    struct Case {
        const char* name;
        std::function<void(VxTwitter&)> call;
    };
    const std::vector<Case> cases = {
        {"Init", [](VxTwitter& t) { t.Init("key", "secret"); }},
        {"Login", [](VxTwitter& t) { t.Login(); }},
        {"Logout", [](VxTwitter& t) { t.Logout(); }},
        {"PostStatusUpdate", [](VxTwitter& t) { t.PostStatusUpdate("Test Message"); }},
        {"PerformImagePostRequest", [](VxTwitter& t) { t.PerformImagePostRequest("Test Message", "/tmp/a.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        c.call(*twitter);
        EXPECT_EQ(UnsupportedLines(), 1u);
        // The second call shows that the line is written per call and not just the first time: the
        // count goes from 1 to 2, and a total of 2 messages rules out further lines beside it.
        c.call(*twitter);
        EXPECT_EQ(UnsupportedLines(), 2u);
        EXPECT_EQ(log.Messages().size(), 2u);
    }
    EXPECT_FALSE(twitter->IsLoggedIn());
    // The counter is not cleared between cases, so this one check covers all ten calls.
    EXPECT_EQ(raised, 0);
}

TEST_F(VxTwitterTest, LoginStateIsFalseWithoutALogLineEvenAfterLogin) {
    twitter->Login();
    // Login writes its own line; clearing it leaves the check below to IsLoggedIn alone.
    log.Clear();
    EXPECT_FALSE(twitter->IsLoggedIn());
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
