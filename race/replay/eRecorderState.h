#pragma once
// What a recorder is doing.

enum class eRecorderState : int {
    state_none = 0,
    state_recording = 1,
    state_playing = 2,
    state_paused = 3,
    state_qty = 4,
};
