#include "TestScene.h"

#include "engine/data/FileSystem.h"
#include "engine/physics/CapsuleCollider.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

using namespace physicstest;

// Heap allocations made on this thread while counting is on: every operator new of this
// program (replaced below) and Bullet's own allocator (its hook, set while counting).
namespace {
thread_local bool t_countAllocations = false;
std::size_t g_allocations = 0;

void* CountedMalloc(std::size_t size) {
    if (t_countAllocations) ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* CountedNew(std::size_t size) {
    void* p = CountedMalloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
void* CountedBulletAlloc(std::size_t size) { return CountedMalloc(size); }
void CountedBulletFree(void* p) { std::free(p); }

/// Counts the allocations of this thread while it lives.
class AllocationCounter {
public:
    AllocationCounter() {
        btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree);
        g_allocations = 0;
        t_countAllocations = true;
    }
    ~AllocationCounter() { Stop(); }
    std::size_t Stop() {
        t_countAllocations = false;
        btAlignedAllocSetCustom(nullptr, nullptr);
        return g_allocations;
    }
};
} // namespace

// Every form the program may use, so that new and delete always pair up under the sanitizer
// (the aligned forms stay the sanitizer's own, which pair among themselves).
void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class PhysicsQueryTest : public PhysicsTest {
protected:
    /// A ground box of `size` x 2 x `size` whose top face is y = 0 at `centre`'s x and z.
    static BoxCollider* GroundBox(float size, const Vector3& centre = Vector3::zero) {
        return StaticBox("ground", centre + Vector3(0, -1, 0), {size, 2, size}, 10);
    }
    static void ExpectHit(const RaycastHit& hit, const Vector3& point, const Vector3& normal, float distance,
                          const std::string& what) {
        EXPECT_NEAR(hit.point.x, point.x, 1e-3f) << what;
        EXPECT_NEAR(hit.point.y, point.y, 1e-3f) << what;
        EXPECT_NEAR(hit.point.z, point.z, 1e-3f) << what;
        EXPECT_NEAR(hit.normal.x, normal.x, 1e-3f) << what;
        EXPECT_NEAR(hit.normal.y, normal.y, 1e-3f) << what;
        EXPECT_NEAR(hit.normal.z, normal.z, 1e-3f) << what;
        EXPECT_NEAR(hit.distance, distance, 1e-3f) << what;
    }
};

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

TEST_F(PhysicsQueryTest, SphereCastsTouchTriangleMeshesExactly) {
    // A closed 4 m box mesh turned 45 degrees about y at (10, 0, 0): its near vertical edge
    // is at x = 10 - 2√2. A wall box behind it, at x = 19..21. A 200-triangle floor (its
    // triangles found through the mesh's tree) at x = 30..50.
    MeshCollider* block = StaticMesh("block", BoxMesh({4, 4, 4}), {10, 0, 0}, 10);
    block->GetTransform()->SetRotation(Quaternion::Euler(0, 45, 0));
    BoxCollider* wall = StaticBox("wall", {20, 0, 0}, {2, 2, 2}, 10);
    MeshCollider* floor = StaticMesh("floor", Grid(20.0f, 10), {40, 0, 0}, 10);
    Physics::SyncTransforms();
    const float edge = 10.0f - 2.0f * std::sqrt(2.0f);
    const Vector3 corner(edge, 2, 0);
    const Vector3 diagonal = Vector3(1, -1, 0).Normalized();

    struct Case {
        std::string what;
        Vector3 origin, direction;
        Collider* expected;
        Vector3 point, normal;
        float distance;
    };
    const Case cases[] = {
        {"the block's edge", {0, 0, 0}, Vector3::right, block, {edge, 0, 0}, Vector3::left, edge - 0.5f},
        {"the block's top face", {10, 10, 0}, Vector3::down, block, {10, 2, 0}, Vector3::up, 7.5f},
        {"the block's corner", corner - diagonal * 3.0f, diagonal, block, corner, -diagonal, 2.5f},
        {"overlapping the block at the start", {edge - 0.3f, 0, 0}, Vector3::right, wall, {19, 0, 0}, Vector3::left,
         19.0f - 0.5f - (edge - 0.3f)},
        {"inside the block, its back faces", {10, 0, 0}, Vector3::right, wall, {19, 0, 0}, Vector3::left, 8.5f},
        {"the floor's face", {41.3f, 5, 1.7f}, Vector3::down, floor, {41.3f, 0, 1.7f}, Vector3::up, 4.5f},
        {"the floor's border", {29.7f, 3, 0}, Vector3::down, floor, {30, 0, 0}, Vector3(-0.6f, 0.8f, 0), 2.6f},
        {"above the block", {0, 2.6f, 0}, Vector3::right, nullptr, {}, {}, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::SphereCast(c.origin, 0.5f, c.direction, hit, 15.0f);
        ASSERT_EQ(found, c.expected != nullptr) << c.what;
        if (!found) continue;
        EXPECT_EQ(hit.collider.Get(), c.expected) << c.what;
        if (c.expected == wall) {
            // Bullet's sweep of a box stops within a millimetre of it.
            EXPECT_NEAR(hit.distance, c.distance, 1e-2f) << c.what;
            EXPECT_NEAR(hit.point.x, c.point.x, 1e-2f) << c.what;
        } else {
            ExpectHit(hit, c.point, c.normal, c.distance, c.what);
        }
    }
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

TEST_F(PhysicsQueryTest, RaysHitBoxesOfAnySizeExactly) {
    // Down, slanted and horizontal rays near the centre of the top face and near its edge.
    // Bullet's own box test is off by millimetres at 100 m and misses outright at 4 km.
    struct RayCase {
        const char* name;
        Vector3 origin; // as fractions of the box size in x and z, metres in y
        Vector3 direction;
    };
    const RayCase rays[] = {
        {"down", {0.01f, 1, -0.004f}, {0, -1, 0}},
        {"down far", {0.45f, 1, -0.3f}, {0, -1, 0}},
        {"slanted", {0.01f, 1, 0.01f}, {-0.28f, -0.96f, 0.1f}},
        {"slanted far", {0.45f, 1, 0.42f}, {-0.28f, -0.96f, -0.1f}},
        {"horizontal", {0, -0.5f, 0.01f}, {1, 0, 0}},
        {"horizontal far", {0, -1.5f, 0.45f}, {1, 0, 0}},
    };
    for (float size : {1.0f, 100.0f, 4000.0f, 20000.0f}) {
        BoxCollider* box = GroundBox(size);
        Physics::SyncTransforms();
        for (const RayCase& ray : rays) {
            const std::string what = std::string(ray.name) + " onto a box of " + std::to_string(size) + " m";
            const bool horizontal = ray.direction.y == 0;
            // Horizontal rays start 5 m before the -x face.
            const Vector3 origin(horizontal ? -size / 2 - 5 : ray.origin.x * size, ray.origin.y, ray.origin.z * size);
            const Vector3 unit = ray.direction.Normalized();
            const float distance = horizontal ? 5.0f : origin.y / -unit.y;
            const Vector3 normal = horizontal ? Vector3(-1, 0, 0) : Vector3(0, 1, 0);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(origin, ray.direction, hit, 50.0f)) << what;
            EXPECT_EQ(hit.collider.Get(), box) << what;
            ExpectHit(hit, origin + unit * distance, normal, distance, what);
        }
        Object::DestroyImmediate(box->GetGameObject());
    }
}

TEST_F(PhysicsQueryTest, RaysHitTurnedBoxesAndBoxesOfBodiesExactly) {
    // A 4 km ground tilted by 10 degrees about z, on its own and as the box of a kinematic
    // body that also has a convex hull (the body's compound gets both kinds of child).
    const Quaternion tilt = Quaternion::Euler(0, 0, 10);
    const Vector3 up = tilt * Vector3::up;
    for (bool onBody : {false, true}) {
        BoxCollider* box = GroundBox(4000.0f, {300, 0, -200});
        GameObject* go = box->GetGameObject();
        go->GetTransform()->SetRotation(tilt);
        MeshCollider* hull = nullptr;
        if (onBody) {
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            GameObject* top = Object("hull", {300, 0, -200}, 10);
            top->GetTransform()->SetParent(go->GetTransform());
            hull = top->AddComponent<MeshCollider>();
            hull->SetSharedMesh(BoxMesh({2, 2, 2}));
            hull->SetConvex(true);
        }
        Physics::SyncTransforms();
        const std::string what = onBody ? "box of a body" : "box";
        // The top face passes through (300, -1, -200) + up.
        const Vector3 onFace = Vector3(300, -1, -200) + up;
        for (const Vector3& origin : {Vector3(1500, 300, 900), Vector3(-1000, -100, 1700)}) {
            const float distance = Vector3::Dot(origin - onFace, up) / up.y; // straight down
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(origin, Vector3::down, hit, 1000.0f)) << what;
            EXPECT_EQ(hit.collider.Get(), box) << what;
            ExpectHit(hit, origin + Vector3::down * distance, up, distance, what);
        }
        if (hull) {
            // The hull sits inside the box; from below the box, up through it, the box comes first.
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({300, -10, -200}, Vector3::up, hit, 100.0f));
            EXPECT_EQ(hit.collider.Get(), box);
            // A layer only the hull is on.
            hull->GetGameObject()->SetLayer(12);
            Physics::SyncTransforms();
            ASSERT_TRUE(Physics::Raycast({300, 10, -200}, Vector3::down, hit, 100.0f, 1 << 12));
            EXPECT_EQ(hit.collider.Get(), hull);
            EXPECT_NEAR(hit.distance, 9.0f, 0.02f); // the hull's margin
        }
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsQueryTest, RaysHitSpheresAndCapsulesOfAnySizeExactly) {
    // Rays that start 1 cm and 1 m above large round shapes: Bullet's own test missed many
    // of them and was off by centimetres on the rest.
    struct Case {
        bool capsule;
        float radius;
        float across; // horizontal offset of the ray from the axis, as a fraction of the radius
        float above;
    };
    const Case cases[] = {
        {false, 1, 0.3f, 0.01f},   {false, 100, 0.5f, 0.01f}, {false, 2000, 0.7f, 0.01f},
        {false, 2000, 0.2f, 1.0f}, {true, 1, 0.4f, 0.01f},     {true, 100, 0.6f, 1.0f},
        {true, 2000, 0.5f, 0.01f}, {true, 2000, 0.8f, 1.0f},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.capsule ? "capsule" : "sphere") + " of radius " +
                                 std::to_string(c.radius) + " at " + std::to_string(c.across);
        const Vector3 centre(100, -c.radius, 50);
        GameObject* go = Object("round", centre, 10);
        Collider* collider = nullptr;
        if (c.capsule) {
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->SetRadius(c.radius);
            capsule->SetHeight(6 * c.radius);
            capsule->SetDirection(0); // lying along x: the ray passes over the cylinder part
            collider = capsule;
        } else {
            auto* sphere = go->AddComponent<SphereCollider>();
            sphere->SetRadius(c.radius);
            collider = sphere;
        }
        Physics::SyncTransforms();
        // Across in z from the axis (and along x by half a radius on the capsule).
        const double r = c.radius, dz = c.across * r, dx = c.capsule ? 0.5 * r : 0.0;
        const double sideways = c.capsule ? dz : std::sqrt(dx * dx + dz * dz);
        const double top = centre.y + std::sqrt(r * r - sideways * sideways);
        const Vector3 origin(static_cast<float>(centre.x + dx), static_cast<float>(top + c.above),
                             static_cast<float>(centre.z + dz));
        const double distance = origin.y - top;
        Vector3 normal(c.capsule ? 0.0f : static_cast<float>(dx / r), static_cast<float>((top - centre.y) / r),
                       static_cast<float>(dz / r));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, Vector3::down, hit, 10.0f)) << what;
        EXPECT_EQ(hit.collider.Get(), collider) << what;
        ExpectHit(hit, origin + Vector3::down * static_cast<float>(distance), normal, static_cast<float>(distance),
                  what);
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsQueryTest, RaysSkipTheLargeShapeTheyStartInside) {
    // A small target inside each large shape: from inside, the ray reports the target only,
    // never the way out of the shape around it.
    GroundBox(4000.0f, {5000, 0, 5000});
    BoxCollider* inBox = StaticBox("in box", {6500, -1, 3500}, {0.5f, 0.5f, 0.5f});
    auto* sphere = Object("sphere", {-3000, 0, 0})->AddComponent<SphereCollider>();
    sphere->SetRadius(2000);
    BoxCollider* inSphere = StaticBox("in sphere", {-3000, -1500, 0}, {1, 1, 1});
    auto* capsule = Object("capsule", {0, 0, -6000})->AddComponent<CapsuleCollider>();
    capsule->SetRadius(500);
    capsule->SetHeight(4000);
    BoxCollider* inCapsule = StaticBox("in capsule", {0, 1800, -6000}, {1, 1, 1});
    struct Case {
        Vector3 origin, direction;
        BoxCollider* target;
        float distance;
    };
    const Case cases[] = {
        {{6500, -1, 3495}, {0, 0, 1}, inBox, 4.75f},
        {{-3000, 1900, 0}, {0, -1, 0}, inSphere, 3399.5f},
        {{0, -1900, -6000}, {0, 1, 0}, inCapsule, 3699.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 4000.0f)) << c.target->GetName();
        EXPECT_EQ(hit.collider.Get(), c.target);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.target->GetName();
        const std::vector<RaycastHit> all = Physics::RaycastAll(c.origin, c.direction, 4000.0f);
        ASSERT_EQ(all.size(), 1u) << c.target->GetName();
        EXPECT_EQ(all[0].collider.Get(), c.target);
    }
}

TEST_F(PhysicsQueryTest, RaysAndContactsFindEveryBoxOfALongRowBeforeAndAfterItsTreeIsRebuilt) {
    // Boxes laid one after the other, as a track's colliders are: the broadphase rebuilds the
    // tree of static objects a little after such a batch, and again after the next one.
    constexpr int kCount = 300;
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < kCount; ++i) boxes.push_back(StaticBox("box", {2.0f * i, 0, 0}, {1, 1, 1}, 10));
    auto expectRow = [&](const char* when) {
        for (int i = 0; i < kCount; ++i) {
            RaycastHit hit;
            const bool found = Physics::Raycast({2.0f * i, 5, 0}, Vector3::down, hit, 10.0f, 1 << 10);
            ASSERT_EQ(found, boxes[static_cast<std::size_t>(i)] != nullptr) << when << ", box " << i;
            if (found) {
                ASSERT_EQ(hit.collider.Get(), boxes[static_cast<std::size_t>(i)]) << when << ", box " << i;
            }
        }
    };
    expectRow("just added");
    Step(5);
    expectRow("after the first rebuild");

    // Every third one goes and comes back as a new box; every other third moves up a metre.
    for (int i = 0; i < kCount; i += 3) {
        Object::DestroyImmediate(boxes[static_cast<std::size_t>(i)]->GetGameObject());
        boxes[static_cast<std::size_t>(i)] = nullptr;
    }
    Step();
    expectRow("after removals");
    for (int i = 0; i < kCount; i += 3) boxes[static_cast<std::size_t>(i)] = StaticBox("again", {2.0f * i, 0, 0}, {1, 1, 1}, 10);
    for (int i = 1; i < kCount; i += 3) boxes[static_cast<std::size_t>(i)]->GetTransform()->SetPosition({2.0f * i, 1, 0});
    Step(5);
    expectRow("after the second rebuild");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2.0f * 151, 5, 0}, Vector3::down, hit, 10.0f, 1 << 10));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);

    // A body dropped on one of them lands on it.
    Rigidbody* ball = SphereBody("ball", {2.0f * 150, 2, 0}, 0.25f, 10, 1.0f, true);
    auto* recorder = ball->GetGameObject()->AddComponent<ContactRecorder>();
    Step(100);
    ASSERT_GE(recorder->Count("CollisionEnter"), 1);
    EXPECT_EQ(recorder->events.front().other.Get(), boxes[150]);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.75f, 0.05f);
}

TEST_F(PhysicsQueryTest, SingleHitQueriesAllocateNothing) {
    GroundBox(4000.0f);
    StaticMesh("road", Grid(200.0f, 20), {0, 0.5f, 3000}, 10);
    StaticBox("zone", {0, 5, 3000}, {4, 1, 4}, 10, true);
    // A body with a box and a convex hull: its compound gets both kinds of child.
    Rigidbody* body = BoxBody("body", {-500, 3, 0}, {2, 1, 4}, 10);
    GameObject* top = Object("top", {-500, 4, 0}, 10);
    top->GetTransform()->SetParent(body->GetTransform());
    auto* hull = top->AddComponent<MeshCollider>();
    hull->SetSharedMesh(BoxMesh({1, 1, 1}));
    hull->SetConvex(true);
    Step();

    auto queries = [&](int& hits) {
        RaycastHit hit;
        hits += Physics::Raycast({1500, 1, -1500}, Vector3::down, hit, 10.0f);
        hits += Physics::Raycast(Ray({10, 1, 3010}, Vector3::down), hit, 10.0f);
        hits += Physics::Raycast({0, 10, 3000}, Vector3::down, 20.0f); // the trigger, then the road
        hits += Physics::Raycast({-500, 10, 0}, Vector3::down, hit);
        hits += Physics::Linecast({-500, 3, -10}, {-500, 3, 10}, hit);
        hits += Physics::SphereCast({20, 5, 3020}, 0.5f, Vector3::down, hit, 10.0f);
        hits += Physics::Raycast({0, 1, 0}, Vector3::up, hit); // nothing up there
    };
    {
        // The counter sees both kinds of allocation, or the check below would prove nothing.
        AllocationCounter probe;
        btAlignedFree(btAlignedAlloc(16, 16));
        std::vector<int> scratch(64);
        ASSERT_EQ(probe.Stop(), 2u) << scratch.size();
    }
    int warmHits = 0;
    queries(warmHits);
    ASSERT_EQ(warmHits, 6);
    int hits = 0;
    AllocationCounter counter;
    for (int i = 0; i < 10; ++i) queries(hits);
    const std::size_t allocations = counter.Stop();
    EXPECT_EQ(hits, 60);
    EXPECT_EQ(allocations, 0u);
}

} // namespace
