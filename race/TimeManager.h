#pragma once
// The network clock that online car states are stamped with. Until the race clock talks to
// the game server, it is the local real clock: a steady clock, never the game clock, so that
// pauses and the time scale do not bend it.

class TimeManager {
public:
    static TimeManager& Instance();

    /// Milliseconds of real time on a steady clock since the instance was made; only
    /// differences between two readings mean something.
    double NetworkTime() const;

private:
    TimeManager();

    double m_originMs;
};
