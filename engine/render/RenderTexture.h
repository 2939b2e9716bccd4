#pragma once
// A texture that cameras draw into: a 2D image or the six faces of a cube map. Made in code
// (`new RenderTexture(256, 256, 16)`), freed with Object::Destroy. Headless it only keeps its
// description; the graphics back-end allocates the image on Create().

#include "engine/data/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
    ENGINE_CLASS(RenderTexture, Texture)
public:
    RenderTexture() = default;
    /// Size in pixels (below 1 is a logged error and becomes 1); `depthBits` 0, 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24);

    /// Size in pixels; a change is refused with a logged error once created.
    void SetWidth(int width);
    void SetHeight(int height);
    /// Bits of the depth buffer: 0 (none), 16 or 24; other values are a logged warning and become 24.
    int DepthBits() const { return m_depthBits; }
    void SetDepthBits(int depthBits);
    TextureDimension Dimension() const override { return m_dimension; }
    /// Tex2D or Cube (a cube needs a square size); refused with a logged error once created.
    void SetDimension(TextureDimension dimension);

    /// Allocates the image (implicitly done by the first render into it). False (logged) for a
    /// cube of a non-square size.
    bool Create();
    void Release() { m_created = false; }
    bool IsCreated() const { return m_created; }

    /// Render textures have no file form; always false with a message.
    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    bool RefuseWhenCreated(const char* what) const;

    int m_depthBits = 24;
    TextureDimension m_dimension = TextureDimension::Tex2D;
    bool m_created = false;
};

} // namespace engine
