#pragma once
// What a track material is, for the texture-quality tables. Values road..props classify
// materials; lightmaps, alpha_textures and specular_cubemap are rows of the quality tables
// only, switching the secondary texture slots on or off.

enum class eMaterialType : int {
    none = -1,
    road = 0,
    ground = 1,
    vegetation = 2,
    lights = 3,
    glow = 4,
    sky = 5,
    walls = 6,
    background = 7,
    props = 8,
    lightmaps = 9,
    alpha_textures = 10,
    specular_cubemap = 11,
    /// The number of rows of a quality table.
    qty = 12,
};
