#pragma once
// Quality of a car or track texture: which texture folder ("Small" .. "Lowres") it loads from.
// Removed textures are not loaded at all. QUALITY_SPECS::GetTextureQualityFolderName names the folders.

enum class eTextureQuality : int {
    Removed = -1,
    Small = 0,
    Medium = 1,
    Large = 2,
    XLarge = 3,
    Lowres = 4,
    /// The number of folders.
    qty = 5,
};
