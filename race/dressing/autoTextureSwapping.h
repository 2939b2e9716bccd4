#pragma once
// Cycles the main texture of its object's own material through a list, one texture every
// changeInterval seconds of game time, from a random starting offset so that objects sharing
// a list show different textures at the same moment.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Material.h"
#include "engine/data/Texture.h"

#include <vector>

class autoTextureSwapping : public engine::MonoBehaviour {
    ENGINE_CLASS(autoTextureSwapping, engine::MonoBehaviour)
public:
    autoTextureSwapping() = default;
    static void Describe(engine::ClassBuilder<autoTextureSwapping>& c);

    /// The textures to cycle, set in the scene (at least one).
    std::vector<engine::Handle<engine::Texture>> materials;
    /// Seconds of game time per texture (above 0).
    float changeInterval = 0.33f;
    /// Random offset into the list, drawn at start.
    int indexOffset = 0;

    /// Draws the offset and takes the object's own material; without textures or a renderer
    /// one warning and nothing else.
    void Start() override;
    /// Shows texture (game time / changeInterval + indexOffset) mod count.
    void Update() override;

private:
    engine::Handle<engine::Material> m_material;
    int m_shown = -1;
};
