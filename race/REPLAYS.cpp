#include "race/REPLAYS.h"

// Placeholder bodies until the ghost record reader lands: no record is found.
bool REPLAYS::ReadReplay(Replay& /*outReplay*/, eGameDifficulty /*diff*/, eReplayType /*type*/, eTrack /*track*/) {
    return false;
}
bool REPLAYS::ReplayTutorialReplay(Replay& /*outReplay*/) { return false; }
