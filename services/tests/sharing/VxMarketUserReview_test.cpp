/*
 * Checks the prompt that asks players for a store review, in its base and Android forms. The base
 * refuses its two entry points differently: one throws, the other logs an error. The Android form
 * sends the first through the Java bridge and keeps the base behaviour for the second. A handler
 * registered by the fixture records the bridge calls, and it is removed before the fixture goes
 * away because it captures it.
 */
#include "services/sharing/VxMarketUserReview.h"
#include "services/sharing/VxMarketUserReviewAndroid.h"
#include "services/plugins/NotImplementedError.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/GameObject.h"
#include "services/tests/ServiceTest.h"

#include <string>
#include <vector>

namespace {

using engine::JavaCall;
using engine::JavaValue;
using engine::LogLevel;
using VxPlugin::VxMarketUserReview;
using VxPlugin::VxMarketUserReviewAndroid;

class VxMarketUserReviewTest : public VxPlugin::testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        engine::JavaBridge::Register(std::string(VxMarketUserReviewAndroid::NATIVE_DIALOGS_CLASS),
                                     [this](const JavaCall& call) {
                                         calls.push_back(call);
                                         return JavaValue();
                                     });
    }
    void TearDown() override {
        engine::JavaBridge::Unregister(VxMarketUserReviewAndroid::NATIVE_DIALOGS_CLASS);
        ServiceTest::TearDown();
    }


    std::vector<JavaCall> calls;
};

TEST_F(VxMarketUserReviewTest, BaseRaisesNotImplementedAndLogsAnErrorForTheNativeFlow) {
    VxMarketUserReview* review = Create<VxMarketUserReview>();
    EXPECT_FALSE(review->IsImplemented());

    try {
        review->AskForUserReview("Rate us", "Enjoying the game?", "https://store.example/app");
        // Reached only if nothing was thrown; it ends the test at once, so the native flow below
        // is not run.
        FAIL() << "expected NotImplementedError";
    } catch (const VxPlugin::NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "The method or operation is not implemented.");
    }
    review->AskForUserReviewNative();
    EXPECT_TRUE(log.Has(LogLevel::Error, "Not implemented on this platform."));
    // The single line comes from the native flow, so the throwing call before it logged nothing.
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(VxMarketUserReviewTest, AndroidShowsTheGoogleStorePromptAtOnceWithTitleAndMessage) {
    VxMarketUserReview* review = Create<VxMarketUserReviewAndroid>(); // callers hold the base type
    EXPECT_EQ(VxMarketUserReviewAndroid::StaticClass().Name(), "VxPlugin.VxMarketUserReviewAndroid");
    EXPECT_TRUE(review->IsImplemented());
    EXPECT_TRUE(review->HasValidatedDependencies());

    EXPECT_NO_THROW(review->AskForUserReview("Rate us", "Enjoying the game?", "https://store.example/app"));
    // No frame is run between the request and this check, so the prompt has to reach the bridge
    // within the call itself.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, engine::JavaCallKind::CallStatic);
    // Method name and argument order form the contract with the Java side, where a mismatch would
    // not be caught by the C++ compiler.
    EXPECT_EQ(calls[0].member, "askForReviewNow");
    ASSERT_EQ(calls[0].args.size(), 3u); // the store address is not passed
    EXPECT_EQ(calls[0].args[0].AsString(), "Rate us");
    EXPECT_EQ(calls[0].args[1].AsString(), "Enjoying the game?");
    EXPECT_EQ(calls[0].args[2].GetType(), JavaValue::Type::Bool);
    EXPECT_FALSE(calls[0].args[2].AsBool()); // not the Amazon store
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(VxMarketUserReviewTest, AndroidKeepsTheBaseNativeFlowAndHasNoFirstFrameLine) {
    VxMarketUserReview* review = Create<VxMarketUserReviewAndroid>();
    // Gives a first-frame hook the chance to run. Unlike the Android mail service, this one
    // announces nothing.
    Frames(2);
    EXPECT_FALSE(log.HasContaining(LogLevel::Info, "Module Initialized!"));
    // IsImplemented answers true for the Android class, yet this entry point still gives the base
    // error and never reaches the bridge, so the flag does not vouch for each method.
    review->AskForUserReviewNative();
    EXPECT_TRUE(log.Has(LogLevel::Error, "Not implemented on this platform."));
    EXPECT_TRUE(calls.empty());
}

} // namespace
