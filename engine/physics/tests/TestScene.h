#pragma once
// Shared set-up of the physics tests: a fixture that steps the world one physics step per
// frame, builders for common objects and a behaviour that records physics callbacks.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <memory>
#include <string>
#include <vector>

namespace physicstest {

using namespace engine;

inline constexpr float kStep = 0.02f;

/// Records every physics callback its object receives.
class ContactRecorder : public MonoBehaviour {
    ENGINE_CLASS(ContactRecorder, MonoBehaviour)
public:
    struct Event {
        std::string kind;
        Handle<Collider> other;
        Collision collision;
    };
    std::vector<Event> events;
    bool throwFirst = false;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
    const Event* Last(const std::string& kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }

    void OnTriggerEnter(Collider* other) override { Add("TriggerEnter", other, {}); }
    void OnTriggerExit(Collider* other) override { Add("TriggerExit", other, {}); }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c.collider.Get(), c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.collider.Get(), c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider.Get(), c); }

private:
    void Add(const std::string& kind, Collider* other, const Collision& c) {
        events.push_back({kind, other, c});
        if (throwFirst) {
            throwFirst = false;
            throw std::runtime_error("callback failed");
        }
    }
};

/// One physics step of kStep per frame of kStep, at time scale 1.
class PhysicsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics::Initialize();
        Time::SetFixedDeltaTime(kStep);
    }
    void TearDown() override {
        EngineTest::TearDown();
        meshes.clear();
    }

    void Step(int steps = 1) { Frames(steps, kStep); }

    static GameObject* Object(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    static BoxCollider* StaticBox(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0,
                                  bool trigger = false) {
        auto* box = Object(name, position, layer)->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    /// A dynamic body with a box collider; gravity and angular drag off unless asked.
    static Rigidbody* BoxBody(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0,
                              float mass = 1.0f, bool gravity = false) {
        GameObject* go = Object(name, position, layer);
        go->AddComponent<BoxCollider>()->SetSize(size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        rb->SetAngularDrag(0.0f);
        return rb;
    }
    static Rigidbody* SphereBody(const std::string& name, const Vector3& position, float radius, int layer = 0,
                                 float mass = 1.0f, bool gravity = false) {
        GameObject* go = Object(name, position, layer);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        rb->SetAngularDrag(0.0f);
        return rb;
    }
    /// A square of side `size` in the xz plane at y = 0 of its object, front face up,
    /// split into `cells` x `cells` quads.
    Mesh* Grid(float size, int cells = 1) {
        auto mesh = std::make_unique<Mesh>();
        const float h = size * 0.5f;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x)
                mesh->vertices.push_back({-h + size * x / cells, 0.0f, -h + size * z / cells});
        for (int z = 0; z < cells; ++z) {
            for (int x = 0; x < cells; ++x) {
                const int a = z * (cells + 1) + x, b = a + cells + 1, c = b + 1, d = a + 1;
                mesh->triangles.insert(mesh->triangles.end(), {a, b, c, a, c, d});
            }
        }
        mesh->RecalculateBounds();
        meshes.push_back(std::move(mesh));
        return meshes.back().get();
    }
    /// A closed box mesh (12 triangles, front faces outward) of the given size about the origin.
    Mesh* BoxMesh(const Vector3& size) {
        auto mesh = std::make_unique<Mesh>();
        const Vector3 h = size * 0.5f;
        for (int i = 0; i < 8; ++i)
            mesh->vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
        // Each face as a quad of corners seen from outside, clockwise.
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces) mesh->triangles.insert(mesh->triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
        mesh->RecalculateBounds();
        meshes.push_back(std::move(mesh));
        return meshes.back().get();
    }
    MeshCollider* StaticMesh(const std::string& name, Mesh* mesh, const Vector3& position, int layer = 0) {
        auto* collider = Object(name, position, layer)->AddComponent<MeshCollider>();
        collider->SetSharedMesh(mesh);
        return collider;
    }

    std::vector<std::unique_ptr<Mesh>> meshes;
};

} // namespace physicstest
