#pragma once
// The game's scenes as states: screens change scene by one of these values and the scene
// loader finds the scene's name in GameManager's table. Value 14 is reserved and names none
// of the game's scenes.

enum class eGameState : int {
    gamestate_none = -1,
    gamestate_main_menu = 0,
    gamestate_select_vehicle = 1,
    gamestate_perfmods = 2,
    gamestate_select_course = 3,
    gamestate_congratulations = 4,
    gamestate_drift_battle = 5,
    gamestate_game_options = 6,
    gamestate_leaderboards = 7,
    gamestate_multiplayer = 8,
    gamestate_race_results = 9,
    gamestate_shop = 10,
    gamestate_extra = 11,
    gamestate_dummy_loader = 12,
    gamestate_tutorial = 13,
    /// The track scenes: gamestate_track_1 + n - 1 is the scene "track_" + n.
    gamestate_track_1 = 15,
    gamestate_track_2 = 16,
    gamestate_track_3 = 17,
    gamestate_track_4 = 18,
    gamestate_track_5 = 19,
    gamestate_track_6 = 20,
    gamestate_track_7 = 21,
    gamestate_track_8 = 22,
    gamestate_track_9 = 23,
    gamestate_track_10 = 24,
    gamestate_track_11 = 25,
    gamestate_track_12 = 26,
    gamestate_track_13 = 27,
    /// The number of states with a table entry (0..27).
    gamestate_qty = 28,
};
