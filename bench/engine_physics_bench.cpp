// One physics step of a race: two cars (convex hull body, trigger box, four wheels, the
// force model's forces every step) on a 20,000-triangle static track mesh.
// Target: under 10 us per step on one core: 5 us a car, the whole of what a player-car step
// has at 2,000 times real time (this is the engine's part of it).
//
// One ray as a wheel casts it (down from about a metre above the ground) onto a 4 km ground
// box and onto the track mesh. Target on the box: under 0.5 us per ray, so that a car's four
// wheel rays take a small part of the 5 us a physics step has at 2,000 times real time. The
// mesh ray is mostly Bullet's walk of the mesh's tree. Target on the mesh: under 0.6 us per
// ray; a car's four wheel rays then still take about half of its 5 us, so the mesh walk is
// what a faster step has to cut next.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using namespace engine;

// Drives in a wide circle with forces of the size the car's force model applies.
class BenchDriver : public MonoBehaviour {
    ENGINE_CLASS(BenchDriver, MonoBehaviour)
public:
    void FixedUpdate() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        rb->WakeUp();
        const Transform* t = GetTransform();
        const float mass = rb->Mass();
        const Vector3 v = rb->Velocity();
        rb->AddForce(t->Forward() * (mass * 4.0f));
        rb->AddTorque(t->Up() * (0.01f * 0.3f * mass * 70.0f));
        rb->AddForce(t->Right() * -(0.2f * Vector3::Dot(t->Right(), v) * mass));
        rb->SetDrag(0.3f);
        rb->SetAngularDrag(1.0f);
    }
};

// A 400 m square of 100 x 100 cells (20,000 triangles) with gentle waves, front faces up.
std::unique_ptr<Mesh> TrackMesh() {
    auto mesh = std::make_unique<Mesh>();
    constexpr int cells = 100;
    constexpr float size = 400.0f;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float px = -size / 2 + size * x / cells, pz = -size / 2 + size * z / cells;
            mesh->vertices.push_back({px, 0.3f * std::sin(px * 0.05f) * std::cos(pz * 0.04f), pz});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const int a = z * (cells + 1) + x, b = a + cells + 1;
            mesh->triangles.insert(mesh->triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

// A car-shaped point cloud: a lower body and a cabin, 96 points.
std::unique_ptr<Mesh> CarHullMesh() {
    auto mesh = std::make_unique<Mesh>();
    for (int i = 0; i < 48; ++i) {
        const float a = 6.2831853f * static_cast<float>(i % 16) / 16.0f;
        const float level = static_cast<float>(i / 16);
        mesh->vertices.push_back({0.9f * std::cos(a), -0.35f + 0.35f * level, 2.1f * std::sin(a)});
        mesh->vertices.push_back({0.7f * std::cos(a), 0.45f + 0.1f * level, 0.2f + 1.1f * std::sin(a)});
    }
    return mesh;
}

GameObject* MakeCar(Mesh* hull, const Vector3& position, int layer, int triggerLayer) {
    GameObject* root = GameObject::Create("car");
    root->GetTransform()->SetPosition(position);
    root->SetLayer(layer);
    auto* collider = root->AddComponent<MeshCollider>();
    collider->SetSharedMesh(hull);
    collider->SetConvex(true);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(2000.0f);
    rb->SetDrag(5.0f);
    rb->SetAngularDrag(500.0f);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetCenterOfMass(Vector3::zero);

    GameObject* body = GameObject::Create("car_body");
    body->GetTransform()->SetParent(root->GetTransform(), false);
    body->SetLayer(triggerLayer);
    auto* box = body->AddComponent<BoxCollider>();
    box->SetSize({1.8f, 1.0f, 4.2f});
    box->SetIsTrigger(true);

    const Vector3 corners[4] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
    for (const Vector3& corner : corners) {
        GameObject* w = GameObject::Create("wheel_collision");
        w->GetTransform()->SetParent(root->GetTransform(), false);
        w->GetTransform()->SetLocalPosition(corner);
        w->SetLayer(layer);
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->SetRadius(0.6f);
        wheel->SetSuspensionDistance(0.3f);
        JointSpring spring;
        spring.spring = 70000.0f;
        spring.damper = 8000.0f;
        wheel->SetSuspensionSpring(spring);
    }
    root->AddComponent<BenchDriver>();
    return root;
}

void BM_PhysicsStepTwoCars(benchmark::State& state) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    Physics::Initialize();
    Time::SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(1.0f);
    const std::unique_ptr<Mesh> track = TrackMesh();
    const std::unique_ptr<Mesh> hull = CarHullMesh();
    GameObject* ground = GameObject::Create("ground_0001_col");
    ground->SetLayer(10);
    ground->AddComponent<MeshCollider>()->SetSharedMesh(track.get());
    GameObject* car = MakeCar(hull.get(), {0, 1.2f, 0}, 11, 24);
    MakeCar(hull.get(), {6, 1.2f, 0}, 28, 29);
    rt.TickFrames(100, 0.02); // settle and get going
    for (auto _ : state) rt.Tick(0.02); // exactly one physics step per frame
    // Shows that the scene was live: the car drives on its wheels.
    int grounded = 0;
    for (const WheelCollider* w : car->GetComponentsInChildren<WheelCollider>()) grounded += w->IsGrounded();
    state.counters["triangles"] = static_cast<double>(track->triangles.size() / 3);
    state.counters["speed"] = car->GetComponent<Rigidbody>()->Velocity().Magnitude();
    state.counters["grounded"] = grounded;
    rt.Reset();
}
BENCHMARK(BM_PhysicsStepTwoCars)->Unit(benchmark::kMicrosecond);

void BM_WheelRay(benchmark::State& state, bool onMesh) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    Physics::Initialize();
    const std::unique_ptr<Mesh> track = TrackMesh();
    GameObject* ground = GameObject::Create("ground_0001_col");
    ground->SetLayer(10);
    if (onMesh) {
        ground->AddComponent<MeshCollider>()->SetSharedMesh(track.get());
    } else {
        ground->GetTransform()->SetPosition({0, -1, 0});
        ground->AddComponent<BoxCollider>()->SetSize({4000, 2, 4000});
    }
    rt.TickFrames(1, 0.02);
    // Spots spread over the ground: 150 m about the centre of the track, 1.9 km of the box.
    const float reach = onMesh ? 150.0f : 1900.0f;
    std::array<Vector3, 64> origins;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const float a = static_cast<float>(i) * 2.399963f; // golden angle
        const float r = reach * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(origins.size()));
        origins[i] = {r * std::cos(a), 1.0f, r * std::sin(a)};
    }
    std::size_t next = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(origins[next], Vector3::down, hit, 2.0f, 1 << 10);
        next = (next + 1) % origins.size();
        benchmark::DoNotOptimize(hit);
    }
    // Every ray lands: the ground is under all of the spots.
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    rt.Reset();
}
BENCHMARK_CAPTURE(BM_WheelRay, ground_box, false)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_WheelRay, track_mesh, true)->Unit(benchmark::kNanosecond);

} // namespace
