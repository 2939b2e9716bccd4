#pragma once
// A 2D image. Headless only its size is known; once a graphics back-end installed a pixel
// decoder, images read from files also keep their pixels until the back-end has uploaded
// them. Textures made in code get their pixels with SetPixels.
// Render textures (engine/render/RenderTexture.h) derive from it.

#include "engine/data/Asset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The shape of a texture: a flat image, or the six faces of a cube map.
enum class TextureDimension { Tex2D, Cube };

class Texture : public Asset {
    ENGINE_CLASS(Texture, Asset)
public:
    /// Decodes a whole image file into RGBA bytes, rows from the top; false with a reason.
    using PixelDecoder = bool (*)(std::string_view bytes, int& width, int& height, std::vector<std::uint8_t>& rgba,
                                  std::string& error);
    /// Installed by a graphics back-end (nullptr: sizes only, the headless default).
    static void InstallPixelDecoder(PixelDecoder decoder);
    static PixelDecoder InstalledPixelDecoder();

    /// In pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Tex2D for image files; render textures may be cube maps.
    virtual TextureDimension Dimension() const { return TextureDimension::Tex2D; }

    /// RGBA bytes, rows from the top, Width() x Height(); empty when not decoded or released.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    /// Replaces the image (a texture made in code). A byte count other than width x height x 4,
    /// or a size below 1, is a logged error and changes nothing.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// Bumped by every new image, so that a back-end uploads again.
    std::uint64_t PixelRevision() const { return m_pixelRevision; }
    /// Frees the pixel bytes (the back-end keeps its own copy); the size stays.
    void ReleasePixels() { m_pixels = {}; }

    /// PNG: the size from the IHDR chunk; with a pixel decoder also the pixels, and an image it
    /// cannot decode becomes a 2x2 magenta image (one error).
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
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_pixelRevision = 0;
};

} // namespace engine
