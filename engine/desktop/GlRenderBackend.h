#pragma once
// The OpenGL 3.3 core back-end of the render system. Each camera draws its whole target (the
// screen, or its render texture) in draw order: its clear, then the renderers it sees with
// their materials (opaque front to back, blended back to front), the particles of the systems
// it sees as camera-facing quads, the sprites and sprite texts it is the camera of (back to
// front; a progress bar as far as it is filled, a sprite whose material has a "_MapTex" as the
// window of that map chosen by its "_MainTex" scale and offset), and the lens flares as glows
// at their screen points. Shader names map to a few programs by family (ShaderFamily.h); a
// material's properties reach uniforms of the same name. The screen is drawn off-screen and
// copied to the window when the driver presents, so ReadScreenPixels always reads the last
// complete image.
// Needs a current OpenGL 3.3 core context for its whole life (the driver owns both).

#include "engine/desktop/GpuCache.h"
#include "engine/desktop/GlyphAtlas.h"
#include "engine/desktop/ShaderFamily.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderBackend.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;

class GlRenderBackend final : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const Camera& camera, const std::vector<Renderer*>& visible) override;
    bool DrawCubemapFaces(const Camera& camera, Asset& target, int faceMask) override;
    void EndFrame() override;
    std::vector<std::uint8_t> ReadScreenPixels(int width, int height) override;

    /// Copies the last screen image into the window's framebuffer (0) of that size.
    void PresentTo(int drawableWidth, int drawableHeight);
    /// While off (the window is minimised), frames draw nothing and the last complete image
    /// stays; renders into cube maps asked for by the game still happen. On from the start.
    void SetDrawing(bool drawing) { m_drawing = drawing; }
    bool Drawing() const { return m_drawing; }

    struct FrameStats {
        int cameras = 0;
        int renderers = 0;
        int drawCalls = 0;
    };
    /// The last finished frame.
    const FrameStats& LastFrame() const { return m_last; }
    GpuCache& Cache() { return *m_cache; }
    const ShaderLibrary& Shaders() const { return *m_shaders; }

private:
    struct View;
    struct Item;
    struct Lights;
    void DrawView(const View& view, const Camera& camera, const std::vector<Renderer*>& visible);
    void CollectItems(const View& view, const std::vector<Renderer*>& visible, std::vector<Item>& items);
    void DrawItem(const View& view, const Lights& lights, const Item& item);
    void DrawParticles(const View& view);
    void DrawSprites(const View& view, const Camera& camera);
    void DrawTextMeshes(const View& view, const std::vector<Renderer*>& visible);
    void DrawFlares(const View& view, const Camera& camera);
    void ApplyMaterial(const GlProgram& program, const Material* material);
    void SetBlend(ShaderFamily family);
    ShaderFamily FamilyOf(const Material* material, const Object* where);
    /// Draws `vertices` (quads as triangle pairs or a strip as listed by `indices`) with the
    /// streaming buffer.
    void DrawStream(const std::vector<GpuVertex>& vertices, const std::vector<GLuint>& indices);
    GlyphAtlas& AtlasFor(const std::string& fontPath);

    std::unique_ptr<ShaderLibrary> m_shaders;
    std::unique_ptr<GpuCache> m_cache;
    std::map<std::string, std::unique_ptr<GlyphAtlas>> m_atlases;
    GLuint m_streamVao = 0, m_streamVbo = 0, m_streamIbo = 0;
    GLuint m_pointSampler = 0; // glyph atlases sampled nearest, for text meshes that ask for it
    int m_screenWidth = 1, m_screenHeight = 1;
    bool m_screenDrawn = false;
    bool m_drawing = true;
    FrameStats m_pending, m_last;
    std::set<std::string> m_warnedShaders;
};

} // namespace engine
