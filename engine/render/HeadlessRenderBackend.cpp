/*
 * Counts draw requests instead of drawing. BeginFrame() zeroes the pending totals, DrawCamera()
 * adds to them and EndFrame() publishes them, so the getters keep the last finished frame's
 * figures while another is under way. Cube-map faces skip this and add up at once.
 */
#include "engine/render/HeadlessRenderBackend.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

#include <bit>

namespace engine {

void HeadlessRenderBackend::BeginFrame(int, int) {
    m_pendingCameras = 0;
    m_pendingRenderers = 0;
    m_pendingGlyphQuads = 0;
}

void HeadlessRenderBackend::DrawCamera(const Camera&, const std::vector<Renderer*>& visible) {
    ++m_pendingCameras;
    // Totals are per view: a renderer seen by two cameras counts twice.
    m_pendingRenderers += static_cast<int>(visible.size());
    for (const Renderer* renderer : visible)
        if (ClassCast<const MeshRenderer>(renderer))
            if (const TextMesh* text = renderer->GetComponent<TextMesh>())
                m_pendingGlyphQuads += static_cast<int>(text->Quads().size());
}

bool HeadlessRenderBackend::DrawCubemapFaces(const Camera&, Asset&, int faceMask) {
    // Mask 5 has two bits set and adds 2.
    m_cubemapFaces += std::popcount(static_cast<unsigned>(faceMask & 63));
    return true;
}

void HeadlessRenderBackend::EndFrame() {
    ++m_frames;
    m_camerasDrawn = m_pendingCameras;
    m_renderersDrawn = m_pendingRenderers;
    m_glyphQuadsDrawn = m_pendingGlyphQuads;
}

std::vector<std::uint8_t> HeadlessRenderBackend::ReadScreenPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // Every fourth byte is a pixel's alpha.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

} // namespace engine
