#pragma once
// An in-memory recording: up to MAXSNAP snapshots. The slots are allocated with the replay;
// a slot holds a snapshot only below m_nbSnaps.

#include "vehicle/ghost/snapShot.h"

#include <memory>
#include <vector>

class Replay {
public:
    /// The capacity of every replay.
    static constexpr int MAXSNAP = 4096;

    Replay() : m_arSnapshots(MAXSNAP) {}

    int m_nbSnaps = 0;
    std::vector<std::unique_ptr<snapShot>> m_arSnapshots;

    /// Snapshot i (0 <= i < m_nbSnaps).
    const snapShot& At(int i) const { return *m_arSnapshots[static_cast<std::size_t>(i)]; }
    /// Empties the used slots.
    void Clear() {
        for (int i = 0; i < m_nbSnaps; ++i) m_arSnapshots[static_cast<std::size_t>(i)].reset();
        m_nbSnaps = 0;
    }
};
