#include "TestScene.h"

#include "engine/data/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace physicstest;

namespace {

class PhysicsQueryTest : public PhysicsTest {};

TEST_F(PhysicsQueryTest, RaycastReportsTheNearestHitOnTheMaskedLayers) {
    // Along +x from the origin: a ground box at x = 5 and a wall box at x = 10.
    BoxCollider* ground = StaticBox("ground", {5, 0, 0}, {2, 2, 2}, 10);
    BoxCollider* wall = StaticBox("wall", {10, 0, 0}, {2, 2, 2}, 25);

    struct Case {
        int mask;
        BoxCollider* expected;
        float distance;
    };
    const Case cases[] = {
        {Physics::kAllLayers, ground, 4.0f},
        {1 << 10, ground, 4.0f},
        {1 << 25, wall, 9.0f},
        {1 << 11, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {3, 0, 0}, hit, 100.0f, c.mask);
        ASSERT_EQ(found, c.expected != nullptr) << "mask " << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider.Get(), c.expected);
        EXPECT_EQ(hit.GetGameObject(), c.expected->GetGameObject());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right, 3.5f)); // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero, 100.0f));
}

TEST_F(PhysicsQueryTest, CastsSkipTheColliderTheyStartInside) {
    BoxCollider* inner = StaticBox("inner", {0, 0, 0}, {4, 4, 4}, 10);
    BoxCollider* outer = StaticBox("outer", {10, 0, 0}, {2, 2, 2}, 10);
    (void)inner;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider.Get(), outer);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::right, hit));
    EXPECT_EQ(hit.collider.Get(), outer);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-2f); // the sphere's centre when it touches
    EXPECT_NEAR(hit.point.x, 9.0f, 1e-2f);

    // Starting just outside, the box is hit.
    ASSERT_TRUE(Physics::Raycast({-3, 0, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider.Get(), inner);
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, CastsMissTheBackFacesOfTriangleMeshes) {
    MeshCollider* floor = StaticMesh("floor", Grid(20.0f), {0, 0, 0}, 10);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, Vector3::down, hit));
    EXPECT_EQ(hit.collider.Get(), floor);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({1, -5, 1}, Vector3::up, hit));

    ASSERT_TRUE(Physics::SphereCast({1, 5, 1}, 0.5f, Vector3::down, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
    EXPECT_FALSE(Physics::SphereCast({1, -5, 1}, 0.5f, Vector3::up, hit));
}

TEST_F(PhysicsQueryTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    BoxCollider* a = StaticBox("a", {0, 0, 3}, {1, 1, 1});
    BoxCollider* b = StaticBox("b", {0, 0, 6}, {1, 1, 1});
    BoxCollider* trigger = StaticBox("trigger", {0, 0, 9}, {1, 1, 1}, 0, true);
    StaticBox("beside", {5, 0, 6}, {1, 1, 1});
    const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, Vector3::forward, 20.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.Get(), a);
    EXPECT_EQ(hits[1].collider.Get(), b);
    EXPECT_EQ(hits[2].collider.Get(), trigger); // queries hit triggers too
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, LinecastEndsAtItsEndPoint) {
    StaticBox("far", {0, -20, 0}, {4, 1, 4}, 10);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast({0, 10, 0}, {0, -10, 0}, hit, 1 << 10));
    ASSERT_TRUE(Physics::Linecast({0, 10, 0}, {0, -30, 0}, hit, 1 << 10));
    EXPECT_NEAR(hit.point.y, -19.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, QueriesFollowTheWorldAsOfTheLastStep) {
    BoxCollider* box = StaticBox("box", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward)); // added since the last step
    box->GetTransform()->SetPosition({10, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward));
    box->GetTransform()->SetPosition({0, 0, 5});
    Step();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward));
    box->SetEnabled(false);
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward));
}

TEST_F(PhysicsQueryTest, ProjectMatrixSeparatesTheGameLayers) {
    struct Case {
        int a, b;
        bool ignored;
    };
    const Case cases[] = {
        {11, 10, false}, {11, 25, false}, {11, 20, false}, {11, 28, false}, {28, 28, false},
        {11, 13, true},  {11, 18, true},  {11, 21, true},  {11, 31, true},  {28, 13, true},
        {24, 12, false}, {24, 13, false}, {24, 18, false}, {29, 19, false}, {29, 21, false},
        {24, 25, false}, {24, 31, false}, {24, 10, true},  {24, 11, true},  {27, 11, true},
        {27, 28, true},  {27, 10, false}, {0, 10, false},  {0, 25, true},   {12, 11, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.a, c.b), c.ignored) << c.a << " vs " << c.b;
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.b, c.a), c.ignored) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(Physics::NameToLayer("Ground"), 10);
    EXPECT_EQ(Physics::LayerToName(25), "Wall");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(PhysicsQueryTest, IgnoreLayerCollisionChangesOnePairAndRejectsBadLayers) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    Physics::IgnoreLayerCollision(3, 4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    Physics::IgnoreLayerCollision(4, 3, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));

    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(-1, 3));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(PhysicsQueryTest, MissingOrBadSettingsLeaveEveryLayerColliding) {
    const std::string bad = ::testing::TempDir() + "physics_bad.json";
    ASSERT_TRUE(File::WriteAllText(bad, "{\"collisions\": [1, 2"));
    const std::string missing = ::testing::TempDir() + "physics_missing.json";
    for (const std::string& path : {bad, missing}) {
        log.Clear();
        EXPECT_FALSE(Physics::LoadCollisionMatrix(path)) << path;
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 13)) << path;
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(27, 11)) << path;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << path;
    }
    std::remove(bad.c_str());
    EXPECT_TRUE(Physics::LoadCollisionMatrix(Physics::SettingsPath()));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 13));
}

TEST_F(PhysicsQueryTest, SettingsRowsMustAgree) {
    const std::string path = ::testing::TempDir() + "physics_rows.json";
    ASSERT_TRUE(File::WriteAllText(path, R"({"layers": {"3": "A", "4": "B"},
        "collisions": {"A": ["A", "B", 5], "B": ["B"], "5": ["A", "Nowhere"]}})"));
    EXPECT_TRUE(Physics::LoadCollisionMatrix(path));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));  // B leaves A out
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 5)); // both allow
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(5, 6));  // 5 allows only A
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 7)); // no rows: default
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "layers 3 and 4 disagree"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "unknown layer \"Nowhere\""));
    std::remove(path.c_str());
}

TEST_F(PhysicsQueryTest, ResetRestoresGravityAndTheProjectMatrix) {
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    Physics::SetGravity({0, -1, 0});
    Physics::IgnoreLayerCollision(11, 10);
    Runtime::Get().Reset();
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 10));
}

} // namespace
