#pragma once
// Gives a loaded track scene the colliders its track builder would: a mesh collider on every
// host of a "mesh_collider" marker (the fall stoppers excepted). For tests and benchmarks that
// drive cars on committed tracks. Header only, no test framework.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/text/Unicode.h"

#include <string>
#include <vector>

namespace drift::testing {

namespace track_colliders_detail {
inline void CollectHosts(engine::GameObject* go, std::vector<engine::GameObject*>& hosts) {
    if (!go) return;
    engine::GameObject* parent = go->ParentObject();
    if (parent && engine::ToLower(go->GetName()).find("mesh_collider") != std::string::npos &&
        engine::ToLower(parent->GetName()).find("stopfall") == std::string::npos &&
        parent->GetComponent<engine::MeshFilter>() && !parent->GetComponent<engine::MeshCollider>())
        hosts.push_back(parent);
    for (engine::Transform* child : go->GetTransform()->Children()) CollectHosts(child->GetGameObject(), hosts);
}
} // namespace track_colliders_detail

/// Adds the mesh colliders below `root` (the scene's "rootenv") and syncs the physics world.
inline void AddTrackColliders(engine::GameObject* root) {
    std::vector<engine::GameObject*> hosts;
    track_colliders_detail::CollectHosts(root, hosts);
    for (engine::GameObject* host : hosts) {
        auto* collider = host->AddComponent<engine::MeshCollider>();
        collider->SetSharedMesh(host->GetComponent<engine::MeshFilter>()->SharedMesh());
    }
    engine::Physics::SyncTransforms();
}

} // namespace drift::testing
