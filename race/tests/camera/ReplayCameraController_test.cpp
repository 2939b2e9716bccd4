// The replay camera director: its start, the one active view, the random choice of a chase
// style by draw, current type, hood mode and overhead zone, the nearest track camera taking
// over within 100 m (checked once a game second, skipping the one the car passed below), the
// switch times in real seconds, a track without points; and a whole race's replay.

#include "race/camera/ReplayCameraController.h"

#include "race/camera/CameraClosest.h"
#include "race/camera/CameraFollow.h"
#include "race/camera/CameraLookBack.h"
#include "race/camera/CameraMyspace.h"
#include "race/camera/CameraNode.h"
#include "race/camera/ReplayCamera.h"
#include "race/testing/ReplayCameraTest.h"

#include "devtools/RaceRunner.h"
#include "foundation/game/CONST.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/math/tests/MathExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace replay_camera_controller_test {

using engine::Vector3;
using Type = eReplayCamType;

const char* TypeName(Type type) {
    switch (type) {
    case Type::Follow: return "Follow";
    case Type::Node: return "Node";
    case Type::MySpace: return "MySpace";
    case Type::LookBack: return "LookBack";
    case Type::ClosestToTarget: return "ClosestToTarget";
    default: return "?";
    }
}

class ReplayDirectorTest : public drift::testing::ReplayCameraTest {
protected:
    void SetUp() override {
        ReplayCameraTest::SetUp();
        if (HasFatalFailure()) return;
        CONST::TRACK_TYPE = eTrack::canyon2; // the overhead view is allowed at progress 0
        engine::Random::InitState(29);
        follow = MakeChaseCamera();
        Frame(kFrameReal);
    }

    /// The director as the replay phase adds it, started with its four views.
    ReplayCameraController* MakeDirector() {
        director = controller->GetGameObject()->AddComponent<ReplayCameraController>();
        Frame(kFrameReal);
        return director;
    }

    /// The names of the active views among the chase camera and the director's four.
    std::vector<std::string> ActiveViews() const {
        std::vector<std::string> active;
        if (follow->IsActive()) active.emplace_back("Follow");
        if (director->m_camNode->IsActive()) active.emplace_back("Node");
        if (director->m_camMyspace->IsActive()) active.emplace_back("MySpace");
        if (director->m_camLookBack->IsActive()) active.emplace_back("LookBack");
        if (director->m_camClosest->IsActive()) active.emplace_back("ClosestToTarget");
        return active;
    }
    /// The director's current type, with its view the only active one.
    ::testing::AssertionResult Shows(Type type) const {
        if (director->m_replayType != type)
            return ::testing::AssertionFailure() << "the type is " << TypeName(director->m_replayType);
        const std::vector<std::string> active = ActiveViews();
        if (active != std::vector<std::string>{TypeName(type)}) {
            std::string list;
            for (const std::string& name : active) list += name + " ";
            return ::testing::AssertionFailure() << "active views: " << list;
        }
        return ::testing::AssertionSuccess();
    }
    /// Puts the director in `type` with its view shown.
    void ShowType(Type type) {
        director->m_replayType = type;
        director->UpdateDelegates(type);
    }
    /// The chase camera's mode, installed as the pause menu does.
    void SetChaseMode(eCameraMode mode) {
        CONST::InitCameraProperty(mode);
        follow->InitializeCamera(mode, true, false);
    }
    /// No random switch for a long while: only the near check changes the view.
    void HoldRandomSwitches() { director->m_nextSwitchTime = engine::Time::GameTime() + 1000.0f; }
    /// Runs frames until `done` or `gameSeconds` pass; the game seconds it took.
    float RunUntil(const std::function<bool()>& done, float gameSeconds) {
        const float start = engine::Time::GameTime();
        while (!done() && engine::Time::GameTime() - start < gameSeconds) Frame(kFrameReal);
        return engine::Time::GameTime() - start;
    }

    CameraFollow* follow = nullptr;
    ReplayCameraController* director = nullptr;
};

TEST_F(ReplayDirectorTest, ItsStartAddsTheFourViewsToTheCarAndShowsTheNearestTrackCameraWhichNoRandomSwitchEnds) {
    engine::GameObject* point = MakePoint("replaycam_01", {30.0f, 8.0f, 0.0f});
    MakeDirector();
    engine::GameObject* carObject = car->GetGameObject();
    EXPECT_EQ(director->m_camClosest.Get(), carObject->GetComponent<CameraClosest>());
    EXPECT_EQ(director->m_camNode.Get(), carObject->GetComponent<CameraNode>());
    EXPECT_EQ(director->m_camMyspace.Get(), carObject->GetComponent<CameraMyspace>());
    EXPECT_EQ(director->m_camLookBack.Get(), carObject->GetComponent<CameraLookBack>());
    EXPECT_EQ(director->m_camFollow.Get(), follow);
    EXPECT_EQ(director->m_player.Get(), car);
    EXPECT_TRUE(Shows(Type::ClosestToTarget));
    EXPECT_TRUE(engine::test::VectorNear(View()->Position(), point->GetTransform()->Position()));

    // 20 real seconds: several switch times pass, the view stays on the track camera.
    for (int frame = 0; frame < 600; ++frame) {
        Frame(kFrameReal);
        ASSERT_TRUE(Shows(Type::ClosestToTarget)) << "frame " << frame;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(ReplayDirectorTest, EachTypeActivatesItsViewAloneAndOtherValuesChangeNothing) {
    MakePoint("replaycam_01", {30.0f, 8.0f, 0.0f});
    MakeDirector();
    for (const Type type : {Type::Follow, Type::Node, Type::MySpace, Type::LookBack, Type::ClosestToTarget, Type::Node}) {
        SCOPED_TRACE(TypeName(type));
        ShowType(type);
        EXPECT_TRUE(Shows(type));
    }
    for (const int value : {-1, 4, 6}) {
        SCOPED_TRACE(value);
        log.Clear();
        director->UpdateDelegates(static_cast<Type>(value));
        EXPECT_EQ(ActiveViews(), std::vector<std::string>{"Node"});
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "camera type " + std::to_string(value)));
    }
}

TEST_F(ReplayDirectorTest, ARandomSwitchFollowsTheDrawTheCurrentTypeTheHoodModeAndTheOverheadZone) {
    MakeDirector();
    struct Case {
        const char* what;
        Type current;
        int draw;
        bool hood;
        bool overheadAllowed;
        Type chosen;
    };
    const Case cases[] = {
        // A draw of the current type moves on in the cycle Follow, Node, MySpace, LookBack.
        {"Follow drawn again", Type::Follow, 0, false, true, Type::Node},
        {"Node drawn again", Type::Node, 1, false, true, Type::MySpace},
        {"MySpace drawn again", Type::MySpace, 2, false, true, Type::LookBack},
        {"LookBack drawn again", Type::LookBack, 3, false, true, Type::Follow},
        // From Follow, Node becomes the overhead view (or the look-back) in the hood mode.
        {"Follow to Node", Type::Follow, 1, false, true, Type::Node},
        {"Follow to Node in hood", Type::Follow, 1, true, true, Type::MySpace},
        {"Follow to Node in hood, no overhead", Type::Follow, 1, true, false, Type::LookBack},
        {"Follow to LookBack in hood", Type::Follow, 3, true, true, Type::LookBack},
        // From LookBack, Node becomes Follow.
        {"LookBack to Node", Type::LookBack, 1, false, true, Type::Follow},
        {"LookBack to Node in hood", Type::LookBack, 1, true, true, Type::Follow},
        {"LookBack to MySpace", Type::LookBack, 2, false, true, Type::MySpace},
        // From Node, LookBack and Follow become LookBack in the hood mode, else Follow.
        {"Node to LookBack", Type::Node, 3, false, true, Type::Follow},
        {"Node to Follow", Type::Node, 0, false, true, Type::Follow},
        {"Node to LookBack in hood", Type::Node, 3, true, true, Type::LookBack},
        {"Node to Follow in hood", Type::Node, 0, true, true, Type::LookBack},
        {"Node to MySpace in hood", Type::Node, 2, true, true, Type::MySpace},
        // MySpace keeps every draw; where the overhead view is not allowed, it is LookBack.
        {"MySpace to Node in hood", Type::MySpace, 1, true, true, Type::Node},
        {"MySpace to Follow", Type::MySpace, 0, false, true, Type::Follow},
        {"Follow to MySpace, no overhead", Type::Follow, 2, false, false, Type::LookBack},
        // From the track camera every draw is a chase style, kept as drawn.
        {"closest, draw Follow", Type::ClosestToTarget, 0, false, true, Type::Follow},
        {"closest, draw Node in hood", Type::ClosestToTarget, 1, true, true, Type::Node},
        {"closest, draw MySpace", Type::ClosestToTarget, 2, false, true, Type::MySpace},
        {"closest, draw LookBack", Type::ClosestToTarget, 3, false, true, Type::LookBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CONST::TRACK_TYPE = c.overheadAllowed ? eTrack::canyon2 : eTrack::parking; // parking blocks progress 0
        ShowType(c.current);
        SetChaseMode(c.hood ? eCameraMode::Hood : eCameraMode::Normal);
        SeedNextDraw(static_cast<int>(Type::qty), c.draw);
        director->RandomReplayCamType();
        EXPECT_TRUE(Shows(c.chosen));
        EXPECT_EQ(ReplayCameraController::m_lastReplayType, c.current);
    }
}

TEST_F(ReplayDirectorTest, RandomSwitchesComeTwoAndAHalfToThreeAndAHalfRealSecondsApart) {
    MakeDirector(); // no track cameras: only the random switches change the view
    std::vector<float> switches; // real seconds
    Type last = director->m_replayType;
    for (int frame = 0; frame < 30 * 90; ++frame) {
        Frame(kFrameReal);
        if (director->m_replayType != last) switches.push_back(engine::Time::RealtimeSinceStartup());
        last = director->m_replayType;
    }
    ASSERT_GE(switches.size(), 20u);
    std::vector<float> gaps;
    for (std::size_t i = 1; i < switches.size(); ++i) gaps.push_back(switches[i] - switches[i - 1]);
    const auto [shortest, longest] = std::minmax_element(gaps.begin(), gaps.end());
    const float frame = static_cast<float>(kFrameReal);
    EXPECT_GE(*shortest, 2.5f - frame);
    EXPECT_LE(*longest, 3.5f + frame);
    EXPECT_GT(*longest - *shortest, 0.3f); // spread, not one fixed period
}

TEST_F(ReplayDirectorTest, ATrackCameraWithin100MetresTakesOverAtTheNearCheckOnceAGameSecond) {
    MakePoint("replaycam_01", {40.0f, 8.0f, 0.0f});
    const auto near = [&] { PlaceCar({0.0f, 0.6f, 0.0f}); };
    const auto far = [&] { PlaceCar({-100.0f, 0.6f, 0.0f}); };
    MakeDirector();
    ASSERT_TRUE(Shows(Type::ClosestToTarget));
    HoldRandomSwitches();

    // Each time the car leaves the track camera's reach, the check that sees it starts a chase
    // style, and the next check, one game second (half a real second) later, brings the camera
    // back however late within that second the car came into reach again.
    for (const int framesLater : {0, 5, 10, 14}) {
        SCOPED_TRACE(framesLater);
        far();
        RunUntil([&] { return director->m_replayType != Type::ClosestToTarget; }, 3.0f);
        ASSERT_NE(director->m_replayType, Type::ClosestToTarget);
        HoldRandomSwitches();
        const float left = engine::Time::GameTime();
        const float leftReal = engine::Time::RealtimeSinceStartup();
        Frames(framesLater, kFrameReal);
        EXPECT_NE(director->m_replayType, Type::ClosestToTarget);
        near();
        RunUntil([&] { return director->m_replayType == Type::ClosestToTarget; }, 3.0f);
        EXPECT_TRUE(Shows(Type::ClosestToTarget));
        EXPECT_GE(engine::Time::GameTime() - left, 1.0f - 0.001f);
        EXPECT_LE(engine::Time::GameTime() - left, 1.0f + 2.0f * kFrameGame);
        EXPECT_NEAR(engine::Time::RealtimeSinceStartup() - leftReal, 0.5f, 2.5f * kFrameReal);
    }
}

TEST_F(ReplayDirectorTest, TheTrackCameraLeftBecauseTheCarPassedBelowIsSkippedWhileItIsTheNearest) {
    // The car almost straight below the first camera; a second one 60 m on.
    engine::GameObject* below = MakePoint("replaycam_01", {2.0f, 15.0f, 0.0f});
    engine::GameObject* next = MakePoint("replaycam_02", {60.0f, 6.0f, 0.0f});
    MakeDirector();
    ASSERT_NE(director->m_replayType, Type::ClosestToTarget);
    const ReplayCamera* broken = director->m_brokenReplayCam.Get();
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetGameObject(), below);

    // While it stays the nearest, the checks keep to the chase styles.
    HoldRandomSwitches();
    for (int frame = 0; frame < 60; ++frame) {
        Frame(kFrameReal);
        ASSERT_NE(director->m_replayType, Type::ClosestToTarget) << "frame " << frame;
    }
    // On toward the second one: it is taken at the next check, within a game second.
    PlaceCar({45.0f, 0.6f, 0.0f});
    const float took = RunUntil([&] { return director->m_replayType == Type::ClosestToTarget; }, 3.0f);
    EXPECT_LE(took, 1.0f + 2.0f * kFrameGame);
    EXPECT_TRUE(Shows(Type::ClosestToTarget));
    EXPECT_EQ(director->m_camClosest->GetClosestReplayCamera()->GetGameObject(), next);
    EXPECT_TRUE(engine::test::VectorNear(View()->Position(), next->GetTransform()->Position()));
}

TEST_F(ReplayDirectorTest, WithoutAnOverheadZoneTheOverheadViewIsNeverChosenAndIsLeftAtTheNextCheck) {
    MakeDirector();
    CONST::TRACK_TYPE = eTrack::parking; // progress 0 lies in its zone
    for (const Type current : {Type::Follow, Type::Node, Type::MySpace, Type::LookBack, Type::ClosestToTarget})
        for (int seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(TypeName(current)) + ", seed " + std::to_string(seed));
            SetChaseMode(seed % 2 ? eCameraMode::Hood : eCameraMode::Low);
            ShowType(current);
            engine::Random::InitState(seed);
            director->RandomReplayCamType();
            ASSERT_NE(director->m_replayType, Type::MySpace);
        }

    // Shown while allowed, the overhead view goes at the first check after its zone begins.
    CONST::TRACK_TYPE = eTrack::canyon2;
    SetProgress(21);
    ShowType(Type::MySpace);
    HoldRandomSwitches();
    Frames(20, kFrameReal);
    ASSERT_TRUE(Shows(Type::MySpace));
    SetProgress(18);
    const float took = RunUntil([&] { return director->m_replayType != Type::MySpace; }, 3.0f);
    EXPECT_LE(took, 1.0f + 2.0f * kFrameGame);
    EXPECT_NE(director->m_replayType, Type::MySpace);
    EXPECT_NE(director->m_replayType, Type::ClosestToTarget);
}

TEST_F(ReplayDirectorTest, OnATrackWithoutPointsTheFirstCheckLeavesTheTrackCameraForGood) {
    MakeDirector(); // the first check is due at once
    EXPECT_NE(director->m_replayType, Type::ClosestToTarget);
    EXPECT_EQ(director->m_camClosest->GetClosestReplayCamera(), nullptr);
    for (int frame = 0; frame < 30 * 30; ++frame) {
        Frame(kFrameReal);
        ASSERT_NE(director->m_replayType, Type::ClosestToTarget) << "frame " << frame;
        ASSERT_EQ(ActiveViews().size(), 1u) << "frame " << frame;
    }
}

// ---- A whole race ----

/// What the watch below saw.
struct ReplayViewCounts {
    int frames = 0;
    int framesWithoutOneView = 0;
    int framesWithABadPose = 0;
    std::set<Type> types;
};

/// Watches the replay's views from the track scene's load on: in every frame of the replay
/// after the director's start, the chase camera and the director's views have one active view
/// between them and the main view's pose is finite; the types shown are collected. Its late
/// step runs before the views' (it is older), so it sees the pose of the frame before.
class ReplayViewWatch : public engine::MonoBehaviour {
    ENGINE_CLASS(ReplayViewWatch, engine::MonoBehaviour)
public:
    void LateUpdate() override {
        const GameController* race = GameController::GetInstance();
        const ReplayCameraController* director = race ? race->m_replayCameraController.Get() : nullptr;
        if (!counts || !director || !director->HasStarted() || !director->m_camClosest.Get()) return;
        ++counts->frames;
        int active = 0;
        const CameraFollow* follow = director->m_camFollow.Get();
        if (follow && follow->IsActive()) ++active;
        for (const CameraBase* view : {static_cast<const CameraBase*>(director->m_camClosest.Get()),
                                       static_cast<const CameraBase*>(director->m_camNode.Get()),
                                       static_cast<const CameraBase*>(director->m_camMyspace.Get()),
                                       static_cast<const CameraBase*>(director->m_camLookBack.Get())})
            if (view && view->IsActive()) ++active;
        if (active != 1) ++counts->framesWithoutOneView;
        if (const engine::GameObject* view = engine::GameObject::Find("Main Camera")) {
            const Vector3 p = view->GetTransform()->Position();
            const engine::Quaternion q = view->GetTransform()->Rotation();
            for (const float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                if (!std::isfinite(value)) ++counts->framesWithABadPose;
        }
        counts->types.insert(director->m_replayType);
    }

    ReplayViewCounts* counts = nullptr;
};

class ReplayInTheRaceTest : public drift::testing::GameTest {};

TEST_F(ReplayInTheRaceTest, TheDirectorRunsTheWholeReplayWithOneViewAtATimeAFinitePoseAndSeveralStyles) {
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    ReplayViewCounts seen;
    engine::SceneManager::SceneLoaded().BindCallable(this, [&seen](const engine::Scene* scene) {
        if (scene->GetName().rfind("track_", 0) == 0)
            engine::GameObject::Create("ReplayViewWatch")->AddComponent<ReplayViewWatch>()->counts = &seen;
    });
    drift::content::RaceOptions options;
    options.track = eTrack::japan3;
    options.raceTime = 25.0f; // a short run to replay
    options.seed = 7;
    const drift::content::RaceReport report = drift::content::RunRace(options);
    engine::SceneManager::SceneLoaded().UnbindOwner(this);
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoot("");

    ASSERT_TRUE(report.resultsLoaded) << drift::content::FormatRaceReport(report);
    EXPECT_EQ(report.errors, 0u);
    EXPECT_GT(seen.frames, 30 * 20); // the replay of a 25-second race, at 30 frames a real second
    EXPECT_EQ(seen.framesWithoutOneView, 0);
    EXPECT_EQ(seen.framesWithABadPose, 0);
    EXPECT_GE(seen.types.size(), 2u);
}

} // namespace replay_camera_controller_test
