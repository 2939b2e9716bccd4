#pragma once
// A 2D image. Only its size is known: pixels are not decoded (headless engine).
// Render textures (engine/render/RenderTexture.h) derive from it.

#include "engine/data/Asset.h"

namespace engine {

/// The shape of a texture: a flat image, or the six faces of a cube map.
enum class TextureDimension { Tex2D, Cube };

class Texture : public Asset {
    ENGINE_CLASS(Texture, Asset)
public:
    /// In pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Tex2D for image files; render textures may be cube maps.
    virtual TextureDimension Dimension() const { return TextureDimension::Tex2D; }

    /// PNG: the size from the IHDR chunk.
    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

protected:
    /// For textures whose size is set in code (render textures).
    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }

private:
    int m_width = 0;
    int m_height = 0;
};

} // namespace engine
