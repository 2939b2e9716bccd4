/*
 * Checks VxLocalNotification as a null object: each scheduling or cancelling call logs one
 * unsupported line and does not raise the received event, and pausing or resuming has no visible
 * effect. The fixture creates the component, binds a counter to the static event and clears the
 * log, so a test sees just what its own calls cause. The event belongs to the class and not to the
 * component, hence the reset at both ends. The last test needs no component and covers the enum's
 * values and text.
 */
#include "services/device/VxLocalNotification.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "services/tests/ServiceTest.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using VxPlugin::eNotificationType;
using VxPlugin::VxLocalNotification;

using VxPlugin::testing::kUnsupported;

class VxLocalNotificationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxLocalNotification::ResetForTesting();
        notification = engine::GameObject::Create(VxLocalNotification::StaticClass().Name())
                           ->AddComponent<VxLocalNotification>();
        VxLocalNotification::OnLocalNotificationReceivedEvent().BindCallable(
            this, [this](std::map<std::string, std::string>) { ++raised; });
        log.Clear();
    }
    void TearDown() override {
        // The handler bound in SetUp captures this fixture, so the static state is reset before
        // the fixture goes away.
        VxLocalNotification::ResetForTesting();
        EngineTest::TearDown();
    }

    // Counts the Info messages whose text is exactly kUnsupported. Together with a total of one
    // message, a count of one shows that a call logged that line and nothing else.
    std::size_t UnsupportedLines() const {
        const auto& messages = log.Messages();
        return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [](const auto& m) {
            return m.level == LogLevel::Info && m.text == kUnsupported;
        }));
    }

    VxLocalNotification* notification = nullptr;
    int raised = 0;
};

TEST_F(VxLocalNotificationTest, IsTheNullObjectUnderItsRegistryName) {
    EXPECT_EQ(VxLocalNotification::StaticClass().Name(), "VxPlugin.VxLocalNotification");
    EXPECT_TRUE(notification->HasValidatedDependencies());
    EXPECT_FALSE(notification->IsImplemented());
    EXPECT_FALSE(notification->autoScheduling);
}

TEST_F(VxLocalNotificationTest, EverySchedulingAndCancellingCallLogsTheUnsupportedLineOnce) {
    // The lambdas in the table capture this map by reference, so it has to outlive them.
    const std::map<std::string, std::string> userData = {{"type", ToString(eNotificationType::Repeated)}};
    struct Case {
        const char* name;
        std::function<void(VxLocalNotification&)> call;
    };
    // CancelNotification is the one row with a result to check, and its lambda does that itself:
    // no notification was cancelled, so it answers false.
    const std::vector<Case> cases = {
        {"ScheduleAfterSeconds",
         [&](VxLocalNotification& n) { n.ScheduleAfterSeconds(5, "Test Message", "NotificationAction", userData); }},
        {"ScheduleAfterHrs", [&](VxLocalNotification& n) { n.ScheduleAfterHrs(2, "Text", "Action", userData); }},
        {"ScheduleAfterDays", [&](VxLocalNotification& n) { n.ScheduleAfterDays(1, "Text", "Action", {}); }},
        {"CancelAllNotification", [](VxLocalNotification& n) { n.CancelAllNotification(); }},
        {"CancelNotification", [](VxLocalNotification& n) { EXPECT_FALSE(n.CancelNotification("daily")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        c.call(*notification);
        EXPECT_EQ(UnsupportedLines(), 1u);
        EXPECT_EQ(log.Messages().size(), 1u);
    }
    // The counter is not reset between rows, so one check covers the whole table.
    EXPECT_EQ(raised, 0);
}

TEST_F(VxLocalNotificationTest, PauseAndResumeDoNothing) {
    notification->OnApplicationPause(true);
    notification->OnApplicationPause(false);
    // Gives an effect that would show up a frame later the chance to appear.
    Frames(2);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(raised, 0);
}

TEST(VxLocalNotificationType, NamesAndValues) {
    struct Case {
        eNotificationType type;
        int value;
        const char* name;
    };
    // qty is an enumerator with a name like the others, at value 2. A number without an
    // enumerator, such as 7, is written as its digits instead of failing.
    const std::vector<Case> cases = {
        {eNotificationType::Once, 0, "Once"},
        {eNotificationType::Repeated, 1, "Repeated"},
        {eNotificationType::qty, 2, "qty"},
        {static_cast<eNotificationType>(7), 7, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value);
        EXPECT_EQ(ToString(c.type), c.name);
    }
}

} // namespace
