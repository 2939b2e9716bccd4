#pragma once
// Draws the mesh of the MeshFilter on its object with its materials (one per sub-mesh).

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
    ENGINE_CLASS(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;

protected:
    /// The mesh filter's mesh bounds moved into world space; false without a mesh.
    bool ComputeBounds(Bounds& bounds) const override;
};

} // namespace engine
