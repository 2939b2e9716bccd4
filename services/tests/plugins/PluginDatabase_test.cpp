/*
 * Checks how the plugin settings are loaded, read and turned into tables for the ad services. Some
 * tests fill a PluginDatabase by hand and install it as the shared instance, while others write
 * JSON under a temporary resources root and let Instance() load it. The static getters then answer
 * from whichever instance is current. That instance, the resources root and the log are shared
 * state, so each fixture starts and ends with no instance installed, and a test must install its
 * data before it calls a getter.
 */
#include "services/plugins/PluginDatabase.h"

#include "engine/codec/Json.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/FieldJson.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace VxPlugin;

// Takes the id by value and moves it into the entry, so literals and temporaries need no extra
// copy.
AdMobDefinition Placement(ePlacementId kind, std::string id) {
    AdMobDefinition entry;
    entry.placementID = kind;
    entry.adID = std::move(id);
    return entry;
}

class PluginDatabaseTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Installing null drops the current instance, so the next Instance() call goes back to
        // loading the asset.
        PluginDatabase::SetInstanceForTesting(nullptr);
    }
    void TearDown() override {
        PluginDatabase::SetInstanceForTesting(nullptr);
        // The resources root stops pointing at the temporary folder before that folder is deleted.
        engine::Resources::SetRoot("");
        // m_root stays empty in tests that never call UseRoot, and then there is nothing to
        // delete.
        if (!m_root.empty()) std::filesystem::remove_all(m_root);
        EngineTest::TearDown();
    }
    // A resources root of the test's own, with the given files under Resources/.
    void UseRoot(const std::vector<std::pair<std::string, std::string>>& files) {
        m_root = std::filesystem::temp_directory_path() /
                 ("plugin_db_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears files left by an interrupted run under the same name. With an empty file list
        // nothing is created afterwards, so the root names a folder that does not exist.
        std::filesystem::remove_all(m_root);
        for (const auto& [path, text] : files) WriteFile(path, text);
        // Set only after the files are written, so a lookup through the new root finds them
        // complete.
        engine::Resources::SetRoot(m_root.string());
    }
    void WriteFile(const std::string& path, const std::string& text) {
        const std::filesystem::path full = m_root / "Resources" / path;
        std::filesystem::create_directories(full.parent_path());
        // The stream is a temporary: it truncates an existing file and is closed at the end of the
        // statement, so the text is on disk before a loader opens it.
        std::ofstream(full) << text;
    }
    std::filesystem::path m_root;
};

TEST_F(PluginDatabaseTest, FreshRecordsHaveTheirConstructionDefaults) {
    PluginDatabase fresh;
    EXPECT_EQ(fresh.BackendVersion, "0.0.0");
    EXPECT_EQ(fresh.PellinConfigAndroid, "");
    const AndroidDefinition& android = fresh.GooglePlay;
    EXPECT_TRUE(android.admobEnabled);
    EXPECT_TRUE(android.fyberEnabled);
    EXPECT_TRUE(android.moPubEnabled);
    EXPECT_TRUE(android.ironSourceEnabled);
    // Amazon ads start off, unlike the four networks checked above.
    EXPECT_FALSE(android.amazonAdEnabled);
    EXPECT_TRUE(fresh.Amazon.moPubEnabled);
}

TEST_F(PluginDatabaseTest, GettersReadTheGooglePlayRecordAndFixedAnswersIgnoreIt) {
    auto database = std::make_unique<PluginDatabase>();
    database->GooglePlay.facebookEnabled = true;
    database->GooglePlay.mailEnabled = true;
    database->GooglePlay.amazonAdEnabled = true;
    database->GooglePlay.defaultReward = 125;
    database->GooglePlay.twitter.ConsumerKeyLite = "lite";
    database->GooglePlay.twitter.ConsumerKeyFull = "full";
    database->GooglePlay.pushNotification.SenderIdLite = "sender";
    // The other platform records get conflicting values, so a getter reading the wrong one shows
    // up: mail would answer false from Amazon, and the reward would be 9 from iOS instead of 125.
    database->Amazon.mailEnabled = false;
    database->iOS.defaultReward = 9;
    // Ownership moves to PluginDatabase and the local pointer is null from here on, so the records
    // must be filled in before this line.
    PluginDatabase::SetInstanceForTesting(std::move(database));

    // Facebook and Amazon ads were switched on in the record above, yet both answer false, because
    // these getters return fixed values and do not read the switches.
    EXPECT_FALSE(PluginDatabase::FacebookEnabled());
    EXPECT_FALSE(PluginDatabase::AmazonAdEnabled());
    EXPECT_FALSE(PluginDatabase::LocalNotificationEnabled());
    EXPECT_TRUE(PluginDatabase::IsRewardSupported());
    EXPECT_TRUE(PluginDatabase::MailEnabled());
    EXPECT_EQ(PluginDatabase::DefaultReward(), 125);
    // Both keys are set, so this also shows which one is picked: the lite key wins over the full
    // one.
    EXPECT_EQ(PluginDatabase::Twitter().ConsumerKey(), "lite");
    EXPECT_EQ(PluginDatabase::PushNotification().SenderID(), "sender");
    const PushNotificationDefinition& generic = PluginDatabase::PushNotification();
    EXPECT_EQ(generic.SenderID(), "sender") << "the Android push record answers its lite sender id";
    EXPECT_FALSE(PluginDatabase::AmazonDataHashtable().has_value());
    EXPECT_EQ(PluginDatabase::ConversionReportID(), "");
}

TEST_F(PluginDatabaseTest, DistinctAdIdsKeepTheFirstOccurrence) {
    // An empty list gives no value at all, not an empty vector, so callers have to test the result
    // before using it.
    EXPECT_EQ(PluginDatabase::GetAllIDs({}), std::nullopt);
    // Only the ad id decides what counts as a duplicate. The third entry has a different placement
    // kind but repeats "a", so a, b, a becomes a, b.
    const auto ids = PluginDatabase::GetAllIDs({Placement(ePlacementId::AdSize_320x50, "a"),
                                                Placement(ePlacementId::AdSize_320x250, "b"),
                                                Placement(ePlacementId::RewardVideo, "a")});
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(*ids, (std::vector<std::string>{"a", "b"}));
}

TEST_F(PluginDatabaseTest, SettingsTablesAreBuiltInListOrder) {
    auto database = std::make_unique<PluginDatabase>();
    database->GooglePlay.adMobPlacementIDs = {Placement(ePlacementId::RewardVideo, "video"),
                                              Placement(ePlacementId::AdSize_320x50, "banner")};
    database->GooglePlay.adMobID = "app";
    database->GooglePlay.fyberLiteAppID = "lite-app";
    database->GooglePlay.fyberProAppID = "pro-app";
    database->GooglePlay.ironSourceID = "iron";
    PluginDatabase::SetInstanceForTesting(std::move(database));

    const auto admob = PluginDatabase::AdMobDataHashtable();
    ASSERT_TRUE(admob && admob->ids);
    // The expected pairs follow the order of adMobPlacementIDs, with the video first, and not the
    // order in which the kinds might be sorted.
    EXPECT_EQ(*admob->ids, (PlacementIdMap{{ePlacementId::RewardVideo, "video"}, {ePlacementId::AdSize_320x50, "banner"}}));
    EXPECT_EQ(admob->Text("admobid"), "app");
    // With both app ids filled in, the Fyber table takes the lite one.
    EXPECT_EQ(PluginDatabase::FyberDataHashtable()->Text("app_id"), "lite-app");
    EXPECT_EQ(PluginDatabase::IronSourceDataHashtable()->Text("ironsourceid"), "iron");
    // No IronSource placement is set in this test, and the table then carries an empty id map, not
    // an absent one.
    EXPECT_TRUE(PluginDatabase::IronSourceDataHashtable()->ids->empty());
}

TEST_F(PluginDatabaseTest, DuplicatePlacementKindIsLoggedAndTheFirstKept) {
    auto database = std::make_unique<PluginDatabase>();
    // Here the placement kind is the key: the ids differ, but both entries claim the same kind, so
    // only one can enter the table.
    database->GooglePlay.moPubPlacementIDs = {Placement(ePlacementId::AdSize_320x50, "first"),
                                              Placement(ePlacementId::AdSize_320x50, "second")};
    PluginDatabase::SetInstanceForTesting(std::move(database));

    const auto table = PluginDatabase::MoPubDataHashtable();
    ASSERT_TRUE(table && table->ids);
    EXPECT_EQ(*table->ids, (PlacementIdMap{{ePlacementId::AdSize_320x50, "first"}}));
    // The warning names the settings list, which tells the maintainer of the asset where the
    // repeated entry is.
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "listed twice in moPubPlacementIDs"));
}

TEST_F(PluginDatabaseTest, EqualByPropertiesComparesClassAndFields) {
    TwitterDefinition a;
    a.ConsumerKeyLite = "key";
    TwitterDefinition same = a;
    TwitterDefinition other = a;
    other.ConsumerSecretLite = "different";
    FacebookDefinition facebook;
    EXPECT_TRUE(a.EqualByProperties(same));
    EXPECT_FALSE(a.EqualByProperties(other));
    // A record of another class is unequal whatever its fields hold.
    EXPECT_FALSE(a.EqualByProperties(facebook));

    GooglePlayDefinition record;
    record.defaultReward = 40;
    record.adMobPlacementIDs = {Placement(ePlacementId::OfferWall, "x")};
    std::unique_ptr<BasePluginDefinition> copy = record.Clone();
    // Clone returns a base pointer, so the class is checked on its own: the copy must be a full
    // GooglePlayDefinition and not a sliced base. Comparing addresses works because a class has a
    // single class record.
    EXPECT_EQ(&copy->GetClass(), &GooglePlayDefinition::StaticClass());
    EXPECT_TRUE(copy->EqualByProperties(record));
}

TEST_F(PluginDatabaseTest, MissingAssetAnswersDefaultsAndIsRetried) {
    UseRoot({});
    EXPECT_EQ(PluginDatabase::Instance(), nullptr);
    // The getters accept that no instance could be loaded and fall back to zero and false, so
    // callers need no null check of their own.
    EXPECT_EQ(PluginDatabase::DefaultReward(), 0);
    EXPECT_FALSE(PluginDatabase::MailEnabled());
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "PluginDatabase/PluginDatabase"));

    WriteFile("PluginDatabase/PluginDatabase.json", R"({"GooglePlay": {"defaultReward": 77}})");
    // Only the resources cache is cleared and PluginDatabase is not reset. The load that follows
    // therefore shows that a failed attempt is not remembered: the reward goes from 0 to 77.
    engine::Resources::ClearCache();
    ASSERT_NE(PluginDatabase::Instance(), nullptr);
    EXPECT_EQ(PluginDatabase::DefaultReward(), 77);
}

TEST_F(PluginDatabaseTest, LocalFileSuppliesSecretsWithoutLoggingThem) {
    // The local file is merged over the shipped asset field by field. The switch comes from the
    // first file and the secret from the second, while the reward in the second is a string where
    // a number belongs.
    UseRoot({{"PluginDatabase/PluginDatabase.json", R"({"GooglePlay": {"twitterEnabled": true}})"},
             {"PluginDatabase/PluginDatabase.local.json",
              R"({"GooglePlay": {"twitter": {"ConsumerSecretLite": "s3cr3t-value"}, "defaultReward": "not-a-number-s3cr3t"}})"}});
    ASSERT_NE(PluginDatabase::Instance(), nullptr);
    EXPECT_TRUE(PluginDatabase::TwitterEnabled()) << "the shipped asset's values stay";
    EXPECT_EQ(PluginDatabase::Twitter().ConsumerSecret(), "s3cr3t-value");
    EXPECT_EQ(PluginDatabase::DefaultReward(), 0) << "a field of the wrong kind keeps its value";
    // The count is 1 because just the reward is rejected; the secret beside it is still applied.
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "1 field(s) of the local settings file"));
    // The marker text is part of both the accepted secret and the rejected reward, so this loop
    // catches a leak of either value.
    for (const engine::LogMessage& message : log.Messages())
        EXPECT_EQ(message.text.find("s3cr3t"), std::string::npos) << message.text;
}

TEST_F(PluginDatabaseTest, ShippedAssetLoadsWithDesktopServicesOffAndNoSecrets) {
    // UseRoot is not called here, so this loads the project's own asset instead of a temporary
    // one.
    const PluginDatabase* database = PluginDatabase::Instance();
    ASSERT_NE(database, nullptr);
    const GooglePlayDefinition& play = database->GooglePlay;
    EXPECT_FALSE(play.mailEnabled);
    EXPECT_FALSE(play.gameNetworkEnabled);
    EXPECT_FALSE(play.pushNotificationEnabled);
    EXPECT_FALSE(play.remoteConfigEnabled);
    EXPECT_FALSE(play.analyticsEnabled);
    EXPECT_FALSE(play.cloudEnabled);
    EXPECT_GT(play.defaultReward, 0);
    EXPECT_FALSE(database->PellinConfigAndroid.empty());

    // Secrets come from the local file only; the committed asset carries none.
    const std::vector<std::string> secrets = {
        database->EveryplayClientSecretFull, database->EveryplayClientSecretLite, database->BackendSecretKey,
        play.twitter.ConsumerSecretFull,     play.twitter.ConsumerSecretLite,     play.twitter.ConsumerKeyFull,
        play.twitter.ConsumerKeyLite,        play.fyberLiteToken,                 play.fyberProToken,
        play.appLovinSdkKey,                 play.oneSignalKey,                   play.oneSignalKeyLite,
        play.analytics.KeyFull,              play.analytics.KeyLite};
    // A developer's machine may have a local settings file, which can fill these fields
    // legitimately, so the check on empty secrets runs only without one. The switch checks above
    // run either way.
    if (!engine::File::Exists(engine::Resources::Folder() + "/" + PluginDatabase::LOCAL_OVERRIDE_PATH)) {
        for (const std::string& secret : secrets) EXPECT_EQ(secret, "");
    }
}

} // namespace
