/*
 * Checks VxRecorder as a null object with a little stored state. Its recording and set-up
 * operations log one unsupported line each and raise no event, its queries log nothing, and the
 * enabled and blocked setters do keep what they are given. The fixture resets the class-wide
 * state, creates the component, ties one counter to the four static events and clears the log, so
 * a test starts with a silent log and a count of zero.
 */
#include "services/device/VxRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "services/tests/ServiceTest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using VxPlugin::VxRecorder;

using VxPlugin::testing::kUnsupported;

class VxRecorderTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxRecorder::ResetForTesting();
        recorder = engine::GameObject::Create(VxRecorder::StaticClass().Name())->AddComponent<VxRecorder>();
        // These three events take handlers without arguments and can share a loop. The upload
        // event passes an int, so it is bound separately below.
        for (auto* event : {&VxRecorder::OnRecordingStartedEvent(), &VxRecorder::OnRecordingStoppedEvent(),
                            &VxRecorder::OnRecorderHideEvent()})
            event->BindCallable(this, [this] { ++raised; });
        VxRecorder::OnUploadStartedEvent().BindCallable(this, [this](int) { ++raised; });
        log.Clear();
    }
    void TearDown() override {
        // The static events hold handlers that capture this fixture, so they are reset before it
        // is destroyed.
        VxRecorder::ResetForTesting();
        EngineTest::TearDown();
    }

    // Counts exact matches at Info level; the tests compare this with the total to rule out extra
    // messages.
    std::size_t UnsupportedLines() const {
        const auto& messages = log.Messages();
        return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [](const auto& m) {
            return m.level == LogLevel::Info && m.text == kUnsupported;
        }));
    }

    VxRecorder* recorder = nullptr;
    int raised = 0;
};

TEST_F(VxRecorderTest, StartsAsTheNullObjectWithItsFlagsAtTheirDefaults) {
    EXPECT_EQ(VxRecorder::StaticClass().Name(), "VxPlugin.VxRecorder");
    EXPECT_TRUE(recorder->HasValidatedDependencies());
    EXPECT_FALSE(recorder->IsImplemented());
    EXPECT_FALSE(recorder->IsSupported());
    EXPECT_FALSE(recorder->IsBlackListedDevice("Nexus 5"));
    // False at the start, although the isEnabled field checked below starts as true: the two are
    // separate values.
    EXPECT_FALSE(recorder->IsRecorderEnabled());
    EXPECT_FALSE(recorder->IsRecorderBlocked());
    EXPECT_FALSE(recorder->isRecording);
    EXPECT_FALSE(recorder->isPaused);
    EXPECT_FALSE(recorder->isRecordingFinished);
    EXPECT_FALSE(recorder->isBlocked);
    EXPECT_TRUE(recorder->isEnabled);
    EXPECT_TRUE(recorder->deviceBlackList.empty());
    EXPECT_TRUE(log.Messages().empty()); // answering a value logs nothing
}

TEST_F(VxRecorderTest, EveryOperationLogsTheUnsupportedLineOncePerCallAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(VxRecorder&)> call;
    };
    // Some rows pass values that would show if they were kept. "Nexus 5", for one, is looked for
    // again after the loop, both in the list and through IsBlackListedDevice().
    const std::vector<Case> cases = {
        {"Initialize", [](VxRecorder& r) { r.Initialize(); }},
        {"SetLowQualityDevice", [](VxRecorder& r) { r.SetLowQualityDevice(true); }},
        {"SetDeviceBlackList", [](VxRecorder& r) { r.SetDeviceBlackList({"Nexus 5"}); }},
        {"SetMaximumRecordMinutes", [](VxRecorder& r) { r.SetMaximumRecordMinutes(5); }},
        {"StartRecording", [](VxRecorder& r) { r.StartRecording(); }},
        {"PauseRecording", [](VxRecorder& r) { r.PauseRecording(); }},
        {"ResumeRecording", [](VxRecorder& r) { r.ResumeRecording(); }},
        {"StopRecording", [](VxRecorder& r) { r.StopRecording(); }},
        {"Show", [](VxRecorder& r) { r.Show(); }},
        {"ShowSharingModal", [](VxRecorder& r) { r.ShowSharingModal(); }},
        {"SetMetadata",
         [](VxRecorder& r) { r.SetMetadata({{"player", "Max"}, {"score", "1200"}, {"level_name", "Docks"}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row so that the two counts below belong to a single call.
        log.Clear();
        c.call(*recorder);
        EXPECT_EQ(UnsupportedLines(), 1u);
        EXPECT_EQ(log.Messages().size(), 1u);
    }
    EXPECT_FALSE(recorder->isRecording);
    EXPECT_TRUE(recorder->deviceBlackList.empty());
    EXPECT_FALSE(recorder->IsBlackListedDevice("Nexus 5"));
    EXPECT_FALSE(recorder->IsSupported());
    // The four events share this counter, so zero means that none of them was raised by any row.
    EXPECT_EQ(raised, 0);
}

TEST_F(VxRecorderTest, EnabledAndBlockedAreStoredFlagsApartFromThePlainFields) {
    // Each flag is changed and then both are read back, which shows that neither setter disturbs
    // the other's value.
    recorder->SetRecorderEnabled(true);
    EXPECT_TRUE(recorder->IsRecorderEnabled());
    EXPECT_FALSE(recorder->IsRecorderBlocked());
    recorder->SetRecorderBlocked(true);
    EXPECT_TRUE(recorder->IsRecorderBlocked());
    recorder->SetRecorderEnabled(false);
    EXPECT_FALSE(recorder->IsRecorderEnabled());
    EXPECT_TRUE(recorder->IsRecorderBlocked());

    // The setters left enabled at false and blocked at true, yet the plain fields still hold the
    // opposite defaults, so nothing copies one pair to the other.
    EXPECT_TRUE(recorder->isEnabled);
    EXPECT_FALSE(recorder->isBlocked);
    EXPECT_TRUE(recorder->IsEnabled()); // the component itself stays enabled
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
