#pragma once
// Draws the mesh of the MeshFilter on its object with its materials (one per sub-mesh), or the
// TextMesh on its object when it has one.

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

namespace engine {

class TextMesh;

class MeshRenderer final : public Renderer {
    ENGINE_CLASS(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;

protected:
    /// The text mesh's block, else the mesh filter's mesh bounds, moved into world space; false
    /// without a mesh or with an empty text.
    bool ComputeBounds(Bounds& bounds) const override;

private:
    // Found once: a text is measured through these bounds once per character.
    mutable Handle<TextMesh> m_textMesh;
};

} // namespace engine
