/*
 * Checks which cube-map faces renderCubeMapRuntime asks for in each frame, and the life of its
 * camera and render target. The fixture installs FaceRecorder as the render backend, so a request
 * ends as a bit mask in the fixture's vector and nothing is drawn. A chrome ball carries the
 * component, and its options are set before the first frame, because the start already renders.
 * Teardown removes the objects, then the backend that writes into the vector.
 */
#include "race/dressing/renderCubeMapRuntime.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace renderCubeMapRuntime_test {

using engine::GameObject;

// Keeps the face masks of every cube-map render, in order.
class FaceRecorder final : public engine::RenderBackend {
public:
    // Keeps a reference, so the vector must outlive the backend. The fixture owns it and drops the
    // backend in TearDown.
    explicit FaceRecorder(std::vector<int>& masks) : m_masks(masks) {}
    void BeginFrame(int, int) override {}
    void DrawCamera(const engine::Camera&, const std::vector<engine::Renderer*>&) override {}
    bool DrawCubemapFaces(const engine::Camera&, engine::Asset&, int faceMask) override {
        m_masks.push_back(faceMask);
        return true;
    }
    void EndFrame() override {}
    std::vector<std::uint8_t> ReadScreenPixels(int width, int height) override {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 0);
    }

private:
    std::vector<int>& m_masks;
};

class CubeMapTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::RenderSystem::Get().SetBackend(std::make_unique<FaceRecorder>(masks));
        shared = std::make_unique<engine::Material>("Standard");
        GameObject* ball = GameObject::Create("chrome_ball");
        ball->GetTransform()->SetPosition(engine::Vector3(4, 2, 9));
        ball->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared.get());
        cube = ball->AddComponent<renderCubeMapRuntime>();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::RenderSystem::Get().SetBackend(nullptr);
        shared.reset();
        GameTest::TearDown();
    }

    std::vector<int> masks;
    std::unique_ptr<engine::Material> shared;
    renderCubeMapRuntime* cube = nullptr;
};

TEST_F(CubeMapTest, OneFacePerFrameRendersTheSixFacesInTurnAfterAllSixAtStart) {
    cube->m_oneFacePerFrame = true;
    Frames(13);
    // Thirteen frames add one mask each to the one from the start, which makes 14.
    ASSERT_EQ(masks.size(), 14u); // start, then one per frame
    // 63 has the six lowest bits set, one for each face of the cube.
    EXPECT_EQ(masks[0], 63);
    for (std::size_t i = 1; i < masks.size(); ++i) {
        const int frame = static_cast<int>(i); // frames count from 1
        // Frame 1 gives 1 << 1 = 2, frame 5 gives 32, and frame 6 wraps to 1 << 0 = 1.
        EXPECT_EQ(masks[i], 1 << (frame % 6)) << "frame " << frame;
    }

    GameObject* holder = GameObject::Find("CubemapCamera");
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(cube->m_cam->IsEnabled()) << "it renders only on request";
    EXPECT_EQ(holder->GetTransform()->Position(), engine::Vector3(4, 2, 9));
    EXPECT_EQ(cube->m_cam->FarClipPlane(), 2000.0f);
    engine::RenderTexture* target = cube->m_rtex.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Dimension(), engine::TextureDimension::Cube);
    EXPECT_EQ(target->Width(), 128);
    EXPECT_EQ(target->DepthBits(), 16);
    EXPECT_EQ(cube->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetTexture("_Cube"), target);
}

TEST_F(CubeMapTest, DisablingDropsCameraAndTargetAtOnceAndUseMakesThemAgain) {
    Frames(2);
    // Without the one-face option a frame renders all six faces: one mask from the start and two
    // from the frames.
    EXPECT_EQ(masks, (std::vector<int>{63, 63, 63}));
    // A copy of the handle shows that the target itself is destroyed, even if the component clears
    // its own field.
    const engine::Handle<engine::RenderTexture> first = cube->m_rtex;
    cube->SetEnabled(false);
    EXPECT_EQ(GameObject::Find("CubemapCamera"), nullptr);
    EXPECT_EQ(first.Get(), nullptr);
    Frames(2);
    EXPECT_EQ(masks.size(), 3u);
    cube->SetEnabled(true);
    Frame();
    EXPECT_NE(GameObject::Find("CubemapCamera"), nullptr);
    EXPECT_NE(cube->m_rtex.Get(), nullptr);
    // Enabling again adds one render for the frame, not a second start render on top.
    EXPECT_EQ(masks.size(), 4u);
}

} // namespace renderCubeMapRuntime_test
