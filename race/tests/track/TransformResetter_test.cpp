/*
 * Checks that a prop knocked out of place returns to the pose it had at its first frame, measured
 * against its parent, and that its physics body comes to rest. Each test runs one frame before
 * moving anything, because that frame captures the pose to return to. One prop has a parent and a
 * body, the other has neither.
 */
#include "race/track/TransformResetter.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace TransformResetter_test {

using engine::Quaternion;
using engine::Vector3;

class TransformResetterTest : public drift::testing::GameTest {};

TEST_F(TransformResetterTest, ResetPutsThePropBackWhereItStartedRelativeToItsParentAndAsleep) {
    engine::GameObject* section = engine::GameObject::Create("section_01");
    // The parent sits away from the origin so that local and world positions differ: local x 1
    // becomes world x 101.
    section->GetTransform()->SetPosition(Vector3(100, 0, 0));
    engine::GameObject* cone = engine::GameObject::Create("cone_01");
    cone->GetTransform()->SetParent(section->GetTransform(), false);
    cone->GetTransform()->SetLocalPosition(Vector3(1, 2, 3));
    cone->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    cone->AddComponent<engine::BoxCollider>();
    auto* resetter = cone->AddComponent<TransformResetter>();
    // Added after the resetter, so the body does not exist yet when the resetter is attached.
    auto* body = cone->AddComponent<engine::Rigidbody>();
    Frame(); // starts the resetter, which captures the pose

    cone->GetTransform()->SetPosition(Vector3(7, 7, 7));
    cone->GetTransform()->SetRotation(Quaternion::Euler(30, 0, 10));
    body->SetVelocity(Vector3(0, 0, 5));
    // Without this check, the sleep expected after the reset could pass on a body that was never
    // awake.
    ASSERT_FALSE(body->IsSleeping());
    resetter->ResetTransform();
    EXPECT_EQ(cone->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(cone->GetTransform()->Position(), Vector3(101, 2, 3));
    EXPECT_TRUE(Quaternion::Angle(cone->GetTransform()->LocalRotation(), Quaternion::Euler(0, 90, 0)) < 1e-3f);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(body->Velocity(), Vector3::zero);

    // Enabling the component puts the body to sleep too.
    resetter->SetEnabled(false);
    // The reset left the body asleep, so it must be woken for the last check to prove anything.
    body->WakeUp();
    body->SetVelocity(Vector3(1, 0, 0));
    resetter->SetEnabled(true);
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(TransformResetterTest, APropWithoutABodyIsOnlyMovedBack) {
    engine::GameObject* sign = engine::GameObject::Create("sign_01");
    sign->GetTransform()->SetLocalPosition(Vector3(4, 0, 4));
    auto* resetter = sign->AddComponent<TransformResetter>();
    Frame();
    sign->GetTransform()->SetLocalPosition(Vector3(0, 9, 0));
    resetter->ResetTransform();
    EXPECT_EQ(sign->GetTransform()->LocalPosition(), Vector3(4, 0, 4));
    // A missing body is a normal case and must not be logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

} // namespace TransformResetter_test
