// The ghost opponent on a committed tournament track with its committed leader records, read
// as the race reads them: it completes the lap by its own triggers while the player waits at
// start 2, its label never shows more than its final score, and a player held close behind
// it makes it speed up.

#include "vehicle/testing/GhostCarTest.h"

#include "content/tracks/TRACKS.h"
#include "foundation/settings/GAME_SETTINGS.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ai_car_track_test {

using drift::testing::GhostCarTest;
using engine::LogLevel;
using engine::Vector3;
using GameState = GameController::GameState;

/// The number a label shows ("12,345" is 12345); -1 for an empty label.
std::int64_t Shown(const std::string& text) {
    if (text.empty()) return -1;
    std::int64_t value = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    return value;
}

class AICarTrackTest : public GhostCarTest {
protected:
    /// The shortest committed track run: track_3 at hard difficulty draws its best record.
    static constexpr const char* kScene = "track_3";

    AICar* LoadRaceWithGhost() {
        CONST::TRACK_TYPE = TRACKS::GetTrackFromSceneName(kScene);
        GAME_SETTINGS::SetGameDifficulty(eGameDifficulty::hard);
        if (!LoadGhostTrack(kScene)) return nullptr;
        Steps(1); // the builder's markers go
        engine::GameObject* root = CAR_SPECS::CreateAICarObject();
        if (!root) return nullptr;
        AICar* ghost = root->GetComponent<AICar>();
        controller->aAICarRef = ghost;
        // As the race creates the ghost.
        Recorder* replayer = ghost->m_replayer.Get();
        replayer->ReadReplay();
        replayer->SkipIdleFrames();
        replayer->pause();
        replayer->UseFixedUpdateMultiplier(true);
        const engine::Transform* start1 = controller->StartPosition1()->GetTransform();
        root->GetTransform()->SetPositionAndRotation(start1->Position(), start1->Rotation());
        const engine::Transform* start2 = controller->StartPosition2()->GetTransform();
        player->GetTransform()->SetPositionAndRotation(start2->Position(), start2->Rotation());
        engine::Physics::SyncTransforms();
        controller->gameCurrentState = GameState::GameCountDown;
        Steps(50);
        return ghost;
    }

    void Start(AICar* ghost) {
        controller->gameCurrentState = GameState::GameRunning;
        Send(ghost, "OnGameStart");
        SESSION::STAT.OPPONENT_SCORE = ghost->GetFinalReplayerTotalScore();
    }
};

TEST_F(AICarTrackTest, WithThePlayerParkedTheGhostCompletesTheLapBelowItsFinalScore) {
    AICar* ghost = LoadRaceWithGhost();
    ASSERT_NE(ghost, nullptr);
    ASSERT_GT(ghost->m_replayer->CurrentReplay().m_nbSnaps, 0) << "a committed leader record was read";
    const snapShot first = *ghost->m_replayer->GetFirstPlaybackSnapshot();
    EXPECT_LT((ghost->GetTransform()->Position() - first.pos()).Magnitude(), 1e-3f) << "posed at the run's start";
    Start(ghost);
    const std::int64_t final = SESSION::STAT.OPPONENT_SCORE;
    EXPECT_GT(final, 0);

    std::int64_t shown = -1;
    bool neverDown = true;
    const int limit = 30000;
    int frame = 0;
    for (; frame < limit && !ghost->crossedFinish; ++frame) {
        Steps(1);
        const std::int64_t now = Shown(label->Text());
        neverDown = neverDown && now >= shown;
        shown = now;
        if (shown > final) break;
    }
    EXPECT_TRUE(ghost->crossedFinish) << "after " << frame << " frames, lap triggers " << ghost->lapCheckCount << " of "
                                      << controller->LapPointList().size();
    EXPECT_TRUE(neverDown);
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, final);
    EXPECT_TRUE(log.Has(LogLevel::Info, "AI Ended race!"));
    EXPECT_GT(ghost->DirectionCounter, 0) << "it counted the checkpoints";
    // The car coasts on with the playback stopped; its speeds read 0.
    Steps(5);
    EXPECT_EQ(ghost->MySpeed(), 0.0f);
    EXPECT_EQ(ghost->m_replayer->State(), eRecorderState::state_none);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AICarTrackTest, APlayerHeldTenMetresBehindMakesTheGhostPullAway) {
    AICar* ghost = LoadRaceWithGhost();
    ASSERT_NE(ghost, nullptr);
    Start(ghost);
    Recorder* replayer = ghost->m_replayer.Get();
    auto holdBehind = [&] {
        const Vector3 behind = ghost->direction.SqrMagnitude() > 0.0f ? ghost->direction : ghost->GetTransform()->Forward();
        player->GetTransform()->SetPosition(ghost->GetTransform()->Position() - behind * 10.0f);
    };
    while (replayer->GetReplayPlaybackTime() <= 3.0f) {
        holdBehind();
        Steps(1);
    }
    float last = replayer->m_timeMult;
    bool rising = true;
    for (int i = 0; i < 600; ++i) {
        holdBehind();
        Steps(1);
        rising = rising && replayer->m_timeMult >= last;
        last = replayer->m_timeMult;
    }
    EXPECT_TRUE(rising);
    EXPECT_GT(last, 1.25f);
    EXPECT_LT(last, 1.5f);
    EXPECT_FLOAT_EQ(ghost->MySpeed(), ghost->mySpeed) << "a rate above 1 never raises the speeds others read";
}

} // namespace ai_car_track_test
