#pragma once
// A window for each test: the desktop driver opened on the test's own X server (the tests
// run through scripts/with-xvfb), 64 x 64 pixels and hidden, with small scene helpers. Frames
// go through the driver on the virtual clock; the screen is read back through the render
// back-end, rows from the top.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Material.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/Screen.h"
#include "engine/desktop/DesktopDriver.h"
#include "engine/desktop/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

/// True once a test of this process made an OpenGL context (Mesa reads some settings once).
inline bool& ContextMadeInThisProcess() {
    static bool made = false;
    return made;
}

class DisplayTest : public EngineTest {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        EngineTest::SetUp();
        Screen::ResetForTesting();
        DesktopOptions options;
        options.width = kSize;
        options.height = kSize;
        options.visible = false;
        DesktopDriver::Opening opening = DesktopDriver::Open(options);
        ASSERT_EQ(opening.status, DesktopDriver::OpenStatus::Opened) << opening.message;
        driver = std::move(opening.driver);
        ContextMadeInThisProcess() = true;
    }
    void TearDown() override {
        driver.reset();
        Screen::ResetForTesting();
        EngineTest::TearDown();
    }

    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) driver->Frame(1.0 / 60.0);
    }
    GlRenderBackend& Gl() { return *driver->Renderer(); }

    /// RGBA of the screen pixel `x` from the left, `y` from the top, of the last frame.
    std::array<int, 4> At(int x, int y) {
        const std::vector<std::uint8_t> pixels = RenderSystem::Get().Backend().ReadScreenPixels(Screen::Width(), Screen::Height());
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Screen::Width()) + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    /// The pixel under a screen point of `camera` (pixels from the bottom left).
    std::array<int, 4> AtScreenPoint(const Camera& camera, const Vector3& world) {
        const Vector3 p = camera.WorldToScreenPoint(world);
        return At(static_cast<int>(p.x), Screen::Height() - 1 - static_cast<int>(p.y));
    }

    /// A camera at `position` looking along `forward`; orthographic with half-height `size`
    /// when size > 0, else perspective.
    Camera* MakeCamera(const Vector3& position, const Vector3& forward = Vector3::forward, float size = 1.0f,
                       const Color& background = Color(0, 0, 0, 1)) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetRotation(Quaternion::LookRotation(forward));
        auto* camera = go->AddComponent<Camera>();
        camera->SetOrthographic(size > 0.0f);
        if (size > 0.0f) camera->SetOrthographicSize(size);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(background);
        camera->SetNearClipPlane(0.1f);
        camera->SetFarClipPlane(100.0f);
        return camera;
    }

    /// A material the renderer owns, of that shader, with `_Color` set.
    static Material* MakeMaterial(Renderer& renderer, const std::string& shader, const Color& color = Color::white) {
        Material* material = renderer.AdoptMaterial(std::make_unique<Material>(shader));
        material->SetColor("_Color", color);
        renderer.SetSharedMaterial(material);
        return material;
    }

    /// A quad in the x-y plane, `width` x `height` around `center`, facing -z (towards a
    /// camera that looks along +z), UVs 0..1 from its lower left corner.
    MeshRenderer* MakeQuad(const Vector3& center, float width, float height, const std::string& shader,
                           const Color& color = Color::white) {
        auto mesh = std::make_unique<Mesh>();
        const float w = width * 0.5f, h = height * 0.5f;
        mesh->vertices = {{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        GameObject* go = GameObject::Create("Quad");
        go->GetTransform()->SetPosition(center);
        go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        auto* renderer = go->AddComponent<MeshRenderer>();
        MakeMaterial(*renderer, shader, color);
        return renderer;
    }

    std::unique_ptr<DesktopDriver> driver;
};

/// Channels within `tolerance` of the expected 0..255 values (alpha not compared).
inline ::testing::AssertionResult NearColor(const std::array<int, 4>& got, int r, int g, int b, int tolerance = 8) {
    if (std::abs(got[0] - r) <= tolerance && std::abs(got[1] - g) <= tolerance && std::abs(got[2] - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), expected (" << r
                                         << ", " << g << ", " << b << ") within " << tolerance;
}

} // namespace engine::testing
