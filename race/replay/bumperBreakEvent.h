#pragma once
// A bumper change waiting to be replayed: the snapshot it happened at (-1: none pending) and
// the state to restore.

#include "vehicle/driving/eBumperState.h"

class bumperBreakEvent {
public:
    int snapIdx = -1;
    eBumperState bumperState = eBumperState::None;
};
