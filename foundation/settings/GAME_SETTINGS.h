#pragma once
// The user's settings and a few game-wide tables (congratulations rewards, ghost score
// factors, engine volume mix, per-language text metrics).
//
// Each setting is read from the persistent store (PlayerPrefsExt) on every access, under KEY
// followed directly by the name of its eGameSettingsItem ("GAME_SETTINGS" "difficulty"),
// with a fixed default; a missing key reads as the default, which the store then records.
// Setters store any value of the enumeration's underlying integer. Nothing is cached but the
// steering type (SteeringType_Cached).
//
// The difficulty and the throttle style pick entries of tables whose readers have no rule
// for other values, so a stored number outside their enumeration reads as the default, with
// a warning. Every other setting reads back as stored: the camera constants, the driving
// controls and the text system have their own rules for other numbers, and the rest are
// compared with one member by their readers.
//
// Static class; main thread only.

#include "content/cars/eCarSoundType.h"
#include "content/tracks/eTrack.h"
#include "foundation/text/LanguageCode.h"
#include "foundation/settings/eActiveState.h"
#include "foundation/settings/eCameraMode.h"
#include "foundation/settings/eCarVolumeType.h"
#include "foundation/settings/eControlType.h"
#include "foundation/settings/eGameDifficulty.h"
#include "foundation/settings/eHUDLayout.h"
#include "foundation/game/eLBType.h"
#include "foundation/settings/eOpacitySettings.h"
#include "foundation/settings/eSensitivitySettings.h"
#include "foundation/settings/eSpeedUnit.h"
#include "foundation/settings/eSteeringType.h"
#include "foundation/settings/eThrottleStyle.h"
#include "foundation/game/eTournamentStage.h"

#include <array>
#include <string>

class GAME_SETTINGS final {
public:
    GAME_SETTINGS() = delete;

    /// Prefix of every setting's store key.
    static constexpr const char* KEY = "GAME_SETTINGS";

    // ---- Race ----
    /// Race difficulty; medium on a fresh installation.
    static eGameDifficulty GameDifficulty();
    static void SetGameDifficulty(eGameDifficulty value);
    /// The race's chase-camera mode; Low on a fresh installation.
    static eCameraMode CameraMode();
    static void SetCameraMode(eCameraMode mode);
    /// Steering sensitivity; medium on a fresh installation.
    static eSensitivitySettings SensitivitySettings();
    static void SetSensitivitySettings(eSensitivitySettings value);
    /// The camera stabiliser; enabled on a fresh installation.
    static eActiveState StabilityState();
    static void SetStabilityState(eActiveState value);
    /// Steering by tilt or on-screen wheel; accelerometer on a fresh installation. Reading and
    /// writing both remember the value for SteeringType_Cached.
    static eSteeringType SteeringType();
    static void SetSteeringType(eSteeringType value);
    /// The steering type last read or written, without reading the store; accelerometer
    /// until then.
    static eSteeringType SteeringType_Cached();
    /// Speed unit. With no stored value the first read stores GetUnitTypeLanguage() (in the
    /// engine's store and the backup mirror), so from then on it no longer follows the
    /// language.
    static eSpeedUnit UnitType();
    static void SetUnitType(eSpeedUnit value);

    // ---- Leaderboards ----
    /// Submit scores without asking; disabled on a fresh installation.
    static eActiveState LBAutoMode();
    static void SetLBAutoMode(eActiveState value);
    /// Leaderboard source shown first; online on a fresh installation.
    static eLBType LBDefaultMode();
    static void SetLBDefaultMode(eLBType value);
    /// Leaderboard page shown first; 0 on a fresh installation.
    static int LBDefaultIndex();
    static void SetLBDefaultIndex(int value);

    // ---- Sound (volumes 0..1, 0.5 on a fresh installation; switches enabled) ----
    /// Blow-off valve sound.
    static eActiveState BOVSound();
    static void SetBOVSound(eActiveState value);
    static eActiveState CommentrySound();
    static void SetCommentrySound(eActiveState value);
    static eActiveState CrowSound();
    static void SetCrowSound(eActiveState value);
    static float EngineFxValue();
    static void SetEngineFxValue(float value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SoundFxVolume();
    static void SetSoundFxVolume(float value);

    // ---- Touch controls ----
    /// Throttle bar or pedals; throttle on a fresh installation.
    static eControlType ControlType();
    static void SetControlType(eControlType value);
    /// Throttle bar look; style_a on a fresh installation.
    static eThrottleStyle ThrottleStyle();
    static void SetThrottleStyle(eThrottleStyle value);
    /// Opacity of the controls; max on a fresh installation.
    static eOpacitySettings HUDOpcacity();
    static void SetHUDOpcacity(eOpacitySettings value);
    /// Hand of the controls layout; layout_right on a fresh installation.
    static eHUDLayout HUDLayout();
    static void SetHUDLayout(eHUDLayout value);
    /// 1 asks the race display to reset the touch-control layout once; 0 on a fresh installation.
    static int ResetUILayout();
    static void SetResetUILayout(int value);

    // ---- One-time flags (0 or false until the owning screen has shown its tip once) ----
    static int ShowTutorial();
    static void SetShowTutorial(int value);
    static int ShowUpgradeTip();
    static void SetShowUpgradeTip(int value);
    static int ShowUnlockTip();
    static void SetShowUnlockTip(int value);
    static int ShowTrackTip();
    static void SetShowTrackTip(int value);
    /// The career congratulations screen has been shown.
    static int CongratsScreen();
    static void SetCongratsScreen(int value);
    static int ShowMMTip();
    static void SetShowMMTip(int value);
    static int ShowMMPrivateHostTip();
    static void SetShowMMPrivateHostTip(int value);
    static int ShowMMPrivateJoinTip();
    static void SetShowMMPrivateJoinTip(int value);
    static int ShowCarUpgradeTip();
    static void SetShowCarUpgradeTip(int value);
    static int ShowSettingsTip();
    static void SetShowSettingsTip(int value);
    /// The one-time reward for sharing a result was paid.
    static bool GotSharePostReward();
    static void SetGotSharePostReward(bool value);
    /// The one-time reward for sharing a photo was paid.
    static bool GotShareImageReward();
    static void SetGotShareImageReward(bool value);
    /// The main menu's name prompt has been shown.
    static bool HasShownCreateProfilePopup();
    static void SetHasShownCreateProfilePopup(bool value);

    // ---- Language and progress ----
    /// The chosen text language; N (none chosen) on a fresh installation.
    static LanguageCode Language();
    static void SetLanguage(LanguageCode value);
    /// Career position of the last unlocked track, kept by the track catalogue; -1 (none).
    static int LastUnlockedTrack();
    static void SetLastUnlockedTrack(int value);

    /// Sets the difficulty back to medium.
    static void FreshConfig();
    /// mph when the language setting is EN, kph otherwise.
    static eSpeedUnit GetUnitTypeLanguage();

    // ---- Process-lifetime state (not stored) ----
    /// Progress of the running tournament; none at launch.
    static constinit inline eTournamentStage TOURNAMENT_STAGE = eTournamentStage::none;
    /// The player's own music is playing; false at launch.
    static bool IsOwnMusicPlaying();
    static void SetIsOwnMusicPlaying(bool value);

    // ---- Tables ----
    /// A race's cash gain is clamped to 0 .. MONEY_FACTOR x 6000.
    static constexpr int MONEY_FACTOR = 1;
    /// Cash paid after a finished career and a won tournament, indexed by eGameDifficulty.
    static constexpr std::array<int, 3> CAREER_REWARD_DIFF = {5000, 10000, 15000};
    static constexpr std::array<int, 3> TOURNAMENT_REWARD_DIFF = {1000, 1500, 2000};
    /// Engine volume factors: 5 per eCarSoundType, in eCarVolumeType order.
    static constexpr std::array<float, 25> ar_carVolumes = {
        0.5f,  0.5f,  0.5f, 0.5f, 0.3f, // FourCylTurbo
        0.5f,  0.5f,  0.5f, 0.5f, 0.3f, // V8Muscle
        0.5f,  0.5f,  0.5f, 0.5f, 0.3f, // V6TwinTurbo
        0.5f,  0.5f,  0.5f, 0.5f, 0.3f, // EuroSport
        0.75f, 0.75f, 0.5f, 0.5f, 0.3f, // V12Supercar
    };
    /// Ghost score multipliers: easy, medium, hard per eTrack.
    static constexpr std::array<float, 39> c_arAiCarScoreMultiplicator = {
        0.3f, 0.4f,  0.65f, // canyon2
        0.4f, 0.45f, 0.75f, // sanfrancisco2
        0.2f, 0.35f, 0.6f,  // japan2
        0.3f, 0.4f,  0.65f, // sanfrancisco3
        0.3f, 0.4f,  0.65f, // alps2
        0.4f, 0.45f, 0.75f, // alps1
        0.4f, 0.45f, 0.75f, // canyon3
        0.4f, 0.45f, 0.75f, // alps3
        0.3f, 0.4f,  0.65f, // japan1
        0.4f, 0.5f,  0.75f, // sanfrancisco1
        0.2f, 0.35f, 0.6f,  // japan3
        0.2f, 0.35f, 0.6f,  // canyon1
        0.2f, 0.35f, 0.6f,  // parking
    };
    /// Languages written in non-Latin scripts.
    static constexpr std::array<LanguageCode, 4> arNonLatinSupportedLanguages = {
        LanguageCode::RU, LanguageCode::KO, LanguageCode::ZH, LanguageCode::JA};

    // ---- Audio distances (world units) and volume factors ----
    static constexpr float c_audioDistanceIngame = 10.0f;
    static constexpr float c_audioDistanceReplay = 8.0f;
    static constexpr float c_audioMaxDistanceIngame = 500.0f;
    static constexpr float c_audioMaxDistanceReplay = 150.0f;
    static constexpr float c_volumeGear = 0.3f;
    static constexpr float c_volumeDamage = 0.5f;
    static constexpr float c_volumeScrapeBarrier = 0.5f;
    static constexpr float c_volumeBackfire = 0.4f;
    static constexpr float c_volumeOffroadTransition = 0.4f;
    static constexpr float c_volumeOffroadDrive = 0.9f;
    static constexpr float c_volumeOffroadDrift = 0.65f;
    static constexpr float c_volumeTireStart = 0.55f;
    static constexpr float c_volumeTireSkid = 0.55f;
    static constexpr float c_volumeComboSound = 0.4f;
    static constexpr float c_volumeCountDown = 0.6f;
    static constexpr float c_volumeMusic = 0.6f;
    // ---- Camera near clip plane (world units) ----
    static constexpr float MIN_NEAR_CLIP = 0.3f;
    static constexpr float MAX_NEAR_CLIP = 1.0f;
    // ---- Ghost score factor: lowered per tournament stage lost in a row, by at most the max ----
    static constexpr float c_aiScoreFactorPerPlayerLoss = 0.02f;
    static constexpr float c_aiMaxScoreFactor = 0.1f;
    // ---- One-time sharing rewards (cash) ----
    static constexpr int SHARE_IMAGE_REWARD = 500;
    static constexpr int SHARE_RESULT_REWARD = 500;

    /// The ghost's score factor on this track and difficulty, lowered by 0.02 per tournament
    /// stage lost in a row (SESSION::STAT.TIMES_LOST), by at most 0.1. A track or difficulty
    /// outside the table gives 0, with a warning.
    static float GetAiCarScoreMultiplier(eTrack track, eGameDifficulty diff);
    /// The engine volume factor of this sound family and layer; 0, with a warning, for a
    /// family or layer outside the table (None included).
    static float GetCarVolume(eCarSoundType car, eCarVolumeType volumeType);

    // ---- Language ----
    /// Suffixes of the screen-template names; empty for every language.
    static std::string TemplateLanguageSuffix();
    static std::string IngameTemplateLanguageSuffix();
    /// "_JA", "_KO", "_RU" or "_ZH" for those four languages; empty otherwise.
    static std::string GetTemplateLanguageSuffix(LanguageCode lang);
    /// Text metrics of the language setting, read by the text controller: the downward
    /// offset in character heights (0.05 JA, RU, ZH; 0.06 KO; else 0), the character size
    /// factor (0.9 JA, RU; 0.95 KO; else 1) and the line spacing (1 for those four; else 0.8).
    static float GetLanguageOffset();
    static float GetLanguageCharacterSizeRatio();
    static float GetLanguageLineSpacing();

    /// Restores the launch values of the cached and in-memory state (tests).
    static void ResetForTesting();

private:
    static constinit inline eSteeringType m_cachedSteeringType = eSteeringType::accelerometer;
    static constinit inline bool _isOwnMusicPlaying = false;
};
