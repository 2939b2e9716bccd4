// The shipped language files against the code that reads them: every key that the catalogues
// and controllers ask the text table for is in the English file (the other languages carry
// exactly its keys, which the language tests check), and every text the code fills shows
// each value it is given, in every game language.
//
// No key is listed here. Each source below drives the code that looks texts up, and the text
// table's key observer collects what it asks for, so a car, track, wheel or popup added later
// is checked without a change to this file.

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/progress/CareerRewards.h"
#include "content/tracks/TRACKS.h"
#include "content/progress/UNLOCKING.h"
#include "content/cars/WHEEL_SPECS.h"
#include "content/cars/WINDOW_SPECS.h"
#include "content/cars/eCarStage.h"
#include "content/cars/eCarType.h"
#include "content/tracks/eDayTime.h"
#include "content/tracks/eRoadDifficulty.h"
#include "content/tracks/eTrack.h"
#include "content/cars/sDynoSpec.h"
#include "foundation/game/DailyRewardController.h"
#include "foundation/text/HUDMessages.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerProfile.h"
#include "foundation/text/UILanguage.h"
#include "foundation/plugin/VxUtils.h"
#include "foundation/testing/GameTest.h"
#include "services/plugins/VxPlugins.h"
#include "ui/PopUpController.h"
#include "vehicle/score/SCORE.h"
#include "vehicle/score/eMedal.h"

#include "engine/core/Log.h"
#include "engine/data/Application.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shipped_text_keys {

using engine::LogLevel;
using namespace std::chrono_literals;

// The game's own assets on an English-speaking device, a new player's profile with the
// catalogue tables filled, and every key asked for collected from then on.
class ShippedTextKeys : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot("");
        engine::Application::ResetForTesting();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
        PopUpController::ResetForTesting();
        VxPlugin::VxPlugins::ResetForTesting();
        UNLOCKING::ResetForTesting();
        UNLOCKING::Initialize();
        UNLOCKING::SetFreshProfile();
        Language::SetKeyObserverForTesting([this](std::string_view key) { m_asked.emplace(key); });
        m_asked.clear();
        log.Clear();
    }
    void TearDown() override {
        UNLOCKING::ResetForTesting();
        VxPlugin::VxPlugins::ResetForTesting();
        PopUpController::ResetForTesting();
        Language::ResetForTesting();
        engine::Application::ResetForTesting();
        GameTest::TearDown();
    }

    /// The keys asked for since the last call.
    std::set<std::string> TakeAskedKeys() { return std::exchange(m_asked, {}); }

    /// Fails for each key that the English file lacks or leaves without text.
    static void ExpectInEnglishFile(const std::set<std::string>& keys, std::string_view source) {
        ASSERT_EQ(Language::CurrentLanguage(), LanguageCode::EN);
        const Language::EntrySheet& english = Language::CurrentEntrySheet();
        for (const std::string& key : keys) {
            const auto entry = english.find(key);
            EXPECT_TRUE(entry != english.end() && !entry->second.empty())
                << source << " asks for \"" << key << "\", which has no text in EN_MAIN.xml";
        }
    }

    std::size_t Problems() const { return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error); }

private:
    std::set<std::string> m_asked;
};

template <class Enum>
std::vector<Enum> AllOf(int count) {
    std::vector<Enum> values;
    for (int i = 0; i < count; ++i) values.push_back(static_cast<Enum>(i));
    return values;
}

std::vector<eCarType> AllCars() { return AllOf<eCarType>(CAR_SPECS::kCarCount); }

// The lines of the upgrade screen's data sheet.
constexpr std::array<std::string (sDynoSpec::*)() const, 11> kDataSheetLines = {
    &sDynoSpec::Name, &sDynoSpec::BodyStyle, &sDynoSpec::Layout, &sDynoSpec::Engine,
    &sDynoSpec::Transmission, &sDynoSpec::WheelBase, &sDynoSpec::Length, &sDynoSpec::Width,
    &sDynoSpec::Heigth, &sDynoSpec::CurbWeight, &sDynoSpec::EngineSpec,
};

struct Source {
    const char* name;
    std::function<void()> drive;
};

TEST_F(ShippedTextKeys, EveryKeyTheCodeAsksForHasAnEnglishText) {
    const std::vector<Source> sources = {
        {"CAR_SPECS::GetCarNameByIndex",
         [] {
             for (eCarType car : AllCars()) CAR_SPECS::GetCarNameByIndex(car);
         }},
        {"the car data sheets",
         [] {
             for (eCarType car : AllCars()) {
                 const sDynoSpec sheet = CAR_SPECS::GetCarDynoSpec(car);
                 for (auto line : kDataSheetLines) (sheet.*line)();
             }
         }},
        {"TRACKS::GetTrackName",
         [] {
             for (eTrack track : AllOf<eTrack>(TRACKS::kTrackCount)) {
                 TRACKS::GetTrackName(track, true);
                 TRACKS::GetTrackName(track, false);
             }
         }},
        // The track screen shows a track's road difficulty and time of day by these names.
        {"the road difficulty names",
         [] {
             for (eRoadDifficulty d : AllOf<eRoadDifficulty>(static_cast<int>(eRoadDifficulty::qty)))
                 Language::Get(RoadDifficultyName(d));
         }},
        {"the time of day names",
         [] {
             for (eDayTime t : AllOf<eDayTime>(static_cast<int>(eDayTime::qty))) Language::Get(DayTimeName(t));
         }},
        {"UNLOCKING::GetStageName",
         [] {
             for (int stage = 0; stage < static_cast<int>(eCarStage::stage_qty); ++stage) UNLOCKING::GetStageName(stage);
         }},
        {"UNLOCKING::GetWheelName",
         [] {
             for (int wheel = 0; wheel < WHEEL_SPECS::kWheelCount; ++wheel) UNLOCKING::GetWheelName(wheel);
         }},
        {"UNLOCKING::GetWindowName",
         [] {
             for (int tint = 0; tint < WINDOW_SPECS::kWindowColorCount; ++tint) UNLOCKING::GetWindowName(tint);
         }},
        {"UNLOCKING::GetSpoilerName",
         [] {
             for (eCarType car : AllCars())
                 for (int spoiler = 0; spoiler < CAR_CUSTOMIZATION::kSpoilerCount; ++spoiler)
                     UNLOCKING::GetSpoilerName(car, spoiler);
         }},
        {"the race messages",
         [] {
             for (const char* key :
                  {HUDMessages::Combo, HUDMessages::TimesUp, HUDMessages::FinalLap, HUDMessages::RaceFinished,
                   HUDMessages::OffTrack, HUDMessages::PointsLost, HUDMessages::WrongWay, HUDMessages::CountDown3,
                   HUDMessages::CountDown2, HUDMessages::CountDown1, HUDMessages::CountDown0})
                 Language::Get(key);
         }},
        {"the daily reward popups",
         [] {
             DailyRewardController::ShowDailyRewardAvailablePopup(nullptr, "");
             DailyRewardController::ShowRewardConsumedPopup(800, nullptr, "");
         }},
        {"PlayerProfile::GetDefaultPlayerName", [] { PlayerProfile::GetDefaultPlayerName(nullptr); }},
        // Spans that take every branch: hours, minutes, zero; one and several of each unit.
        {"the time spans of VxUtils",
         [] {
             using Span = std::chrono::milliseconds;
             for (Span span : {Span(26h + 2min + 3s), Span(4min + 5s), Span(0)})
                 VxPlugin::VxUtils::GetShortFormatTimeSpan(span);
             for (Span span : {Span(25h + 1min), Span(74h + 2min)}) {
                 VxPlugin::VxUtils::GetFormatTimeSpan(span);
                 VxPlugin::VxUtils::GetLongFormatTimeSpan(span);
             }
         }},
    };

    for (const Source& source : sources) {
        source.drive();
        const std::set<std::string> keys = TakeAskedKeys();
        EXPECT_FALSE(keys.empty()) << source.name << " asked for no text at all";
        ExpectInEnglishFile(keys, source.name);
    }
    EXPECT_EQ(Problems(), 0u);
}

TEST_F(ShippedTextKeys, AWholeCareerOfGoldMedalsFindsEveryRewardText) {
    for (int position = 0; position < TRACKS::GetNbTracks(); ++position) {
        const eTrack track = TRACKS::GetTrackUnlockOrder(position);
        SCORE::SetMedalByTrack(track, eMedal::gold);
        CareerRewards::UnlockCareerItem(track, eMedal::gold, CareerRewards::c_achievementsForNextTrack, {});
    }
    const std::set<std::string> keys = TakeAskedKeys();
    // The career met every kind of reward, so the check below covers all their popups.
    for (const char* key : {CareerRewards::c_szUnlockedTitleKey, CareerRewards::c_szPerformanceBodyKey,
                            CareerRewards::c_szDriveTrainBodyKey, CareerRewards::c_szHandlingBodyKey,
                            CareerRewards::c_szTrackBodyKey, CareerRewards::c_szSecretCarBodyKey})
        EXPECT_TRUE(keys.contains(key)) << "the career never asked for " << key;
    ExpectInEnglishFile(keys, "CareerRewards::UnlockCareerItem");
    EXPECT_EQ(Problems(), 0u);
}

// A filled text that dropped or misnumbered a placeholder loses a value (or, with an index
// beyond the values, logs an error and shows the bare format).
TEST_F(ShippedTextKeys, FilledTextsShowEveryValueInEveryLanguage) {
    struct Case {
        const char* what;
        std::function<std::string()> text;
        std::vector<std::string> values;
    };
    const auto consumedBody = [](std::int64_t cash) {
        PopUpController::ResetForTesting();
        DailyRewardController::ShowRewardConsumedPopup(cash, nullptr, "");
        return PopUpController::Popups().empty() ? std::string() : PopUpController::Popups().back().bodyText;
    };
    const std::vector<Case> cases = {
        {"short span with hours", [] { return VxPlugin::VxUtils::GetShortFormatTimeSpan(26h + 7min + 9s); }, {"26", "07", "09"}},
        {"short span with minutes", [] { return VxPlugin::VxUtils::GetShortFormatTimeSpan(4min + 5s); }, {"04", "05"}},
        {"short span of nothing", [] { return VxPlugin::VxUtils::GetShortFormatTimeSpan(0ms); }, {"00"}},
        {"span of one day", [] { return VxPlugin::VxUtils::GetFormatTimeSpan(24h + 2h + 3min + 4s); }, {"01", "02:03:04"}},
        {"span of days", [] { return VxPlugin::VxUtils::GetFormatTimeSpan(72h + 5h); }, {"03", "05:00:00"}},
        {"long span of ones", [] { return VxPlugin::VxUtils::GetLongFormatTimeSpan(25h + 1min); }, {"01", "01", "01"}},
        {"long span of several", [] { return VxPlugin::VxUtils::GetLongFormatTimeSpan(50h + 4min); }, {"02", "02", "04"}},
        {"daily reward received", [&] { return consumedBody(1600); }, {"1600"}},
    };
    for (LanguageCode language : Tz::UI::UILanguage::SUPPORTED_LANGUAGES) {
        ASSERT_TRUE(Language::SwitchLanguage(language));
        for (const Case& c : cases) {
            // Each value must appear on its own: a repeated value counts once per occurrence.
            const std::string text = c.text();
            std::string rest = text;
            for (const std::string& value : c.values) {
                const std::size_t at = rest.find(value);
                EXPECT_NE(at, std::string::npos)
                    << LanguageCodeName(language) << ", " << c.what << ": \"" << text << "\" does not show " << value;
                if (at != std::string::npos) rest.erase(at, value.size());
            }
        }
    }
    EXPECT_EQ(Problems(), 0u);
}

} // namespace shipped_text_keys
