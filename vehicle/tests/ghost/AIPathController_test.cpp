// The ghost's path registry and its checkpoint navigation: one registry per scene, the first
// path for any car, the nearest checkpoint at start-up, advancing and wrapping along the
// path, and a race without a path.

#include "vehicle/ghost/AIPath.h"
#include "vehicle/ghost/AIPathController.h"
#include "vehicle/testing/GhostCarTest.h"

#include "race/track/CheckPoint.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ai_path_controller_test {

using drift::testing::GhostCarTest;
using engine::Handle;
using engine::LogLevel;
using engine::Vector3;

class AIPathControllerTest : public GhostCarTest {
protected:
    /// Checkpoints at `positions`, named cp_0001 ... in order and linked as a chain.
    std::vector<Handle<CheckPoint>> Chain(const std::vector<Vector3>& positions) {
        std::vector<Handle<CheckPoint>> chain;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "cp_%04zu", i + 1);
            engine::GameObject* o = engine::GameObject::Create(name);
            o->GetTransform()->SetPosition(positions[i]);
            CheckPoint* cp = o->AddComponent<CheckPoint>();
            if (!chain.empty()) {
                chain.back()->nextCheckPoint = cp;
                cp->prevCheckpoint = chain.back();
            }
            chain.emplace_back(cp);
        }
        return chain;
    }

    /// Warnings of the ghost's own start-up in the log.
    int GhostWarnings() const {
        int count = 0;
        for (const engine::LogMessage& m : log.Messages())
            if (m.level == LogLevel::Warning && m.text.find("AICar.Start:") != std::string::npos) ++count;
        return count;
    }
};

TEST_F(AIPathControllerTest, OneRegistryPerSceneAndAStaleOneReadsAsNone) {
    // The fixture's race carries none: the first one made here is the scene's.
    ASSERT_EQ(AIPathController::GetInstance(), nullptr);
    engine::GameObject* first = engine::GameObject::Create("race");
    AIPathController* registry = first->AddComponent<AIPathController>();
    EXPECT_EQ(AIPathController::GetInstance(), registry);

    engine::GameObject* second = engine::GameObject::Create("second race");
    second->AddComponent<AIPathController>();
    EXPECT_EQ(AIPathController::GetInstance(), registry);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "AIPathController.Awake: the scene already has the path registry"));
    const Handle<engine::GameObject> secondHandle = second;
    Steps(1);
    EXPECT_EQ(secondHandle.Get(), nullptr) << "the second destroys its own object";

    // The registry of an earlier scene is gone: a new one takes its place.
    engine::Object::Destroy(first);
    Steps(1);
    EXPECT_EQ(AIPathController::GetInstance(), nullptr);
    AIPathController* next = engine::GameObject::Create("next race")->AddComponent<AIPathController>();
    EXPECT_EQ(AIPathController::GetInstance(), next);
}

TEST_F(AIPathControllerTest, PathsAreComponentsOfTheRegistryAndAnyCarGetsTheFirst) {
    AIPathController* registry = controller->GetGameObject()->AddComponent<AIPathController>();
    EXPECT_EQ(registry->GetAIPath(nullptr), nullptr) << "an empty list gives none";
    const auto a = Chain({{0, 0, 0}, {0, 0, 10}});
    const auto b = Chain({{5, 0, 0}});
    registry->AddNewAIPath(a);
    registry->AddNewAIPath(b);
    ASSERT_EQ(registry->aiPathList.size(), 2u);
    AIPath* path = registry->GetAIPath(nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetGameObject(), registry->GetGameObject());
    EXPECT_EQ(path->checkPoints, a);
    AICar* ghost = MakeGhost(StraightRun(10, 10.0f));
    EXPECT_EQ(registry->GetAIPath(ghost), path);
}

TEST_F(AIPathControllerTest, TheGhostStartsAtTheNearestCheckpointTheFirstOfEquals) {
    AIPathController* registry = controller->GetGameObject()->AddComponent<AIPathController>();
    // From the ghost at the origin the 2nd and 3rd are equally near; all beyond the 25 m at
    // which the start-up's one navigation step would move on.
    const auto chain = Chain({{0, 0, -60}, {30, kRunHeight, 0}, {-30, kRunHeight, 0}, {0, 0, 60}});
    registry->AddNewAIPath(chain);
    AICar* ghost = MakeGhost(StraightRun(10, 10.0f), {0.0f, kRunHeight, 0.0f});
    Steps(1);
    EXPECT_EQ(ghost->pathIndex, 1) << "the first of equally near ones";
    EXPECT_EQ(ghost->currentCP, chain[1]);
    EXPECT_FALSE(log.HasContaining(LogLevel::Warning, "AICar.Start:"));
}

TEST_F(AIPathControllerTest, NavigationAdvancesWithinTwentyFiveMetresAndWrapsAtTheEnd) {
    AIPathController* registry = controller->GetGameObject()->AddComponent<AIPathController>();
    const auto chain = Chain({{0, 0, 0}, {0, 0, 20}, {0, 0, 100}});
    registry->AddNewAIPath(chain);
    AICar* ghost = MakeGhost(StraightRun(10, 10.0f), {0.0f, kRunHeight, 1.0f});
    Steps(1);
    // At start-up the nearest (the first) was taken, and its next one is 19 m away: advanced.
    EXPECT_EQ(ghost->pathIndex, 1);
    EXPECT_EQ(ghost->currentCP, chain[1]);
    EXPECT_EQ(ghost->interpolatedPoint, chain[1]->GetTransform()->Position());
    // The next one is 99 m away: no advance; steering is straight ahead.
    ghost->NavigateTowardsWaypoint();
    EXPECT_EQ(ghost->pathIndex, 1);
    EXPECT_NEAR(ghost->inputSteer, 0.0f, 0.01f);
    // The last checkpoint has no next one: steer 0, and within 25 m the index wraps to 0.
    ghost->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    ghost->GetTransform()->SetPosition({10.0f, kRunHeight, 95.0f});
    ghost->pathIndex = 2;
    ghost->currentCP = chain[2];
    ghost->interpolatedPoint = chain[2]->GetTransform()->Position();
    ghost->NavigateTowardsWaypoint();
    EXPECT_EQ(ghost->inputSteer, 0.0f);
    EXPECT_EQ(ghost->pathIndex, 0);
    EXPECT_EQ(ghost->currentCP, chain[0]);
}

TEST_F(AIPathControllerTest, WithoutAPathTheGhostSteersZeroWarnsOnceAndStillPlaysItsRun) {
    for (bool emptyPath : {false, true}) {
        SCOPED_TRACE(emptyPath ? "an empty path" : "no path");
        log.Clear();
        AIPathController* registry = controller->GetGameObject()->AddComponent<AIPathController>();
        if (emptyPath) registry->AddNewAIPath({});
        AICar* ghost = MakeGhost(StraightRun());
        StartRace(ghost);
        EXPECT_EQ(ghost->currentCP.Get(), nullptr);
        EXPECT_EQ(ghost->inputSteer, 0.0f);
        EXPECT_EQ(GhostWarnings(), 1);
        PlacePlayer({100.0f, 0.0f, 0.0f});
        Steps(100);
        EXPECT_GT(ghost->GetTransform()->Position().z, 5.0f) << "the run plays";
        EXPECT_GT(ghost->MySpeed(), 5.0f);
        EXPECT_EQ(GhostWarnings(), 1);
        engine::Object::Destroy(ghost->GetGameObject());
        engine::Object::Destroy(registry);
        for (const auto& path : registry->aiPathList) engine::Object::Destroy(path.Get());
        Steps(1);
    }
}

} // namespace ai_path_controller_test
