#pragma once
// Fixture of the ghost opponent's tests: the car fixture (committed assets, Bullet at the
// 0.02 s step, time scale 2, a race controller and display) with the display's opponent
// score label, a player stand-in the test places and whose speed it sets (a carController
// that never runs: it is disabled before its first frame), and the ghost car built by
// CAR_SPECS with a small synthetic run loaded into its replayer as the race loads a leader
// record (paused, with the fixed-update multiplier). Header only.

#include "vehicle/ghost/AICar.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "race/events/QvEvent.h"
#include "race/replay/Recorder.h"
#include "vehicle/ghost/snapShot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/SpriteText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace drift::testing {

class GhostCarTest : public PlayerCarTest {
protected:
    /// Height of a run's snapshots: the car resting on its wheels on the fixture's ground.
    static constexpr float kRunHeight = 0.6f;

    void SetUp() override {
        PlayerCarTest::SetUp();
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_tournament);
        MakeGround();
        MakeStandIns();
    }

    /// The display's opponent label and the player stand-in, for the fixture's race.
    void MakeStandIns() {
        label = engine::GameObject::Create("TEXT_TOTAL_SCORE_OPPONENT")->AddComponent<engine::SpriteText>();
        hud->opponentTotalScoreText = label;
        engine::GameObject* stand = engine::GameObject::Create("player");
        stand->SetLayer(11);
        player = stand->AddComponent<carController>();
        player->SetEnabled(false);
        controller->SetPlayer(player);
    }

    /// A committed track built as the race builds it, with the stand-ins; false on errors.
    bool LoadGhostTrack(const std::string& scene) {
        if (!LoadTrack(scene)) return false;
        MakeStandIns();
        return true;
    }

    /// A run along +z from the origin at `speed` m/s, `count` snapshots (0.4 s of game time
    /// apart), scores from `scoreOf(k)`; motor value `motor` throughout.
    template <class ScoreOf>
    static std::vector<snapShot> StraightRun(int count, float speed, ScoreOf scoreOf, float motor = 0.8f) {
        std::vector<snapShot> run(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            snapShot& s = run[static_cast<std::size_t>(k)];
            s.pos({0.0f, kRunHeight, 0.4f * speed * static_cast<float>(k)});
            s.rot(engine::Quaternion::identity);
            s.vel({0.0f, 0.0f, speed});
            s.carSpeed = speed;
            s.motorSpeed = motor;
            s.gear = 2;
            s.score = scoreOf(k);
        }
        return run;
    }
    static std::vector<snapShot> StraightRun(int count = 200, float speed = 10.0f) {
        return StraightRun(count, speed, [](int k) { return static_cast<std::int64_t>(k) * 100; });
    }

    /// The ghost car with `run` loaded (none: the race found no record), placed at `at`; its
    /// set-up runs with the next frame.
    AICar* MakeGhost(const std::vector<snapShot>& run, const engine::Vector3& at = {5.0f, kRunHeight, -20.0f}) {
        engine::GameObject* root = CAR_SPECS::CreateAICarObject();
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        root->GetTransform()->SetPosition(at);
        engine::Physics::SyncTransforms();
        AICar* ghost = root->GetComponent<AICar>();
        controller->aAICarRef = ghost;
        Recorder* replayer = ghost->m_replayer.Get();
        Replay& replay = replayer->CurrentReplay();
        for (const snapShot& s : run) replay.m_arSnapshots[static_cast<std::size_t>(replay.m_nbSnaps++)] =
            std::make_unique<snapShot>(s);
        replayer->pause();
        replayer->UseFixedUpdateMultiplier(true);
        return ghost;
    }

    /// Sends a race message by name to `car`, as the race controller does.
    static void Send(carBase* car, const char* message) {
        GameEvent evt(GameEvent::START_GAME);
        car->GetGameObject()->SendMessage(message, engine::Value(static_cast<engine::Reflected*>(&evt)));
    }

    /// The race starts: the ghost's set-up has run during the count-down, then the start signal.
    void StartRace(AICar* ghost) {
        controller->gameCurrentState = GameState::GameCountDown;
        Steps(1);
        controller->gameCurrentState = GameState::GameRunning;
        Send(ghost, "OnGameStart");
    }

    /// Puts the player stand-in at `position`.
    void PlacePlayer(const engine::Vector3& position) { player->GetTransform()->SetPosition(position); }

    engine::SpriteText* label = nullptr;
    carController* player = nullptr;
};

} // namespace drift::testing
