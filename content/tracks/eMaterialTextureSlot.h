#pragma once
// The texture slots of a track material: the index into MaterialQuality::m_texNames. The
// material properties set are "_MainTex", "_LightMap", "_BlendTex" and "_Cube".

enum class eMaterialTextureSlot : int {
    _MainTex = 0,
    _Lightmap = 1,
    _BlendTex = 2,
    _Cube = 3,
    /// The number of slots.
    qty = 4,
};
