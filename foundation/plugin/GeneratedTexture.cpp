/*
 * Builds the texture behind one cache record and tells whether the record fits a later request.
 * The record stores each size as it was asked for, while the texture gets it raised to at least 1,
 * so the two can differ.
 */
#include "foundation/plugin/GeneratedTexture.h"

#include "engine/core/Log.h"
#include "engine/data/Texture.h"

#include <string>

namespace VxPlugin {

namespace {

// A texture whose size is set in code.
class SolidTexture final : public engine::Texture {
public:
    SolidTexture(int width, int height) { SetSize(width, height); }
};

// For a width of 0 the texture becomes 1 pixel wide but m_width stays 0.
int TextureSide(int requested, const char* side) {
    if (requested >= 1) return requested;
    engine::Log::Warning(std::string("GeneratedTexture: ") + side + " " + std::to_string(requested) +
                         " is below 1 pixel; using 1");
    return 1;
}

} // namespace

VxUtils::GeneratedTexture::GeneratedTexture(int width, int height, const engine::Color& color)
    : m_width(width), m_height(height), m_color(color),
      m_texture(std::make_unique<SolidTexture>(TextureSide(width, "width"), TextureSide(height, "height"))) {}

// Defined here because deleting through the unique_ptr needs the complete engine::Texture.
VxUtils::GeneratedTexture::~GeneratedTexture() = default;
VxUtils::GeneratedTexture::GeneratedTexture(GeneratedTexture&&) noexcept = default;
VxUtils::GeneratedTexture& VxUtils::GeneratedTexture::operator=(GeneratedTexture&&) noexcept = default;

// After a request for width 0, Equals matches 0 again and not 1, so repeating that request finds
// this record.
bool VxUtils::GeneratedTexture::Equals(int width, int height, const engine::Color& color) const {
    return m_width == width && m_height == height && m_color == color;
}

} // namespace VxPlugin
