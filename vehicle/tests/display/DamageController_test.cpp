/*
 * Checks how a damage value travels to the HUD bar: passed directly to the controller, through a
 * wall collision of the player car, and with no usable bar present. The controller looks for its
 * bar by object name at start, so a frame or step has to run before the bar is checked. The number
 * it remembers and the value on the bar are limited differently.
 */
#include "vehicle/display/DamageController.h"

#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace DamageController_test {

using drift::testing::PlayerCarTest;

// The race display of the car fixture: its damage controller beside the bar "HUD_DAMAGEBAR".
class DamageControllerTest : public PlayerCarTest {};

TEST_F(DamageControllerTest, TheBarShowsTheCarsDamageUpToOneHundred) {
    DamageController* damage = hud->damageController.Get();
    Steps(1);
    ASSERT_EQ(damage->DamageBar(), damageBar);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    struct BarCase {
        float damage, shown, bar;
    };
    // The remembered number is capped at 100 but may be negative, while the bar stays within 0 and
    // 1: 250 gives 100 and a full bar, -2 gives -2 and an empty one.
    for (const BarCase c : {BarCase{0.35f, 0.35f, 0.35f}, BarCase{1.0f, 1.0f, 1.0f}, BarCase{250.0f, 100.0f, 1.0f},
                            BarCase{-2.0f, -2.0f, 0.0f}}) {
        SCOPED_TRACE(c.damage);
        damage->OnCollision(c.damage);
        EXPECT_FLOAT_EQ(damage->ShownDamage(), c.shown);
        EXPECT_FLOAT_EQ(damageBar->Value(), c.bar);
    }

    // A wall hit of the running race reaches the bar through the player car.
    MakeGround();
    carController* car = MakeCar();
    ASSERT_NE(car, nullptr);
    Steps(1);
    engine::GameObject* wall = engine::GameObject::Create("wall_0001_col");
    wall->SetLayer(25);
    engine::Collision hit;
    hit.gameObject = wall;
    hit.relativeVelocity = engine::Vector3(0.0f, 0.0f, 10.0f);
    engine::ContactPoint contact;
    contact.point = car->GetTransform()->Position() + engine::Vector3(0.0f, 0.0f, 2.0f);
    hit.contacts.push_back(contact);
    car->damageTimer = -10.0f;
    car->OnCollisionEnter(hit);
    // The last row above left the bar at 0, so 0.05 can only come from this hit.
    EXPECT_FLOAT_EQ(damageBar->Value(), 0.05f);
}

TEST_F(DamageControllerTest, WithoutTheBarItWarnsAndStaysIdle) {
    struct MissingCase {
        const char* name;
        bool withObject;
        const char* warning;
    };
    for (const MissingCase c :
         {MissingCase{"no bar object", false,
                      "DamageController.Start: there is no object \"HUD_DAMAGEBAR\"; the damage bar stays idle."},
          MissingCase{"an object without a progress bar", true,
                      "DamageController.Start: the object \"HUD_DAMAGEBAR\" has no progress bar; the damage bar "
                      "stays idle."}}) {
        SCOPED_TRACE(c.name);
        // Removes the fixture's objects, including its working bar, which the new controller would
        // otherwise find by name.
        engine::Runtime::Get().Reset();
        log.Clear();
        if (c.withObject) engine::GameObject::Create(DamageController::DAMAGEBAR_NAME);
        auto* damage = engine::GameObject::Create("HUD")->AddComponent<DamageController>();
        Frame();
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, c.warning));
        EXPECT_EQ(damage->DamageBar(), nullptr);
        damage->OnCollision(0.5f);
        // The number is remembered even with no bar to show it, and the count below shows that a
        // collision doesn't repeat the warning from start.
        EXPECT_FLOAT_EQ(damage->ShownDamage(), 0.5f);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    }
}

} // namespace DamageController_test
