#pragma once
// Draws the mesh of the MeshFilter on its object with its materials (one per sub-mesh), or the
// TextMesh on its object when it has one.

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cstdint>

namespace engine {

class Component;
class MeshFilter;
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
    /// Finds the text mesh and mesh filter again only when a component was added to the object
    /// or one of them was freed since the last look-up.
    void ResolveSources() const;

    // Cameras cull every renderer every frame, and a text is measured through these bounds
    // once per character: the sources are looked up once and the world box is kept for as long
    // as what it is made of (the transform chain, the local box) stays the same.
    mutable Handle<TextMesh> m_textMesh;
    mutable Handle<MeshFilter> m_filter;
    mutable Handle<Component> m_lastComponent; // the object's last component at the look-up
    mutable bool m_resolved = false;

    using LocalBox = std::array<float, 6>; // mesh: center, extents; text: rect, z
    mutable bool m_hasCachedBounds = false;
    mutable bool m_cachedFromText = false;
    mutable std::uint64_t m_cachedStamp = 0;
    mutable LocalBox m_cachedLocal{};
    mutable Bounds m_cachedBounds;
};

} // namespace engine
