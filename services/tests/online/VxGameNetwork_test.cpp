/*
 * Checks the game network service through what it leaves behind: log lines, raised events and one
 * integer preference. The fixture binds a recorder to the events listed in `kEvents`, then tests
 * call an operation or a callback and compare the log and the recorded names with what they
 * expect. Events and login state are reached through static functions, not through an instance, so
 * the fixture resets them before and after a test.
 */
#include "services/online/VxGameNetwork.h"
#include "services/online/VxGameNetworkAndroid.h"

#include "engine/core/GameObject.h"
#include "services/tests/ServiceTest.h"
#include "engine/data/PlayerPrefs.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PlayerPrefs;
using VxPlugin::VxGameNetwork;
using VxPlugin::VxGameNetworkAndroid;
using LoginState = VxGameNetwork::eGameNetworkLoginState;

using VxPlugin::testing::kUnsupported;

using EventAccessor = engine::Event<>& (*)();
// Holds the accessor functions, not the events, so SetUp fetches each event after the reset. An
// event left out of this map would go unnoticed by the checks on `raised`.
const std::map<std::string, EventAccessor> kEvents = {
    {"OnLoggedInEvent", &VxGameNetwork::OnLoggedInEvent},
    {"OnLoginFailedEvent", &VxGameNetwork::OnLoginFailedEvent},
    {"OnNotAvailableEvent", &VxGameNetwork::OnNotAvailableEvent},
    {"OnNotAuthenticatedEvent", &VxGameNetwork::OnNotAuthenticatedEvent},
    {"OnReportScoreSuccessful", &VxGameNetwork::OnReportScoreSuccessful},
    {"OnReportScoreFailed", &VxGameNetwork::OnReportScoreFailed},
    {"OnReportAchievementSuccessful", &VxGameNetwork::OnReportAchievementSuccessful},
    {"OnReportAchievementFailed", &VxGameNetwork::OnReportAchievementFailed},
};

class VxGameNetworkTest : public VxPlugin::testing::ServiceTest {
protected:
    // The reset comes first so that the recorders are bound to fresh state. Each lambda copies its
    // name with `name = name`, because it runs long after the loop has ended.
    void SetUp() override {
        ServiceTest::SetUp();
        VxGameNetwork::ResetForTesting();
        // Every raise is recorded by name, so a test sees exactly which events fired.
        for (const auto& [name, event] : kEvents)
            event().BindCallable(this, [this, name = name] { raised.push_back(name); });
    }
    // The recorders write to this fixture's vector and must not fire once it is destroyed, so the
    // static state is reset while the fixture still exists.
    void TearDown() override {
        VxGameNetwork::ResetForTesting();
        ServiceTest::TearDown();
    }


    // Event names in the order they fired, with repeats kept.
    std::vector<std::string> raised;
};

TEST_F(VxGameNetworkTest, BaseOperationsAreLoggedNoOpsWithNeutralAnswers) {
    VxGameNetwork* network = Create<VxGameNetwork>();
    // The score of 9,000,000,000 does not fit in 32 bits, so the call also needs a 64-bit score
    // parameter.
    const std::vector<std::pair<std::string, std::function<void()>>> unsupported = {
        {"Login", [&] { network->Login(); }},
        {"Logout", [&] { network->Logout(); }},
        {"ShowLeaderboard", [&] { network->ShowLeaderboard("lb_total_score"); }},
        {"ReportLeaderboardScore", [&] { network->ReportLeaderboardScore(9'000'000'000LL, "lb_total_score"); }},
        {"ResetAchievements", [&] { network->ResetAchievements(); }},
        {"ReportAchievements", [&] { network->ReportAchievements("ach_first_drift"); }},
        {"ReportIncrementalAchievements", [&] { network->ReportIncrementalAchievements("ach_drifts", 3, 10); }},
        {"ShowAchievements", [&] { network->ShowAchievements(); }},
    };
    for (const auto& [name, call] : unsupported) {
        SCOPED_TRACE(name);
        log.Clear();
        call();
        // Counting before looking at the text makes an extra line fail as well; clearing the log
        // before each call keeps the count to that call.
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Info, kUnsupported));
    }

    log.Clear();
    EXPECT_FALSE(network->IsImplemented());
    EXPECT_FALSE(network->IsAuthenticated());
    EXPECT_EQ(network->GetPlayerAlias(), "");
    network->ShowCompletionBannersForAchievments(true);
    EXPECT_TRUE(log.Messages().empty()) << "value answers and the banner switch log nothing";
    EXPECT_TRUE(raised.empty());
    // Calling Login on the base is not a failed sign-in: it neither adds to the count nor writes
    // the login state.
    EXPECT_EQ(network->LoginFailedCount(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("GameNetworkLoginState"));
}

TEST_F(VxGameNetworkTest, EachCallbackLogsItsLineAndRaisesOnlyItsEvent) {
    // `line` is the whole expected text. It cannot be derived from the callback's name, since the
    // separators differ and the achievement lines add "Event" to the name.
    struct Case {
        std::function<void(VxGameNetwork&)> call;
        std::string line;
        std::string event;
    };
    const std::vector<Case> cases = {
        {[](VxGameNetwork& n) { n.playerAuthenticated(); }, "playerAuthenticated", "OnLoggedInEvent"},
        {[](VxGameNetwork& n) { n.playerFailedToAuthenticate("timeout"); }, "playerFailedToAuthenticate: timeout",
         "OnLoginFailedEvent"},
        {[](VxGameNetwork& n) { n.reportScoreFailed("offline"); }, "reportScoreFailed: -->> offline",
         "OnReportScoreFailed"},
        {[](VxGameNetwork& n) { n.reportScoreFinished("lb_1"); }, "reportScoreFinished: --->> lb_1",
         "OnReportScoreSuccessful"},
        {[](VxGameNetwork& n) { n.reportAchievementFinished("ach_1"); }, "reportAchievementFinishedEvent: ach_1",
         "OnReportAchievementSuccessful"},
        {[](VxGameNetwork& n) { n.reportAchievementFailed("denied"); }, "reportAchievementFailedEvent: denied",
         "OnReportAchievementFailed"},
    };
    VxGameNetwork* network = Create<VxGameNetwork>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        log.Clear();
        raised.clear();
        c.call(*network);
        EXPECT_TRUE(log.Has(LogLevel::Info, c.line));
        // Comparing with a one-element list catches a second event as well as the same event
        // raised twice.
        EXPECT_EQ(raised, std::vector<std::string>{c.event});
    }
    // The same instance went through all six callbacks, and one of them was a failed sign-in.
    EXPECT_EQ(network->LoginFailedCount(), 1) << "only a failed sign-in counts";
}

// The listener reads the count while the event is being raised. It sees 1 on the first failure,
// where raising before counting would show 0.
TEST_F(VxGameNetworkTest, FailedSignInsAreCountedBeforeListenersRun) {
    VxGameNetwork* network = Create<VxGameNetwork>();
    std::vector<int> seen;
    VxGameNetwork::OnLoginFailedEvent().BindCallable(&seen, [&] { seen.push_back(network->LoginFailedCount()); });
    network->playerFailedToAuthenticate("");
    network->playerFailedToAuthenticate("again");
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // An empty reason still logs the prefix, including the space after the colon.
    EXPECT_TRUE(log.Has(LogLevel::Info, "playerFailedToAuthenticate: "));

    // The count belongs to the service instance; a new one starts at 0.
    EXPECT_EQ(Create<VxGameNetwork>()->LoginFailedCount(), 0);
}

TEST_F(VxGameNetworkTest, LoginStateIsAnIntPreferenceWrittenAtOnce) {
    // With no preference stored, the state reads as `none`.
    EXPECT_EQ(VxGameNetwork::GameNetworkLoginState(), LoginState::none);
    for (LoginState state : {LoginState::userLogin, LoginState::userLogout, LoginState::none}) {
        VxGameNetwork::SetGameNetworkLoginState(state);
        // The -1 default would show up if the setter had not written the key, even for a state
        // whose value is 0.
        EXPECT_EQ(PlayerPrefs::GetInt("GameNetworkLoginState", -1), static_cast<int>(state));
        EXPECT_EQ(VxGameNetwork::GameNetworkLoginState(), state);
    }

    // A stored number that matches no state reads as `none` and is named in a warning, instead of
    // being cast to an invalid enumerator.
    PlayerPrefs::SetInt("GameNetworkLoginState", 7);
    EXPECT_EQ(VxGameNetwork::GameNetworkLoginState(), LoginState::none);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "GameNetworkLoginState 7"));
}

TEST_F(VxGameNetworkTest, AndroidIsImplementedAndAnnouncesItselfOnItsFirstFrameOnly) {
    VxGameNetworkAndroid* network = Create<VxGameNetworkAndroid>();
    EXPECT_TRUE(network->IsImplemented());
    EXPECT_TRUE(network->HasValidatedDependencies());
    const std::string line = "<color=green>VxGameNetworkAndroid Module Initialized!</color>";
    // Creating the component does not log the line; it takes a frame.
    EXPECT_FALSE(log.Has(LogLevel::Info, line));
    Frames(3);
    // Three frames ran, so a count of 1 shows that the later ones stay silent.
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Info, line));
}

} // namespace
