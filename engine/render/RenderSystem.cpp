#include "engine/render/RenderSystem.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Screen.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {

bool Live(const Component* c) { return c && c->GetGameObject() && c->GetGameObject()->ActiveInHierarchy(); }

} // namespace

namespace {

// The back-end of a run without a window: it draws nothing, so it asks for no views.
std::unique_ptr<RenderBackend> DefaultBackend() { return std::make_unique<HeadlessRenderBackend>(/*countsViews=*/false); }

} // namespace

RenderSystem::RenderSystem() : m_backend(DefaultBackend()) {}

RenderSystem& RenderSystem::Get() {
    // Never freed, like the runtime: components may unregister while the process exits.
    static RenderSystem* system = [] {
        auto* s = new RenderSystem();
        Runtime::Get().AddSystem(s);
        Shader::InstallMaterialLookup();
        return s;
    }();
    return *system;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    m_backend = backend ? std::move(backend) : DefaultBackend();
}

template <class T>
void RenderSystem::Drop(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    if (m_rendering) {
        *it = nullptr;
        m_needsCompact = true;
    } else {
        list.erase(it);
    }
}

template <class T>
void RenderSystem::Compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
}

void RenderSystem::Remove(Camera* camera) { Drop(m_cameras, camera); }
void RenderSystem::Remove(Renderer* renderer) {
    Drop(m_renderers, renderer);
    if (renderer->m_advances) Drop(m_advancing, renderer);
}
void RenderSystem::Remove(ParticleSystem* system) { Drop(m_particleSystems, system); }
void RenderSystem::Remove(Animation* animation) { Drop(m_animations, animation); }
void RenderSystem::Remove(Light* light) { Drop(m_lights, light); }
void RenderSystem::Remove(LensFlare* flare) { Drop(m_lensFlares, flare); }

void RenderSystem::QueueScreenshot(std::string path) { m_pendingScreenshots.push_back(std::move(path)); }

void RenderSystem::OnRuntimeReset() {
    m_pendingScreenshots.clear();
    m_frames = 0;
    m_anyVisible = false;
    m_frustumTests = 0;
    m_backend = DefaultBackend();
}

void RenderSystem::Render() {
    m_rendering = true;
    const float gameSeconds = Time::DeltaTime();
    const float realSeconds = Time::UnscaledDeltaTime();

    // Indexed loops: a component made inside a step joins the lists and is reached at once,
    // one freed inside a step leaves a nullptr behind.
    for (std::size_t i = 0; i < m_animations.size(); ++i)
        if (Animation* a = m_animations[i]; a && a->IsActiveAndEnabled()) a->Advance(gameSeconds);
    for (std::size_t i = 0; i < m_particleSystems.size(); ++i)
        if (ParticleSystem* p = m_particleSystems[i]; Live(p))
            p->Simulate(p->UseUnscaledTime() ? realSeconds : gameSeconds);
    for (std::size_t i = 0; i < m_advancing.size(); ++i)
        if (Renderer* r = m_advancing[i]; r && r->IsActiveAndEnabled()) r->Advance(gameSeconds);

    // Per-frame lists keep their capacity between frames: a frame allocates nothing here.
    std::vector<Camera*>& cameras = m_frameCameras;
    cameras.clear();
    for (Camera* c : m_cameras) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        // Insertion by depth, after the cameras of the same depth: a stable order without the
        // buffer a stable sort allocates (a frame has a handful of cameras).
        auto at = cameras.end();
        while (at != cameras.begin() && c->Depth() < (*(at - 1))->Depth()) --at;
        cameras.insert(at, c);
    }

    // A back-end that draws every view culls every renderer. One that draws nothing needs
    // only the renderers whose visibility something watches; the others keep the state of the
    // frame they were last culled in, and IsVisible culls one of them when it is asked.
    const bool drawsViews = m_backend->WantsViews();
    std::vector<Renderer*>& candidates = m_candidates;
    candidates.clear();
    // Without a camera, after a frame in which nothing was seen, no renderer can change its
    // state: no pass over all renderers then. The watched ones are passed over all the same,
    // so that each knows the frame its state is from.
    if (!cameras.empty() || m_anyVisible || !drawsViews) {
        if (drawsViews) {
            candidates.assign(m_renderers.begin(), m_renderers.end());
        } else {
            for (Renderer* r : m_renderers) {
                if (!r || !r->IsWatched()) continue;
                // Newly watched: its last state is unknown; the scene as it stands tells.
                if (r->m_visibilityFrame != m_frames - 1) r->m_isVisible = SeenByAnyCamera(*r);
                candidates.push_back(r);
            }
        }
    }
    std::vector<char>& seen = m_seen;
    seen.assign(candidates.size(), 0);
    std::vector<Renderer*>& visible = m_visible;
    m_frustumTests = 0;
    m_backend->BeginFrame(Screen::Width(), Screen::Height());
    for (Camera* camera : cameras) {
        if (!drawsViews && candidates.empty()) break;
        const FrustumPlanes planes = camera->CalculateFrustumPlanes();
        visible.clear();
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            Renderer* r = candidates[i];
            if (!r || !r->IsActiveAndEnabled() || !camera->SeesLayer(r->GetGameObject()->GetLayer())) continue;
            Bounds bounds;
            if (!r->ComputeBounds(bounds)) continue;
            ++m_frustumTests;
            if (!Camera::TestPlanesAABB(planes, bounds)) continue;
            visible.push_back(r);
            seen[i] = 1;
        }
        if (drawsViews) m_backend->DrawCamera(*camera, visible);
    }
    m_backend->EndFrame();

    std::vector<Renderer*>& changed = m_changed;
    changed.clear();
    m_anyVisible = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Renderer* r = candidates[i];
        m_anyVisible = m_anyVisible || seen[i] != 0;
        if (!r) continue;
        r->m_visibilityFrame = m_frames;
        if (r->m_isVisible == (seen[i] != 0)) continue;
        r->m_isVisible = seen[i] != 0;
        changed.push_back(r);
    }
    m_culledThisStep = true;

    m_rendering = false;
    if (m_needsCompact) {
        Compact(m_cameras);
        Compact(m_renderers);
        Compact(m_advancing);
        Compact(m_particleSystems);
        Compact(m_animations);
        Compact(m_lights);
        Compact(m_lensFlares);
        m_needsCompact = false;
    }
    DeliverVisibilityNotices(changed);
    WriteScreenshots();
    ++m_frames;
    m_culledThisStep = false;
}

bool RenderSystem::SeenByAnyCamera(const Renderer& renderer) const {
    if (!renderer.IsActiveAndEnabled()) return false;
    Bounds bounds;
    if (!renderer.ComputeBounds(bounds)) return false;
    const int layer = renderer.GetGameObject()->GetLayer();
    for (const Camera* camera : m_cameras)
        if (camera && camera->IsActiveAndEnabled() && camera->SeesLayer(layer) &&
            Camera::TestPlanesAABB(camera->CalculateFrustumPlanes(), bounds))
            return true;
    return false;
}

void RenderSystem::DeliverVisibilityNotices(const std::vector<Renderer*>& changed) {
    struct Notice {
        Handle<Renderer> renderer;
        bool visible;
    };
    std::vector<Notice> notices;
    notices.reserve(changed.size());
    for (Renderer* r : changed) notices.push_back(Notice{Handle<Renderer>(r), r->m_isVisible});

    for (const Notice& notice : notices) {
        Renderer* r = notice.renderer.Get();
        if (!r || !r->GetGameObject()->ActiveInHierarchy()) continue;
        std::vector<Handle<MonoBehaviour>> receivers;
        for (const auto& component : r->GetGameObject()->Components())
            if (auto* b = ClassCast<MonoBehaviour>(component.get())) receivers.emplace_back(b);
        for (const Handle<MonoBehaviour>& receiver : receivers) {
            MonoBehaviour* b = receiver.Get();
            if (!b) continue;
            Guarded(b, [&] {
                if (notice.visible)
                    b->OnBecameVisible();
                else
                    b->OnBecameInvisible();
            });
        }
    }
}

void RenderSystem::WriteScreenshots() {
    if (m_pendingScreenshots.empty()) return;
    std::vector<std::string> paths = std::move(m_pendingScreenshots);
    m_pendingScreenshots.clear();
    const int width = Screen::Width();
    const int height = Screen::Height();
    const std::vector<std::uint8_t> pixels = m_backend->ReadScreenPixels(width, height);
    for (const std::string& path : paths) {
        std::string error;
        if (!PngWriter::Write(path, width, height, pixels, error))
            Log::Error("ScreenCapture: cannot write " + path + ": " + error);
    }
}

} // namespace engine
