#pragma once
// The rendering step of the frame (step 6, see docs/architecture.md). Each frame, on objects
// that are active in the hierarchy:
//   1. animation players advance on game time and pose their objects;
//   2. particle systems advance (game time, or real time when they ask for it);
//   3. trails take their objects' new positions;
//   4. every enabled camera, in depth order (then creation order), culls the enabled renderers
//      by its culling mask and frustum and hands what it sees to the back-end; with a
//      back-end that asks for no views (the default headless one) only the watched renderers
//      are culled (see Renderer::IsVisible) and nothing is handed over;
//   5. renderers whose "seen by any camera" state changed notify the MonoBehaviours on their
//      object (OnBecameVisible / OnBecameInvisible);
//   6. screenshots asked for before this point are written.
// Components register themselves while they exist; the system is created on first use and
// registers with the runtime.

#include "engine/core/Runtime.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animation;
class Camera;
class LensFlare;
class Light;
class ParticleSystem;
class Renderer;

class RenderSystem final : public EngineSystem {
public:
    static RenderSystem& Get();

    /// Replaces the back-end (nullptr: back to the headless one, which asks for no views).
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *m_backend; }

    /// Live components in creation order (entries are never nullptr outside the render step).
    const std::vector<Camera*>& Cameras() const { return m_cameras; }
    const std::vector<Renderer*>& Renderers() const { return m_renderers; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return m_particleSystems; }
    /// What a graphics back-end draws besides renderers: lights light, flares shine.
    const std::vector<Light*>& Lights() const { return m_lights; }
    const std::vector<LensFlare*>& LensFlares() const { return m_lensFlares; }

    /// Writes a PNG of the screen at `path` in the render step of this frame (or of the next
    /// one when this frame's is over). See ScreenCapture.h.
    void QueueScreenshot(std::string path);
    /// Frames rendered since start or the last runtime reset.
    std::int64_t FrameCount() const { return m_frames; }
    /// Renderer boxes tested against a camera's frustum in the last render step.
    std::int64_t FrustumTestsLastFrame() const { return m_frustumTests; }
    /// The render step whose culling stands: this one once its culling is done, else the last.
    std::int64_t LastCullingFrame() const { return m_culledThisStep ? m_frames : m_frames - 1; }
    /// Whether an enabled camera sees the renderer now (by culling mask and frustum).
    bool SeenByAnyCamera(const Renderer& renderer) const;

    // Component registration (constructors and destructors).
    void Add(Camera* camera) { m_cameras.push_back(camera); }
    void Remove(Camera* camera);
    void Add(Renderer* renderer) { m_renderers.push_back(renderer); }
    /// A renderer that overrides Advance (see Renderer::AdvanceEachFrame).
    void AddAdvancing(Renderer* renderer) { m_advancing.push_back(renderer); }
    void Remove(Renderer* renderer);
    void Add(ParticleSystem* system) { m_particleSystems.push_back(system); }
    void Remove(ParticleSystem* system);
    void Add(Animation* animation) { m_animations.push_back(animation); }
    void Remove(Animation* animation);
    void Add(Light* light) { m_lights.push_back(light); }
    void Remove(Light* light);
    void Add(LensFlare* flare) { m_lensFlares.push_back(flare); }
    void Remove(LensFlare* flare);

    void Render() override;
    void OnRuntimeReset() override;

private:
    RenderSystem();
    template <class T> void Drop(std::vector<T*>& list, T* item);
    template <class T> static void Compact(std::vector<T*>& list);
    void DeliverVisibilityNotices(const std::vector<Renderer*>& changed);
    void WriteScreenshots();

    std::unique_ptr<RenderBackend> m_backend;
    std::vector<Camera*> m_cameras;
    std::vector<Renderer*> m_renderers;
    std::vector<Renderer*> m_advancing; // the renderers of m_renderers that advance each frame
    std::vector<ParticleSystem*> m_particleSystems;
    std::vector<Animation*> m_animations;
    std::vector<Light*> m_lights;
    std::vector<LensFlare*> m_lensFlares;
    std::vector<std::string> m_pendingScreenshots;
    // One render step's lists, kept for their capacity.
    std::vector<Camera*> m_frameCameras; // the enabled cameras in draw order
    std::vector<Renderer*> m_candidates; // the renderers it culls
    std::vector<char> m_seen;            // per candidate: a camera saw it
    std::vector<Renderer*> m_visible;    // what one camera sees
    std::vector<Renderer*> m_changed;    // candidates whose state changed
    bool m_rendering = false;  // lists are only nulled, not shrunk, while this is set
    bool m_needsCompact = false;
    /// A camera saw a renderer in the last rendered frame.
    bool m_anyVisible = false;
    bool m_culledThisStep = false;
    std::int64_t m_frames = 0;
    std::int64_t m_frustumTests = 0;
};

} // namespace engine
