// The replay views on the player car: the nearest track camera (name order, ring, ties, the
// tutorial, a track without points, the car almost below it), the car's camera nodes, the
// overhead view's zones and its snap, the look-back and wheel poses, the scene cameras' look-at,
// and views made without a player car.

#include "race/camera/CameraClosest.h"
#include "race/camera/CameraLookBack.h"
#include "race/camera/CameraMyspace.h"
#include "race/camera/CameraNode.h"
#include "race/camera/CameraWheel.h"
#include "race/camera/ReplayCamera.h"
#include "race/camera/SmoothLookAt.h"
#include "race/testing/ReplayCameraTest.h"

#include "content/cars/eCarWheel.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/math/tests/MathExpect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace replay_cameras_test {

using engine::Quaternion;
using engine::Vector3;
using engine::test::SameRotation;
using engine::test::VectorNear;

/// The views with the base that gives them the car (skipped while it is the stand-in).
class ReplayViewsTest : public drift::testing::ReplayCameraTest {
protected:
    void SetUp() override {
        ReplayCameraTest::SetUp();
        if (HasFatalFailure()) return;
    }

    // Each view goes on the car's own game object, beside the ones already there. A test that
    // loops over several views therefore destroys each at the end of its pass, so that an earlier
    // one cannot move the shared view or add to the log.
    template <class View> View* AddView() { return car->GetGameObject()->AddComponent<View>(); }

    /// A point `up` metres above the car's origin along the car's up.
    Vector3 AboveCar(float up) const {
        // Goes along the car's up and not the world's, so on a rolled car the point also shifts
        // sideways: 2 m up at a roll of 20 degrees lies about 0.68 m to the side.
        const engine::Transform* t = car->GetTransform();
        return t->Position() + t->Up() * up;
    }
    /// The view looks at `point`, upright (no roll).
    ::testing::AssertionResult LooksAt(const Vector3& point) const {
        // LookRotation without an up argument keeps the world's up, so a view that points at the
        // right spot but has taken over the car's roll fails here too.
        return SameRotation(View()->Rotation(), Quaternion::LookRotation(point - View()->Position()), 0.01);
    }
    /// A box collider on layer 30, the race cameras' obstacles.
    engine::GameObject* MakeObstacle(const Vector3& centre, const Vector3& size) {
        engine::GameObject* box = engine::GameObject::Create("camera_col");
        box->SetLayer(TrackLayers::kCameraObstacle);
        box->AddComponent<engine::BoxCollider>()->SetSize(size);
        box->GetTransform()->SetPosition(centre);
        // The box is moved after its collider was made. The sync hands the new position to physics
        // at once, so that a probe made before the next physics step already meets the box here.
        engine::Physics::SyncTransforms();
        return box;
    }
};

// ---- The nearest track camera ----

TEST_F(ReplayViewsTest, TheClosestViewSortsThePointsByNameLinksThemInARingAndStartsAtTheFirst) {
    // Made out of name order; as text "replaycam_1" lies between "replaycam_02" and "replaycam_10".
    const Quaternion firstTurn = Quaternion::Euler(10.0f, 200.0f, 0.0f);
    MakePoint("replaycam_10", {300.0f, 5.0f, 0.0f});
    MakePoint("replaycam_02", {-300.0f, 8.0f, 40.0f}, firstTurn);
    MakePoint("replaycam_1", {0.0f, 5.0f, 300.0f});
    engine::GameObject::Create("replaycam_00"); // not tagged: not a point
    auto* closest = AddView<CameraClosest>();
    Frame(kFrameReal); // its start; inactive, it moves the view no further

    std::vector<std::string> names;
    for (const auto& point : closest->m_cameras) names.push_back(point->GetName());
    // Plain text order: '0' sorts before '1', which puts "02" first, and "1" comes before "10"
    // because it is the start of it. Sorting by number would give 1, 02, 10 and fail.
    EXPECT_THAT(names, ::testing::ElementsAre("replaycam_02", "replaycam_1", "replaycam_10"));
    ASSERT_EQ(closest->m_replayCameras.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const ReplayCamera* marker = closest->m_replayCameras[i].Get();
        EXPECT_EQ(marker->GetGameObject(), closest->m_cameras[i].Get());
        // Adding 2 modulo 3 steps one back without taking the unsigned index below zero: 0 gives
        // 2, 1 gives 0, 2 gives 1. The next link adds 1, so the last point leads back to the
        // first.
        EXPECT_EQ(marker->PreviousCamera(), closest->m_replayCameras[(i + 2) % 3].Get());
        EXPECT_EQ(marker->NextCamera(), closest->m_replayCameras[(i + 1) % 3].Get());
    }
    // The view was never activated, so it is the start alone that takes over both the position and
    // the turn of the first point in name order.
    EXPECT_TRUE(VectorNear(View()->Position(), {-300.0f, 8.0f, 40.0f}));
    EXPECT_TRUE(SameRotation(View()->Rotation(), firstTurn));

    // The neighbour query: a strictly nearer neighbour, else the point itself.
    ReplayCamera* first = closest->m_replayCameras[0].Get();
    ReplayCamera* second = closest->m_replayCameras[1].Get();
    ReplayCamera* third = closest->m_replayCameras[2].Get();
    // The flag picks the neighbour to compare with: true takes the next point, false the previous
    // one. The answer is that neighbour or the point asked, so it is one step along the ring and
    // not a search over all points. With no object to measure from, the point returns itself.
    engine::GameObject* carObject = car->GetGameObject();
    EXPECT_EQ(first->GetClosestCamera(carObject, true), second);  // 300 m against 303
    EXPECT_EQ(first->GetClosestCamera(carObject, false), third); // the ring's other way
    EXPECT_EQ(second->GetClosestCamera(carObject, true), second); // 300 m each: no nearer
    EXPECT_EQ(first->GetClosestCamera(nullptr, true), first);
}

TEST_F(ReplayViewsTest, TheClosestViewJumpsToTheNearestPointTheEarlierNameOfEquallyNearOnesAndLooksAtTheCar) {
    // Created in an order other than their names'.
    MakePoint("replaycam_05", {60.0f, 10.0f, 0.0f});
    MakePoint("replaycam_03", {-60.0f, 10.0f, 0.0f});
    MakePoint("replaycam_09", {0.0f, 10.0f, 80.0f});
    auto* closest = AddView<CameraClosest>();
    // Activated before its first frame, so the start already runs on an active view, unlike in the
    // test above.
    closest->SetIsActive(true);
    Frame(kFrameReal);

    struct Case {
        const char* what;
        Vector3 carAt;
        Quaternion carTurn;
        const char* nearest;
    };
    // With the points 9.4 m above the car, the first case has _05 and _03 both 60.7 m away and _09
    // at 80.6 m. Ten metres along x makes that 50.9 m to _05 against 70.6 m to _03. In the last
    // case _09 is 13.7 m away.
    const Case cases[] = {
        {"halfway between _05 and _03: the earlier name", {0.0f, 0.6f, 0.0f}, Quaternion::identity, "replaycam_03"},
        {"nearer _05", {10.0f, 0.6f, 0.0f}, Quaternion::identity, "replaycam_05"},
        {"by _09, the car rolled: it looks along the car's up", {0.0f, 0.6f, 70.0f},
         Quaternion::Euler(0.0f, 30.0f, 20.0f), "replaycam_09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceCar(c.carAt, c.carTurn);
        float distance = 0.0f;
        // Asked after the car has moved but before a frame has run, so the answer has to come from
        // the car's position now and not from a choice kept from the last frame. The distance
        // comes back through the argument.
        const ReplayCamera* nearest = closest->GetClosestReplayCamera(distance);
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->GetGameObject()->GetName(), c.nearest);
        const Vector3 pointAt = nearest->GetTransform()->Position();
        // The full distance in space, height included; a distance over the ground would be too
        // short by the 9.4 m of height.
        EXPECT_FLOAT_EQ(distance, Vector3::Distance(pointAt, c.carAt));
        EXPECT_EQ(closest->GetClosestReplayCamera(), nearest);

        Frame(kFrameReal);
        EXPECT_TRUE(VectorNear(View()->Position(), pointAt));
        // The third case needs the car's up here: with its roll of 20 degrees, a point straight
        // above the car in the world would give another rotation.
        EXPECT_TRUE(LooksAt(AboveCar(closest->m_upOffset)));
    }
}

TEST_F(ReplayViewsTest, InTheTutorialOrWithoutPointsTheClosestViewStaysWhereItIsAndOnlyTurnsToTheCar) {
    struct Case {
        const char* what;
        bool tutorial;
        bool points;
    };
    // The order matters little to the view but the clean-up does: the first pass makes a point,
    // and the second counts on finding none, so the point is destroyed at the end of the pass.
    for (const Case c : {Case{"the tutorial places the view", true, true}, Case{"a track without points", false, false}}) {
        SCOPED_TRACE(c.what);
        GameManager::Instance().SetPlayMode(c.tutorial ? ePlayMode::playmode_tutorial : ePlayMode::playmode_career);
        if (c.points) MakePoint("replaycam_01", {20.0f, 6.0f, 0.0f});
        View()->SetPositionAndRotation({5.0f, 20.0f, -30.0f}, Quaternion::identity);
        log.Clear();
        auto* closest = AddView<CameraClosest>();
        closest->SetIsActive(true);
        Frame(kFrameReal);
        // Where the tutorial puts it, or where it was.
        engine::GameObject* spot = engine::GameObject::Create("tutorial_spot");
        spot->GetTransform()->SetPosition({-15.0f, 12.0f, 25.0f});
        // The view moves within this call: its position is read and checked below before another
        // frame runs.
        if (c.tutorial) closest->SetClosestTransform(spot->GetTransform());
        const Vector3 placed = View()->Position();
        EXPECT_TRUE(VectorNear(placed, c.tutorial ? Vector3(-15.0f, 12.0f, 25.0f) : Vector3(5.0f, 20.0f, -30.0f)));

        // The first place is within 6 m of the tutorial's point at (20, 6, 0), so a view that
        // still jumped to the nearest point would leave its spot. The second is far off on the
        // other side and makes the view turn a long way.
        for (const Vector3 carAt : {Vector3(18.0f, 0.6f, 2.0f), Vector3(-40.0f, 0.6f, 60.0f)}) {
            PlaceCar(carAt);
            Frame(kFrameReal);
            EXPECT_TRUE(VectorNear(View()->Position(), placed));
            EXPECT_TRUE(LooksAt(AboveCar(2.0f)));
        }
        float distance = 0.0f;
        // The tutorial stops the view from jumping, not the search: asked directly, it still finds
        // the point.
        EXPECT_EQ(closest->GetClosestReplayCamera(distance) != nullptr, c.points);
        // One warning in all, though three frames and this query have gone by without points; it
        // must not come back each frame.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.points ? 0 : 1);
        if (!c.points) {
            // The variable was set to 0, so this shows that the search writes its "nothing found"
            // distance even when it returns null.
            EXPECT_EQ(distance, CameraClosest::kNoCameraDistance);
            EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "no \"replayCam\" points"));
        }

        engine::Object::DestroyImmediate(closest);
        engine::Object::DestroyImmediate(spot);
        // Find gives null in the pass without points, hence the check.
        if (engine::GameObject* point = engine::GameObject::Find("replaycam_01")) engine::Object::DestroyImmediate(point);
    }
}

TEST_F(ReplayViewsTest, TheCarIsTooCloseWithinTwentyDegreesOfStraightBelowTheView) {
    auto* closest = AddView<CameraClosest>();
    struct Case {
        float degreesFromDown;
        bool tooClose;
    };
    // The two middle cases bracket the limit closely on both sides; the exact limit is left out,
    // since rounding could tip it either way.
    for (const Case c : {Case{0.0f, true}, Case{19.8f, true}, Case{20.2f, false}, Case{60.0f, false}}) {
        SCOPED_TRACE(c.degreesFromDown);
        const float height = 30.0f;
        const Vector3 carAt = car->GetTransform()->Position();
        // The sideways shift that gives the wanted angle at 30 m of height is 30 * tan(angle):
        // 10.80 m for 19.8 degrees and 11.04 m for 20.2. The view is neither activated nor given a
        // frame, so the answer rests on the two positions as they are.
        View()->SetPosition(carAt + Vector3(height * std::tan(c.degreesFromDown * engine::Mathf::Deg2Rad), height, 0.0f));
        EXPECT_EQ(closest->IsCarTooClose(), c.tooClose);
    }
}

// ---- The car's camera nodes ----

TEST_F(ReplayViewsTest, EachActivationOfTheNodeViewPicksANodeBySlideDirectionAndDrawAndTheViewRidesOnIt) {
    PlaceCar({3.0f, 0.6f, -4.0f}, Quaternion::Euler(0.0f, 40.0f, 0.0f));
    auto* nodeView = AddView<CameraNode>();
    Frame(kFrameReal); // its start: the car's node object on the body
    const engine::GameObject* nodes = nodeView->m_replayNodes.Get();
    ASSERT_NE(nodes, nullptr);
    // Hanging on the body with no offset or turn of its own, the node object carries its cameras
    // along with whatever the body does.
    EXPECT_EQ(nodes->GetTransform()->GetParent(), car->Body());
    EXPECT_TRUE(VectorNear(nodes->GetTransform()->LocalPosition(), Vector3::zero));
    EXPECT_TRUE(SameRotation(nodes->GetTransform()->LocalRotation(), Quaternion::identity));

    struct Case {
        float slideSign;
        int r;
        bool tutorial;
        const char* node;
    };
    // The draw from 0 to 99 is split at 33 and 66, and the cases sit on both sides of each split.
    // The sign of the slide chooses which three nodes the parts stand for. The last two rows would
    // give camera2 and camera1 outside the tutorial.
    const Case cases[] = {
        {-1.0f, 0, false, "camera5"}, {-1.0f, 32, false, "camera5"}, {-1.0f, 33, false, "camera3"},
        {-1.0f, 65, false, "camera3"}, {-1.0f, 66, false, "camera2"}, {-1.0f, 99, false, "camera2"},
        {1.0f, 0, false, "camera4"},   {1.0f, 32, false, "camera4"},  {1.0f, 33, false, "camera6"},
        {1.0f, 65, false, "camera6"},  {1.0f, 66, false, "camera1"},  {1.0f, 99, false, "camera1"},
        {0.0f, 0, false, "camera4"},   {0.0f, 99, false, "camera1"}, // no slide counts as the right
        {-1.0f, 66, true, "camera4"},  {1.0f, 99, true, "camera4"},  // the tutorial's node
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " from slide sign " + std::to_string(c.slideSign) + ", r " +
                     std::to_string(c.r) + (c.tutorial ? " in the tutorial" : ""));
        GameManager::Instance().SetPlayMode(c.tutorial ? ePlayMode::playmode_tutorial : ePlayMode::playmode_career);
        car->slideSign = c.slideSign;
        // Set away from the node view's own value before each activation, so that the check below
        // fails if the activation does not write the field of view.
        camera->SetFieldOfView(45.0f);
        // Fixes the result of the next draw out of 100. It has to stand right before the
        // activation, as any draw in between would use it up.
        SeedNextDraw(100, c.r);
        nodeView->SetIsActive(true); // also when already active: a new choice
        // The node and the field of view are settled by the activation itself; the view's position
        // and rotation are checked only after the next frame, which moves it onto the node.
        const engine::Transform* chosen = nodeView->m_currentTransform.Get();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->GetGameObject()->GetName(), c.node);
        EXPECT_FLOAT_EQ(camera->FieldOfView(), CameraNode::kNodeFieldOfView);
        Frame(kFrameReal);
        EXPECT_TRUE(VectorNear(View()->Position(), chosen->Position(), 1e-4f));
        EXPECT_TRUE(SameRotation(View()->Rotation(), chosen->Rotation()));
    }
}

TEST_F(ReplayViewsTest, ANodeViewWithoutItsTemplateOrNodeWarnsOnceAndLeavesTheViewWhereItIs) {
    struct Case {
        const char* what;
        std::function<void(CameraNode*)> breakIt;
        const char* warning;
    };
    const Case cases[] = {
        {"no camera-node template",
         [this](CameraNode*) {
             // The root points away only for the one frame in which the start loads the template.
             // It is put back at once, so that the next case finds its assets again.
             engine::Resources::SetRoot(DataFolder()); // no assets there
             Frame(kFrameReal);                          // the view's start
             engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
         },
         "camera-node template \"Prefabs/InGame/Carcameras/"},
        {"no node camera4",
         [this](CameraNode* nodeView) {
             // The start has to run first, because it makes the node object from which camera4 is
             // then removed. The template itself was found, so this reaches the other warning.
             Frame(kFrameReal);
             engine::Object::DestroyImmediate(nodeView->m_replayNodes->GetTransform()->Find("camera4")->GetGameObject());
         },
         "has no node \"camera4\""},
    };
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial); // always "camera4"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        auto* nodeView = AddView<CameraNode>();
        c.breakIt(nodeView);
        const Quaternion turn = Quaternion::Euler(5.0f, 70.0f, 0.0f);
        // Placed after the start, so that whatever moves the view from here on comes from the
        // activations and their frames.
        View()->SetPositionAndRotation({1.0f, 7.0f, -9.0f}, turn);
        // Activating twice shows that the warning is given once for the view and not once for each
        // activation or frame.
        for (int activation = 0; activation < 2; ++activation) {
            nodeView->SetIsActive(true);
            Frames(3, kFrameReal);
            EXPECT_TRUE(VectorNear(View()->Position(), {1.0f, 7.0f, -9.0f}));
            EXPECT_TRUE(SameRotation(View()->Rotation(), turn));
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, c.warning));
        engine::Object::DestroyImmediate(nodeView);
    }
}

// ---- The overhead view ----

TEST_F(ReplayViewsTest, TheOverheadViewIsAllowedOutsideItsTracksZonesAndNotOnATrackOutsideTheTable) {
    auto* overhead = AddView<CameraMyspace>();
    struct Case {
        eTrack track;
        std::vector<int> blocked;
        std::vector<int> open;
    };
    // The numbers are the edges of the zones, and both ends belong to them: on canyon2 18 and 20
    // are blocked while 17 and 21 are open, and 36 and 37 form the gap between 34..35 and 38..42.
    // The pair (58, 54) starts above its end, so no percentage can lie in it.
    const Case cases[] = {
        {eTrack::canyon2, {18, 20, 34, 35, 38, 42, 57, 62}, {0, 17, 21, 33, 36, 37, 43, 56, 63, 100}},
        {eTrack::alps1, {10, 13, 25, 29, 34, 39}, {56, 58, 54, 9, 14}}, // its pair (58, 54) blocks nothing
        {eTrack::parking, {0}, {1, 50, 100}},
    };
    for (const Case& c : cases) {
        // The same view answers for all three tracks, so it must look up the track each time it is
        // asked and not keep the one from its creation.
        CONST::TRACK_TYPE = c.track;
        for (const bool allowed : {false, true})
            for (const int percent : allowed ? c.open : c.blocked) {
                SCOPED_TRACE(std::string(TrackTypeName(c.track)) + " at " + std::to_string(percent) + " %");
                SetProgress(percent);
                // Makes sure the car reports exactly this percentage. If rounding gave the one
                // next to it, a case at a zone's edge would test the wrong side.
                ASSERT_EQ(car->GetCurrentTrackPercent(), percent);
                EXPECT_EQ(overhead->CanBeActive(), allowed);
            }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // A stored track past the table is refused, with one warning however often it is asked.
    for (const eTrack track : {eTrack::qty, eTrack::current}) {
        SCOPED_TRACE(static_cast<int>(track));
        // A new view for each track, so that a warning already given by an earlier one cannot keep
        // this one silent.
        auto* fresh = AddView<CameraMyspace>();
        CONST::TRACK_TYPE = track;
        log.Clear();
        EXPECT_FALSE(fresh->CanBeActive());
        EXPECT_FALSE(fresh->CanBeActive());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning,
                                       "track " + std::to_string(static_cast<int>(track)) + " is out of range 0..12"));
    }
}

TEST_F(ReplayViewsTest, TheOverheadViewSnapsIntoPlaceOnActivationAndThenFollowsWithTheBaseSmoothing) {
    const Quaternion heading = Quaternion::Euler(0.0f, 25.0f, 0.0f);
    PlaceCar({0.0f, 0.6f, 0.0f}, heading);
    const engine::Transform* t = car->GetTransform();
    // The offsets run along the car's axes: 7.2 m right, 34.94 m ahead and 34 m up, 49.3 m from
    // the car in all. The heading of 25 degrees would expose offsets taken along the world's axes.
    const Vector3 goal = t->Position() + t->Right() * 7.2f + t->Forward() * 34.94f + t->Up() * 34.0f;
    auto* overhead = AddView<CameraMyspace>();
    Frame(kFrameReal); // its start

    // Without obstacles the view stands at its goal and looks at the car.
    overhead->SetIsActive(true);
    // Checked before any frame: the activation alone must bring the view all the way.
    EXPECT_TRUE(VectorNear(View()->Position(), goal, 1e-3f));
    Frame(kFrameReal);
    EXPECT_TRUE(VectorNear(View()->Position(), goal, 1e-3f));
    EXPECT_TRUE(LooksAt(AboveCar(0.5f)));

    // A ceiling at 20 m: the probe sphere (radius 1.5) stops 18.5 m up, on the line to the goal.
    const Vector3 up = (goal - t->Position()).Normalized();
    // Scales the direction to the goal so that its height comes out at 18.5 m. From the car at 0.6
    // m that is a climb of 17.9 m, or about 25.9 m along the line, which leaves some 23.3 m to the
    // goal and a tolerance of about 0.23 m.
    const Vector3 underCeiling = t->Position() + up * ((18.5f - t->Position().y) / up.y);
    engine::GameObject* ceiling = MakeObstacle({0.0f, 20.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
    // The snap belongs to the activation, so the view is switched off and on again; left active,
    // it would only ease toward the new place.
    overhead->SetIsActive(false);
    overhead->SetIsActive(true); // lands there at once (rate 3000: within 1 % of the way)
    EXPECT_TRUE(VectorNear(View()->Position(), underCeiling, 0.01f * Vector3::Distance(underCeiling, goal)));
    EXPECT_TRUE(LooksAt(AboveCar(0.5f)));

    // Taken away, the view eases back toward the goal over several frames.
    engine::Object::DestroyImmediate(ceiling);
    // Without the sync the next probe could still meet the collider that was just destroyed.
    engine::Physics::SyncTransforms();
    float lastGap = Vector3::Distance(View()->Position(), goal);
    for (int frame = 0; frame < 3; ++frame) {
        Frame(kFrameReal);
        const float gap = Vector3::Distance(View()->Position(), goal);
        // Each frame must close between 10 and 90 percent of what is left: from 23.3 m the first
        // may end anywhere between 2.3 and 21 m. The upper bound catches a view that hardly moves,
        // the lower one a snap rate that stayed on after the activation.
        EXPECT_LT(gap, lastGap * 0.9f);
        EXPECT_GT(gap, lastGap * 0.1f);
        lastGap = gap;
    }
}

// ---- The look-back and wheel views ----

TEST_F(ReplayViewsTest, TheLookBackViewStandsAheadOfTheCarAndLooksAtItAtTheLayoutsHeight) {
    struct Case {
        UIType layout;
        float lookHeight;
    };
    for (const Case c : {Case{UIType::UIRetina, 0.5f}, Case{UIType::UIIphone5, 1.0f}, Case{UIType::UIIphone5Retina, 1.0f},
                         Case{UIType::UIAndroidTablet, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        // Set before the view is made, because its start reads the layout once; that is also why
        // each layout gets a new view.
        CONST::GAME_UI = c.layout;
        auto* lookBack = AddView<CameraLookBack>();
        Frame(kFrameReal); // its start reads the layout
        // Pitched, turned and rolled, so that offsets along the world's axes would miss the place.
        // The view itself must still come out upright.
        PlaceCar({-6.0f, 1.0f, 12.0f}, Quaternion::Euler(8.0f, 130.0f, -4.0f));
        lookBack->SetIsActive(true);
        Frame(kFrameReal);
        const engine::Transform* t = car->GetTransform();
        EXPECT_TRUE(VectorNear(View()->Position(), t->Position() + t->Forward() * 11.36f + t->Up() * 3.8f, 1e-3f));
        EXPECT_TRUE(LooksAt(AboveCar(c.lookHeight)));
        EXPECT_FLOAT_EQ(lookBack->m_YOffset, c.lookHeight);
        engine::Object::DestroyImmediate(lookBack);
    }
}

TEST_F(ReplayViewsTest, TheWheelViewsStandBesideTheFrontRightWheelTurnedAboutTheWorldUpInRadians) {
    struct Case {
        const char* what;
        std::function<CameraWheel*()> make;
        // Not a point in the world but three lengths along the car's axes, with forward in y and
        // up in z. The first view thus stands 1.79 m to the right of the wheel, 8.2 m behind it
        // and 0.23 m above.
        Vector3 offsets; // right, forward, up
        float degrees;   // the radians' turn, the same as m_rotateAngle
    };
    const Case cases[] = {
        {"CameraWheel", [this] { return AddView<CameraWheel>(); }, {1.79f, -8.2f, 0.23f}, -13.54f},
        {"CameraWheelMirror", [this] { return AddView<CameraWheelMirror>(); }, {-3.33f, -7.26f, 0.23f}, 3.65f},
    };
    // Tilted, so that a turn about the car's own up would show.
    const Quaternion carTurn = Quaternion::Euler(10.0f, 30.0f, 6.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceCar({2.0f, 0.6f, 5.0f}, carTurn);
        CameraWheel* wheelView = c.make();
        Frame(kFrameReal); // its start takes the wheel
        const engine::Transform* wheel = car->GetWheelTransform(eCarWheel::wheel_fr);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheelView->m_wheelTransform.Get(), wheel);
        wheelView->SetIsActive(true);
        Frame(kFrameReal);
        const engine::Transform* t = car->GetTransform();
        const Vector3 goal =
            wheel->Position() + t->Right() * c.offsets.x + t->Forward() * c.offsets.y + t->Up() * c.offsets.z;
        EXPECT_TRUE(VectorNear(View()->Position(), goal, 1e-3f));
        // The turn stands on the left, so it is applied after the car's rotation and about the
        // world's up. The other way round it would turn about the car's own tilted up. The view
        // takes its rotation from the car and does not aim at the wheel.
        EXPECT_TRUE(SameRotation(View()->Rotation(), Quaternion::AngleAxis(c.degrees, Vector3::up) * carTurn, 0.01));
        wheelView->SetIsActive(false);
        engine::Object::DestroyImmediate(wheelView);
    }
}

// ---- Scene cameras and views without a player car (no base needed) ----

using drift::testing::ReplayCameraTest;

TEST_F(ReplayCameraTest, ASceneCameraTakesTheStoredReplayFieldOfViewAndLooksAboveThePlayerUnlessSmooth) {
    struct Case {
        const char* what;
        int stored; // 0: nothing stored
        float fieldOfView;
    };
    // The case with nothing stored has to come first, since the value stored by the second would
    // still be there for it.
    for (const Case c : {Case{"nothing stored", 0, 15.0f}, Case{"22 stored", 22, 22.0f}}) {
        SCOPED_TRACE(c.what);
        if (c.stored) PlayerPrefsExt::SetInt(CONST::KEY_REPLAY_CAM_FOV, c.stored);
        engine::GameObject* sceneCamera = engine::GameObject::Create("replay_cam_scene");
        auto* lens = sceneCamera->AddComponent<engine::Camera>();
        sceneCamera->GetTransform()->SetPosition({40.0f, 15.0f, -20.0f});
        auto* lookAt = sceneCamera->AddComponent<SmoothLookAt>();
        PlaceCar({3.0f, 0.6f, 9.0f}, Quaternion::Euler(0.0f, 0.0f, 30.0f));
        Frame(kFrameReal);
        EXPECT_FLOAT_EQ(lens->FieldOfView(), c.fieldOfView);
        ASSERT_EQ(lookAt->target.Get(), car->GetTransform()); // the car is tagged "player"
        const engine::Transform* t = car->GetTransform();
        // Reads both transforms anew at each call, so the same check serves after the car has
        // moved. With the car rolled by 30 degrees the point 2 m along its up lies 1 m to the
        // side, which tells it from one straight above.
        const auto looksAtCar = [&] {
            const engine::Transform* own = sceneCamera->GetTransform();
            return SameRotation(own->Rotation(),
                                Quaternion::LookRotation(t->Position() + t->Up() * 2.0f - own->Position()), 0.01);
        };
        EXPECT_TRUE(looksAtCar());

        lookAt->smooth = true;
        // Seen from the camera this swings the car's bearing by at least 6 degrees, too much for
        // the smoothed turn to make up in the single frame that follows. With smoothing off, one
        // frame is enough.
        PlaceCar({-30.0f, 0.6f, 50.0f});
        Frame(kFrameReal);
        EXPECT_FALSE(looksAtCar());
        lookAt->smooth = false;
        Frame(kFrameReal);
        EXPECT_TRUE(looksAtCar());
        engine::Object::DestroyImmediate(sceneCamera);
    }
}

TEST_F(ReplayCameraTest, ViewsMadeWithoutAPlayerCarLeaveTheViewAloneAndAnswerSafely) {
    // With a point in place, the null answer from the closest view further down can only come from
    // the missing car.
    MakePoint("replaycam_01", {10.0f, 5.0f, 0.0f});
    // Has to happen before the views are made, as they look for the car when they are created.
    controller->SetPlayer(nullptr);
    const Quaternion turn = Quaternion::Euler(3.0f, 33.0f, 0.0f);
    struct Case {
        const char* what;
        std::function<CameraBase*(engine::GameObject*)> make;
    };
    const Case cases[] = {
        {"CameraClosest", [](engine::GameObject* o) { return o->AddComponent<CameraClosest>(); }},
        {"CameraNode", [](engine::GameObject* o) { return o->AddComponent<CameraNode>(); }},
        {"CameraMyspace", [](engine::GameObject* o) { return o->AddComponent<CameraMyspace>(); }},
        {"CameraLookBack", [](engine::GameObject* o) { return o->AddComponent<CameraLookBack>(); }},
        {"CameraWheel", [](engine::GameObject* o) { return o->AddComponent<CameraWheel>(); }},
        {"CameraWheelMirror", [](engine::GameObject* o) { return o->AddComponent<CameraWheelMirror>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraBase* made = c.make(car->GetGameObject());
        Frame(kFrameReal); // its start
        // Set after the start, so that the pose checked below also has to survive an activation,
        // three active frames and a switch-off.
        View()->SetPositionAndRotation({4.0f, 5.0f, 6.0f}, turn);
        made->SetIsActive(true);
        Frames(3, kFrameReal);
        made->SetIsActive(false);
        Frame(kFrameReal);
        EXPECT_TRUE(VectorNear(View()->Position(), {4.0f, 5.0f, 6.0f}));
        EXPECT_TRUE(SameRotation(View()->Rotation(), turn));
        // The shared loop knows only the base type; the casts pick out the two views that have
        // questions of their own to answer without a car.
        if (auto* closest = dynamic_cast<CameraClosest*>(made)) {
            float distance = 0.0f;
            EXPECT_EQ(closest->GetClosestReplayCamera(distance), nullptr);
            EXPECT_EQ(distance, CameraClosest::kNoCameraDistance);
            EXPECT_FALSE(closest->IsCarTooClose());
        }
        if (const auto* overhead = dynamic_cast<CameraMyspace*>(made)) {
            EXPECT_FALSE(overhead->CanBeActive());
        }
    }
    // Each one says why it does nothing (the base's creation step); nothing else goes wrong.
    for (const engine::LogMessage& message : log.Messages()) {
        // Only errors are compared, and the text is matched by its beginning, so whatever follows
        // it may differ.
        if (message.level == engine::LogLevel::Error) {
            EXPECT_TRUE(message.text.starts_with("Cannot find car in this game object!")) << message.text;
        }
    }
}

} // namespace replay_cameras_test
