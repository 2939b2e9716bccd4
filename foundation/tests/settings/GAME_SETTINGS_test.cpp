/*
 * Checks the static game settings against the preference store beneath them: key texts, defaults,
 * range checks, reward and volume tables, language metrics and cached state. A table describes the
 * stored settings in a uniform way, so the same loops can drive getters and setters of different
 * types and compare them with the raw stored numbers. Reading matters as much as writing, since
 * the first read of a missing setting records its default. The fixture resets the static state
 * around each of its tests, and the log it inherits shows whether a fallback was reported.
 */
#include "foundation/settings/GAME_SETTINGS.h"

#include "engine/data/PlayerPrefs.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/settings/eGameSettingsItem.h"
#include "foundation/tests/store/StoreTestFolder.h"
#include "vehicle/score/SESSION.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using engine::LogLevel;

// GAME_SETTINGS and SESSION keep static state that outlives a test object, so both are reset
// before and after each test; otherwise a cached steering type or a loss count would leak into the
// next one.
class GameSettingsTest : public storetest::StoreTestFolder {
protected:
    void SetUp() override {
        // The base prepares the store first, so the resets and the test body run on top of it.
        StoreTestFolder::SetUp();
        GAME_SETTINGS::ResetForTesting();
        SESSION::ResetForTesting();
    }
    void TearDown() override {
        // Undoes the set-up in reverse, leaving the base for last so that the store folder is
        // still there during the resets.
        SESSION::ResetForTesting();
        GAME_SETTINGS::ResetForTesting();
        StoreTestFolder::TearDown();
    }
};

// ---- Every setting: key text and default ----

enum class SettingKind { Int, Float, Bool };

// One setting with its type erased: values travel as double, which holds every int and float
// exactly. otherValue must differ from defaultValue, or a setter that does nothing would go
// unnoticed. Fractions are chosen to be exact in binary, such as 0.125, because the tests compare
// with plain equality.
struct SettingCase {
    const char* key;
    // Selects the store accessor, not the C++ type of the setting: enums count as Int.
    SettingKind kind;
    double defaultValue;
    double otherValue;
    std::function<double()> read;
    std::function<void(double)> write;
};

// Builds a row from a getter and setter pair. T is deduced from both pointers, so a getter and a
// setter of different types do not compile together.
template <typename T>
SettingCase Row(const char* key, T (*get)(), void (*set)(T), double defaultValue, double otherValue) {
    // Stays Int for int and for enum settings; only float and bool are told apart below.
    SettingKind kind = SettingKind::Int;
    if constexpr (std::is_same_v<T, float>) kind = SettingKind::Float;
    if constexpr (std::is_same_v<T, bool>) kind = SettingKind::Bool;
    return {key, kind, defaultValue, otherValue,
            [get] {
                // Enums go through int on the way to double, so the number compared is the one the
                // store holds.
                if constexpr (std::is_enum_v<T>) return static_cast<double>(static_cast<int>(get()));
                else return static_cast<double>(get());
            },
            [set](double value) {
                // The reverse path: 2 becomes int 2 and then the enumerator with that value. For a
                // bool setting, 0 gives false and 1 gives true.
                if constexpr (std::is_enum_v<T>) set(static_cast<T>(static_cast<int>(value)));
                else set(static_cast<T>(value));
            }};
}

std::vector<SettingCase> AllSettings() {
    using S = GAME_SETTINGS;
    // The key texts are spelled out rather than composed from the item names, so a renamed item
    // shows up as a failure instead of silently losing players' saved values. Each row gives the
    // default first and then a second valid value; for range-checked settings that value must lie
    // inside the range, or the getter would answer with the default.
    return {
        Row("GAME_SETTINGSdifficulty", &S::GameDifficulty, &S::SetGameDifficulty, 1, 2),
        Row("GAME_SETTINGScamera_mode", &S::CameraMode, &S::SetCameraMode, 0, 3),
        Row("GAME_SETTINGSsensitivity_settings", &S::SensitivitySettings, &S::SetSensitivitySettings, 2, 4),
        Row("GAME_SETTINGSstabilization_state", &S::StabilityState, &S::SetStabilityState, 1, 0),
        Row("GAME_SETTINGSsteering_type", &S::SteeringType, &S::SetSteeringType, 0, 1),
        // The language setting is N on a fresh store, so the unit's default is kph.
        Row("GAME_SETTINGSunit_type", &S::UnitType, &S::SetUnitType, 1, 0),
        Row("GAME_SETTINGSlb_auto_mode", &S::LBAutoMode, &S::SetLBAutoMode, 0, 1),
        Row("GAME_SETTINGSlb_default_type", &S::LBDefaultMode, &S::SetLBDefaultMode, 1, 0),
        Row("GAME_SETTINGSbov_fx", &S::BOVSound, &S::SetBOVSound, 1, 0),
        Row("GAME_SETTINGScomment_sound", &S::CommentrySound, &S::SetCommentrySound, 1, 0),
        Row("GAME_SETTINGScrowd_sound", &S::CrowSound, &S::SetCrowSound, 1, 0),
        Row("GAME_SETTINGSengine_fx_value", &S::EngineFxValue, &S::SetEngineFxValue, 0.5, 0.25),
        Row("GAME_SETTINGSmusic_value", &S::MusicVolume, &S::SetMusicVolume, 0.5, 0.75),
        Row("GAME_SETTINGSsound_fx_value", &S::SoundFxVolume, &S::SetSoundFxVolume, 0.5, 0.125),
        Row("GAME_SETTINGSaccelerator_type", &S::ControlType, &S::SetControlType, 0, 1),
        Row("GAME_SETTINGSthrottle_style", &S::ThrottleStyle, &S::SetThrottleStyle, 0, 1),
        Row("GAME_SETTINGSopacity_settings", &S::HUDOpcacity, &S::SetHUDOpcacity, 4, 2),
        Row("GAME_SETTINGShud_layout", &S::HUDLayout, &S::SetHUDLayout, 0, 1),
        Row("GAME_SETTINGSshow_tutorial", &S::ShowTutorial, &S::SetShowTutorial, 0, 1),
        Row("GAME_SETTINGSshow_upgrade_tip", &S::ShowUpgradeTip, &S::SetShowUpgradeTip, 0, 1),
        Row("GAME_SETTINGSshow_unlock_upgrade_tip", &S::ShowUnlockTip, &S::SetShowUnlockTip, 0, 1),
        Row("GAME_SETTINGSshow_unlock_track_tip", &S::ShowTrackTip, &S::SetShowTrackTip, 0, 1),
        Row("GAME_SETTINGScongrats_has_shown", &S::CongratsScreen, &S::SetCongratsScreen, 0, 1),
        Row("GAME_SETTINGSreset_layout", &S::ResetUILayout, &S::SetResetUILayout, 0, 1),
        Row("GAME_SETTINGSshow_mm_tip", &S::ShowMMTip, &S::SetShowMMTip, 0, 1),
        Row("GAME_SETTINGSlb_default_index", &S::LBDefaultIndex, &S::SetLBDefaultIndex, 0, 3),
        Row("GAME_SETTINGSgot_share_post_reward", &S::GotSharePostReward, &S::SetGotSharePostReward, 0, 1),
        Row("GAME_SETTINGSgot_share_image_reward", &S::GotShareImageReward, &S::SetGotShareImageReward, 0, 1),
        Row("GAME_SETTINGSlanguage", &S::Language, &S::SetLanguage, 0, 34),
        Row("GAME_SETTINGSlatest_unlocked_track", &S::LastUnlockedTrack, &S::SetLastUnlockedTrack, -1, 5),
        Row("GAME_SETTINGSmm_private_host", &S::ShowMMPrivateHostTip, &S::SetShowMMPrivateHostTip, 0, 1),
        Row("GAME_SETTINGSmm_private_join", &S::ShowMMPrivateJoinTip, &S::SetShowMMPrivateJoinTip, 0, 1),
        Row("GAME_SETTINGSCarSelect_Upgrade_Tip", &S::ShowCarUpgradeTip, &S::SetShowCarUpgradeTip, 0, 1),
        Row("GAME_SETTINGSSeetings_adjust_tip", &S::ShowSettingsTip, &S::SetShowSettingsTip, 0, 1),
        Row("GAME_SETTINGSplayer_name_popup", &S::HasShownCreateProfilePopup, &S::SetHasShownCreateProfilePopup, 0, 1),
    };
}

double StoredValue(const SettingCase& c) {
    // Bool settings have no store type of their own and are read as int, 0 or 1.
    return c.kind == SettingKind::Float ? static_cast<double>(PlayerPrefsExt::GetFloat(c.key))
                                 : static_cast<double>(PlayerPrefsExt::GetInt(c.key));
}

// Writes to the store directly, past the setter, which lets a test see whether a getter really
// looks at the store.
void Store(const SettingCase& c, double value) {
    if (c.kind == SettingKind::Float) PlayerPrefsExt::SetFloat(c.key, static_cast<float>(value));
    else PlayerPrefsExt::SetInt(c.key, static_cast<int>(value));
}

TEST_F(GameSettingsTest, FreshStoreReadsEveryDefaultAndRecordsItUnderTheSettingsKey) {
    for (const SettingCase& c : AllSettings()) {
        SCOPED_TRACE(c.key);
        // Must come before the key checks: on a fresh store it is this read that creates the key
        // with its default.
        EXPECT_EQ(c.read(), c.defaultValue);
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(c.key));
        EXPECT_EQ(StoredValue(c), c.defaultValue);
    }
    // Falling back to a default because the key is missing is normal and must not be logged as a
    // range problem.
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

TEST_F(GameSettingsTest, EverySettingIsWrittenAndReadUnderItsKey) {
    for (const SettingCase& c : AllSettings()) {
        SCOPED_TRACE(c.key);
        // Each direction is tested on its own: the setter against the raw store here, then the
        // getter against a raw write below. A setter and getter sharing the same wrong key would
        // pass a simple round trip but not this.
        c.write(c.otherValue);
        EXPECT_EQ(StoredValue(c), c.otherValue);
        EXPECT_EQ(c.read(), c.otherValue);
        // Changes the stored number behind the setter's back, so a getter that returns a
        // remembered value fails.
        Store(c, c.defaultValue);
        EXPECT_EQ(c.read(), c.defaultValue);
    }
}

TEST_F(GameSettingsTest, SettingsSurviveARestartAndALostEngineStore) {
    GAME_SETTINGS::SetGameDifficulty(eGameDifficulty::hard);
    GAME_SETTINGS::SetMusicVolume(0.25f);
    GAME_SETTINGS::SetGotShareImageReward(true);
    // The save has to succeed before the restart, because the values are then expected without the
    // engine's own store.
    ASSERT_TRUE(PlayerPrefsExt::Save());
    RestartWithoutEngineStore();
    EXPECT_EQ(GAME_SETTINGS::GameDifficulty(), eGameDifficulty::hard);
    EXPECT_FLOAT_EQ(GAME_SETTINGS::MusicVolume(), 0.25f);
    EXPECT_TRUE(GAME_SETTINGS::GotShareImageReward());
}

// Uses no fixture, since the names are plain text and touch no store. The odd spelling in
// Seetings_adjust_tip is part of the stored key, so correcting it would orphan existing values.
// The end marker qty and numbers outside the enum give an empty name.
TEST(GameSettingsItemTest, NamesAreTheStoredSpellings) {
    EXPECT_EQ(GameSettingsItemName(eGameSettingsItem::difficulty), "difficulty");
    EXPECT_EQ(GameSettingsItemName(eGameSettingsItem::listen_to_own), "listen_to_own");
    EXPECT_EQ(GameSettingsItemName(eGameSettingsItem::use_own_music), "use_own_music");
    EXPECT_EQ(GameSettingsItemName(eGameSettingsItem::Seetings_adjust_tip), "Seetings_adjust_tip");
    EXPECT_EQ(GameSettingsItemName(eGameSettingsItem::player_name_popup), "player_name_popup");
    EXPECT_EQ(GameSettingsItemName(eGameSettingsItem::qty), "");
    EXPECT_EQ(GameSettingsItemName(static_cast<eGameSettingsItem>(-1)), "");
}

// ---- Speed unit ----

constexpr const char* kUnitKey = "GAME_SETTINGSunit_type";

TEST_F(GameSettingsTest, SpeedUnitFollowsTheLanguageUntilItsFirstReadAndThenStaysFrozen) {
    // The later language must lead to the other unit than expected; otherwise the check that the
    // language-based unit has moved on would fail, and the frozen unit would prove nothing.
    struct Case {
        LanguageCode language;
        eSpeedUnit expected;
        LanguageCode laterLanguage;
    };
    const std::vector<Case> cases = {
        {LanguageCode::EN, eSpeedUnit::mph, LanguageCode::FR},
        {LanguageCode::FR, eSpeedUnit::kph, LanguageCode::EN},
        {LanguageCode::JA, eSpeedUnit::kph, LanguageCode::EN},
        {LanguageCode::N, eSpeedUnit::kph, LanguageCode::EN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        // Removes the unit recorded by the previous case, so that the next read of UnitType counts
        // as the first one again.
        PlayerPrefsExt::DeleteKey(kUnitKey);
        GAME_SETTINGS::SetLanguage(c.language);
        EXPECT_EQ(GAME_SETTINGS::GetUnitTypeLanguage(), c.expected);
        // This read stores the unit. With EN it records mph; after the switch to FR the language
        // alone would give kph, yet UnitType keeps answering mph.
        EXPECT_EQ(GAME_SETTINGS::UnitType(), c.expected);

        GAME_SETTINGS::SetLanguage(c.laterLanguage);
        EXPECT_NE(GAME_SETTINGS::GetUnitTypeLanguage(), c.expected);
        EXPECT_EQ(GAME_SETTINGS::UnitType(), c.expected);
    }
}

TEST_F(GameSettingsTest, FrozenSpeedUnitIsInTheBackupToo) {
    GAME_SETTINGS::SetLanguage(LanguageCode::EN);
    // The unit is never set explicitly here: the read itself records mph, and it has to happen
    // before the save to be part of what survives.
    ASSERT_EQ(GAME_SETTINGS::UnitType(), eSpeedUnit::mph);
    ASSERT_TRUE(PlayerPrefsExt::Save());
    RestartWithoutEngineStore();
    GAME_SETTINGS::SetLanguage(LanguageCode::DE);
    EXPECT_EQ(GAME_SETTINGS::UnitType(), eSpeedUnit::mph);
}

TEST_F(GameSettingsTest, WrittenSpeedUnitWinsOverTheLanguage) {
    GAME_SETTINGS::SetLanguage(LanguageCode::EN);
    // Written before any read, so nothing is frozen yet; EN alone would have led to mph.
    GAME_SETTINGS::SetUnitType(eSpeedUnit::kph);
    EXPECT_EQ(GAME_SETTINGS::UnitType(), eSpeedUnit::kph);
}

// ---- Range checks ----

TEST_F(GameSettingsTest, StoredNumbersOutsideTheirTablesReadAsTheDefaultWithAWarning) {
    // A raw stored number, what the getter makes of it, and whether that must be reported. Getters
    // return int here so that different enums fit in one table.
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
        bool warns;
    };
    const auto difficulty = [] { return static_cast<int>(GAME_SETTINGS::GameDifficulty()); };
    const auto throttleStyle = [] { return static_cast<int>(GAME_SETTINGS::ThrottleStyle()); };
    // Difficulty accepts 0 to 2, so 3 and -1 sit just outside on either side and read as 1;
    // throttle style ends at 1, so 2 reads as 0. The remaining rows show settings without a range
    // check, whose numbers come back untouched and without a warning.
    const std::vector<Case> cases = {
        {"GAME_SETTINGSdifficulty", 2, difficulty, 2, false},
        {"GAME_SETTINGSdifficulty", 0, difficulty, 0, false},
        {"GAME_SETTINGSdifficulty", 3, difficulty, 1, true},
        {"GAME_SETTINGSdifficulty", -1, difficulty, 1, true},
        {"GAME_SETTINGSthrottle_style", 1, throttleStyle, 1, false},
        {"GAME_SETTINGSthrottle_style", 2, throttleStyle, 0, true},
        // The driving controls map any other sensitivity to their own value; it reads as stored.
        {"GAME_SETTINGSsensitivity_settings", 7, [] { return static_cast<int>(GAME_SETTINGS::SensitivitySettings()); },
         7, false},
        // The camera constants ignore other modes; None included, they read as stored.
        {"GAME_SETTINGScamera_mode", 9, [] { return static_cast<int>(GAME_SETTINGS::CameraMode()); }, 9, false},
        {"GAME_SETTINGScamera_mode", -1, [] { return static_cast<int>(GAME_SETTINGS::CameraMode()); }, -1, false},
        // The text system falls back to English for a language it does not support.
        {"GAME_SETTINGSlanguage", 500, [] { return static_cast<int>(GAME_SETTINGS::Language()); }, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Warnings are counted per case, so those of earlier rows have to go first.
        m_log.Clear();
        PlayerPrefsExt::SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(m_log.Count(LogLevel::Warning), c.warns ? 1u : 0u);
        EXPECT_EQ(PlayerPrefsExt::GetInt(c.key), c.stored) << "a reader never rewrites the stored value";
    }
}

TEST_F(GameSettingsTest, RangeWarningNamesTheSettingTheValueAndTheDefault) {
    PlayerPrefsExt::SetInt("GAME_SETTINGSdifficulty", 3);
    // Shows why the range check exists: the result is used directly as an array index. The stored
    // 3 becomes 1, which picks the 10000 of the medium row rather than reading past the table.
    EXPECT_EQ(GAME_SETTINGS::CAREER_REWARD_DIFF[static_cast<int>(GAME_SETTINGS::GameDifficulty())], 10000);
    EXPECT_TRUE(m_log.Has(LogLevel::Warning, "Setting difficulty holds 3, outside 0..2; reading 1 instead."));
}

// ---- Tables ----

TEST_F(GameSettingsTest, RewardsByDifficulty) {
    struct Case {
        eGameDifficulty difficulty;
        int career;
        int tournament;
    };
    // Goes through the setter and getter instead of indexing with the enumerator, so the stored
    // number and the table order have to agree.
    for (const Case& c : std::vector<Case>{{eGameDifficulty::easy, 5000, 1000},
                                           {eGameDifficulty::medium, 10000, 1500},
                                           {eGameDifficulty::hard, 15000, 2000}}) {
        GAME_SETTINGS::SetGameDifficulty(c.difficulty);
        const auto index = static_cast<std::size_t>(GAME_SETTINGS::GameDifficulty());
        EXPECT_EQ(GAME_SETTINGS::CAREER_REWARD_DIFF[index], c.career);
        EXPECT_EQ(GAME_SETTINGS::TOURNAMENT_REWARD_DIFF[index], c.tournament);
    }
    // Fixes the factor at 1, so scaled amounts equal the plain ones.
    EXPECT_EQ(GAME_SETTINGS::MONEY_FACTOR * 6000, 6000);
}

TEST_F(GameSettingsTest, GhostScoreFactorIsLoweredPerLostStageByAtMostATenth) {
    struct Case {
        eTrack track;
        eGameDifficulty difficulty;
        int timesLost;
        float expected;
    };
    // The expected values fit a base factor less 0.02 per loss, with at most 0.1 taken off. For
    // sanfrancisco1 at medium the base is 0.5: four losses give 0.5 - 0.08 = 0.42, five give 0.4,
    // and seven still give 0.4.
    const std::vector<Case> cases = {
        {eTrack::japan3, eGameDifficulty::hard, 3, 0.54f},
        {eTrack::sanfrancisco1, eGameDifficulty::medium, 7, 0.4f},
        {eTrack::sanfrancisco1, eGameDifficulty::medium, 5, 0.4f},
        {eTrack::sanfrancisco1, eGameDifficulty::medium, 4, 0.42f},
        {eTrack::canyon2, eGameDifficulty::easy, 0, 0.3f},
        {eTrack::sanfrancisco2, eGameDifficulty::hard, 0, 0.75f},
        {eTrack::japan2, eGameDifficulty::medium, 0, 0.35f},
        {eTrack::japan1, eGameDifficulty::hard, 1, 0.63f},
        {eTrack::parking, eGameDifficulty::hard, 0, 0.6f},
    };
    for (const Case& c : cases) {
        // Packs track and difficulty into one number that is unique for the three difficulties, so
        // a failure can be traced to its row.
        SCOPED_TRACE(static_cast<int>(c.track) * 3 + static_cast<int>(c.difficulty));
        // The loss count is not a parameter; the factor takes it from the session, so it must be
        // set before the call.
        SESSION::STAT.TIMES_LOST = c.timesLost;
        // Compared with a tolerance, since decimal fractions such as 0.42 are not exact in binary.
        EXPECT_NEAR(GAME_SETTINGS::GetAiCarScoreMultiplier(c.track, c.difficulty), c.expected, 1e-6);
    }
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

TEST_F(GameSettingsTest, GhostScoreFactorOutsideTheTableIsZeroWithAWarning) {
    // Each pair has just one bad coordinate, so the track and the difficulty are shown to be
    // checked separately, with the negative number covering the lower end.
    const std::vector<std::pair<eTrack, eGameDifficulty>> cases = {
        {eTrack::qty, eGameDifficulty::easy},
        {eTrack::current, eGameDifficulty::medium},
        {eTrack::canyon2, eGameDifficulty::qty},
        {eTrack::parking, static_cast<eGameDifficulty>(-1)},
    };
    for (const auto& [track, difficulty] : cases) {
        m_log.Clear();
        EXPECT_EQ(GAME_SETTINGS::GetAiCarScoreMultiplier(track, difficulty), 0.0f);
        // Exactly one warning: a bad pair is reported, but not twice.
        EXPECT_EQ(m_log.Count(LogLevel::Warning), 1u);
    }
}

TEST_F(GameSettingsTest, EngineVolumeMix) {
    struct Case {
        eCarSoundType car;
        eCarVolumeType layer;
        float expected;
        bool warns;
    };
    // The first rows lie inside the mix table. The last three leave it through the car (None and
    // qty) or through the layer (qty), and must give silence plus one warning.
    const std::vector<Case> cases = {
        {eCarSoundType::V12Supercar, eCarVolumeType::MotorOn, 0.75f, false},
        {eCarSoundType::V12Supercar, eCarVolumeType::MotorOff, 0.75f, false},
        {eCarSoundType::V12Supercar, eCarVolumeType::Rumble, 0.5f, false},
        {eCarSoundType::FourCylTurbo, eCarVolumeType::MotorOn, 0.5f, false},
        {eCarSoundType::FourCylTurbo, eCarVolumeType::Turbo, 0.3f, false},
        {eCarSoundType::EuroSport, eCarVolumeType::Exhaust, 0.5f, false},
        {eCarSoundType::EuroSport, eCarVolumeType::Turbo, 0.3f, false},
        {eCarSoundType::None, eCarVolumeType::MotorOn, 0.0f, true},
        {eCarSoundType::qty, eCarVolumeType::MotorOn, 0.0f, true},
        {eCarSoundType::V8Muscle, eCarVolumeType::qty, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.car) * 5 + static_cast<int>(c.layer));
        m_log.Clear();
        EXPECT_FLOAT_EQ(GAME_SETTINGS::GetCarVolume(c.car, c.layer), c.expected);
        EXPECT_EQ(m_log.Count(LogLevel::Warning), c.warns ? 1u : 0u);
    }
}

// ---- Language ----

TEST_F(GameSettingsTest, TextMetricsFollowTheLanguageSetting) {
    struct Case {
        LanguageCode language;
        float offset;
        float sizeRatio;
        float lineSpacing;
    };
    // Four languages have metrics of their own; EN, DE and the unset language N share the values
    // 0, 1 and 0.8.
    const std::vector<Case> cases = {
        {LanguageCode::JA, 0.05f, 0.9f, 1.0f}, {LanguageCode::KO, 0.06f, 0.95f, 1.0f},
        {LanguageCode::RU, 0.05f, 0.9f, 1.0f}, {LanguageCode::ZH, 0.05f, 1.0f, 1.0f},
        {LanguageCode::EN, 0.0f, 1.0f, 0.8f},  {LanguageCode::DE, 0.0f, 1.0f, 0.8f},
        {LanguageCode::N, 0.0f, 1.0f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        // The metric getters take no argument and follow the stored setting, so it has to change
        // before they are called.
        GAME_SETTINGS::SetLanguage(c.language);
        EXPECT_FLOAT_EQ(GAME_SETTINGS::GetLanguageOffset(), c.offset);
        EXPECT_FLOAT_EQ(GAME_SETTINGS::GetLanguageCharacterSizeRatio(), c.sizeRatio);
        EXPECT_FLOAT_EQ(GAME_SETTINGS::GetLanguageLineSpacing(), c.lineSpacing);
    }
}

TEST_F(GameSettingsTest, TemplateSuffixesAreEmptyWhileTheLanguageSuffixNamesFourLanguages) {
    // JA and KO are included because they do have a suffix in the function tested below; the two
    // setting-based getters must stay empty even for them.
    for (LanguageCode language : {LanguageCode::JA, LanguageCode::EN, LanguageCode::KO}) {
        GAME_SETTINGS::SetLanguage(language);
        EXPECT_EQ(GAME_SETTINGS::TemplateLanguageSuffix(), "");
        EXPECT_EQ(GAME_SETTINGS::IngameTemplateLanguageSuffix(), "");
    }
    // Takes the language as an argument: the setting still holds KO from the loop, yet each call
    // answers for the language passed in.
    EXPECT_EQ(GAME_SETTINGS::GetTemplateLanguageSuffix(LanguageCode::JA), "_JA");
    EXPECT_EQ(GAME_SETTINGS::GetTemplateLanguageSuffix(LanguageCode::KO), "_KO");
    EXPECT_EQ(GAME_SETTINGS::GetTemplateLanguageSuffix(LanguageCode::RU), "_RU");
    EXPECT_EQ(GAME_SETTINGS::GetTemplateLanguageSuffix(LanguageCode::ZH), "_ZH");
    EXPECT_EQ(GAME_SETTINGS::GetTemplateLanguageSuffix(LanguageCode::EN), "");
    EXPECT_EQ(GAME_SETTINGS::GetTemplateLanguageSuffix(LanguageCode::FR), "");
}

// ---- Cached and in-memory state ----

TEST_F(GameSettingsTest, CachedSteeringTypeIsTheLastOneReadOrWritten) {
    EXPECT_EQ(GAME_SETTINGS::SteeringType_Cached(), eSteeringType::accelerometer);
    // Raw 1 stands for virtual_wheel. Writing it past the setter leaves the cache behind the
    // store, which the next check makes visible.
    PlayerPrefsExt::SetInt("GAME_SETTINGSsteering_type", 1);
    EXPECT_EQ(GAME_SETTINGS::SteeringType_Cached(), eSteeringType::accelerometer) << "the cache never reads the store";
    // The uncached getter reads the store and refreshes the cache as a side effect, so code that
    // needs the cached value depends on an earlier read or write.
    EXPECT_EQ(GAME_SETTINGS::SteeringType(), eSteeringType::virtual_wheel);
    EXPECT_EQ(GAME_SETTINGS::SteeringType_Cached(), eSteeringType::virtual_wheel);
    GAME_SETTINGS::SetSteeringType(eSteeringType::accelerometer);
    EXPECT_EQ(GAME_SETTINGS::SteeringType_Cached(), eSteeringType::accelerometer);
    GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);
    // The reset must return the cache to accelerometer, so it is first set to the other value.
    GAME_SETTINGS::ResetForTesting();
    EXPECT_EQ(GAME_SETTINGS::SteeringType_Cached(), eSteeringType::accelerometer);
}

TEST_F(GameSettingsTest, InMemoryStateStartsAtItsLaunchValues) {
    EXPECT_EQ(GAME_SETTINGS::TOURNAMENT_STAGE, eTournamentStage::none);
    EXPECT_FALSE(GAME_SETTINGS::IsOwnMusicPlaying());
    // Both values are moved away from their launch state first; otherwise the checks after the
    // reset would pass even if it did nothing.
    GAME_SETTINGS::TOURNAMENT_STAGE = eTournamentStage::semi_final;
    GAME_SETTINGS::SetIsOwnMusicPlaying(true);
    EXPECT_TRUE(GAME_SETTINGS::IsOwnMusicPlaying());
    GAME_SETTINGS::ResetForTesting();
    EXPECT_EQ(GAME_SETTINGS::TOURNAMENT_STAGE, eTournamentStage::none);
    EXPECT_FALSE(GAME_SETTINGS::IsOwnMusicPlaying());
}

TEST_F(GameSettingsTest, FreshConfigSetsTheDifficultyBackToMedium) {
    GAME_SETTINGS::SetGameDifficulty(eGameDifficulty::hard);
    // A second setting away from its default of 0 shows that FreshConfig resets the difficulty
    // without wiping the camera mode.
    GAME_SETTINGS::SetCameraMode(eCameraMode::High);
    GAME_SETTINGS::FreshConfig();
    EXPECT_EQ(GAME_SETTINGS::GameDifficulty(), eGameDifficulty::medium);
    EXPECT_EQ(GAME_SETTINGS::CameraMode(), eCameraMode::High);
}

} // namespace
