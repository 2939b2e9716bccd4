#pragma once
// The surface a track has beside its road: it selects the off-road sound set of the car audio,
// and DirtAndSnow also gives the animated crowd its snow textures.

enum class eOffroadSoundType : int {
    /// No off-road sound.
    None = -1,
    Dirt = 0,
    DirtAndSnow = 1,
    Sand = 2,
    /// The number of surfaces.
    qty = 3,
};
