#pragma once
// The static catalogue of the game's 13 tracks: 12 career tracks and the car park (parking,
// driven in the tutorial play mode, never earned through the career). For each track it holds
// the track data of the selection screen and of a race's set-up, the cup thresholds of the
// three race difficulties, the achievement targets, the name key, the scene name and the
// names of the per-track assets cars load. It also keeps the career order and reads and writes
// the current track and the mark of a newly unlocked track.
//
// Three numberings of the tracks exist side by side:
//   - the eTrack value (0..12) keys every per-track table;
//   - the career position (0..12), the index into arTrackOrder, is used by the lock items
//     Track01..Track13 (UNLOCKING), the current-track setting and the unlock rules;
//   - the scene number N (1..13) names the scene "track_" + N and the per-track assets.
//
// Persistent state lives in the game's store only: the current career position under
// CONST::KEY_TRACK_INDEX (default 0), the pending newly unlocked position in the setting
// GAME_SETTINGS::LastUnlockedTrack (-1 when none) and the track locks.
//
// A track outside the catalogue (or `current` where it is not replaced) and a race difficulty
// outside easy..hard are caller errors: they are logged as warnings and read as canyon2 and
// medium. Static class; the tables are built on first use and never change. Main thread only.

#include "content/tracks/eTrack.h"
#include "content/tracks/sTrackAchievementData.h"
#include "content/tracks/sTrackDiffSpec.h"
#include "content/tracks/sTrackSpec.h"
#include "foundation/settings/eGameDifficulty.h"

#include <array>
#include <string>
#include <string_view>

class TRACKS final {
public:
    TRACKS() = delete;

    /// The number of tracks, the car park included.
    static constexpr int kTrackCount = static_cast<int>(eTrack::qty);
    /// The track at each career position, in the order tracks become available.
    static constexpr std::array<eTrack, kTrackCount> arTrackOrder = {
        eTrack::japan3,        eTrack::japan2, eTrack::canyon1, eTrack::japan1,        eTrack::alps2,
        eTrack::sanfrancisco3, eTrack::canyon2, eTrack::alps1,  eTrack::canyon3,       eTrack::sanfrancisco2,
        eTrack::alps3,         eTrack::sanfrancisco1, eTrack::parking,
    };
    /// Names of the race difficulties, indexed by eGameDifficulty.
    static constexpr std::array<std::string_view, 3> arDifficultyName = {"easy", "medium", "hard"};
    /// Race results may unlock the career positions below this one.
    static constexpr int c_firstNotUnlockablePosition = 8;
    /// GetCurrentNumberInTrackName's answer when no track or tutorial scene is loaded: the
    /// scene of japan3, whose materials and maps the tutorial uses too.
    static constexpr int c_fallbackSceneNumber = 3;

    // ---- Career order ----
    /// 12: the career tracks, the car park excluded.
    static int GetNbTracks();
    /// 12: the tracks that count for the player's progress (career positions 0..11).
    static int GetProgressTotal();
    /// The track at a career position; the position is clamped to 0..12 first.
    static eTrack GetTrackUnlockOrder(int index);
    /// The career position of a track, searched among positions 0..11; 0 when it is not
    /// there (parking gives 0). GetTrackIndex is the same operation.
    static int GetTrackOrderIndex(eTrack track);
    static int GetTrackIndex(eTrack track);

    // ---- Current track (saved) ----
    /// The saved current career position (0 when none is saved). A saved value outside 0..12
    /// reads clamped, with a warning.
    static int GetCurrentTrackIndex();
    /// Clamps the career position to 0..12 and saves it as the current one.
    static void SetCurrentTrackIndex(int index);
    /// The track at the current career position.
    static eTrack GetCurrentTrack();

    // ---- Locks (career positions 0..12; any other position logs a warning) ----
    /// Whether the lock item Track01 + index is locked; true for a position outside 0..12.
    static bool IsTrackLocked(int index);
    /// Unlocks the lock item Track01 + index; a position outside 0..12 changes nothing.
    static void UnlockTrack(int index);
    /// Whether race results may unlock this position: true below c_firstNotUnlockablePosition;
    /// false for a position outside 0..12.
    static bool IsUnlockable(int index);

    // ---- Newly unlocked track (saved; the track selection screen consumes it) ----
    /// Marks a career position as newly unlocked.
    static void SetUnlockedTrackIndex(int newTrack);
    /// The marked position, -1 when none is pending.
    static int GetUnlockedTrackIndex();
    /// A position is marked.
    static bool HasAnyUnlockedTrack();
    /// Clears the mark (stores -1).
    static void CleanUnlockedTrackIndex();

    /// A uniformly random career track, eTrack 0..11 (never parking), from the engine's shared
    /// generator.
    static eTrack GetRandomTrack();

    // ---- Track data (copies of the catalogue values) ----
    /// The localised text of the track's name key, or with isLocalized false the text of the
    /// name key + "_EN" (the English name, for analytics and achievement event names).
    static std::string GetTrackName(eTrack track, bool isLocalized);
    /// The track's description and race settings; current is replaced by CONST::TRACK_TYPE.
    static sTrackSpec GetTrackSpec(eTrack track);
    /// The track's cup thresholds at a difficulty; current is replaced by CONST::TRACK_TYPE.
    static sTrackDiffSpec GetTrackDiffSpec(eTrack track, eGameDifficulty difficulty);
    /// The track's achievement targets (current is not replaced).
    static sTrackAchievementData GetTrackAchievement(eTrack track);
    /// Copies the track's head lights, race time and the difficulty's cup thresholds into
    /// CONST::HAS_HEADLIGHTS, RACE_TIME, BRONZE_CUP_PTS, SILVER_CUP_PTS and GOLDEN_CUP_PTS.
    /// The race controller calls it once when a race scene starts.
    static void InitTrackProperties(eTrack track, eGameDifficulty difficulty);

    // ---- Scenes ----
    /// The track's scene name, "track_" + its scene number.
    static std::string GetSceneNameFromTrack(eTrack track);
    /// The track whose scene name equals trackName with every "_lowres" and then every
    /// "_large" removed; otherwise canyon2, with the warning "Could not find track index of
    /// name " + the stripped name.
    static eTrack GetTrackFromSceneName(std::string_view trackName);
    /// Registers the quality variants of every track scene ("track_N_lowres" and
    /// "track_N_lowres_large"), each loading the file of "track_N" under its own name. Runtime
    /// resets forget them: call again after one.
    static void RegisterSceneVariants();
    /// The scene number of the loaded scene: 3 when its name contains "tutorial" (the tutorial
    /// uses the materials and maps of japan3's scene); else the number of the track scene it
    /// is, quality suffixes removed. Any other scene (or none) gives c_fallbackSceneNumber,
    /// with a warning.
    static int GetCurrentNumberInTrackName();

    // ---- Per-track asset names ----
    /// "track" + two-digit scene number + "_cubemap", "_spheremap" or "_carlightmap". In the
    /// tutorial play mode always japan3's; current is replaced by CONST::TRACK_TYPE.
    static std::string GetCarCubeMapName(eTrack track);
    static std::string GetCarSphereMapName(eTrack track);
    static std::string GetCarLightMapName(eTrack track);
    /// The off-track particle prefix ("canyon", "sf", "japan", "alps") of CONST::TRACK_TYPE.
    static std::string GetOfftrackParticlePrefix();
    /// The snow particle name of CONST::TRACK_TYPE ("snow", "snowdark"); "" without snow.
    static std::string GetSnowParticleName();

    /// "easy", "medium" or "hard".
    static std::string GetDifficultyName(eGameDifficulty diff);
};
