/*
 * Keeps the player's settings as single values in the PlayerPrefsExt store and answers look-ups in
 * tables of score factors, car volumes and text metrics. A setting travels through Key, which
 * turns its item into a text key, and then through the typed Read and Write helpers; enumerations
 * are stored as their number. The steering type is also held in memory, so it can be asked for
 * without going to the store, and that copy is only as fresh as the last SteeringType or
 * SetSteeringType call. The speed unit depends on the language at its first read, so the language
 * has to be stored before then.
 */
#include "foundation/settings/GAME_SETTINGS.h"

#include "engine/core/Log.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/settings/eGameSettingsItem.h"
#include "vehicle/score/SESSION.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

using Item = eGameSettingsItem;

// The key is the KEY prefix followed by the item's name. Two items must not share a name, or they
// would share one stored value; when the prefix or a name changes, values saved under the old key
// are no longer found and readers get their defaults.
std::string Key(Item item) {
    return std::string(GAME_SETTINGS::KEY) + std::string(GameSettingsItemName(item));
}

int ReadInt(Item item, int defaultValue) { return PlayerPrefsExt::GetInt(Key(item), defaultValue); }
void WriteInt(Item item, int value) { PlayerPrefsExt::SetInt(Key(item), value); }

// The stored number is cast without comparing it to the enumerators, so a caller can receive a
// value that has no name. Use this only where readers cope with that; otherwise use
// ReadEnumChecked.
template <typename E>
E ReadEnum(Item item, E defaultValue) {
    return static_cast<E>(ReadInt(item, static_cast<int>(defaultValue)));
}

// For settings whose readers index a table with the value and have no rule of their own for
// other numbers.
template <typename E>
E ReadEnumChecked(Item item, E defaultValue) {
    // E must count from 0 and end in qty. With a qty of 3, stored 0, 1 and 2 pass, while 3 or -1
    // is logged and replaced by the default.
    const int stored = ReadInt(item, static_cast<int>(defaultValue));
    if (stored >= 0 && stored < static_cast<int>(E::qty)) return static_cast<E>(stored);
    engine::Log::Warning("Setting " + std::string(GameSettingsItemName(item)) + " holds " + std::to_string(stored) +
                         ", outside 0.." + std::to_string(static_cast<int>(E::qty) - 1) + "; reading " +
                         std::to_string(static_cast<int>(defaultValue)) + " instead.");
    // The stored number is left as it is, so the warning comes again at every read until a setter
    // writes a valid value.
    return defaultValue;
}

template <typename E>
void WriteEnum(Item item, E value) {
    WriteInt(item, static_cast<int>(value));
}

// No range is applied here in either direction; limits on volumes are up to the callers.
float ReadFloat(Item item, float defaultValue) { return PlayerPrefsExt::GetFloat(Key(item), defaultValue); }
void WriteFloat(Item item, float value) { PlayerPrefsExt::SetFloat(Key(item), value); }

bool ReadBool(Item item, bool defaultValue) { return PlayerPrefsExt::GetBool(Key(item), defaultValue); }
void WriteBool(Item item, bool value) { PlayerPrefsExt::SetBool(Key(item), value); }

// One row of the per-language text metrics.
struct LanguageMetrics {
    // MetricsOf fills these fields by position, so their order here must match the order of the
    // numbers in its rows.
    float offset;
    float characterSizeRatio;
    float lineSpacing;
};

LanguageMetrics MetricsOf(LanguageCode lang) {
    switch (lang) {
    case LanguageCode::JA: return {0.05f, 0.9f, 1.0f};
    case LanguageCode::KO: return {0.06f, 0.95f, 1.0f};
    case LanguageCode::RU: return {0.05f, 0.9f, 1.0f};
    case LanguageCode::ZH: return {0.05f, 1.0f, 1.0f};
    // Languages without a row of their own, EN and the unset N among them, share this one; it has
    // no offset, full character size and tighter line spacing than the rows above.
    default: return {0.0f, 1.0f, 0.8f};
    }
}

} // namespace

// ---- Race ----

eGameDifficulty GAME_SETTINGS::GameDifficulty() { return ReadEnumChecked(Item::difficulty, eGameDifficulty::medium); }
// The value is written unchecked. Passing qty, for example, would be stored and only replaced by
// medium when GameDifficulty reads it back.
void GAME_SETTINGS::SetGameDifficulty(eGameDifficulty value) { WriteEnum(Item::difficulty, value); }

eCameraMode GAME_SETTINGS::CameraMode() { return ReadEnum(Item::camera_mode, eCameraMode::Low); }
void GAME_SETTINGS::SetCameraMode(eCameraMode mode) { WriteEnum(Item::camera_mode, mode); }

eSensitivitySettings GAME_SETTINGS::SensitivitySettings() {
    return ReadEnum(Item::sensitivity_settings, eSensitivitySettings::medium);
}
void GAME_SETTINGS::SetSensitivitySettings(eSensitivitySettings value) {
    WriteEnum(Item::sensitivity_settings, value);
}

eActiveState GAME_SETTINGS::StabilityState() { return ReadEnum(Item::stabilization_state, eActiveState::enabled); }
void GAME_SETTINGS::SetStabilityState(eActiveState value) { WriteEnum(Item::stabilization_state, value); }

eSteeringType GAME_SETTINGS::SteeringType() {
    // Each read refreshes the copy that SteeringType_Cached returns, so one call early on brings
    // the saved choice into memory.
    m_cachedSteeringType = ReadEnum(Item::steering_type, eSteeringType::accelerometer);
    return m_cachedSteeringType;
}
void GAME_SETTINGS::SetSteeringType(eSteeringType value) {
    // The copy changes together with the store, so SteeringType_Cached returns the new type
    // without another read.
    m_cachedSteeringType = value;
    WriteEnum(Item::steering_type, value);
}
// Builds no key and makes no store access, which suits frequent calls. Before the first
// SteeringType or SetSteeringType call it returns the member's initial value, not the saved one.
eSteeringType GAME_SETTINGS::SteeringType_Cached() { return m_cachedSteeringType; }

eSpeedUnit GAME_SETTINGS::UnitType() {
    // The store would record a missing default only in the engine's copy; writing it through
    // the store puts it into the backup as well, so the unit stays frozen even when the
    // engine's copy is lost and the language changes afterwards.
    if (!PlayerPrefsExt::HasKey(Key(Item::unit_type))) {
        // If the language is EN at this first call, mph is stored, and a later switch to JA still
        // reads mph. Only SetUnitType changes the unit after that.
        const eSpeedUnit unit = GetUnitTypeLanguage();
        WriteEnum(Item::unit_type, unit);
        return unit;
    }
    // The key is present on this path, so the second argument is just a fallback, though working
    // it out still reads the language setting.
    return ReadEnum(Item::unit_type, GetUnitTypeLanguage());
}
void GAME_SETTINGS::SetUnitType(eSpeedUnit value) { WriteEnum(Item::unit_type, value); }

// ---- Leaderboards ----

eActiveState GAME_SETTINGS::LBAutoMode() { return ReadEnum(Item::lb_auto_mode, eActiveState::disabled); }
void GAME_SETTINGS::SetLBAutoMode(eActiveState value) { WriteEnum(Item::lb_auto_mode, value); }

eLBType GAME_SETTINGS::LBDefaultMode() { return ReadEnum(Item::lb_default_type, eLBType::online); }
void GAME_SETTINGS::SetLBDefaultMode(eLBType value) { WriteEnum(Item::lb_default_type, value); }

int GAME_SETTINGS::LBDefaultIndex() { return ReadInt(Item::lb_default_index, 0); }
// Stored as a plain number without a bounds check, so whoever indexes a list with it has to check
// it against that list.
void GAME_SETTINGS::SetLBDefaultIndex(int value) { WriteInt(Item::lb_default_index, value); }

// ---- Sound ----

eActiveState GAME_SETTINGS::BOVSound() { return ReadEnum(Item::bov_fx, eActiveState::enabled); }
void GAME_SETTINGS::SetBOVSound(eActiveState value) { WriteEnum(Item::bov_fx, value); }

eActiveState GAME_SETTINGS::CommentrySound() { return ReadEnum(Item::comment_sound, eActiveState::enabled); }
void GAME_SETTINGS::SetCommentrySound(eActiveState value) { WriteEnum(Item::comment_sound, value); }

eActiveState GAME_SETTINGS::CrowSound() { return ReadEnum(Item::crowd_sound, eActiveState::enabled); }
void GAME_SETTINGS::SetCrowSound(eActiveState value) { WriteEnum(Item::crowd_sound, value); }

float GAME_SETTINGS::EngineFxValue() { return ReadFloat(Item::engine_fx_value, 0.5f); }
void GAME_SETTINGS::SetEngineFxValue(float value) { WriteFloat(Item::engine_fx_value, value); }

float GAME_SETTINGS::MusicVolume() { return ReadFloat(Item::music_value, 0.5f); }
void GAME_SETTINGS::SetMusicVolume(float value) { WriteFloat(Item::music_value, value); }

float GAME_SETTINGS::SoundFxVolume() { return ReadFloat(Item::sound_fx_value, 0.5f); }
void GAME_SETTINGS::SetSoundFxVolume(float value) { WriteFloat(Item::sound_fx_value, value); }

// ---- Touch controls ----

eControlType GAME_SETTINGS::ControlType() { return ReadEnum(Item::accelerator_type, eControlType::throttle); }
void GAME_SETTINGS::SetControlType(eControlType value) { WriteEnum(Item::accelerator_type, value); }

eThrottleStyle GAME_SETTINGS::ThrottleStyle() {
    return ReadEnumChecked(Item::throttle_style, eThrottleStyle::style_a);
}
void GAME_SETTINGS::SetThrottleStyle(eThrottleStyle value) { WriteEnum(Item::throttle_style, value); }

eOpacitySettings GAME_SETTINGS::HUDOpcacity() { return ReadEnum(Item::opacity_settings, eOpacitySettings::max); }
void GAME_SETTINGS::SetHUDOpcacity(eOpacitySettings value) { WriteEnum(Item::opacity_settings, value); }

eHUDLayout GAME_SETTINGS::HUDLayout() { return ReadEnum(Item::hud_layout, eHUDLayout::layout_right); }
void GAME_SETTINGS::SetHUDLayout(eHUDLayout value) { WriteEnum(Item::hud_layout, value); }

int GAME_SETTINGS::ResetUILayout() { return ReadInt(Item::reset_layout, 0); }
void GAME_SETTINGS::SetResetUILayout(int value) { WriteInt(Item::reset_layout, value); }

// ---- One-time flags ----

int GAME_SETTINGS::ShowTutorial() { return ReadInt(Item::show_tutorial, 0); }
// The integer flags in this group read 0 when nothing is stored. Nothing here limits them to 0 and
// 1; the meaning of other numbers is left to the callers.
void GAME_SETTINGS::SetShowTutorial(int value) { WriteInt(Item::show_tutorial, value); }

int GAME_SETTINGS::ShowUpgradeTip() { return ReadInt(Item::show_upgrade_tip, 0); }
void GAME_SETTINGS::SetShowUpgradeTip(int value) { WriteInt(Item::show_upgrade_tip, value); }

int GAME_SETTINGS::ShowUnlockTip() { return ReadInt(Item::show_unlock_upgrade_tip, 0); }
void GAME_SETTINGS::SetShowUnlockTip(int value) { WriteInt(Item::show_unlock_upgrade_tip, value); }

int GAME_SETTINGS::ShowTrackTip() { return ReadInt(Item::show_unlock_track_tip, 0); }
void GAME_SETTINGS::SetShowTrackTip(int value) { WriteInt(Item::show_unlock_track_tip, value); }

int GAME_SETTINGS::CongratsScreen() { return ReadInt(Item::congrats_has_shown, 0); }
void GAME_SETTINGS::SetCongratsScreen(int value) { WriteInt(Item::congrats_has_shown, value); }

int GAME_SETTINGS::ShowMMTip() { return ReadInt(Item::show_mm_tip, 0); }
void GAME_SETTINGS::SetShowMMTip(int value) { WriteInt(Item::show_mm_tip, value); }

int GAME_SETTINGS::ShowMMPrivateHostTip() { return ReadInt(Item::mm_private_host, 0); }
void GAME_SETTINGS::SetShowMMPrivateHostTip(int value) { WriteInt(Item::mm_private_host, value); }

int GAME_SETTINGS::ShowMMPrivateJoinTip() { return ReadInt(Item::mm_private_join, 0); }
void GAME_SETTINGS::SetShowMMPrivateJoinTip(int value) { WriteInt(Item::mm_private_join, value); }

int GAME_SETTINGS::ShowCarUpgradeTip() { return ReadInt(Item::CarSelect_Upgrade_Tip, 0); }
void GAME_SETTINGS::SetShowCarUpgradeTip(int value) { WriteInt(Item::CarSelect_Upgrade_Tip, value); }

int GAME_SETTINGS::ShowSettingsTip() { return ReadInt(Item::Seetings_adjust_tip, 0); }
void GAME_SETTINGS::SetShowSettingsTip(int value) { WriteInt(Item::Seetings_adjust_tip, value); }

bool GAME_SETTINGS::GotSharePostReward() { return ReadBool(Item::got_share_post_reward, false); }
void GAME_SETTINGS::SetGotSharePostReward(bool value) { WriteBool(Item::got_share_post_reward, value); }

bool GAME_SETTINGS::GotShareImageReward() { return ReadBool(Item::got_share_image_reward, false); }
void GAME_SETTINGS::SetGotShareImageReward(bool value) { WriteBool(Item::got_share_image_reward, value); }

bool GAME_SETTINGS::HasShownCreateProfilePopup() { return ReadBool(Item::player_name_popup, false); }
void GAME_SETTINGS::SetHasShownCreateProfilePopup(bool value) { WriteBool(Item::player_name_popup, value); }

// ---- Language and progress ----

LanguageCode GAME_SETTINGS::Language() { return ReadEnum(Item::language, LanguageCode::N); }
// Leaves the stored speed unit alone. If none is stored yet, the next UnitType call derives it
// from the language set here.
void GAME_SETTINGS::SetLanguage(LanguageCode value) { WriteEnum(Item::language, value); }

// Without a stored value this is -1, which cannot be confused with the track numbered 0. Check for
// it before using the result as an index.
int GAME_SETTINGS::LastUnlockedTrack() { return ReadInt(Item::latest_unlocked_track, -1); }
void GAME_SETTINGS::SetLastUnlockedTrack(int value) { WriteInt(Item::latest_unlocked_track, value); }

// Resets the difficulty only; the other settings keep what is stored.
void GAME_SETTINGS::FreshConfig() { SetGameDifficulty(eGameDifficulty::medium); }

eSpeedUnit GAME_SETTINGS::GetUnitTypeLanguage() {
    // EN is the only language that gives mph. The unset language N gives kph, so a UnitType call
    // made before the language is chosen stores kph.
    return Language() == LanguageCode::EN ? eSpeedUnit::mph : eSpeedUnit::kph;
}

// ---- Process-lifetime state ----

bool GAME_SETTINGS::IsOwnMusicPlaying() { return _isOwnMusicPlaying; }
// Held in memory only and never written to the store, so the value ends with the process.
void GAME_SETTINGS::SetIsOwnMusicPlaying(bool value) { _isOwnMusicPlaying = value; }

// ---- Tables ----

float GAME_SETTINGS::GetAiCarScoreMultiplier(eTrack track, eGameDifficulty diff) {
    // Converted to signed integers first, so that a negative value is caught by the check below;
    // cast straight to std::size_t it would become a huge index.
    const int t = static_cast<int>(track);
    const int d = static_cast<int>(diff);
    // Both numbers are checked separately because a wrong difficulty can still land inside the
    // table: track 0 with difficulty 3 gives index 3, which is the entry of track 1 with
    // difficulty 0.
    if (t < 0 || t >= static_cast<int>(eTrack::qty) || d < 0 || d >= static_cast<int>(eGameDifficulty::qty)) {
        engine::Log::Warning("GetAiCarScoreMultiplier: no factor for track " + std::to_string(t) + " and difficulty " +
                             std::to_string(d) + "; using 0.");
        return 0.0f;
    }
    // The lowering grows with each loss counted in SESSION::STAT until it reaches
    // c_aiMaxScoreFactor; further losses change nothing.
    const float lowering = std::min(static_cast<float>(SESSION::STAT.TIMES_LOST) * c_aiScoreFactorPerPlayerLoss,
                                    c_aiMaxScoreFactor);
    // The table holds three factors per track, ordered by difficulty: track 2 with difficulty 1
    // reads index 2 * 3 + 1 = 7. The 3 is written out, so a new difficulty needs a new table
    // layout and a new stride here.
    return c_arAiCarScoreMultiplicator[static_cast<std::size_t>(t * 3 + d)] - lowering;
}

float GAME_SETTINGS::GetCarVolume(eCarSoundType car, eCarVolumeType volumeType) {
    const int c = static_cast<int>(car);
    const int v = static_cast<int>(volumeType);
    // As with the score factors, each number needs its own check: type 0 with layer 5 would read
    // the first volume of type 1.
    if (c < 0 || c >= static_cast<int>(eCarSoundType::qty) || v < 0 || v >= static_cast<int>(eCarVolumeType::qty)) {
        engine::Log::Warning("GetCarVolume: no volume for sound type " + std::to_string(c) + " and layer " +
                             std::to_string(v) + "; using 0.");
        return 0.0f;
    }
    // Five volumes per sound type, one per layer: type 2 with layer 3 reads index 2 * 5 + 3 = 13.
    // The stride must follow eCarVolumeType::qty.
    return ar_carVolumes[static_cast<std::size_t>(c * 5 + v)];
}

// ---- Language ----

std::string GAME_SETTINGS::TemplateLanguageSuffix() {
    // Every language shares the same templates. The setting is read all the same, so a
    // fresh store records its default like after any other setting read.
    static_cast<void>(Language());
    return {};
}

std::string GAME_SETTINGS::IngameTemplateLanguageSuffix() {
    // Read for the same reason as in TemplateLanguageSuffix; the result does not depend on it.
    static_cast<void>(Language());
    return {};
}

// Depends on its argument alone and does not read the language setting, unlike the two functions
// above. Languages without a case get no suffix, so callers can append the result without testing
// the language first.
std::string GAME_SETTINGS::GetTemplateLanguageSuffix(LanguageCode lang) {
    switch (lang) {
    case LanguageCode::JA: return "_JA";
    case LanguageCode::KO: return "_KO";
    case LanguageCode::RU: return "_RU";
    case LanguageCode::ZH: return "_ZH";
    default: return {};
    }
}

// These three read the language setting anew at each call, so a language change takes effect at
// the next call without any refresh.
float GAME_SETTINGS::GetLanguageOffset() { return MetricsOf(Language()).offset; }
float GAME_SETTINGS::GetLanguageCharacterSizeRatio() { return MetricsOf(Language()).characterSizeRatio; }
float GAME_SETTINGS::GetLanguageLineSpacing() { return MetricsOf(Language()).lineSpacing; }

// Resets only the values held in memory. Stored settings stay, so a test that needs default
// settings has to clear the store as well; otherwise the next SteeringType call brings the saved
// type back into the cache.
void GAME_SETTINGS::ResetForTesting() {
    TOURNAMENT_STAGE = eTournamentStage::none;
    m_cachedSteeringType = eSteeringType::accelerometer;
    _isOwnMusicPlaying = false;
}
