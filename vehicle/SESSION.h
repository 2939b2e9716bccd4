#pragma once
// The record of the last race: its statistics and whether a result is present. Plain
// statics that live for the whole process, so they cross scene changes. Main thread only.

#include "vehicle/sStat.h"

class SESSION final {
public:
    SESSION() = delete;

    /// The statistics of the last race.
    static constinit inline sStat STAT{};
    /// A race result is present.
    static constinit inline bool VALID = false;
    /// The race ended because its time ran out.
    static constinit inline bool IS_TIME_UP = false;

    /// Restores every default (tests).
    static void ResetForTesting() {
        STAT = sStat{};
        VALID = false;
        IS_TIME_UP = false;
    }
};
