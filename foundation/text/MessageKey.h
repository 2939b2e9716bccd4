/*
 * Holds the event names as compile-time string constants, reached through the class name alone.
 */
#pragma once
// Names of the race's message events.

class MessageKey final {
public:
    MessageKey() = delete;

    // These are plain character pointers, so == between two of them compares addresses; compare
    // the text through std::string_view instead.
    static constexpr const char* MSGKEY_TIME_UP = "Time_Up";
    static constexpr const char* MSGKEY_GAME_FINISH = "Game_Finished";
    static constexpr const char* MSGKEY_WRONG_WAY = "Wrong_Way";
    static constexpr const char* MSGKEY_OFF_TRACK = "Off_Track";
    static constexpr const char* MSGKEY_POINT_LOST = "Point_Lost";
    static constexpr const char* MSGKEY_COMBO = "Combo";
    static constexpr const char* MSGKEY_BONUS = "Bonus";
    static constexpr const char* MSGKEY_DRIFT_ONLY = "Drift_Only";
};
