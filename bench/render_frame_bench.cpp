// One frame of a generated track (japan3, "track_3") with two cars and a HUD layer at
// 1280 x 720: drawn by the OpenGL back-end in a hidden window (under scripts/with-xvfb that is
// Mesa's software rasteriser), and the same frame in the headless back-end (which culls only
// the renderers whose visibility something watches), in one run. The
// simulation stands still (time scale 0) so both back-ends get the same frame every time.
// Counters: gl_ms and headless_ms a frame and their ratio; draw_calls and visible_renderers
// of the last frame; mesh_uploads_per_frame after the first frames.
// Targets: no more draw calls than visible renderers plus one per UI layer (each particle and
// flare batch counts as a layer); no mesh uploads after the first frame for static meshes.
//   scripts/with-xvfb ./build/release/bench/render_frame_bench

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "devtools/TrackContentGenerator.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/desktop/DesktopDriver.h"
#include "engine/desktop/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteText.h"
#include "engine/ui/UiManager.h"

#include "bench/BenchDataFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

/// The track, two cars on it, a camera behind them and a HUD of sprites and texts.
bool BuildScene() {
    CONST::DEVICE_CLASS = eDeviceClassQvn::FastDevice;
    CONST::CAR_TYPE = eCarType::car_mizuchi_srz;
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
    const std::string file =
        std::string(DRIFT_ASSETS_DIR) + "/Scenes/" + TRACKS::GetSceneNameFromTrack(eTrack::japan3) + ".scene";
    if (!drift::content::LoadBareTrackSceneFile(file)) return false;
    engine::GameObject* first = CAR_SPECS::CreatePlayerCarObject();
    engine::GameObject* second = CAR_SPECS::CreatePlayerCarObject();
    if (!first || !second) return false;
    first->GetTransform()->SetPosition(engine::Vector3(0.0f, 0.5f, 0.0f));
    second->GetTransform()->SetPosition(engine::Vector3(4.0f, 0.5f, 6.0f));

    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform()->SetPosition(engine::Vector3(-3.0f, 4.0f, -9.0f));
    eye->GetTransform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3(0.3f, -0.3f, 1.0f)));
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetFarClipPlane(1500.0f);

    // A HUD like the race display's: gauges and labels through the UI camera.
    engine::Camera* ui = engine::UiManager::EnsureUICamera();
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* go = engine::GameObject::Create("HudSprite");
        go->GetTransform()->SetPosition(engine::Vector3(-8.0f + 1.4f * static_cast<float>(i), -4.0f, 0.0f));
        auto* sprite = go->AddComponent<engine::Sprite>();
        sprite->SetSize(1.2f, 1.2f);
        sprite->SetRenderCamera(ui);
    }
    const char* labels[] = {"1:23.456", "DRIFT x3", "12 345", "128 km/h"};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* go = engine::GameObject::Create("HudText");
        go->GetTransform()->SetPosition(engine::Vector3(-7.0f + 4.5f * static_cast<float>(i), 4.0f, 0.0f));
        auto* text = go->AddComponent<engine::SpriteText>();
        text->SetCharacterSize(0.8f);
        text->SetText(labels[i]);
    }
    engine::Time::SetTimeScale(0.0f);
    return true;
}

void BM_TrackFrameWithTwoCarsAndHud(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-render-frame-bench"};
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    engine::DesktopOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.visible = false;
    engine::DesktopDriver::Opening opening = engine::DesktopDriver::Open(options);
    if (!opening.driver) {
        state.SkipWithError(("no window: " + opening.message + " (run it under scripts/with-xvfb)").c_str());
        return;
    }
    std::unique_ptr<engine::DesktopDriver> driver = std::move(opening.driver);
    if (!BuildScene()) {
        state.SkipWithError("the track scene or the cars did not load");
        return;
    }
    engine::GlRenderBackend& gl = *driver->Renderer();
    for (int i = 0; i < 3; ++i) driver->Frame(1.0 / 60.0); // uploads and glyphs happen here
    const std::int64_t uploadsBefore = gl.Cache().MeshUploads();

    using Clock = std::chrono::steady_clock;
    std::int64_t frames = 0;
    double glSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        driver->Frame(1.0 / 60.0);
        glSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++frames;
    }
    const engine::GlRenderBackend::FrameStats stats = gl.LastFrame();
    const double uploadsPerFrame = static_cast<double>(gl.Cache().MeshUploads() - uploadsBefore) / static_cast<double>(frames);

    // The same frames headless: the driver goes, the headless back-ends come back.
    driver.reset();
    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.Tick(1.0 / 60.0);
    const Clock::time_point start = Clock::now();
    for (std::int64_t i = 0; i < frames; ++i) runtime.Tick(1.0 / 60.0);
    const double headlessSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    state.counters["gl_ms"] = 1e3 * glSeconds / static_cast<double>(frames);
    state.counters["headless_ms"] = 1e3 * headlessSeconds / static_cast<double>(frames);
    state.counters["gl_over_headless"] = headlessSeconds > 0.0 ? glSeconds / headlessSeconds : 0.0;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["visible_renderers"] = stats.renderers;
    state.counters["mesh_uploads_per_frame"] = uploadsPerFrame;
    runtime.Reset();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_TrackFrameWithTwoCarsAndHud)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
