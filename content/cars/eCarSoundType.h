#pragma once
// The engine sound families of the cars; the number selects the car audio's sound set and a
// row of the engine volume table (GAME_SETTINGS::GetCarVolume).

enum class eCarSoundType : int {
    /// No engine sound family.
    None = -1,
    FourCylTurbo = 0,
    V8Muscle = 1,
    V6TwinTurbo = 2,
    EuroSport = 3,
    V12Supercar = 4,
    /// The number of families.
    qty = 5,
};
