/*
 * Checks the mail service in its base form, which only reports that it is unsupported, and in its
 * Android form, which opens the native composer. The fixture registers a handler on the Java
 * bridge that records each call, so a test can inspect what would have reached the native side. It
 * also counts both result events. Event bindings and bridge registration are shared state, so both
 * are undone after each test.
 */
#include "services/sharing/VxMail.h"
#include "services/sharing/VxMailAndroid.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/GameObject.h"
#include "services/tests/ServiceTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::JavaCall;
using engine::JavaValue;
using engine::LogLevel;
using VxPlugin::VxMail;
using VxPlugin::VxMailAndroid;

using VxPlugin::testing::kUnsupported;

class VxMailTest : public VxPlugin::testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        VxMail::ResetForTesting();
        // Success and failure feed the same counter, so a value of zero shows that neither event
        // was raised.
        VxMail::OnEmailSharedSucceededEvent().BindCallable(this, [this] { ++raised; });
        VxMail::OnEmailSharedFailedEvent().BindCallable(this, [this](std::string) { ++raised; });
        // Stand-in for the native-dialog plug-in: records every call.
        engine::JavaBridge::Register(std::string(VxMailAndroid::NATIVE_DIALOGS_CLASS),
                                     [this](const JavaCall& call) {
                                         // Stores a copy, because the tests look at the calls
                                         // after the bridge has returned.
                                         calls.push_back(call);
                                         return JavaValue();
                                     });
    }
    void TearDown() override {
        // The handler captures the fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::JavaBridge::Unregister(VxMailAndroid::NATIVE_DIALOGS_CLASS);
        VxMail::ResetForTesting();
        ServiceTest::TearDown();
    }


    // Counts exact matches of level and text, so a line with extra words or another level does not
    // count.
    std::size_t Lines(LogLevel level, const std::string& text) const {
        const auto& messages = log.Messages();
        return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [&](const auto& m) {
            return m.level == level && m.text == text;
        }));
    }

    std::vector<JavaCall> calls;
    int raised = 0;
};

TEST_F(VxMailTest, BaseLogsTheUnsupportedLineOncePerCallAndSendsNothing) {
    VxMail* mail = Create<VxMail>();
    EXPECT_FALSE(mail->IsImplemented());

    mail->SharePost("Test Subject", "Test Message");
    EXPECT_EQ(Lines(LogLevel::Info, kUnsupported), 1u);
    mail->ShareImagePost("Test Subject", "Test Message", "/tmp/car.png", "Test Image");
    EXPECT_EQ(Lines(LogLevel::Info, kUnsupported), 2u);
    // The total equals the two expected lines, so nothing else was logged on the way.
    EXPECT_EQ(log.Messages().size(), 2u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(raised, 0);
}

TEST_F(VxMailTest, AndroidIsImplementedAndAnnouncesItselfOnceOnItsFirstFrame) {
    VxMailAndroid* mail = Create<VxMailAndroid>();
    EXPECT_EQ(VxMailAndroid::StaticClass().Name(), "VxPlugin.VxMailAndroid");
    EXPECT_TRUE(mail->IsImplemented());
    EXPECT_TRUE(mail->HasValidatedDependencies());

    const std::string line = "<color=green>VxMailAndroid Module Initialized!</color>";
    // Creation alone must not announce the module. The count goes 0, then 1 after the first frame,
    // and stays at 1 after three more.
    EXPECT_EQ(Lines(LogLevel::Info, line), 0u);
    Frame();
    EXPECT_EQ(Lines(LogLevel::Info, line), 1u);
    Frames(3);
    EXPECT_EQ(Lines(LogLevel::Info, line), 1u);
}

TEST_F(VxMailTest, AndroidSharePostOpensTheComposerOnceWithAnEmptyRecipientAndAnHtmlBody) {
    VxMail* mail = Create<VxMailAndroid>(); // callers hold the base type
    mail->SharePost("Subject", "<b>Body</b>");

    ASSERT_EQ(calls.size(), 1u);
    const JavaCall& call = calls[0];
    // The composer is a static Java method, so no plug-in object is created first.
    EXPECT_EQ(call.kind, engine::JavaCallKind::CallStatic);
    EXPECT_EQ(call.member, "showEmailComposer");
    // The arguments are positional: recipient, subject, body and the flag that marks the body as
    // HTML. Swapping subject and body would still be valid to the bridge, hence the check on each
    // value.
    ASSERT_EQ(call.args.size(), 4u);
    EXPECT_EQ(call.args[0].GetType(), JavaValue::Type::String);
    EXPECT_EQ(call.args[0].AsString(), "");
    EXPECT_EQ(call.args[1].AsString(), "Subject");
    EXPECT_EQ(call.args[2].AsString(), "<b>Body</b>");
    EXPECT_EQ(call.args[3].GetType(), JavaValue::Type::Bool);
    EXPECT_TRUE(call.args[3].AsBool());
    EXPECT_EQ(Lines(LogLevel::Info, kUnsupported), 0u);
    EXPECT_EQ(raised, 0);
}

TEST_F(VxMailTest, AndroidImagePostStaysUnsupportedAndOpensNothing) {
    VxMail* mail = Create<VxMailAndroid>();
    // The Android class supports only the plain post. The image variant ends in the same
    // unsupported line as the base, although IsImplemented answers true.
    mail->ShareImagePost("Subject", "Body", "/tmp/car.png", "");
    EXPECT_EQ(Lines(LogLevel::Info, kUnsupported), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(VxMailTest, AndroidSharePostWithoutAPlugInIsASilentNoOp) {
    // Takes away the handler that SetUp installed. TearDown then unregisters the same class a
    // second time, so doing that twice has to be harmless.
    engine::JavaBridge::Unregister(VxMailAndroid::NATIVE_DIALOGS_CLASS);
    VxMail* mail = Create<VxMailAndroid>();
    mail->SharePost("Subject", "Body");
    // No frame has run, so the first-frame announcement is not due yet and the log can be required
    // to be completely empty.
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
