#include "engine/render/RenderSystem.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace rendertest {

// Records the visibility notices its object receives.
class VisibilityProbe : public engine::MonoBehaviour {
    ENGINE_CLASS(VisibilityProbe, engine::MonoBehaviour)
public:
    void OnBecameVisible() override {
        notices.push_back("visible");
        if (engine::GameObject* victim = destroyOnVisible.Get()) engine::Object::DestroyImmediate(victim);
        if (throwOnVisible) throw std::runtime_error("probe failed");
    }
    void OnBecameInvisible() override { notices.push_back("invisible"); }

    std::vector<std::string> notices;
    bool throwOnVisible = false;
    engine::Handle<engine::GameObject> destroyOnVisible;
};

} // namespace rendertest

using namespace engine;
using rendertest::VisibilityProbe;

namespace {

class RenderSystemTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_backend = new HeadlessRenderBackend();
        RenderSystem::Get().SetBackend(std::unique_ptr<RenderBackend>(m_backend));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform()->SetPosition(Vector3(0, 0, -10));
        m_camera = cam->AddComponent<Camera>();
    }

    // A unit cube mesh renderer at `position` on `layer`, with a probe.
    MeshRenderer* MakeBox(const Vector3& position, int layer = 0) {
        GameObject* go = GameObject::Create("box");
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(position);
        Mesh* mesh = go->AddComponent<MeshFilter>()->GetMesh();
        mesh->vertices = {Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f)};
        mesh->RecalculateBounds();
        go->AddComponent<VisibilityProbe>();
        return go->AddComponent<MeshRenderer>();
    }
    static std::vector<std::string>& Notices(const Renderer* r) { return r->GetComponent<VisibilityProbe>()->notices; }

    HeadlessRenderBackend* m_backend = nullptr;
    Camera* m_camera = nullptr;
};

TEST_F(RenderSystemTest, TheCullingMaskDecidesWhichLayersACameraSees) {
    MeshRenderer* ground = MakeBox(Vector3::zero, 10);
    MeshRenderer* ui = MakeBox(Vector3(1, 0, 0), 5);
    m_camera->SetCullingMask(1 << 10);
    Frame();
    EXPECT_TRUE(ground->IsVisible());
    EXPECT_FALSE(ui->IsVisible());
    EXPECT_EQ(m_backend->RenderersDrawn(), 1);

    m_camera->SetCullingMask(~(1 << 10));
    Frame();
    EXPECT_FALSE(ground->IsVisible());
    EXPECT_TRUE(ui->IsVisible());

    // A second camera that sees layer 10 makes the ground visible again: any camera counts.
    GameObject* second = GameObject::Create("second");
    second->GetTransform()->SetPosition(Vector3(0, 0, -10));
    second->AddComponent<Camera>()->SetCullingMask(1 << 10);
    Frame();
    EXPECT_TRUE(ground->IsVisible());
    EXPECT_TRUE(ui->IsVisible());
    EXPECT_EQ(m_backend->CamerasDrawn(), 2);
}

TEST_F(RenderSystemTest, OnlyRenderersInsideTheFrustumAreVisible) {
    Screen::SetResolution(1000, 1000);
    struct Case {
        Vector3 position;
        bool visible;
    };
    const Case cases[] = {
        {Vector3(0, 0, 0), true},      {Vector3(0, 0, -12), false},   // behind the camera
        {Vector3(0, 0, 2000), false},  // beyond the far plane (1000)
        {Vector3(20, 0, 0), false},    // right of the 60 degree view at depth 10 (half width 5.8)
        {Vector3(6.2f, 0, 0), true},   // straddles the right edge
        {Vector3(0, -7, 0), false},    // below
    };
    std::vector<MeshRenderer*> boxes;
    for (const Case& c : cases) boxes.push_back(MakeBox(c.position));
    Frame();
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->IsVisible(), cases[i].visible) << cases[i].position;
    Screen::ResetForTesting();
}

TEST_F(RenderSystemTest, VisibilityChangesAreNoticedOnce) {
    MeshRenderer* box = MakeBox(Vector3::zero);
    EXPECT_FALSE(box->IsVisible());
    Frames(3);
    EXPECT_EQ(Notices(box), (std::vector<std::string>{"visible"}));

    box->GetTransform()->SetPosition(Vector3(0, 0, -50));
    Frame();
    box->GetTransform()->SetPosition(Vector3::zero);
    Frame();
    box->SetEnabled(false);
    Frame();
    box->SetEnabled(true);
    Frame();
    m_camera->SetEnabled(false);
    Frame();
    EXPECT_EQ(Notices(box),
              (std::vector<std::string>{"visible", "invisible", "visible", "invisible", "visible", "invisible"}));

    // An object that is inactive in the hierarchy hears nothing while it is hidden.
    m_camera->SetEnabled(true);
    Frame();
    box->GetGameObject()->SetActive(false);
    Frame();
    EXPECT_FALSE(box->IsVisible());
    box->GetGameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(Notices(box), (std::vector<std::string>{"visible", "invisible", "visible", "invisible", "visible",
                                                      "invisible", "visible", "visible"}));
}

TEST_F(RenderSystemTest, EveryBehaviourOnTheObjectHearsEvenWhenOneThrows) {
    MeshRenderer* box = MakeBox(Vector3::zero);
    box->GetComponent<VisibilityProbe>()->throwOnVisible = true;
    auto* second = box->GetGameObject()->AddComponent<VisibilityProbe>();
    second->SetEnabled(false); // disabled behaviours hear too, as with messages by name
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Exception, "probe failed"));
    EXPECT_EQ(second->notices, std::vector<std::string>{"visible"});
}

TEST_F(RenderSystemTest, AReceiverMayDestroyAnotherRendererWhoseNoticeIsPending) {
    MeshRenderer* first = MakeBox(Vector3::zero);
    MeshRenderer* second = MakeBox(Vector3(1, 0, 0));
    MeshRenderer* third = MakeBox(Vector3(-1, 0, 0));
    Handle<MeshRenderer> secondHandle(second);
    first->GetComponent<VisibilityProbe>()->destroyOnVisible = second->GetGameObject();
    Frame();
    EXPECT_EQ(secondHandle.Get(), nullptr);
    EXPECT_EQ(Notices(third), std::vector<std::string>{"visible"});
    EXPECT_EQ(RenderSystem::Get().Renderers(), (std::vector<Renderer*>{first, third}));
    Frame();
    EXPECT_EQ(m_backend->RenderersDrawn(), 2);
}

} // namespace
