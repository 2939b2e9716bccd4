/*
 * Checks two duties of renderers: handling materials and reporting the world box of what they
 * draw. For materials the tests follow who owns what: SetSharedMaterial only points at a material,
 * while GetMaterial makes a copy that belongs to the renderer. Handles show when such a copy is
 * freed. The remaining tests cover bounds for mesh, skinned and line renderers, and how trails
 * gain and lose points from frame to frame.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Material.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

class RendererTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_shared = std::make_unique<Material>("Tolmek/Lights/NoOffset");
        m_shared->SetName("brake");
        // An alpha other than 1 lets the tests tell a copied colour from one changed later.
        m_shared->SetColor("_Color", Color(1, 1, 1, 0.55f));
    }
    void TearDown() override {
        EngineTest::TearDown(); // frees the renderers (and their copies) before the shared material
        m_shared.reset();
    }

    MeshRenderer* MakeRenderer(const char* name) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        // The renderer gets a plain pointer and the fixture stays the owner, so the material must
        // outlive the renderers.
        r->SetSharedMaterial(m_shared.get());
        return r;
    }

    std::unique_ptr<Material> m_shared;
};

TEST_F(RendererTest, TheOwnCopyLeavesTheSharedMaterialAndOtherRenderersAlone) {
    MeshRenderer* left = MakeRenderer("light_brake_RL");
    MeshRenderer* right = MakeRenderer("light_brake_RR");

    // The first call copies the shared material and puts the copy in the slot; later calls return
    // that same copy.
    Material* own = left->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, m_shared.get());
    EXPECT_EQ(own->GetName(), "brake (Instance)");
    EXPECT_EQ(own->ShaderName(), "Tolmek/Lights/NoOffset");
    EXPECT_EQ(own->GetColor("_Color"), Color(1, 1, 1, 0.55f)); // starts as a copy
    EXPECT_EQ(left->SharedMaterial(), own);                     // and replaces the shared one
    EXPECT_EQ(left->GetMaterial(), own);                        // made once

    own->SetColor("_Color", Color(1, 1, 1, 1));
    EXPECT_EQ(m_shared->GetColor("_Color"), Color(1, 1, 1, 0.55f));
    EXPECT_EQ(right->SharedMaterial(), m_shared.get());
    // The right renderer makes its own copy from the untouched shared material, not from the left
    // one's.
    EXPECT_NE(right->GetMaterial(), own);
}

TEST_F(RendererTest, AnAdoptedMaterialIsSharedAndFreedWithItsOwner) {
    MeshRenderer* owner = MakeRenderer("wheel_FL_mesh");
    MeshRenderer* other = MakeRenderer("wheel_FR_mesh");
    // Ownership goes to the renderer, and the returned plain pointer may be assigned to other
    // renderers as long as the owner lives.
    Material* wheels = owner->AdoptMaterial(std::make_unique<Material>(*m_shared));
    Handle<Material> handle(wheels);
    owner->SetSharedMaterial(wheels);
    other->SetSharedMaterial(wheels);
    EXPECT_EQ(owner->SharedMaterial(), wheels); // adopting does not fill a slot by itself
    EXPECT_EQ(other->SharedMaterial(), wheels);

    // The borrower goes first, to show that using a material does not free it; only the end of the
    // owner does.
    Object::DestroyImmediate(other->GetGameObject());
    EXPECT_NE(handle.Get(), nullptr);
    Object::DestroyImmediate(owner->GetGameObject());
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(RendererTest, AssigningASharedMaterialEndsTheOwnCopy) {
    MeshRenderer* r = MakeRenderer("body");
    Material* first = r->GetMaterial();
    Handle<Material> firstHandle(first);

    r->SetSharedMaterial(m_shared.get());
    EXPECT_EQ(r->SharedMaterial(), m_shared.get());
    // Assigning the shared material emptied the slot of its copy, so this call makes a new one and
    // does not bring back the first.
    Material* second = r->GetMaterial();
    EXPECT_NE(second, first);
    EXPECT_NE(second, m_shared.get());
    EXPECT_NE(firstHandle.Get(), nullptr); // copies live as long as the renderer

    Handle<Material> secondHandle(second);
    Object::DestroyImmediate(r->GetGameObject());
    EXPECT_EQ(firstHandle.Get(), nullptr);
    EXPECT_EQ(secondHandle.Get(), nullptr);
    // Freeing the copies must leave the shared material alone, since the renderer never owned it.
    EXPECT_EQ(m_shared->GetName(), "brake");
}

TEST_F(RendererTest, EverySlotGetsItsOwnCopyAndEmptySlotsStayEmpty) {
    auto* r = GameObject::Create("car")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->GetMaterial(), nullptr);
    EXPECT_EQ(r->SharedMaterial(), nullptr);

    Material windows("Tolmek/Windows/ColorMask_Cube");
    // The middle slot is empty on purpose: it must stay null in the result, so that the indices
    // still match the slots.
    r->SetSharedMaterials({m_shared.get(), nullptr, &windows});
    const std::vector<Material*> own = r->GetMaterials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], m_shared.get());
    EXPECT_EQ(own[1], nullptr);
    EXPECT_NE(own[2], &windows);
    EXPECT_EQ(own[2]->ShaderName(), "Tolmek/Windows/ColorMask_Cube");
    // The copies have replaced the shared materials in their slots, as with a single material.
    EXPECT_EQ(r->SharedMaterials(), own);
    Object::DestroyImmediate(r->GetGameObject()); // before `windows` goes
}

TEST_F(RendererTest, InstantiatedRenderersMakeTheirOwnCopies) {
    MeshRenderer* original = MakeRenderer("lamp");
    Material* originalCopy = original->GetMaterial();
    auto* clone = Object::Instantiate(original->GetGameObject())->GetComponent<MeshRenderer>();
    ASSERT_NE(clone, nullptr);
    // The clone starts out pointing at the original's copy as if it were a shared material, and
    // makes its own only when asked.
    EXPECT_EQ(clone->SharedMaterial(), originalCopy);
    Material* cloneCopy = clone->GetMaterial();
    EXPECT_NE(cloneCopy, originalCopy);
    cloneCopy->SetFloat("_Glow", 2.0f);
    // The value was set on the clone's copy only, so the original's still reads as unset, which is
    // 0.
    EXPECT_EQ(originalCopy->GetFloat("_Glow"), 0.0f);
}

TEST_F(RendererTest, BoundsFollowTheMeshAndTheTransform) {
    GameObject* go = GameObject::Create("box");
    auto* renderer = go->AddComponent<MeshRenderer>();
    EXPECT_FALSE(renderer->HasBounds());
    go->GetTransform()->SetPosition(Vector3(3, 0, 0));
    // Without a mesh the box has no size and sits at the object's position.
    EXPECT_EQ(renderer->GetBounds(), Bounds(Vector3(3, 0, 0), Vector3::zero));

    auto* filter = go->AddComponent<MeshFilter>();
    Mesh* mesh = filter->GetMesh();
    mesh->vertices = {Vector3(-1, 0, 0), Vector3(1, 2, 0), Vector3(0, 0, 4)};
    mesh->RecalculateBounds();
    go->GetTransform()->SetLocalScale(Vector3(2, 2, 2));
    go->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0)); // local +z turns to world +x
    ASSERT_TRUE(renderer->HasBounds());
    const Bounds b = renderer->GetBounds();
    // The mesh spans (-1, 0, 0) to (1, 2, 4), and doubled (-2, 0, 0) to (2, 4, 8). The turn maps z
    // 0..8 to x 0..8 and x -2..2 to z -2..2; adding the position gives x 3..11. Scaling, turning
    // and moving must happen in that order.
    EXPECT_EQ(b.Min(), Vector3(3, 0, -2));
    EXPECT_EQ(b.Max(), Vector3(11, 4, 2));
}

TEST_F(RendererTest, SkinnedLineAndTrailRenderersBoundWhatTheyDraw) {
    GameObject* shadow = GameObject::Create("shadow");
    auto* skinned = shadow->AddComponent<SkinnedMeshRenderer>();
    EXPECT_FALSE(skinned->HasBounds());
    Mesh mesh;
    mesh.vertices = {Vector3(-1, 0, -1), Vector3(1, 0, 1)};
    mesh.RecalculateBounds();
    skinned->SetSharedMesh(&mesh);
    shadow->GetTransform()->SetPosition(Vector3(0, 5, 0));
    EXPECT_EQ(skinned->GetBounds(), Bounds(Vector3(0, 5, 0), Vector3(2, 0, 2)));

    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, Vector3(0, 0, 0));
    line->SetPosition(1, Vector3(10, 0, 0));
    line->SetStartWidth(0.5f);
    line->SetEndWidth(2.0f);
    // The points span 10 units in x, and half the larger width, 2 / 2 = 1, is added on all sides:
    // 10 + 2 = 12 long and 2 in y and z.
    EXPECT_EQ(line->GetBounds(), Bounds(Vector3(5, 0, 0), Vector3(12, 2, 2)));
    // Only indices 0 and 1 exist. Setting a further one logs an error and does not lengthen the
    // line.
    line->SetPosition(2, Vector3::one);
    EXPECT_TRUE(log.Has(LogLevel::Error, "LineRenderer.SetPosition: index 2 is out of bounds (2 positions)."));

    GameObject* car = GameObject::Create("car");
    auto* trail = car->AddComponent<TrailRenderer>();
    // 0.05 s is three frames, long enough for both points to exist at once in the check below.
    trail->SetTime(0.05f);
    Frame();
    car->GetTransform()->SetPosition(Vector3(0, 0, 1));
    Frame();
    car->GetTransform()->SetPosition(Vector3(0, 0, 1.05f)); // closer than the minimum vertex distance
    Frame();
    ASSERT_EQ(trail->PositionCount(), 2);
    EXPECT_EQ(trail->GetPosition(1), Vector3(0, 0, 1));
    Frames(3); // the points are older than 0.05 s of game time
    // Both recorded points have expired by now, yet the trail keeps one point and does not drop to
    // zero.
    EXPECT_EQ(trail->PositionCount(), 1);
    Object::DestroyImmediate(shadow); // before `mesh` goes
}

TEST_F(RendererTest, CopiedTrailsAdvanceToo) {
    // Only renderers that advance are visited each frame; a copy must be one of them.
    GameObject* car = GameObject::Create("car");
    car->AddComponent<TrailRenderer>();
    GameObject* copy = Object::Instantiate(car);
    auto* copied = copy->GetComponent<TrailRenderer>();
    // With the original gone before the first frame, the points can only come from the copy being
    // advanced itself.
    Object::DestroyImmediate(car);
    Frame();
    copy->GetTransform()->SetPosition(Vector3(0, 0, 1));
    Frame();
    // One point from the start position and one from the move to z = 1.
    EXPECT_EQ(copied->PositionCount(), 2);
}

} // namespace
