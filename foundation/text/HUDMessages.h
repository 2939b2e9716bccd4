/*
 * Gives the race messages' text keys as compile-time constants on a class that cannot be
 * instantiated.
 */
#pragma once
// Text keys of the race display's messages; their texts are in the language files.

class HUDMessages final {
public:
    HUDMessages() = delete;

    // Each value has to equal an entry name in the language files; Language::Get answers an
    // unknown key with "MISSING LANG:" and the key.
    static constexpr const char* Combo = "combo";
    static constexpr const char* TimesUp = "times_up";
    static constexpr const char* FinalLap = "final_lap";
    static constexpr const char* RaceFinished = "race_finished";
    static constexpr const char* OffTrack = "off_track";
    static constexpr const char* PointsLost = "points_lost";
    static constexpr const char* WrongWay = "wrong_way";
    static constexpr const char* CountDown3 = "count_down3";
    static constexpr const char* CountDown2 = "count_down2";
    static constexpr const char* CountDown1 = "count_down1";
    static constexpr const char* CountDown0 = "count_down0";
};
