#include "screens_race/HUDController.h"

#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

class HUDControllerTest : public engine::testing::EngineTest {};

TEST_F(HUDControllerTest, InstanceIsTheSceneDisplayUntilItIsDestroyed) {
    EXPECT_EQ(HUDController::instance.Get(), nullptr);
    auto* first = GameObject::Create("INGAMEHUD")->AddComponent<HUDController>();
    EXPECT_EQ(HUDController::instance.Get(), first);

    GameObject::Create("INGAMEHUD (2)")->AddComponent<HUDController>();
    EXPECT_EQ(HUDController::instance.Get(), first) << "the first display of the scene keeps it";

    engine::Object::Destroy(first->GetGameObject());
    Frame();
    EXPECT_EQ(HUDController::instance.Get(), nullptr);

    auto* next = GameObject::Create("INGAMEHUD")->AddComponent<HUDController>();
    EXPECT_EQ(HUDController::instance.Get(), next) << "a later race scene's display takes over";
}

} // namespace
