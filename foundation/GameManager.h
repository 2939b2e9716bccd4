#pragma once
// The one app-wide game state: created on first use and kept for the whole process.
// Main thread only.

#include "foundation/ePlayMode.h"

class GameManager final {
public:
    /// The single game state, made on the first call.
    static GameManager& Instance();

    /// The play mode the player chose last; playmode_none until one is chosen.
    ePlayMode m_PlayMode = ePlayMode::playmode_none;

private:
    GameManager() = default;
};
