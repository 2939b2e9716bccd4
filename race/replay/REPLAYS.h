#pragma once
// Finds, chooses and reads the ghost records that ship with the game: text assets in
// "_SHARED/Replays/<scene><suffix>", each named by its run's score in ten digits, and the
// tutorial record "_SHARED/Replays/tutorial/tutorial". The game never writes one.

#include "race/replay/Replay.h"
#include "race/replay/eReplayType.h"

#include "content/tracks/eTrack.h"
#include "foundation/settings/eGameDifficulty.h"

#include <array>
#include <cstdint>
#include <string>

class ReplayXML;

struct REPLAYS {
    static constexpr const char* REPLAY_EXTENSION = ".qvtr";
    static constexpr const char* REPLAY_ROOT_IOS = "/Raw/Replays/";
    static constexpr const char* REPLAY_ROOT_DEFAULT = "/StreamingAssets/Replays/";
    static constexpr const char* REPLAY_FORMAT = "{0:0000000000}";
    static constexpr std::array<const char*, 2> c_arReplayType = {"_leader", "_follower"};

    /// Chooses a record of the track's folder for the difficulty (or the forced score) and
    /// reads it into outReplay; false (logged) when there is none or it does not read.
    static bool ReadReplay(Replay& outReplay, eGameDifficulty diff, eReplayType type, eTrack track);
    static bool ReplayTutorialReplay(Replay& outReplay);
    static std::string GetDataRoot();
    static std::string GetWriteReplayName(eReplayType type, std::int64_t score);

    /// "_SHARED/Replays/" + the track's scene name + the type's suffix.
    static std::string ReplayFolder(eTrack track, eReplayType type);
    /// The record's name for a score: ten digits with leading zeros.
    static std::string ReplayName(std::int64_t score);
    /// Copies a record into a replay (the first MAXSNAP snapshots, with a warning beyond).
    static void CopyToReplay(const ReplayXML& record, Replay& outReplay);
};
