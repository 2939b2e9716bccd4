/*
 * Checks which renderers the render system treats as visible, which notices their objects hear,
 * and how much culling a frame does. The usual scene is a camera at z = -10 looking at unit cubes
 * near the origin; a test changes something, runs a frame and reads IsVisible, the recorded
 * notices or the back-end's counters. Visibility is settled during a frame, so changes show only
 * after the next one. Later tests swap the back-end to compare a frame that culls only watched
 * renderers with one that culls them all.
 */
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
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rendertest {

// Records the visibility notices its object receives.
class VisibilityProbe : public engine::MonoBehaviour {
    ENGINE_CLASS(VisibilityProbe, engine::MonoBehaviour)
public:
    void OnBecameVisible() override {
        // Recorded before the destroying and throwing below, so the notice is kept even when the
        // handler fails.
        notices.push_back("visible");
        // The handle yields null once the victim is gone, so a later notice does not destroy it a
        // second time.
        if (engine::GameObject* victim = destroyOnVisible.Get()) engine::Object::DestroyImmediate(victim);
        if (throwOnVisible) throw std::runtime_error("probe failed");
    }
    void OnBecameInvisible() override { notices.push_back("invisible"); }

    std::vector<std::string> notices;
    bool throwOnVisible = false;
    engine::Handle<engine::GameObject> destroyOnVisible;
};

// Behaviours that take part in the frame but not in visibility, or in one half of it.
class UpdateOnly : public engine::MonoBehaviour {
    ENGINE_CLASS(UpdateOnly, engine::MonoBehaviour)
public:
    void Update() override {}
};
// Overrides just one of the two notices, to show that either one alone is enough to have the
// renderer watched.
class HearsOnlyInvisible : public engine::MonoBehaviour {
    ENGINE_CLASS(HearsOnlyInvisible, engine::MonoBehaviour)
public:
    void OnBecameInvisible() override {}
};
// Without a registration of its own the engine cannot tell what it overrides.
class UnregisteredUpdateOnly : public UpdateOnly {};

} // namespace rendertest

using namespace engine;
using rendertest::VisibilityProbe;
using rendertest::UpdateOnly;
using rendertest::HearsOnlyInvisible;
using rendertest::UnregisteredUpdateOnly;

namespace {

class RenderSystemTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The render system takes ownership, while the raw pointer stays here for reading the
        // counters. After a test calls SetBackend again this back-end may be gone, so such a test
        // must use its own pointer and not m_backend.
        m_backend = new HeadlessRenderBackend();
        RenderSystem::Get().SetBackend(std::unique_ptr<RenderBackend>(m_backend));
        GameObject* cam = GameObject::Create("Main Camera");
        // Puts the origin at depth 10, where a 60 degree view reaches 10 x tan(30) = 5.8 units
        // from its centre line. The positions in the tests are chosen against that number.
        cam->GetTransform()->SetPosition(Vector3(0, 0, -10));
        m_camera = cam->AddComponent<Camera>();
    }

    // A unit cube mesh renderer at `position` on `layer`, with a probe.
    MeshRenderer* MakeBox(const Vector3& position, int layer = 0) {
        GameObject* go = GameObject::Create("box");
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(position);
        SetUnitCube(go->AddComponent<MeshFilter>()->GetMesh(), Vector3::zero);
        go->AddComponent<VisibilityProbe>();
        return go->AddComponent<MeshRenderer>();
    }
    // A unit cube around `center` in the mesh's local space.
    static void SetUnitCube(Mesh* mesh, const Vector3& center) {
        // Two opposite corners are enough, as culling looks only at the bounds. They must be
        // recalculated after the vertices change, or the mesh keeps its former box.
        mesh->vertices = {center - Vector3(0.5f, 0.5f, 0.5f), center + Vector3(0.5f, 0.5f, 0.5f)};
        mesh->RecalculateBounds();
    }
    // Needs an object with a probe, as MakeBox gives it; with several probes it reads the one
    // GetComponent returns.
    static std::vector<std::string>& Notices(const Renderer* r) { return r->GetComponent<VisibilityProbe>()->notices; }

    HeadlessRenderBackend* m_backend = nullptr;
    Camera* m_camera = nullptr;
};

TEST_F(RenderSystemTest, TheCullingMaskDecidesWhichLayersACameraSees) {
    MeshRenderer* ground = MakeBox(Vector3::zero, 10);
    MeshRenderer* ui = MakeBox(Vector3(1, 0, 0), 5);
    // The mask holds one bit per layer, so bit 10 alone lets the ground through and leaves out the
    // ui box on layer 5.
    m_camera->SetCullingMask(1 << 10);
    Frame();
    EXPECT_TRUE(ground->IsVisible());
    EXPECT_FALSE(ui->IsVisible());
    EXPECT_EQ(m_backend->RenderersDrawn(), 1);

    // All bits but 10, which swaps the two results.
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
    // The first camera still sees only the ui box and the second only the ground, so both being
    // visible means the cameras' results are combined and the last one does not overwrite the
    // first.
    EXPECT_EQ(m_backend->CamerasDrawn(), 2);
}

TEST_F(RenderSystemTest, OnlyRenderersInsideTheFrustumAreVisible) {
    // A square screen makes the view as wide as it is high, so the 5.8 limit holds for the
    // sideways and the vertical cases alike.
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
    // The box at x = 6.2 starts at 5.7, just inside the 5.8 limit, and so counts as visible
    // although its centre is outside. The one at y = -7 ends at -6.5 and is fully below the view.
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->IsVisible(), cases[i].visible) << cases[i].position;
    // The resolution is global state, so it is put back for the tests that follow.
    Screen::ResetForTesting();
}

TEST_F(RenderSystemTest, VisibilityChangesAreNoticedOnce) {
    MeshRenderer* box = MakeBox(Vector3::zero);
    // Nothing has been culled yet, and a renderer starts out as not visible.
    EXPECT_FALSE(box->IsVisible());
    Frames(3);
    // Three frames in view give one notice, because only a change is reported.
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
    // Leaving the view, disabling the renderer and disabling the only camera all end in the same
    // invisible notice, and undoing a change brings the visible one back.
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
    // The last two entries are both visible: one from switching the camera on, one from
    // reactivating the object. The invisible notice between them fell while the object was
    // inactive and was not delivered.
    EXPECT_EQ(Notices(box), (std::vector<std::string>{"visible", "invisible", "visible", "invisible", "visible",
                                                      "invisible", "visible", "visible"}));
}

TEST_F(RenderSystemTest, EveryBehaviourOnTheObjectHearsEvenWhenOneThrows) {
    MeshRenderer* box = MakeBox(Vector3::zero);
    box->GetComponent<VisibilityProbe>()->throwOnVisible = true;
    auto* second = box->GetGameObject()->AddComponent<VisibilityProbe>();
    second->SetEnabled(false); // disabled behaviours hear too, as with messages by name
    Frame();
    // The exception is caught and logged by the engine, so it neither ends the frame nor keeps the
    // notice from the second probe.
    EXPECT_TRUE(log.Has(LogLevel::Exception, "probe failed"));
    EXPECT_EQ(second->notices, std::vector<std::string>{"visible"});
}

TEST_F(RenderSystemTest, AReceiverMayDestroyAnotherRendererWhoseNoticeIsPending) {
    MeshRenderer* first = MakeBox(Vector3::zero);
    MeshRenderer* second = MakeBox(Vector3(1, 0, 0));
    MeshRenderer* third = MakeBox(Vector3(-1, 0, 0));
    // A handle is needed to ask about the renderer after its destruction, when the plain pointer
    // may no longer be used.
    Handle<MeshRenderer> secondHandle(second);
    first->GetComponent<VisibilityProbe>()->destroyOnVisible = second->GetGameObject();
    Frame();
    // All three boxes come into view in the same frame. The first one's handler destroys the
    // second's object while notices are being delivered, and delivery must skip it and still reach
    // the third.
    EXPECT_EQ(secondHandle.Get(), nullptr);
    EXPECT_EQ(Notices(third), std::vector<std::string>{"visible"});
    EXPECT_EQ(RenderSystem::Get().Renderers(), (std::vector<Renderer*>{first, third}));
    Frame();
    // Counted over a fresh frame, which starts with only the two remaining boxes.
    EXPECT_EQ(m_backend->RenderersDrawn(), 2);
}

// Renderers keep their world box between frames: whatever it is made of must reach the next cull.
TEST_F(RenderSystemTest, EveryChangeToWhatABoxIsMadeOfReachesTheNextCull) {
    Screen::SetResolution(1000, 1000); // the view is 5.8 wide either side at the origin's depth
    const Vector3 far(20, 0, 0);
    const Vector3 left(-7, 0, 0); // just outside the view's left edge
    // Each case builds a renderer, culls once, changes one thing and culls again.
    struct Case {
        const char* change;
        std::function<MeshRenderer*()> build;
        std::function<void(MeshRenderer*)> apply;
        bool visibleBefore, visibleAfter;
    };
    auto box = [this] { return MakeBox(Vector3::zero); };
    // Builds a chain of `depth` parents above the box. They all stand at the origin, so the box
    // stays in view until the topmost one moves.
    auto boxUnder = [this](int depth) {
        return [this, depth] {
            MeshRenderer* r = MakeBox(Vector3::zero);
            Transform* child = r->GetTransform();
            for (int i = 0; i < depth; ++i) {
                Transform* parent = GameObject::Create("parent")->GetTransform();
                child->SetParent(parent);
                child = parent;
            }
            return r;
        };
    };
    // Climbs to the topmost ancestor, so that the change is made as far from the renderer as the
    // chain allows.
    auto root = [](MeshRenderer* r) {
        Transform* t = r->GetTransform();
        while (t->GetParent()) t = t->GetParent();
        return t;
    };
    // A cube shifted in its mesh back onto the origin from an object left of the view.
    auto shiftedBox = [this, left] {
        MeshRenderer* r = MakeBox(left);
        // The object stands at x = -7 and the cube at +7 in the mesh, which puts the cube at world
        // 0. It is visible only if the mesh offset is taken into account.
        SetUnitCube(r->GetComponent<MeshFilter>()->GetMesh(), -left);
        return r;
    };
    // The same with a text that draws in its place, left of the view.
    auto shiftedBoxWithText = [shiftedBox] {
        MeshRenderer* r = shiftedBox();
        r->GetGameObject()->AddComponent<TextMesh>()->SetText("A");
        return r;
    };
    // Text starting at x = -7 is out of view while it is short. Long or large text reaches past
    // the view's edge at -5.8, which makes the size of the text decide visibility.
    auto textAtLeft = [left](const char* text) {
        return [left, text] {
            GameObject* go = GameObject::Create("label");
            go->GetTransform()->SetPosition(left);
            go->AddComponent<TextMesh>()->SetText(text);
            return go->AddComponent<MeshRenderer>();
        };
    };
    // Scaling moves the shifted cube because its offset is scaled too: 6.5 to 7.5 in the mesh
    // becomes 19.5 to 22.5 at scale 3, and with the object at -7 it spans 12.5 to 15.5, outside
    // the view.
    const Case cases[] = {
        {"moving its object", box, [far](MeshRenderer* r) { r->GetTransform()->SetPosition(far); }, true, false},
        {"scaling its object", shiftedBox, [](MeshRenderer* r) { r->GetTransform()->SetLocalScale(Vector3(3, 1, 1)); },
         true, false},
        {"moving its parent", boxUnder(1), [far, root](MeshRenderer* r) { root(r)->SetPosition(far); }, true, false},
        {"moving its grandparent", boxUnder(2), [far, root](MeshRenderer* r) { root(r)->SetPosition(far); }, true, false},
        {"giving it a parent elsewhere", box,
         [far](MeshRenderer* r) {
             Transform* parent = GameObject::Create("elsewhere")->GetTransform();
             parent->SetPosition(far);
             // With false the box keeps its local position, so it jumps along to the new parent at
             // x = 20. Its own local values do not change, and only the parent link tells that the
             // world box is out of date.
             r->GetTransform()->SetParent(parent, false);
         },
         true, false},
        {"editing its mesh", box, [far](MeshRenderer* r) { SetUnitCube(r->GetComponent<MeshFilter>()->GetMesh(), far); },
         true, false},
        {"giving its filter a new mesh", box,
         [far](MeshRenderer* r) {
             auto mesh = std::make_unique<Mesh>();
             SetUnitCube(mesh.get(), far);
             // The new mesh gets its bounds before it is handed over, so the switch of mesh is the
             // only change the renderer can notice.
             r->GetComponent<MeshFilter>()->SetMesh(std::move(mesh));
         },
         true, false},
        // The new filter's cube sits back on the origin.
        {"replacing its filter", [this, far] { return MakeBox(far); },
         [far](MeshRenderer* r) {
             GameObject* go = r->GetGameObject();
             Object::DestroyImmediate(go->GetComponent<MeshFilter>());
             // The object stays at x = 20 and the new cube at -20 brings the box to 0. A renderer
             // still relying on the destroyed filter would miss it.
             SetUnitCube(go->AddComponent<MeshFilter>()->GetMesh(), -far);
         },
         false, true},
        {"taking its mesh away", box, [](MeshRenderer* r) { r->GetComponent<MeshFilter>()->SetMesh(nullptr); }, true,
         false},
        {"adding a text mesh", shiftedBox,
         [](MeshRenderer* r) { r->GetGameObject()->AddComponent<TextMesh>()->SetText("A"); }, true, false},
        // Without the text the mesh's cube at the origin draws.
        {"freeing its text mesh", shiftedBoxWithText,
         [](MeshRenderer* r) { Object::DestroyImmediate(r->GetComponent<TextMesh>()); }, false, true},
        {"lengthening its text", textAtLeft("A"),
         [](MeshRenderer* r) { r->GetComponent<TextMesh>()->SetText("AAAAAAAAAAAAAAAA"); }, false, true},
        {"growing its text", textAtLeft("A"), [](MeshRenderer* r) { r->GetComponent<TextMesh>()->SetCharacterSize(20); },
         false, true},
        {"emptying its text", textAtLeft("AAAAAAAAAAAAAAAA"),
         [](MeshRenderer* r) { r->GetComponent<TextMesh>()->SetText(""); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        MeshRenderer* r = c.build();
        Frame();
        // The first cull has to happen and match, because it gives the renderer a world box that
        // the change must then make stale.
        ASSERT_EQ(r->IsVisible(), c.visibleBefore);
        c.apply(r);
        Frame();
        EXPECT_EQ(r->IsVisible(), c.visibleAfter);
        // Clears the case's renderer away before the next case builds its own.
        Object::DestroyImmediate(r->GetGameObject());
        Frame();
    }
    Screen::ResetForTesting();
}

// The default back-end draws nothing: a frame culls only the renderers whose visibility
// something watches, and a counting back-end's frame culls every renderer.
TEST_F(RenderSystemTest, AHeadlessFrameCullsOnlyRenderersOnObjectsThatHearVisibility) {
    struct Case {
        const char* behaviour;
        std::function<void(GameObject*)> add;
        int watchedTests; // boxes tested by the one camera with the default back-end
    };
    const Case cases[] = {
        {"none", [](GameObject*) {}, 0},
        {"one that only updates", [](GameObject* go) { go->AddComponent<UpdateOnly>(); }, 0},
        {"one that hears both notices", [](GameObject* go) { go->AddComponent<VisibilityProbe>(); }, 1},
        {"one that hears only the invisible notice", [](GameObject* go) { go->AddComponent<HearsOnlyInvisible>(); }, 1},
        {"an unregistered class", [](GameObject* go) { go->AddComponent<UnregisteredUpdateOnly>(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        GameObject* go = GameObject::Create("box");
        SetUnitCube(go->AddComponent<MeshFilter>()->GetMesh(), Vector3::zero);
        go->AddComponent<MeshRenderer>();
        c.add(go);
        // Passing null selects the default back-end, which draws nothing.
        RenderSystem::Get().SetBackend(nullptr);
        Frame();
        // With one camera and one renderer the count is 1 if the renderer is watched and 0 if it
        // is not. The unregistered class counts as watched, since what it overrides is unknown and
        // skipping it could lose notices.
        EXPECT_EQ(RenderSystem::Get().FrustumTestsLastFrame(), c.watchedTests);
        auto* counting = new HeadlessRenderBackend();
        RenderSystem::Get().SetBackend(std::unique_ptr<RenderBackend>(counting));
        Frame();
        // A back-end that draws needs the full list, so the box is tested whatever behaviour sits
        // on it.
        EXPECT_EQ(RenderSystem::Get().FrustumTestsLastFrame(), 1);
        EXPECT_EQ(counting->RenderersDrawn(), 1);
        Object::DestroyImmediate(go);
    }

    // A receiver that goes takes the watch with it.
    RenderSystem::Get().SetBackend(nullptr);
    // MakeBox adds a probe, so this renderer is watched until the probe is destroyed below.
    MeshRenderer* box = MakeBox(Vector3::zero);
    Frame();
    EXPECT_EQ(RenderSystem::Get().FrustumTestsLastFrame(), 1);
    Object::DestroyImmediate(box->GetComponent<VisibilityProbe>());
    Frame();
    EXPECT_EQ(RenderSystem::Get().FrustumTestsLastFrame(), 0);
}

// What the game can see of visibility (notices, IsVisible) is the same whether the back-end
// is handed every view or culls only what is watched.
TEST_F(RenderSystemTest, WhatTheGameSeesOfVisibilityDoesNotDependOnTheBackEndDrawing) {
    const Vector3 far(0, 0, -50); // behind the camera
    // Plays one fixed script under the chosen back-end and returns what the game could observe as
    // text, so that two runs can be compared as a whole.
    auto run = [&](bool counting) {
        if (counting) RenderSystem::Get().SetBackend(std::make_unique<HeadlessRenderBackend>());
        else RenderSystem::Get().SetBackend(nullptr);
        std::vector<std::string> seen;
        // Has no behaviour that hears notices, so the default back-end has no receiver as a reason
        // to cull it, and yet IsVisible must answer correctly.
        auto plainBox = [](const Vector3& position) {
            GameObject* go = GameObject::Create("plain");
            go->GetTransform()->SetPosition(position);
            SetUnitCube(go->AddComponent<MeshFilter>()->GetMesh(), Vector3::zero);
            return go->AddComponent<MeshRenderer>();
        };
        MeshRenderer* heard = MakeBox(Vector3::zero);
        MeshRenderer* asked = plainBox(Vector3::zero);
        MeshRenderer* askedLate = plainBox(far);
        MeshRenderer* joined = plainBox(Vector3::zero);
        // Captures by reference, so the notice count and the visibility are read at the moment of
        // the call.
        auto note = [&](const char* step) {
            seen.push_back(std::string(step) + ": heard " + std::to_string(Notices(heard).size()) + " asked " +
                           (asked->IsVisible() ? "yes" : "no"));
        };
        EXPECT_FALSE(askedLate->IsVisible()) << "nothing was rendered yet";
        Frames(2);
        note("start");
        heard->GetTransform()->SetPosition(far);
        asked->GetTransform()->SetPosition(far);
        Frame();
        note("both moved away");
        askedLate->GetTransform()->SetPosition(Vector3::zero);
        Frames(3);
        seen.push_back(std::string("late ask: ") + (askedLate->IsVisible() ? "yes" : "no"));
        askedLate->GetTransform()->SetPosition(far);
        Frame();
        seen.push_back(std::string("after moving away: ") + (askedLate->IsVisible() ? "yes" : "no"));
        // A receiver joins an object whose renderer has been seen all along: nothing changed.
        auto* probe = joined->GetGameObject()->AddComponent<VisibilityProbe>();
        Frame();
        joined->GetTransform()->SetPosition(far);
        Frame();
        // The probe hears one notice, the invisible one. A visible notice for its late arrival
        // would make the count 2 and change the front entry.
        seen.push_back("joined heard " + std::to_string(probe->notices.size()) + " " +
                       (probe->notices.empty() ? "" : probe->notices.front()));
        // From z = -60 the boxes parked at z = -50 are at depth 10 again, so they come back into
        // view without having moved themselves.
        m_camera->GetTransform()->SetPosition(Vector3(0, 0, -60));
        Frame();
        note("camera moved back");
        m_camera->SetEnabled(false);
        Frames(2); // the second frame without a camera after one that saw nothing
        note("camera off");
        m_camera->SetEnabled(true);
        Frame();
        note("camera on again");
        // Copies the notices while the probe still exists, as the next line destroys the objects.
        for (std::string& notice : Notices(heard)) seen.push_back("heard " + notice);
        for (MeshRenderer* r : {heard, asked, askedLate, joined}) Object::DestroyImmediate(r->GetGameObject());
        // Restores the camera and runs a frame without the boxes, so the second run starts from
        // the same state as the first.
        m_camera->GetTransform()->SetPosition(Vector3(0, 0, -10));
        Frame();
        return seen;
    };
    const std::vector<std::string> drawn = run(true);
    EXPECT_EQ(run(false), drawn);
    // Comparing the runs alone would pass if both were wrong in the same way, so the text is also
    // held against fixed values. The five heard notices match the counts 1 to 5 noted along the
    // way.
    EXPECT_EQ(drawn, (std::vector<std::string>{"start: heard 1 asked yes", "both moved away: heard 2 asked no",
                                               "late ask: yes", "after moving away: no", "joined heard 1 invisible",
                                               "camera moved back: heard 3 asked yes", "camera off: heard 4 asked no",
                                               "camera on again: heard 5 asked yes", "heard visible", "heard invisible",
                                               "heard visible", "heard invisible", "heard visible"}));
}

} // namespace
