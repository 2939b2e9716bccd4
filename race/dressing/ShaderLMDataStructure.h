#pragma once
// The track light map's announcement record: the texture and the world rectangle it covers.

#include "engine/data/Texture.h"
#include "engine/math/Vector4.h"

struct ShaderLMDataStructure {
    /// (start locator x, 0, start locator z, 0), world units.
    engine::Vector4 lmWorldPos;
    /// (|start x| + |end x|, 0, |start z| + |end z|, 0): the start locator lies at negative x
    /// and z and the end locator at positive ones, on either side of the world origin.
    engine::Vector4 lmWorldSize;
    /// The track's car light map; none when it did not load. Owned by the resource cache.
    engine::Texture* lightmapTexture = nullptr;
};
