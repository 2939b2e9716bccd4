/*
 * Checks the store links kept for each game and the choice of link for the panel. Lookup by game
 * is compared with the Google Play list, each store's list is checked entry by entry, and the
 * panel link is tested on several simulated devices. These tests change process-wide state, such
 * as the URL opener and the simulated device, so the fixture's TearDown resets it after each one.
 */
#include "foundation/plugin/VxCONST.h"
#include "services/tests/device/EtceteraStandIn.h"

#include "services/device/VxEtcetera.h"

#include "engine/bridge/AndroidJavaObject.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Application.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using eVxGame = VxCONST::eVxGame;

class VxCONSTTest : public engine::testing::EngineTest {
protected:
    // The fixture undoes its own changes first and leaves the base class until last.
    void TearDown() override {
        engine::JavaBridge::Unregister(VxPlugin::VxEtcetera::c_javaClassName);
        engine::Application::ResetForTesting();
        VxPlugin::VxEtcetera::ResetForTesting();
        EngineTest::TearDown();
    }

};

TEST_F(VxCONSTTest, PromoLinksComeFromTheGooglePlayList) {
    // Comparing addresses shows that the getter returns the list itself, not a copy or another
    // list with the same content.
    EXPECT_EQ(&VxCONST::GetCurrentPromoURLArray(), &VxCONST::m_arGooglePlayURLs);
    for (std::size_t i = 0; i < VxCONST::kGameCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(VxCONST::GetPromoURL(static_cast<eVxGame>(i)), VxCONST::m_arGooglePlayURLs[i]);
    }
    EXPECT_TRUE(log.Messages().empty());

    // These values have no entry in the list: the named unknown game, a negative number and one
    // too large. Each must give an empty link and exactly one warning, so the log is cleared for
    // every value.
    for (const eVxGame game : {eVxGame::UNKNOWN, static_cast<eVxGame>(-1), static_cast<eVxGame>(40)}) {
        SCOPED_TRACE(static_cast<int>(game));
        log.Clear();
        EXPECT_EQ(VxCONST::GetPromoURL(game), "");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
}

TEST_F(VxCONSTTest, EveryStoreListHasOneDistinctOpenableLinkPerGameOnItsOwnStore) {
    struct Case {
        const char* store;
        const VxCONST::URLList* links;
        std::string_view prefix;
        // Index of the first game that has a link in this store. Entries before it must be empty:
        // with 1 for Amazon, game 0 has none.
        std::size_t firstLinked;
    };
    const std::vector<Case> cases = {
        {"App Store", &VxCONST::m_arIOSURLs, "https://apps.apple.com/app/", 0},
        {"Google Play", &VxCONST::m_arGooglePlayURLs, "https://play.google.com/store/apps/details?id=", 0},
        {"Amazon Appstore", &VxCONST::m_arAmazonURLs, "https://www.amazon.com/gp/mas/dl/android?p=", 1},
    };
    std::vector<std::string> opened;
    // Records links instead of opening them. The lambda refers to a local vector, so it must not
    // be called after this test has ended.
    engine::Application::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });

    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        std::set<std::string_view> distinct;
        for (std::size_t i = 0; i < VxCONST::kGameCount; ++i) {
            const std::string_view link = (*c.links)[i];
            if (i < c.firstLinked) {
                EXPECT_EQ(link, "") << "game " << i;
                continue;
            }
            EXPECT_TRUE(link.starts_with(c.prefix)) << link;
            distinct.insert(link);
            engine::Application::OpenURL(link);
            expected.emplace_back(link);
        }
        // Duplicates collapse in the set, so a link used for two games makes it smaller than the
        // number of linked games. For Amazon that number is kGameCount - 1.
        EXPECT_EQ(distinct.size(), VxCONST::kGameCount - c.firstLinked);
    }
    for (const std::string_view panel : {VxCONST::c_googleTVSearchURL, VxCONST::c_developerPageURL}) {
        engine::Application::OpenURL(panel);
        expected.emplace_back(panel);
    }
    // Comparing the whole sequences catches a link that was refused, altered or opened out of
    // order.
    EXPECT_EQ(opened, expected) << "every link passes the opener's safety check";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(VxCONSTTest, PanelLinkSearchesTheStoreOnlyOnGoogleTV) {
    struct Case {
        const char* device;
        bool android;
        const char* model;
        const char* maker;
        bool googleTV;
        std::string_view expected;
    };
    // The first two rows share the maker Google and differ in the last flag, so the maker alone
    // must not select the search link. The desktop row leaves model and maker empty because its
    // branch does not use them.
    const std::vector<Case> cases = {
        {"Google TV", true, "Chromecast", "Google", true, VxCONST::c_googleTVSearchURL},
        {"Android phone", true, "Pixel 7", "Google", false, VxCONST::c_developerPageURL},
        {"Amazon Fire TV", true, "AFTMM", "Amazon", false, VxCONST::c_developerPageURL},
        {"desktop", false, "", "", false, VxCONST::c_developerPageURL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        if (c.android) {
            VxPlugin::test_support::UseAndroidDevice(c.model, c.maker, c.googleTV);
        } else {
            VxPlugin::test_support::UseDesktop();
        }
        EXPECT_EQ(VxCONST::VxPanelURL(), c.expected);
    }
}

} // namespace
