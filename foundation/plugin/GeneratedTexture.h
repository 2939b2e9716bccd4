#pragma once
// One texture of VxUtils' cache: a width x height texture filled with one colour. The
// engine keeps no pixels (headless), so the texture carries its size and this record the
// colour it is filled with.

#include "foundation/plugin/VxUtils.h"

#include "engine/math/Color.h"

#include <memory>

namespace VxPlugin {

class VxUtils::GeneratedTexture {
public:
    /// Makes the texture. A size below 1 is a logged warning; the texture is then 1 pixel
    /// along that side, while the record keeps the requested size for its comparisons.
    GeneratedTexture(int width, int height, const engine::Color& color);
    ~GeneratedTexture();
    GeneratedTexture(GeneratedTexture&&) noexcept;
    GeneratedTexture& operator=(GeneratedTexture&&) noexcept;

    /// Both sizes equal and the colours equal by engine::Color ==.
    bool Equals(int width, int height, const engine::Color& color) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const engine::Color& GetColor() const { return m_color; }
    engine::Texture* GetTexture() const { return m_texture.get(); }

private:
    int m_width = 0;
    int m_height = 0;
    engine::Color m_color;
    std::unique_ptr<engine::Texture> m_texture;
};

} // namespace VxPlugin
