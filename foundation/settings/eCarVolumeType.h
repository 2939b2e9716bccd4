#pragma once
// The engine sound layers that GAME_SETTINGS::GetCarVolume scales.

enum class eCarVolumeType : int {
    MotorOn = 0,
    MotorOff = 1,
    Rumble = 2,
    Exhaust = 3,
    Turbo = 4,
    /// The number of layers.
    qty = 5,
};
