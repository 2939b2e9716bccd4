/*
 * Checks that carWheel::SetParent hangs a wheel's collider object under the mesh's own parent, at
 * the mesh's position but without its rotation, and turns the collider on, while a null mesh only
 * logs a warning and keeps the parent.
 */
#include "vehicle/driving/carWheel.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

namespace carWheel_test {

using drift::testing::GameTest;

TEST_F(GameTest, AWheelColliderGoesBesideItsMeshUprightAndEnabled) {
    engine::GameObject* wheels = engine::GameObject::Create("Wheels");
    // Off the origin, so mixing up local and world positions would show.
    wheels->GetTransform()->SetPosition(engine::Vector3(0, 1, 0));
    engine::Transform* mesh = engine::GameObject::Create("wheel_FL_mesh")->GetTransform();
    mesh->SetParent(wheels->GetTransform());
    mesh->SetPosition(engine::Vector3(-0.8f, 0.3f, 1.3f));
    // A turned mesh, so that the identity rotation expected below cannot simply have been copied
    // from it.
    mesh->SetRotation(engine::Quaternion::Euler(0, 0, 90));

    engine::GameObject* object = engine::GameObject::Create("wheel_FL_mesh_collision");
    auto* wheel = object->AddComponent<carWheel>();
    auto* collider = object->AddComponent<engine::WheelCollider>();
    // Switched off first, so that finding it enabled afterwards is SetParent's doing.
    collider->SetEnabled(false);
    wheel->SetParent(mesh);
    EXPECT_EQ(object->GetTransform()->GetParent(), wheels->GetTransform());
    EXPECT_EQ(object->GetTransform()->Position(), mesh->Position());
    EXPECT_EQ(object->GetTransform()->Rotation(), engine::Quaternion::identity);
    EXPECT_TRUE(collider->IsEnabled());

    wheel->SetParent(nullptr);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "carWheel.SetParent: no wheel mesh given"));
    EXPECT_EQ(object->GetTransform()->GetParent(), wheels->GetTransform());
}

} // namespace carWheel_test
