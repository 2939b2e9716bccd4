/*
 * Checks how a car receives the track's light map rectangle and turns it, with its own pose and
 * mesh size, into texture values on a material. MakeCar builds the receiver, while MakeTrack
 * builds the sender, which announces at its start, or at once through Announce. A car must exist
 * before the announcement to hear it, so the order of these calls decides the outcome in several
 * tests. After that, UpdateShader writes scale, offset and rotation, either called directly or by
 * the timed refresh. Results are read from the one material that the fixture owns.
 */
#include "race/dressing/ShaderLightMapProjection.h"

#include "race/dressing/ShaderLightMapData.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace ShaderLightMapProjection_test {

using engine::GameObject;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

class LightMapProjectionTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Time::SetTimeScale(2.0f);
        material = std::make_unique<engine::Material>("Tolmek/TexLMw_EnvMap_ColorMask");
    }
    void TearDown() override {
        // The cars go before the material they hold.
        engine::Runtime::Get().Reset();
        material.reset();
        GameTest::TearDown();
    }

    // A car body drawn by a unit box, with the projection on the material.
    ShaderLightMapProjection* MakeCar(const Vector3& at) {
        GameObject* body = GameObject::Create("car_body");
        body->GetTransform()->SetPosition(at);
        engine::Mesh* mesh = body->AddComponent<engine::MeshFilter>()->GetMesh();
        // Two opposite corners are enough, since only the bounds are needed: they come out as 1 by
        // 1 by 1, which makes the expected scales easy to work out.
        mesh->vertices = {Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f)};
        mesh->RecalculateBounds();
        body->AddComponent<engine::MeshRenderer>();
        auto* projection = body->AddComponent<ShaderLightMapProjection>();
        // The component reacts to a sender of exactly this name and ignores other tracks.
        projection->listenForObjectNamed = "_Script_LMw";
        projection->arMaterials.emplace_back(material.get());
        return projection;
    }

    // A track object `name` with the two corners; it announces at its start.
    static ShaderLightMapData* MakeTrack(const char* name, const Vector3& start, const Vector3& end) {
        GameObject* track = GameObject::Create(name);
        GameObject* s = GameObject::Create("Loc_LMw_Start");
        s->GetTransform()->SetParent(track->GetTransform(), false);
        s->GetTransform()->SetPosition(start);
        GameObject* e = GameObject::Create("Loc_LMw_End");
        e->GetTransform()->SetParent(track->GetTransform(), false);
        e->GetTransform()->SetPosition(end);
        return track->AddComponent<ShaderLightMapData>();
    }
    // The same, announcing at once.
    static void Announce(const char* name, const Vector3& start, const Vector3& end) {
        MakeTrack(name, start, end)->NotifyObjectListeners();
    }

    // The view from behind the origin looking along +z (yaw 0) or away (yaw 180).
    engine::Camera* MakeView() {
        GameObject* view = GameObject::Create("Main Camera");
        view->GetTransform()->SetPosition(Vector3(0, 2, -20));
        return view->AddComponent<engine::Camera>();
    }

    std::unique_ptr<engine::Material> material;
};

TEST_F(LightMapProjectionTest, OnlyTheNamedSenderReachesTheMaterials) {
    ShaderLightMapProjection* projection = MakeCar(Vector3::zero);
    // This name begins with the wanted one, so a match on the prefix alone would wrongly accept
    // it.
    Announce("_Script_LMw_old", Vector3(-500, 0, -300), Vector3(700, 0, 400));
    EXPECT_FALSE(projection->didGetInitialized);
    EXPECT_EQ(material->GetVector(ShaderLightMapProjection::WORLD_SIZE), Vector4(0, 0, 0, 0));

    Announce("_Script_LMw", Vector3(-500, 0, -300), Vector3(700, 0, 400));
    EXPECT_TRUE(projection->didGetInitialized);
    EXPECT_EQ(material->GetVector(ShaderLightMapProjection::WORLD_POS), Vector4(-500, 0, -300, 0));
    EXPECT_EQ(material->GetVector(ShaderLightMapProjection::WORLD_SIZE), Vector4(1200, 0, 700, 0));
    // The car keeps the rectangle as two-component values, with the world's z in y.
    EXPECT_EQ(projection->lightmapPosition, Vector2(-500, -300));
    EXPECT_EQ(projection->lightmapSize, Vector2(1200, 700));
}

TEST_F(LightMapProjectionTest, SubscribersAfterTheAnnouncementOrAfterADisableGetNothing) {
    MakeTrack("_Script_LMw", Vector3(-500, 0, -500), Vector3(500, 0, 500));
    // Starts the track while no car exists, so its announcement goes unheard by the car made next.
    Frame(); // the track's own announcement
    ShaderLightMapProjection* late = MakeCar(Vector3::zero);
    Frames(3);
    EXPECT_FALSE(late->didGetInitialized) << "the announcement is not kept for later cars";

    // Disabling unsubscribes for good: enabling again does not subscribe again.
    late->SetEnabled(false);
    late->SetEnabled(true);
    // A fresh announcement from a second track with the right name: the car would take it if it
    // were still subscribed.
    Announce("_Script_LMw", Vector3(-500, 0, -500), Vector3(500, 0, 500));
    EXPECT_FALSE(late->didGetInitialized);
}

TEST_F(LightMapProjectionTest, ACarAtTheStartCornerOfA1000By1000MapGetsAThousandthPerUnit) {
    ShaderLightMapProjection* projection = MakeCar(Vector3(-500, 0, -500));
    Announce("_Script_LMw", Vector3(-500, 0, -500), Vector3(500, 0, 500));
    // Called directly, so neither the refresh timer nor a camera is involved.
    projection->UpdateShader();
    const Vector2 scale = material->GetTextureScale(ShaderLightMapProjection::LIGHT_TEX);
    const Vector2 offset = material->GetTextureOffset(ShaderLightMapProjection::LIGHT_TEX);
    // The box is 1 unit wide and the map 1000, so the scale is -(1 / 1000); the sign comes from
    // the matrix, which mirrors the quad.
    EXPECT_FLOAT_EQ(scale.x, -0.001f);
    EXPECT_FLOAT_EQ(scale.y, -0.001f);
    // The offset is where the quad's corner (0, 0) lands. The car is at the map's start and adds
    // nothing; the corner lies half a unit from the centre, and 0.5 / 1000 = 0.0005.
    EXPECT_FLOAT_EQ(offset.x, 0.0005f);
    EXPECT_FLOAT_EQ(offset.y, 0.0005f);
    const Matrix4x4 rotation = material->GetMatrix(ShaderLightMapProjection::ROTATION);
    for (int column = 0; column < 4; ++column) EXPECT_EQ(rotation.GetColumn(column), projection->matrix.GetColumn(column));
    // Without this the comparison above would also pass if both matrices were still zero.
    EXPECT_NE(rotation.GetColumn(0), Vector4(0, 0, 0, 0));
}

TEST_F(LightMapProjectionTest, TheMatrixIsTheAuthoredChainAndPutsTheQuadCentreOnTheCar) {
    GameObject* car = GameObject::Create("car_body");
    car->GetTransform()->SetPositionAndRotation(Vector3(12, 4, -40), engine::Quaternion::Euler(0, 30, 0));
    car->GetTransform()->SetLocalScale(Vector3(2, 1, 3));
    const Vector2 size(1.8f, 4.2f), position(-500, -300), extent(1200, 700);
    // Static and given all it needs, so the matrix can be checked without an announcement or a
    // material.
    const Matrix4x4 result = ShaderLightMapProjection::GetProjectionMatrix(size, position, extent, *car->GetTransform());

    const Matrix4x4 tneg = Matrix4x4::Translate(Vector3(-0.5f, -0.5f, 0));
    const Matrix4x4 tpos = Matrix4x4::Translate(Vector3(0.5f, 0.5f, 0));
    // The car's place as a fraction of the map: (12 + 500) / 1200 is about 0.427 and (-40 + 300) /
    // 700 about 0.371.
    const Matrix4x4 tcar = Matrix4x4::Translate(Vector3(-(-500.0f - 12.0f) / 1200.0f, -(-300.0f + 40.0f) / 700.0f, 0));
    // A yaw of 30 degrees about the world's y becomes -30 about z, because the map is a flat x-y
    // plane in texture space.
    const Matrix4x4 ryaw = Matrix4x4::Rotate(engine::Quaternion::Euler(0, 0, -30));
    // The mesh size is multiplied by the object's scale before it is divided by the map: 3.6 /
    // 1200 = 0.003 and 12.6 / 700 = 0.018, both negated.
    const Matrix4x4 sc = Matrix4x4::Scale(Vector3(-(1.8f * 2) / 1200.0f, -(4.2f * 3) / 700.0f, 1));
    // Applied from right to left: centre the quad on zero, scale, turn, then move. Scaling or
    // turning before centring would swing the quad away from the car.
    const Matrix4x4 chain = tneg * tcar * tpos * ryaw * sc * tneg;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(result.GetColumn(column)[row], chain.GetColumn(column)[row], 1e-6f) << row << "," << column;

    // The rightmost translation takes the centre to zero, where scale and rotation leave it. The
    // two half-unit shifts cancel, so only the car's place on the map remains.
    const Vector3 centre = result.MultiplyPoint(Vector3(0.5f, 0.5f, 0));
    EXPECT_NEAR(centre.x, (12.0f + 500.0f) / 1200.0f, 1e-6f);
    EXPECT_NEAR(centre.y, (-40.0f + 300.0f) / 700.0f, 1e-6f);
}

TEST_F(LightMapProjectionTest, TheRefreshRunsOnlyWhileACameraSeesTheCar) {
    // The first refresh delay is random, so a fixed seed makes the run repeatable.
    engine::Random::InitState(7);
    engine::Camera* view = MakeView();
    ShaderLightMapProjection* projection = MakeCar(Vector3(0, 0, 0));
    Announce("_Script_LMw", Vector3(-500, 0, -500), Vector3(500, 0, 500));
    const auto offsetX = [&] { return material->GetTextureOffset(ShaderLightMapProjection::LIGHT_TEX).x; };
    // The value before any refresh, needed to tell that the refresh ran at all.
    const float unset = offsetX();

    Frames(20, 0.05); // 2 s of game time: past the longest first delay
    const float seen = offsetX();
    EXPECT_NE(seen, unset);
    EXPECT_FLOAT_EQ(seen, (0.0f + 500.0f + 0.5f) / 1000.0f);

    // Looking away: no refresh while the car moves.
    view->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    // One frame with the view turned lets the car drop out of sight before it is moved; otherwise
    // a refresh could still pick up the new place.
    Frame(0.05);
    projection->GetTransform()->SetPosition(Vector3(100, 0, 0));
    Frames(20, 0.05);
    EXPECT_FLOAT_EQ(offsetX(), seen);

    // Seen again: the refresh comes back with the car's new place.
    view->GetTransform()->SetPositionAndRotation(Vector3(100, 2, -20), engine::Quaternion::identity);
    Frames(20, 0.05);
    EXPECT_FLOAT_EQ(offsetX(), (100.0f + 500.0f + 0.5f) / 1000.0f);
}

} // namespace ShaderLightMapProjection_test
