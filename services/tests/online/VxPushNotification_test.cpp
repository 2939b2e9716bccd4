/*
 * Checks that the push notification base cannot be instantiated and that the Android class reports
 * itself as registered but not implemented. Its Register and topic calls are expected to do no
 * more than log the shared unsupported line. The tests read the log after clearing it, so messages
 * from creating the component do not count.
 */
#include "services/online/VxPushNotification.h"
#include "services/online/VxPushNotificationAndroid.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "services/tests/ServiceTest.h"

#include <algorithm>
#include <string>

namespace {

using engine::LogLevel;
using VxPlugin::VxPushNotification;
using VxPlugin::VxPushNotificationAndroid;

using VxPlugin::testing::kUnsupported;

class VxPushNotificationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxPushNotification::ResetForTesting();
    }
    void TearDown() override {
        VxPushNotification::ResetForTesting();
        EngineTest::TearDown();
    }

    // Counts exact matches at Info level since the log was last cleared, so a test can follow the
    // running total from call to call.
    std::size_t UnsupportedLines() const {
        const auto& messages = log.Messages();
        return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [](const auto& m) {
            return m.level == LogLevel::Info && m.text == kUnsupported;
        }));
    }
};

TEST_F(VxPushNotificationTest, TheAbstractBaseCannotBeCreatedByName) {
    EXPECT_FALSE(VxPushNotification::StaticClass().CanCreate());
    auto* object = engine::GameObject::Create("VxPlugin.VxPushNotification");
    // Creation by name returns null for an abstract class, so callers that use names must check
    // the result.
    EXPECT_EQ(object->AddComponent("VxPlugin.VxPushNotification"), nullptr);
    EXPECT_TRUE(VxPushNotification::APP_NAME.empty());
    EXPECT_TRUE(VxPushNotification::SERVER_URL.empty());
}

TEST_F(VxPushNotificationTest, AndroidIsRegisteredButNotImplementedAndLogsNoFirstFrameLine) {
    auto* object = engine::GameObject::Create(VxPushNotificationAndroid::StaticClass().Name());
    VxPushNotification* push = object->AddComponent<VxPushNotificationAndroid>(); // callers hold the base type
    EXPECT_EQ(object->GetName(), "VxPlugin.VxPushNotificationAndroid");
    EXPECT_TRUE(push->HasValidatedDependencies());
    EXPECT_TRUE(push->IsRegistered());
    EXPECT_FALSE(push->IsImplemented());
    log.Clear();
    Frames(2);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(VxPushNotificationTest, AndroidRegisterAndTopicsLogTheUnsupportedLineOncePerCall) {
    VxPushNotification* push = engine::GameObject::Create("VxPlugin.VxPushNotificationAndroid")
                                   ->AddComponent<VxPushNotificationAndroid>();
    log.Clear();
    push->Register();
    EXPECT_EQ(UnsupportedLines(), 1u);
    push->SubscribeToTopic("news");
    EXPECT_EQ(UnsupportedLines(), 2u);
    // The total equals the number of unsupported lines, so the two calls logged nothing else.
    EXPECT_EQ(log.Messages().size(), 2u);
    // This was already true before Register, so it shows only that the call does not change it.
    EXPECT_TRUE(push->IsRegistered());
}

} // namespace
