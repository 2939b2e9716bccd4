#pragma once
// The tracks in catalogue order. The value keys every per-track table; the member names are
// part of stored keys and event names. parking is the car park of the tutorial.

enum class eTrack : int {
    /// The track of the race being set up (CONST::TRACK_TYPE).
    current = -1,
    canyon2 = 0,
    sanfrancisco2 = 1,
    japan2 = 2,
    sanfrancisco3 = 3,
    alps2 = 4,
    alps1 = 5,
    canyon3 = 6,
    alps3 = 7,
    japan1 = 8,
    sanfrancisco1 = 9,
    japan3 = 10,
    canyon1 = 11,
    parking = 12,
    /// The number of tracks.
    qty = 13,
};
