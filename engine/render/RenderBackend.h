#pragma once
// What draws the frame. The render system (RenderSystem.h) decides what each camera sees and
// hands it to the back-end; the headless back-end keeps counts, a graphics back-end draws.
// Game code never talks to a back-end: it sets state on components and assets.

#include <cstdint>
#include <vector>

namespace engine {

class Asset;
class Camera;
class Renderer;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// False for a back-end that draws nothing and has no use for the cameras' views: the
    /// render system then skips DrawCamera and culls only the renderers whose visibility
    /// something watches (see RenderSystem.h).
    virtual bool WantsViews() const { return true; }
    /// Start of one frame's drawing; the screen is `screenWidth` x `screenHeight` pixels.
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    /// Draws one camera's view into its target; cameras come in draw order (depth, then
    /// creation). `visible` are the renderers that passed its culling mask and frustum.
    virtual void DrawCamera(const Camera& camera, const std::vector<Renderer*>& visible) = 0;
    /// Renders the faces of `faceMask` (bit 0..5 = +x, -x, +y, -y, +z, -z) seen from the
    /// camera's position into `target` (a Cubemap or a cube RenderTexture). False on failure.
    virtual bool DrawCubemapFaces(const Camera& camera, Asset& target, int faceMask) = 0;
    /// End of the frame's drawing: the screen image is complete.
    virtual void EndFrame() = 0;
    /// The last complete screen image as RGBA bytes, rows from the top, `width` x `height`.
    virtual std::vector<std::uint8_t> ReadScreenPixels(int width, int height) = 0;
};

} // namespace engine
