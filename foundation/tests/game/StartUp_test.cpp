// The game's start-up as a whole (CONST::InitGlobal with GameManager::Initialize) in the
// headless engine, over launches of one installation whose store and backup live in the
// test's own folder.

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/device/DEVICE.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/progress/UNLOCKING.h"
#include "content/progress/UPGRADES.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/store/PlayerProfile.h"
#include "foundation/plugin/VxCore.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Screen.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::LogLevel;
using engine::SystemLanguage;

constexpr const char* kFirstCarWheelKey = "CAR_CUSTOMIZATION_KEYcar_mizuchi_srzWheel";

class StartUpTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetProcessStatics();
        engine::Application::ResetForTesting();
        engine::Application::SetSystemLanguage(SystemLanguage::English);
        engine::Screen::ResetForTesting();
        engine::Screen::SetResolution(1920, 1080);
    }
    void TearDown() override {
        ResetProcessStatics();
        engine::Screen::ResetForTesting();
        engine::Application::ResetForTesting();
        GameTest::TearDown();
    }

    // What the start-up fills and keeps for the process, back as at process start.
    static void ResetProcessStatics() {
        CONST::ResetForTesting();
        GameManager::ResetForTesting();
        GAME_SETTINGS::ResetForTesting();
        CHEATS::ResetForTesting();
        Language::ResetForTesting();
        VxCore::ResetForTesting();
        DEVICE::ResetForTesting();
        UNLOCKING::ResetForTesting();
        UPGRADES::ResetForTesting();
    }

    // The application goes to the background (the stores save, as the game does then) and
    // the process ends; the next process starts from the saved files alone, on the same
    // device and screen. `loseEngineStore`: the engine's preferences file is gone by then.
    void Restart(bool loseEngineStore = false) {
        engine::Application::RaisePause(true);
        engine::Runtime::Get().Reset();
        ResetProcessStatics();
        if (loseEngineStore) {
            ASSERT_TRUE(std::filesystem::remove(DataFolder() + "/prefs.json"));
        }
        engine::PlayerPrefs::ReloadForTesting();
        PlayerPrefsExt::ResetForTesting();
    }

    // A new installation: no saved data at all, a fresh process.
    void Reinstall() {
        engine::Runtime::Get().Reset();
        ResetProcessStatics();
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
            std::filesystem::remove_all(entry.path());
        engine::PlayerPrefs::ReloadForTesting();
        PlayerPrefsExt::ResetForTesting();
        log.Clear();
    }

    static PlayerProfile& Profile() {
        PlayerProfile* profile = GameManager::Instance().m_PlayerProfile.get();
        EXPECT_NE(profile, nullptr);
        return *profile;
    }

    // Index of the first log message that contains `part`; the message count when none does.
    std::size_t LogIndexOf(std::string_view part) const {
        const auto& messages = log.Messages();
        for (std::size_t i = 0; i < messages.size(); ++i)
            if (messages[i].text.find(part) != std::string::npos) return i;
        return messages.size();
    }
};

TEST_F(StartUpTest, FirstLaunchSeedsAFreshProfileAndTheSecondLoadsWhatWasSaved) {
    // The engine's default step is the game's, so the ratio is 1 from the first read on.
    ASSERT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_FALSE(PlayerPrefsExt::HasKey(kFirstCarWheelKey));

    CONST::InitGlobal();

    // Launch counter and fresh seeding: locks, costumes, name and cash.
    EXPECT_TRUE(CONST::isGlobalInit);
    EXPECT_EQ(CONST::APP_RUN_COUNT, 1);
    EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_APP_RUN_COUNT), 1);
    EXPECT_FALSE(UNLOCKING::IsLocked(eItemKeys::Car01_Default));
    EXPECT_FALSE(UNLOCKING::IsLocked(eItemKeys::Track01));
    EXPECT_FALSE(UNLOCKING::IsLocked(eUpgrade::AirFilter, eUpgradeStage::Stage1));
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Car02_Default));
    EXPECT_TRUE(UNLOCKING::IsLocked(eUpgrade::AirFilter, eUpgradeStage::Stage2));
    EXPECT_TRUE(PlayerPrefsExt::HasKey(kFirstCarWheelKey));
    EXPECT_EQ(UNLOCKING::TRACK_PRICE().size(), 12u) << "the price tables are filled";
    EXPECT_EQ(Profile().Name(), "PLAYER");
    EXPECT_EQ(Profile().m_PlayerName, "PLAYER") << "the loaded profile sees the seeded name";
    EXPECT_EQ(Profile().Money(), PlayerProfile::BASE_MONEY);
    EXPECT_FALSE(log.Has(LogLevel::Warning, "Cheat Money!!!!"));

    // Language: the device's, with its speed unit.
    EXPECT_EQ(GAME_SETTINGS::Language(), LanguageCode::EN);
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::EN);
    EXPECT_EQ(GAME_SETTINGS::UnitType(), eSpeedUnit::mph);

    // The desktop profiles as a capable large-screen Android device.
    EXPECT_EQ(DEVICE::DEVICE_CLASS, eDeviceClass::AndroidUltraDevice);
    EXPECT_EQ(CONST::DEVICE_CLASS, eDeviceClassQvn::AndroidFastLargeDevice);

    // Screen record and UI ratios at 1920 x 1080 on the Android layout family.
    EXPECT_FLOAT_EQ(CONST::SCREEN_RESOLUTION_RATIO, 1.7777778f);
    EXPECT_EQ(CONST::MODIFIED_WIDTH_WITH_RATIO, 1351);
    EXPECT_EQ(CONST::MODIFIED_HEIGHT_WITH_RATIO, 720);
    EXPECT_FLOAT_EQ(CONST::DELTA_RATIO, 1.0555556f);
    EXPECT_FLOAT_EQ(CONST::WIDTH_RATIO, 1.0555556f);
    EXPECT_EQ(CONST::HEIGHT_RATIO, 1.0f);
    EXPECT_EQ(CONST::GAME_UI, UIType::UIAndroidTablet);
    EXPECT_EQ(CONST::UI_LOADER_TYPE, CONST::UI_LOADER_TYPE_1280);
    EXPECT_EQ(CONST::GetResolutionText(), "1280");
    EXPECT_EQ(CONST::UI_TEMPLATE_BASE_RESOURCES_PATH(), "Prefabs/UI/1280/");
    const std::string streaming = engine::Application::StreamingAssetsPath();
    EXPECT_EQ(CONST::UI_TEMPLATE_BASE_STREAMING_PATH(), "file://" + streaming + "/android/1280/");
    EXPECT_EQ(CONST::UI_TEMPLATE_BASE_LOCAL_PATH(), streaming + "/android/1280/");

    // Core object, screen, sprite scale, physics and frame rate.
    EXPECT_NE(engine::GameObject::Find(VxCore::Vx_CORE_NAME), nullptr);
    EXPECT_NE(VxCore::Instance().Input(), nullptr);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::SleepTimeout::NeverSleep);
    ASSERT_NE(engine::UiManager::Find(), nullptr);
    EXPECT_EQ(engine::UiManager::Find()->GlobalWidthScale(), 1.0f);
    EXPECT_EQ(engine::UiManager::Find()->GlobalHeightScale(), 1.0f);
    EXPECT_EQ(CONST::FIXED_UPDATE_RATIO, 1.0f);
    EXPECT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(engine::Time::TargetFrameRate(), QUALITY_SPECS::GameFPS());
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);

    // The player spends, names themself and leaves the game.
    ASSERT_TRUE(Profile().SetMoney(Profile().Money() - 1500));
    Profile().SetName("Drifter");
    Restart();
    log.Clear();

    CONST::InitGlobal();

    EXPECT_EQ(CONST::APP_RUN_COUNT, 2);
    EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_APP_RUN_COUNT), 2);
    EXPECT_EQ(Profile().m_PlayerName, "DRIFTER") << "no fresh account on the second launch";
    EXPECT_EQ(Profile().Money(), 3500);
    EXPECT_FALSE(log.Has(LogLevel::Warning, "Cheat Money!!!!"));
    EXPECT_FALSE(UNLOCKING::IsLocked(eItemKeys::Car01_Default));
    EXPECT_EQ(GAME_SETTINGS::Language(), LanguageCode::EN);
    EXPECT_EQ(GAME_SETTINGS::UnitType(), eSpeedUnit::mph);
    EXPECT_EQ(CONST::DEVICE_CLASS, eDeviceClassQvn::AndroidFastLargeDevice);
    EXPECT_FLOAT_EQ(CONST::WIDTH_RATIO, 1.0555556f);
    EXPECT_EQ(CONST::UI_TEMPLATE_BASE_RESOURCES_PATH(), "Prefabs/UI/1280/");
}

TEST_F(StartUpTest, ALaunchAfterTheEngineStoreWasLostRestoresTheProfileFromTheBackup) {
    CONST::InitGlobal();
    ASSERT_TRUE(Profile().SetMoney(4200));
    Restart(/*loseEngineStore=*/true);

    CONST::InitGlobal();

    EXPECT_EQ(CONST::APP_RUN_COUNT, 2) << "the counter comes back from the backup, so no second fresh seeding";
    EXPECT_EQ(Profile().Money(), 4200);
    EXPECT_EQ(Profile().m_PlayerName, "PLAYER");
    EXPECT_FALSE(UNLOCKING::IsLocked(eItemKeys::Car01_Default));
    EXPECT_EQ(GAME_SETTINGS::Language(), LanguageCode::EN);
}

TEST_F(StartUpTest, ASecondCallInTheSameProcessChangesNothing) {
    CONST::InitGlobal();
    const PlayerProfile* profile = GameManager::Instance().m_PlayerProfile.get();
    engine::Screen::SetResolution(800, 600);
    log.Clear();

    CONST::InitGlobal();

    EXPECT_EQ(CONST::APP_RUN_COUNT, 1);
    EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_APP_RUN_COUNT), 1);
    EXPECT_EQ(GameManager::Instance().m_PlayerProfile.get(), profile) << "the profile is not replaced";
    // The resize's notice refreshed the width ratio (RefreshScreenRatio); the second call recomputed nothing.
    EXPECT_FLOAT_EQ(CONST::WIDTH_RATIO, (800.0f / 600.0f) / (CONST::BASE_WIDTH / CONST::BASE_HEIGHT));
    EXPECT_EQ(CONST::SCREEN_RESOLUTION_WIDTH, 1920);
    EXPECT_EQ(CONST::UI_TEMPLATE_BASE_RESOURCES_PATH(), "Prefabs/UI/1280/");
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(StartUpTest, ALaunchCounterAtItsLimitStaysThere) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt(CONST::KEY_APP_RUN_COUNT, std::numeric_limits<int>::max()));

    CONST::InitGlobal();

    EXPECT_EQ(CONST::APP_RUN_COUNT, std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_APP_RUN_COUNT), std::numeric_limits<int>::max());
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Car01_Default)) << "not a first launch";
}

TEST_F(StartUpTest, StepsRunInTheirOrder) {
    CONST::InitGlobal();

    // Device profiling, layout family, the summary line and the quality settings, in this order.
    const std::size_t profiled = LogIndexOf("Class=>AndroidUltraDevice");
    const std::size_t layout = LogIndexOf("tabletDt: ");
    const std::size_t summary = LogIndexOf(" GAME_UI = ");
    const std::size_t quality = LogIndexOf("FIXED_UPDATE_RATIO=");
    ASSERT_LT(quality, log.Messages().size());
    EXPECT_LT(profiled, layout);
    EXPECT_LT(layout, summary);
    EXPECT_LT(summary, quality);
    EXPECT_TRUE(log.Has(LogLevel::Info, "tabletDt: 1.055556 phoneDt: 1.031842"));
    EXPECT_TRUE(log.Has(LogLevel::Info, " GAME_UI = UIAndroidTablet Screen.width = 1920 Screen.height = 1080 "
                                        "DEVICE_CLASS: AndroidFastLargeDevice"));

    // The counter is counted before the profile is built: this first launch was seeded.
    EXPECT_EQ(Profile().Money(), PlayerProfile::BASE_MONEY);
    // The device class is set before the quality settings read it: class 12 runs at 60 frames
    // per second where the class before profiling (0) would run at 30.
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST_F(StartUpTest, LanguageSettingAndSpeedUnit) {
    struct Case {
        const char* name;
        SystemLanguage device;
        LanguageCode saved;  // N: none saved
        std::optional<eSpeedUnit> savedUnit;
        LanguageCode forced;  // N: none forced
        LanguageCode expectedSetting;
        eSpeedUnit expectedUnit;
    };
    const std::vector<Case> cases = {
        {"English device", SystemLanguage::English, LanguageCode::N, {}, LanguageCode::N, LanguageCode::EN,
         eSpeedUnit::mph},
        {"French device", SystemLanguage::French, LanguageCode::N, {}, LanguageCode::N, LanguageCode::FR,
         eSpeedUnit::kph},
        {"unsupported device language falls back to English", SystemLanguage::Swedish, LanguageCode::N, {},
         LanguageCode::N, LanguageCode::EN, eSpeedUnit::mph},
        {"a saved language wins over the device's and leaves the unit alone", SystemLanguage::German,
         LanguageCode::EN, eSpeedUnit::kph, LanguageCode::N, LanguageCode::EN, eSpeedUnit::kph},
        {"a saved language with no saved unit", SystemLanguage::English, LanguageCode::IT, {}, LanguageCode::N,
         LanguageCode::IT, eSpeedUnit::kph},
        // Stored before the language step, so that step does not write the device's unit.
        {"a forced language is stored first", SystemLanguage::English, LanguageCode::N, {}, LanguageCode::DE,
         LanguageCode::DE, eSpeedUnit::kph},
        {"a forced language replaces a saved one", SystemLanguage::English, LanguageCode::FR, eSpeedUnit::mph,
         LanguageCode::JA, LanguageCode::JA, eSpeedUnit::mph},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reinstall();
        engine::Application::SetSystemLanguage(c.device);
        if (c.saved != LanguageCode::N) GAME_SETTINGS::SetLanguage(c.saved);
        if (c.savedUnit) GAME_SETTINGS::SetUnitType(*c.savedUnit);
        CHEATS::s_forcedLanguage = c.forced;

        CONST::InitGlobal();

        EXPECT_EQ(GAME_SETTINGS::Language(), c.expectedSetting);
        EXPECT_EQ(Language::CurrentLanguage(), c.expectedSetting);
        EXPECT_EQ(GAME_SETTINGS::UnitType(), c.expectedUnit);
    }
}

TEST_F(StartUpTest, LayoutFamilyAndRatiosFollowThePlatform) {
    struct Case {
        const char* platform;
        bool pixelPerfect;
        UIType ui;
        float widthRatio;
        float heightRatio;
        const char* resolution;
        bool error;
    };
    const float aspectRatio = (1920.0f / 1080.0f) / (1280.0f / 760.0f);
    const std::vector<Case> cases = {
        {"android", false, UIType::UIAndroidTablet, aspectRatio, 1.0f, "1280", false},
        {"amazon", false, UIType::UIAndroidTablet, aspectRatio, 1.0f, "1280", false},
        {"android", true, UIType::UIAndroidTablet, 1920.0f / 1280.0f, 1080.0f / 760.0f, "1280", false},
        {"metro", false, UIType::UIMetro, aspectRatio, 1.0f, "1280", false},
        {"windows", false, UIType::UIMetro, aspectRatio, 1.0f, "1280", false},
        {"wp8", true, UIType::UIMetro, 1920.0f / 1280.0f, 1080.0f / 760.0f, "1280", false},
        // Unknown: the plain ratios and the default layout family stay.
        {"ios", false, UIType::UIRetina, 1920.0f / 1280.0f, 1080.0f / 760.0f, "960", true},
        {"", true, UIType::UIRetina, 1920.0f / 1280.0f, 1080.0f / 760.0f, "960", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.pixelPerfect ? " pixel-perfect" : ""));
        Reinstall();
        CONST::APP_PLATFORM() = c.platform;
        CONST::PIXEL_PERFECT = c.pixelPerfect;

        CONST::InitGlobal();

        EXPECT_EQ(CONST::GAME_UI, c.ui);
        EXPECT_FLOAT_EQ(CONST::WIDTH_RATIO, c.widthRatio);
        EXPECT_FLOAT_EQ(CONST::HEIGHT_RATIO, c.heightRatio);
        EXPECT_FLOAT_EQ(CONST::DELTA_RATIO, aspectRatio);
        EXPECT_EQ(CONST::UI_TEMPLATE_BASE_RESOURCES_PATH(), std::string("Prefabs/UI/") + c.resolution + "/");
        EXPECT_EQ(CONST::UI_LOADER_TYPE,
                  c.error ? eUIResourceLoader::None : CONST::UI_LOADER_TYPE_1280);
        EXPECT_EQ(log.Has(LogLevel::Error, "APP_PLATFORM NOT IMPLEMENTED!"), c.error);
        EXPECT_EQ(LogIndexOf("tabletDt: ") < log.Messages().size(), c.ui == UIType::UIAndroidTablet);
        EXPECT_EQ(Profile().Money(), PlayerProfile::BASE_MONEY) << "start-up goes on after the platform";
    }
}

} // namespace
