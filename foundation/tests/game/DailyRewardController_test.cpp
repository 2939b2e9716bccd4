/*
 * Drives the daily reward through menu visits and finished races while each test moves a fake
 * clock by assigning `now`. A menu check starts the calendar on its first call and later opens the
 * available popup, and consuming pays an amount that depends on the streak. The "shown" flag in
 * PlayerProfile links the two: the popup sets it, a payout clears it, and while it is set the menu
 * stays quiet. Popups, texts, clock and registry are process-wide, so the fixture resets them
 * before and after each test.
 */
#include "foundation/game/DailyRewardController.h"

#include "foundation/game/GameKeys.h"
#include "foundation/game/KEYS.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerProfile.h"
#include "foundation/testing/GameTest.h"
#include "services/plugins/PluginDatabase.h"
#include "services/online/VxDailyReward.h"
#include "services/plugins/VxPlugins.h"
#include "services/device/VxTimeAndroid.h"
#include "ui/PopUpController.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using VxPlugin::VxTime;
using VxPlugin::VxTimeAndroid;
using DateTime = VxTime::DateTime;

// Noon of a day counted from 10 March 2024.
DateTime Day(int n) {
    using namespace std::chrono;
    // Noon leaves room to add hours without changing the date: Day(0) plus 9 hours is 21:00 on 10
    // March, and Day(1) plus 6 hours is 18:00 on 11 March.
    return local_days{year{2024} / March / 10} + days{n} + hours{12};
}

// The screen that asked for a popup; counts the calls of its done method.
class PopupListener : public engine::MonoBehaviour {
    ENGINE_CLASS(PopupListener, engine::MonoBehaviour)
public:
    // The popup receives its callback as an object and a method name, so the name registered here
    // must match the string passed with the listener.
    static void Describe(engine::ClassBuilder<PopupListener>& c) {
        c.Method("OnPopupDone", &PopupListener::OnPopupDone);
    }
    void OnPopupDone() { ++doneCalls; }
    int doneCalls = 0;
};

// The registry as the first scene makes it, its trusted clock at `now`, and the English texts
// of the two popups.
class DailyRewardControllerTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Must be set before the first WriteResource call, which builds its paths from it.
        m_resources = DataFolder() + "/assets";
        // The sheet title and the language code together give the name of the text file written
        // next, EN_MAIN. The entries there are in mixed case, while the tests expect the popups to
        // show them in capitals.
        WriteResource("Languages/LocalizationSettings.json",
                      R"({"sheetTitles": ["MAIN"], "useSystemLanguagePerDefault": true, "defaultLangCode": "EN"})");
        WriteResource("Languages/EN_MAIN.xml",
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<entries>\n"
                      "  <entry name=\"daily_reward_available_title\">Daily reward</entry>\n"
                      "  <entry name=\"daily_reward_available_body\">Finish a race to collect it.</entry>\n"
                      "  <entry name=\"daily_reward_consume_title\">Reward received</entry>\n"
                      "  <entry name=\"daily_reward_consume_body\">You earned {0} cash.</entry>\n"
                      "</entries>\n");
        // The store's keys come from the shipped resources, which this root does not hold.
        KEYS::SetSettingsForTesting(GameKeys{});
        engine::Resources::SetRoot(m_resources);
        engine::Application::ResetForTesting();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
        PopUpController::ResetForTesting();
        VxPlugin::VxPlugins::ResetForTesting();
        VxPlugin::PluginDatabase::SetInstanceForTesting(std::make_unique<VxPlugin::PluginDatabase>());
        VxTimeAndroid::ResetForTesting();
        // The lambda reads `now` at each call, so a plain assignment in a test moves the clock. It
        // holds a pointer to the fixture, which is why TearDown removes it before the fixture goes
        // away.
        VxTimeAndroid::SetTrustedClock([this] { return now; });
        // Added after the database and the clock are in place, so anything the component reads
        // from them while it starts comes from the test's setup. If no instance appears, the fatal
        // failure keeps the test body from running.
        engine::GameObject::Create("VxPlugins")->AddComponent<VxPlugin::VxPlugins>();
        ASSERT_NE(VxPlugin::VxPlugins::Instance(), nullptr);
        listener = engine::GameObject::Create("MainMenu")->AddComponent<PopupListener>();
        // Drops whatever the setup logged, so the log checks see only messages caused by the test
        // itself.
        log.Clear();
    }
    void TearDown() override {
        VxTimeAndroid::ResetForTesting();
        VxPlugin::PluginDatabase::SetInstanceForTesting(nullptr);
        VxPlugin::VxPlugins::ResetForTesting();
        PopUpController::ResetForTesting();
        Language::ResetForTesting();
        engine::Application::ResetForTesting();
        engine::Resources::SetRoot("");
        KEYS::ResetForTesting();
        GameTest::TearDown();
    }

    // The path is relative to the Resources folder under the asset root, and missing folders are
    // created. A failed write leaves only this helper, but as a fatal failure during SetUp it
    // still stops the test body from running.
    void WriteResource(const std::string& path, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(m_resources) / "Resources" / path;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::File::WriteAllText(file.string(), text));
    }

    // One visit of the main menu.
    bool MainMenuCheck() { return DailyRewardController::TryShowDailyRewardPopup(listener, "OnPopupDone"); }

    // Counts all popups the controller holds, not just the current one: two opened in a row give
    // 2.
    static std::size_t PopupCount() { return PopUpController::Popups().size(); }

    DateTime now = Day(0);
    PopupListener* listener = nullptr;

private:
    std::string m_resources;
};

// The first check returns false but is not without effect: it records the initial date from which
// rewards are counted. The same calendar day then gives neither a popup nor a payout, even nine
// hours later.
TEST_F(DailyRewardControllerTest, TheFirstStartShowsNothingAndStartsTheCalendar) {
    EXPECT_FALSE(MainMenuCheck());
    EXPECT_EQ(PopupCount(), 0u);
    EXPECT_TRUE(VxPlugin::VxPlugins::Instance()->DailyReward()->HasInitialDate());

    now = Day(0) + std::chrono::hours{9};
    EXPECT_FALSE(MainMenuCheck()) << "nothing later on the same day";
    EXPECT_EQ(DailyRewardController::TryConsumeReward(), 0);
    EXPECT_EQ(PopupCount(), 0u);
    EXPECT_FALSE(PlayerProfile::HasShownRewardAvailablePopup());
}

TEST_F(DailyRewardControllerTest, TheAvailablePopupIsShownOncePerRewardUntilARaceConsumesIt) {
    MainMenuCheck();
    now = Day(1);

    ASSERT_TRUE(MainMenuCheck());
    ASSERT_EQ(PopupCount(), 1u);
    // The reference is used only up to ClosePopup, which takes the popup out of the list.
    const PopUpController::InfoPopup& popup = *PopUpController::CurrentPopup();
    EXPECT_EQ(popup.titleText, "DAILY REWARD");
    EXPECT_EQ(popup.bodyText, "FINISH A RACE TO COLLECT IT.");
    EXPECT_FALSE(popup.hideClose);
    EXPECT_TRUE(PlayerProfile::HasShownRewardAvailablePopup());
    PopUpController::ClosePopup();
    EXPECT_EQ(listener->doneCalls, 1) << "the menu's check is called back";

    // Later visits of the main menu on the same reward.
    EXPECT_FALSE(MainMenuCheck());
    // Still the same date, so this is the same unclaimed reward, and the flag set by the first
    // popup keeps the menu quiet.
    now = Day(1) + std::chrono::hours{6};
    EXPECT_FALSE(MainMenuCheck());
    EXPECT_EQ(PopupCount(), 0u);

    // A finished race consumes it and clears the flag; the next reward is announced again.
    EXPECT_EQ(DailyRewardController::TryConsumeReward(), 800);
    EXPECT_FALSE(PlayerProfile::HasShownRewardAvailablePopup());
    EXPECT_FALSE(MainMenuCheck()) << "no reward left today";
    now = Day(2);
    EXPECT_TRUE(MainMenuCheck());
}

// A deferred popup must leave the flag unset. If the blocked check set it, the next visit would
// take the reward as already announced and the player would not hear of it.
TEST_F(DailyRewardControllerTest, AnOpenPopupDefersTheAvailablePopupToTheNextCheck) {
    MainMenuCheck();
    now = Day(1);
    PopUpController::ShowInfoPopup("Track unlocked", "Japan 2", nullptr, "", false);

    EXPECT_FALSE(DailyRewardController::CanShowRewardAvailablePopup());
    EXPECT_FALSE(MainMenuCheck());
    EXPECT_EQ(PopupCount(), 1u);
    EXPECT_FALSE(PlayerProfile::HasShownRewardAvailablePopup());

    // Just closed: the grace time after a close does not hold the reward popup back.
    PopUpController::ClosePopup();
    EXPECT_TRUE(MainMenuCheck());
    ASSERT_NE(PopUpController::CurrentPopup(), nullptr);
    EXPECT_EQ(PopUpController::CurrentPopup()->titleText, "DAILY REWARD");
}

// The steps share one history, so their order matters. The streak picks from 800, 1200 and 1600
// and stays on the last: streak 3 still pays 1600. Day 7 follows a consume on day 5, so the gap
// puts the streak back to 0 and pays 800. Going back to day 6 after day 8 pays nothing, and
// neither does day 8 again.
TEST_F(DailyRewardControllerTest, ConsumedRewardsPayByTheStreakCappedAtTheLastAmount) {
    struct Step {
        int day;
        std::int64_t paid;
    };
    const std::vector<Step> steps = {
        {1, 800},   // the first reward ever (streak 0)
        {1, 0},     // twice on one day pays once
        {2, 1200},  // streak 1
        {3, 1600},  // streak 2
        {4, 1600},  // streak 3: the last amount
        {5, 1600},
        {7, 800},   // a day missed: the streak starts again
        {8, 1200},
        {6, 0},     // the clock went back before the last consume
        {8, 0},
    };
    // Starts the calendar on day 0. Without it the consume on day 1 would pay 0 instead of 800.
    MainMenuCheck();
    for (const Step& step : steps) {
        SCOPED_TRACE("day " + std::to_string(step.day));
        now = Day(step.day);
        // Set before each step so that the check below can tell a cleared flag from one that was
        // never set; a step that pays 0 must leave it set.
        PlayerProfile::SetHasShownRewardAvailablePopup(true);
        EXPECT_EQ(DailyRewardController::TryConsumeReward(), step.paid);
        EXPECT_EQ(PlayerProfile::HasShownRewardAvailablePopup(), step.paid == 0) << "a payout clears the flag";
    }
    EXPECT_EQ(PopupCount(), 0u) << "consuming shows nothing by itself";
}

// Consuming does not record an initial date, so the next day still has nothing to count from and
// pays 0 again.
TEST_F(DailyRewardControllerTest, ARaceBeforeTheCalendarStartedPaysNothing) {
    EXPECT_EQ(DailyRewardController::TryConsumeReward(), 0);
    now = Day(1);
    EXPECT_EQ(DailyRewardController::TryConsumeReward(), 0) << "only the main menu starts the calendar";
    EXPECT_FALSE(VxPlugin::VxPlugins::Instance()->DailyReward()->HasInitialDate());
}

// The amount replaces {0} without group separators, so 1234567 appears as seven plain digits.
TEST_F(DailyRewardControllerTest, TheReceivedPopupShowsTheAmountAsAPlainNumber) {
    DailyRewardController::ShowRewardConsumedPopup(1234567, listener, "OnPopupDone");
    ASSERT_EQ(PopupCount(), 1u);
    EXPECT_EQ(PopUpController::CurrentPopup()->titleText, "REWARD RECEIVED");
    EXPECT_EQ(PopUpController::CurrentPopup()->bodyText, "YOU EARNED 1234567 CASH.");
    EXPECT_FALSE(PopUpController::CurrentPopup()->hideClose);
    EXPECT_FALSE(PlayerProfile::HasShownRewardAvailablePopup()) << "the received popup leaves the flag alone";
    PopUpController::ClosePopup();
    EXPECT_EQ(listener->doneCalls, 1);

    // The developer hooks: both popups without a callback.
    DailyRewardController::test2();
    DailyRewardController::test1();
    ASSERT_EQ(PopupCount(), 2u);
    EXPECT_EQ(PopUpController::Popups()[0].bodyText, "YOU EARNED 10 CASH.");
    EXPECT_EQ(PopUpController::Popups()[1].titleText, "DAILY REWARD");
    EXPECT_TRUE(PlayerProfile::HasShownRewardAvailablePopup());
    PopUpController::ClosePopup();
    PopUpController::ClosePopup();
    // Still 1 from the first popup, as the two closed since then had no listener.
    EXPECT_EQ(listener->doneCalls, 1);
    EXPECT_FALSE(log.HasContaining(LogLevel::Error, "PopUpController")) << "closing without a callback calls nothing";
}

TEST_F(DailyRewardControllerTest, WithoutTheRegistryNothingIsShownOrPaid) {
    engine::Object::Destroy(engine::GameObject::Find("VxPlugins"));
    // Lets a frame pass so that the destruction has taken effect; the assertion below makes sure
    // the calls really run without a registry.
    Frame();
    ASSERT_EQ(VxPlugin::VxPlugins::Instance(), nullptr);
    now = Day(3);

    EXPECT_FALSE(MainMenuCheck());
    EXPECT_EQ(DailyRewardController::TryConsumeReward(), 0);
    EXPECT_EQ(PopupCount(), 0u);
    EXPECT_FALSE(PlayerProfile::HasShownRewardAvailablePopup());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "DailyRewardController: no daily-reward service; no reward."));
}

} // namespace
