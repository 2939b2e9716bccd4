// A player car carried along the centre line of committed tracks, built by the track builder: it passes the checkpoints and lap triggers in order, ends with a complete lap and
// sees the shown section follow the ground under it.

#include "vehicle/testing/PlayerCarTest.h"

#include "race/track/CheckPoint.h"
#include "race/track/EnvironmentOcclusionSystem.h"
#include "vehicle/audio/CarSoundController.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace track_drive_test {

using engine::Vector3;

class TrackDriveTest : public drift::testing::PlayerCarTest {};

TEST_F(TrackDriveTest, ACarAlongTheCentreLinePassesEveryCheckpointAndLapTriggerAndSeesTheSectionsFollow) {
    // Two point-to-point tracks with their forks and the car park's loop (every track's build
    // and links are checked by the builder's own tests).
    for (int n : {1, 2, 13}) {
        const std::string scene = "track_" + std::to_string(n);
        SCOPED_TRACE(scene);
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting();
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        log.Clear();
        ASSERT_TRUE(LoadTrack(scene));
        // The count-down: the car counts checkpoints and laps but its motor and resets rest.
        controller->gameCurrentState = GameState::GameCountDown;
        Steps(1); // the builder's markers go

        // The main line from the first checkpoint on, through branch a at a fork.
        std::vector<const CheckPoint*> line;
        std::set<const CheckPoint*> seen;
        const CheckPoint* first = nullptr;
        for (const auto& cp : controller->Checkpoints())
            if (cp && (!first || cp->number < first->number) && !cp->IsSplitCheckpoint()) first = cp.Get();
        ASSERT_NE(first, nullptr);
        for (const CheckPoint* cp = first; cp && seen.insert(cp).second; cp = cp->nextCheckPoint.Get()) line.push_back(cp);

        const engine::Transform* start = engine::GameObject::Find("start_01")->GetTransform();
        std::vector<Vector3> path = {start->Position()};
        for (const CheckPoint* cp : line) path.push_back(cp->GetTransform()->Position());
        const Vector3 end = path.back();
        const Vector3 onward = (end - path[path.size() - 2]).Normalized();
        if ((end - start->Position()).Magnitude() < 200.0f) path.push_back(start->Position()); // a loop closes
        else path.push_back(end + onward * 120.0f); // on past the finish

        carController* car = MakeCar(start->Position() + Vector3(0.0f, 0.5f, 0.0f), start->Rotation());
        ASSERT_NE(car, nullptr);
        Steps(1);
        auto* body = car->GetComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        // Moved 2 m a step with its motor at rest, the car would warn of RPMs beyond its sound bands.
        ASSERT_NE(car->carSounds.Get(), nullptr);
        car->carSounds->SetEnabled(false);
        auto* sections = engine::GameObject::Find("environment")->AddComponent<EnvironmentOcclusionSystem>();
        sections->Initialize();
        ASSERT_TRUE(sections->m_isInit);
        sections->SetSectionVisible(0, true);

        std::set<int> sectionsSeen;
        int lastTarget = -1;
        bool inOrder = true;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const Vector3 a = path[i];
            const Vector3 b = path[i + 1];
            const int metres = std::max(1, static_cast<int>((b - a).Magnitude() / 2.0f)); // 2 m per step
            const engine::Quaternion heading = engine::Quaternion::LookRotation(Vector3(b.x - a.x, 0.0f, b.z - a.z));
            for (int m = 0; m < metres; ++m) {
                const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(m) / static_cast<float>(metres));
                body->MovePosition(p + Vector3(0.0f, 0.5f, 0.0f));
                body->MoveRotation(heading);
                Steps(1);
                if (car->targetCheckpoint && car->targetCheckpoint->number != lastTarget) {
                    inOrder = inOrder && car->targetCheckpoint->number > lastTarget;
                    lastTarget = car->targetCheckpoint->number;
                }
                sectionsSeen.insert(sections->GetCurrentSection());
            }
        }
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(lastTarget, line.back()->number);
        EXPECT_EQ(car->maxTargetCheckpointIndex, line.back()->number);
        EXPECT_TRUE(car->isGoingDirectionForward);
        const auto& laps = controller->LapPointList();
        ASSERT_FALSE(laps.empty());
        EXPECT_EQ(car->lapCheckCount, static_cast<int>(laps.size()));
        EXPECT_TRUE(car->IsLapComplete(laps.back().Get()));
        EXPECT_EQ(car->GetCurrentTrackPercent(), 100);
        EXPECT_EQ(sectionsSeen.size(), sections->m_sections.size()) << "the shown section followed the car";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    }
}

} // namespace track_drive_test
