#pragma once
// The back-end without a window: draws nothing, counts what it was asked to draw, and gives
// a blank (opaque black) screen image. Text meshes keep their glyph quads as data
// (TextMesh::Quads()); it counts the quads of those its cameras saw. One made without
// counting (the render system's own, which a headless run uses) asks for no views, so that
// a frame culls only what something watches; its view counts stay 0.

#include "engine/render/RenderBackend.h"

#include <cstdint>

namespace engine {

class HeadlessRenderBackend final : public RenderBackend {
public:
    /// `countsViews`: asks for every camera's view and counts it.
    explicit HeadlessRenderBackend(bool countsViews = true) : m_countsViews(countsViews) {}

    bool WantsViews() const override { return m_countsViews; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const Camera& camera, const std::vector<Renderer*>& visible) override;
    bool DrawCubemapFaces(const Camera& camera, Asset& target, int faceMask) override;
    void EndFrame() override;
    std::vector<std::uint8_t> ReadScreenPixels(int width, int height) override;

    /// Frames finished since creation.
    std::int64_t FrameCount() const { return m_frames; }
    /// Camera views drawn in the last frame, and the renderers they drew in total.
    int CamerasDrawn() const { return m_camerasDrawn; }
    int RenderersDrawn() const { return m_renderersDrawn; }
    /// Glyph quads of the text meshes those views drew, in total.
    int GlyphQuadsDrawn() const { return m_glyphQuadsDrawn; }
    /// Cube-map faces rendered since creation.
    std::int64_t CubemapFacesRendered() const { return m_cubemapFaces; }

private:
    bool m_countsViews;
    std::int64_t m_frames = 0;
    int m_camerasDrawn = 0;
    int m_renderersDrawn = 0;
    int m_pendingCameras = 0;
    int m_pendingRenderers = 0;
    int m_glyphQuadsDrawn = 0;
    int m_pendingGlyphQuads = 0;
    std::int64_t m_cubemapFaces = 0;
};

} // namespace engine
