#pragma once
// One track material of the texture-quality tables: its type, its name (matched against the
// materials of a track scene ignoring letter case) and the texture file names of its slots
// in eMaterialTextureSlot order. A record has 1, 2 or 4 names; a slot without a name is left
// unchanged on the material.

#include "content/tracks/eMaterialTextureSlot.h"
#include "content/tracks/eMaterialType.h"

#include <string>
#include <utility>
#include <vector>

class MaterialQuality {
public:
    MaterialQuality(eMaterialType materialType, std::string materialName, std::vector<std::string> texNames)
        : m_materialType(materialType), m_materialName(std::move(materialName)), m_texNames(std::move(texNames)) {}

    /// Whether the record names a texture for the slot (false for a slot outside _MainTex.._Cube).
    bool HasTexName(eMaterialTextureSlot slot) const;
    /// The slot's texture file name; "" when the record has none. A slot outside
    /// _MainTex.._Cube also gives "", with a warning.
    std::string GetTexName(eMaterialTextureSlot slot) const;

    eMaterialType m_materialType;
    std::string m_materialName;
    /// Texture file names by eMaterialTextureSlot.
    std::vector<std::string> m_texNames;
};
