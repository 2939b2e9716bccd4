#pragma once
// The one app-wide game state: which scene is current and which was current before, and the
// play mode the player chose. Created on first use and kept for the whole process. Its scene
// table maps every eGameState to the name of the scene that realises it. Main thread only.

#include "foundation/store/PlayerProfile.h"
#include "foundation/game/eGameState.h"
#include "foundation/game/ePlayMode.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

class GameManager final {
public:
    static constexpr int kSceneCount = static_cast<int>(eGameState::gamestate_qty);
    /// Scene names by eGameState value; 14 is reserved and empty.
    static constexpr std::array<std::string_view, kSceneCount> arSceneNames = {
        "main_menu",   "select_vehicle", "upgrade_vehicle", "select_course", "congratulations",
        "drift_battle", "game_options",  "leaderboards",    "multiplayer",   "race_results",
        "shop",        "extra",          "dummy_loader",    "tutorial",      "",
        "track_1",     "track_2",        "track_3",         "track_4",       "track_5",
        "track_6",     "track_7",        "track_8",         "track_9",       "track_10",
        "track_11",    "track_12",       "track_13",
    };
    /// The quality suffixes the scene loader may append to a track scene's name.
    static constexpr std::string_view c_lowresSuffix = "_lowres";
    static constexpr std::string_view c_largeSuffix = "_large";

    /// The single game state, made on the first call with both states and the play mode at -1.
    static GameManager& Instance();

    /// The state of the scene that is current or loading.
    eGameState m_CurrentGameState = eGameState::gamestate_none;
    /// The state before the last scene change.
    eGameState m_PreviousGameState = eGameState::gamestate_none;
    /// The play mode the player chose last; playmode_none until one is chosen.
    ePlayMode m_PlayMode = ePlayMode::playmode_none;
    /// The player's profile, owned for the whole process; none until Initialize creates it.
    std::unique_ptr<PlayerProfile> m_PlayerProfile;

    eGameState GameState() const { return m_CurrentGameState; }
    void SetGameState(eGameState state) { m_CurrentGameState = state; }
    eGameState GamePrevState() const { return m_PreviousGameState; }
    void SetGamePrevState(eGameState state) { m_PreviousGameState = state; }
    ePlayMode PlayMode() const { return m_PlayMode; }
    void SetPlayMode(ePlayMode mode) { m_PlayMode = mode; }

    /// The current state is gamestate_track_1 .. gamestate_track_12 (the car park, track 13, is not).
    bool IsPlayingLevel() const;
    /// The current state is below gamestate_track_1 and is not the tutorial; none counts as in menu.
    bool IsInMenu() const;
    /// The play mode is practice or tutorial.
    bool IsPracticeMode() const;
    /// The play mode is multiplayer or tournament.
    bool IsPlaymodeWithOpponent() const;
    /// The column offset of the device class and play mode in the quality tables:
    /// play mode + CONST::DEVICE_CLASS x 5. A missing play mode is set to career first, with
    /// the warning "Playmode is playmode_none ... Forcing career!"; a play mode or device class
    /// outside its range is repaired the same way (career, class 0).
    int GetDevicePlaymodeOffset();

    /// The scene name of a state (0..27); any other value gives "" with a logged warning.
    static std::string GetLevelName(eGameState state);
    /// The first state whose scene name equals levelName exactly; gamestate_none for any
    /// other name (the empty one included). Quality suffixes are not removed here.
    static eGameState GetLevelState(std::string_view levelName);
    /// The scene name without its quality suffixes: every "_lowres" removed, then every "_large".
    static std::string StripQualitySuffixes(std::string_view sceneName);
    /// Sets the current state from the engine's active scene, quality suffixes stripped; a
    /// scene that is not in the table (or no scene) leaves the state as it is.
    void ForceUpdateGameState();
    /// Developer hook: unlocks every stage of the performance upgrades.
    void TestCases();
    /// Builds the profile into m_PlayerProfile: a new profile, reset under CHEATS::RESET; on the
    /// first launch (CONST::APP_RUN_COUNT 1) or under CHEATS::FRESH_INSTALL the fresh unlocks,
    /// costumes and account; then the lock tables and prices, the upgrade sums and the saved
    /// profile; every item unlocked under CHEATS::UNLOCK_EVERYTHING. Called once, by
    /// CONST::InitGlobal, after the launch counter is counted; a second call replaces the profile.
    void Initialize();

    /// Puts the single object back to its first-use state: both states and the play mode -1,
    /// no profile (tests).
    static void ResetForTesting();

private:
    GameManager() = default;
};
