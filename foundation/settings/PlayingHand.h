#pragma once
// The hand the player steers with (CONST::PLAYING_HAND).

enum class PlayingHand : int {
    RightHanded = 0,
    LeftHanded = 1,
};
