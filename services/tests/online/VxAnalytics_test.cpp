/*
 * Checks the analytics user id and the behavior of the base analytics service. The id lives in
 * PlayerPrefs under one key, is made on the first request and is then read back from there. The
 * base service accepts each operation but only logs that it is unsupported, while the Pellin class
 * reports itself as implemented.
 */
#include "services/online/VxAnalytics.h"
#include "services/online/VxAnalyticsPellin.h"

#include "engine/core/GameObject.h"
#include "services/tests/ServiceTest.h"
#include "engine/data/PlayerPrefs.h"

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PlayerPrefs;
using VxPlugin::VxAnalytics;
using VxPlugin::VxAnalyticsPellin;

using VxPlugin::testing::kUnsupported;

// Adds nothing to the base fixture, which supplies `log`; it gives the tests their suite name.
class VxAnalyticsTest : public VxPlugin::testing::ServiceTest {
};

TEST_F(VxAnalyticsTest, UserIdIsMadeOnceSavedAtOnceAndKeptAcrossRestarts) {
    const std::string id = VxAnalytics::GetAnalyticsUserId();
    // The whole string has to match: 32 lowercase hex digits and 4 hyphens, 36 characters in all.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;
    EXPECT_EQ(PlayerPrefs::GetString("ANALYTICSUID"), id);
    EXPECT_EQ(VxAnalytics::GetAnalyticsUserId(), id);

    // Dropping the in-memory store is a restart: the id was saved to the file with no Save() of ours.
    PlayerPrefs::ReloadForTesting();
    EXPECT_EQ(VxAnalytics::GetAnalyticsUserId(), id);

    PlayerPrefs::DeleteAll();
    const std::string fresh = VxAnalytics::GetAnalyticsUserId();
    // A different id after the deletion shows that PlayerPrefs is the one source: a copy cached
    // elsewhere would bring the old id back.
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 36u);
}

TEST_F(VxAnalyticsTest, AStoredIdIsReturnedAsItIs) {
    // This text is no GUID, so a format check on reading would replace the id and fail here.
    PlayerPrefs::SetString("ANALYTICSUID", "installed-by-an-older-version");
    EXPECT_EQ(VxAnalytics::GetAnalyticsUserId(), "installed-by-an-older-version");
}

TEST_F(VxAnalyticsTest, BaseOperationsAreLoggedNoOpsAndPellinIsImplemented) {
    VxAnalytics* analytics = engine::GameObject::Create("VxPlugin.VxAnalytics")->AddComponent<VxAnalytics>();
    // The argument types choose the LogEvent overload. 9'000'000'000 does not fit in 32 bits, so
    // it is passed as an explicit int64.
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"LogEvent", [&] { analytics->LogEvent("race_start"); }},
        {"LogEvent int", [&] { analytics->LogEvent("age", "user_age", 21); }},
        {"LogEvent int64", [&] { analytics->LogEvent("score", "total", std::int64_t{9'000'000'000}); }},
        {"LogEvent double", [&] { analytics->LogEvent("lap", "seconds", 61.25); }},
        {"LogEvent text", [&] { analytics->LogEvent("TestEventName", "TestParameterName", "TestParameterValue"); }},
        {"LogEventWithParameters", [&] { analytics->LogEventWithParameters("garage", {{"car", "a"}, {"stage", "1"}}); }},
        {"LogBusinessEvent", [&] { analytics->LogBusinessEvent("USD", 99, "cash", "pack_1", "shop"); }},
        {"LogResourceEvent", [&] { analytics->LogResourceEvent("cash", 500, "upgrade", "engine"); }},
        {"AnalyticsLevelUp", [&] { analytics->AnalyticsLevelUp(3); }},
        {"AnalyticsCurrency", [&] { analytics->AnalyticsCurrency(100); }},
        {"AnalyticsProgress", [&] { analytics->AnalyticsProgress("3"); }},
        {"Initialize", [&] { analytics->Initialize(); }},
    };
    for (const auto& [name, call] : operations) {
        SCOPED_TRACE(name);
        log.Clear();
        call();
        // Exactly one line is allowed, so an operation that forwards to another logging operation
        // would fail.
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Info, kUnsupported));
    }
    EXPECT_FALSE(analytics->IsImplemented());
    EXPECT_FALSE(PlayerPrefs::HasKey("ANALYTICSUID")) << "the id is made on demand only";

    // The pointer has the base type, so the answer has to come through virtual dispatch.
    VxAnalytics* pellin = engine::GameObject::Create("VxPlugin.VxAnalyticsPellin")->AddComponent<VxAnalyticsPellin>();
    EXPECT_TRUE(pellin->IsImplemented());
}

} // namespace
