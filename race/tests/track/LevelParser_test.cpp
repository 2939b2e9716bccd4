/*
 * Builds small scenes out of named objects, runs the level parser over them and checks what the
 * names alone bring about: layers, tags, colliders, rigid bodies, entries in the race controller's
 * lists, and deletions. The shared fixture makes a race object that carries controller and parser,
 * plus a track root with an "environment" child; a test hangs hosts and markers under that root,
 * calls setupLevel and looks at the outcome. Most deletions are carried out only by Frame(), so
 * checks on doomed objects come before it and checks on survivors after it. Tables of rows drive
 * the cases that differ only in names and expected values. The last suite leaves the hand-made
 * scenes and parses 13 stored tracks, following their linked checkpoints from the first to the
 * last.
 */
#include "race/track/LevelParser.h"

#include "devtools/TrackContentGenerator.h"
#include "race/track/CheckPoint.h"
#include "race/flow/GameController.h"
#include "race/track/TransformResetter.h"
#include "race/track/TutorialEvent.h"
#include "race/testing/BareRace.h"
#include "vehicle/ghost/AIPath.h"
#include "vehicle/ghost/AIPathController.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/CaseName.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/StringFormat.h"
#include "engine/text/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace LevelParser_test {

using engine::GameObject;
using engine::Handle;
using engine::LogLevel;
using engine::Vector3;

// Common scene for the hand-made tests. Hosts hang beside "environment" under the same root, not
// below it, because the parser looks "environment" up by name and walks the whole tree that
// contains it.
class LevelParserTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A 2 x 2 x 4 box around (0, 1, 0): a fitted box collider shows these bounds.
        for (const Vector3& v : {Vector3(-1, 0, -2), Vector3(1, 0, -2), Vector3(-1, 2, 2), Vector3(1, 2, 2)})
            m_mesh.vertices.push_back(v);
        // Two triangles join the four corners into one sloping sheet, from y 0 at z -2 up to y 2
        // at z 2. Only the bounds matter: (-1, 0, -2) to (1, 2, 2) gives size (2, 2, 4) and centre
        // (0, 1, 0), the values the collider checks compare with.
        m_mesh.triangles = {0, 1, 2, 1, 3, 2};
        m_mesh.RecalculateBounds();
        controller = drift::testing::MakeBareRaceController(GameController::GameState::GameInactive, &log);
        GameObject* race = controller->GetGameObject();
        // Controller, path controller and parser share one object. The path controller receives
        // the sorted checkpoints when setupCheckpoints runs, so tests calling that method need it
        // present.
        race->AddComponent<AIPathController>();
        parser = race->AddComponent<LevelParser>();
        root = GameObject::Create("rootenv");
        Make("environment", root);
    }

    /// An object under `parent` (a root without one); `drawn` gives it the test mesh and a renderer.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool drawn = false) {
        GameObject* go = GameObject::Create(name);
        // With false the new object keeps its local pose and so lands on its parent: below a host
        // at (3, 1, 7) it also stands at height 1, which the height check in MarkerRowTest relies
        // on.
        if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
        if (drawn) {
            // The filter points at the fixture's own mesh instead of a copy, so m_mesh has to
            // outlive the objects, and a collider's mesh can be compared with &m_mesh.
            go->AddComponent<engine::MeshFilter>()->SetSharedMesh(&m_mesh);
            go->AddComponent<engine::MeshRenderer>();
        }
        return go;
    }
    /// A drawn host under the track root with one marker below it.
    GameObject* Marked(const std::string& hostName, const std::string& markerName) {
        // Only the host is drawn. A collider fitted to the test mesh therefore proves that the
        // parser took the mesh from the host and not from the marker.
        GameObject* host = Make(hostName, root, true);
        Make(markerName, host);
        return host;
    }

    // Both parts must be gone. An object made without `drawn` passes as well, so the check says
    // something only about objects that had a mesh and a renderer. The tests call it after
    // Frame(), once removals have been carried out.
    static bool Stripped(const GameObject* go) {
        return !go->GetComponent<engine::Renderer>() && !go->GetComponent<engine::MeshFilter>();
    }
    static std::vector<std::string> NamesOf(const std::vector<Handle<GameObject>>& list) {
        std::vector<std::string> names;
        // A handle to a deleted object tests false; the placeholder text keeps the list's length
        // and avoids reading a name through an empty handle.
        for (const Handle<GameObject>& h : list) names.push_back(h ? h->GetName() : "(gone)");
        return names;
    }

    engine::Mesh m_mesh;
    // The scene owns the objects behind these three pointers. A test that destroys one of them
    // must not use its pointer afterwards.
    GameController* controller = nullptr;
    LevelParser* parser = nullptr;
    GameObject* root = nullptr;
};

// ---- The marker rows -----------------------------------------------------------------------

enum class Acts { OnHost, OnItself };
enum class Shape { None, Box, Mesh };
// Places in the race controller where an object can be registered. Start1 and Start2 are single
// slots, not lists; Registered counts them as 0 or 1 so that one loop can check them all.
enum class List { None, Replay, Intro, Spawn, CheckPoints, Laps, Dynamic, Start1, Start2, Tutorial };
// Host implies that the matched object goes too, since it is a child of the host.
enum class Gone { Nothing, Matched, Host };

// One marker name with everything it should cause. The trailing fields have defaults, so most rows
// stop at `gone`; a row that needs a later field must also write the ones before it, as reverb_01
// gives three zeros to reach "reverb_on".
struct MarkerRow {
    const char* marker;     // the matched object, a child of the drawn host "cp_0001"
    Acts acts;              // which object the row configures (the subject)
    int layer;              // of the subject
    const char* tag;
    Shape collider;
    bool trigger;
    bool stripped;
    List list;              // where the subject is registered (and nowhere else)
    Gone gone;              // what the end of the frame removes
    // Added to the host's starting height of 1: a row with 0.5 expects the subject at y 1.5.
    float raised = 0.0f;    // of the subject
    float mass = 0.0f;      // of its rigid body (0: none)
    float drag = 0.0f;
    const char* firstChild = nullptr; // of the matched object, before the walked child
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the row type's namespace.
// Failures then show the marker's name instead of a dump of bytes.
void PrintTo(const MarkerRow& row, std::ostream* os) { *os << row.marker; }

class MarkerRowTest : public LevelParserTest, public ::testing::WithParamInterface<MarkerRow> {
protected:
    std::size_t Registered(List list) const {
        switch (list) {
        case List::Replay: return controller->ReplayPointList().size();
        case List::Intro: return controller->IntroPointList().size();
        case List::Spawn: return controller->spawnPoints.size();
        case List::CheckPoints: return controller->Checkpoints().size();
        case List::Laps: return controller->LapPointList().size();
        case List::Dynamic: return controller->dynamicObjects.size();
        case List::Start1: return controller->StartPosition1() ? 1 : 0;
        case List::Start2: return controller->StartPosition2() ? 1 : 0;
        case List::Tutorial: return controller->GetTutotialTaskList().size();
        case List::None: return 0;
        }
        return 0;
    }
    // Reads the first element without a check, so the list must hold an entry. Checkpoints are
    // stored as components and are led back to their object. Tutorial falls to the default,
    // because its entries are TutorialEvent values and not objects.
    GameObject* Entry(List list) const {
        switch (list) {
        case List::Replay: return controller->ReplayPointList()[0].Get();
        case List::Intro: return controller->IntroPointList()[0].Get();
        case List::Spawn: return controller->spawnPoints[0].Get();
        case List::CheckPoints: return controller->Checkpoints()[0]->GetGameObject();
        case List::Laps: return controller->LapPointList()[0].Get();
        case List::Dynamic: return controller->dynamicObjects[0].Get();
        case List::Start1: return controller->StartPosition1();
        case List::Start2: return controller->StartPosition2();
        default: return nullptr;
        }
    }
};

TEST_P(MarkerRowTest, ConfiguresItsObjectRegistersItAndStillWalksTheChildren) {
    const MarkerRow& row = GetParam();
    // The checkpoint row reads its number from this name: "cp_0001" must give CheckPoint::number
    // 1.
    GameObject* host = Make("cp_0001", root, true);
    // Set before the children are made, so that they start from this place too. The height of 1
    // tells a raise relative to the host (1.5) from one set as an absolute height (0.5).
    host->GetTransform()->SetPosition(Vector3(3, 1, 7));
    GameObject* matched = Make(row.marker, host, true);
    // Has to come before `inner` so that it is child 0. For reverb_01 the first child decides the
    // zone's name; for task_01 it is the second child needed besides `inner`, as a task with a
    // single child makes no event.
    if (row.firstChild) Make(row.firstChild, matched);
    // A marker below the matched object: the walk must reach it even when the row deletes
    // the matched object or its host.
    GameObject* inner = Make("inner_01", matched, true);
    Make("box_collider", inner);
    GameObject* subject = row.acts == Acts::OnHost ? host : matched;
    // Handles turn empty when their object is deleted, whereas the raw pointers would dangle.
    // After Frame() they are the only way to ask whether the two still exist.
    const Handle<GameObject> hostHandle(host), matchedHandle(matched);

    // Decorative switches off, so that rows 4 to 8 show their deletion; reverb sound on.
    LevelParser::Switches switches;
    switches.hasRailingAlpha = switches.hasSun = switches.hasExtraTrees = switches.hasExtraCrowd =
        switches.hasExtraGlows = false;
    parser->setupLevel(switches);

    EXPECT_TRUE(hostHandle && matchedHandle) << "deletions wait for the end of the frame";
    EXPECT_EQ(inner->GetLayer(), 10) << "the walk went on below the matched object";
    EXPECT_NE(inner->GetComponent<engine::BoxCollider>(), nullptr);
    for (List list : {List::Replay, List::Intro, List::Spawn, List::CheckPoints, List::Laps, List::Dynamic,
                      List::Start1, List::Start2, List::Tutorial})
        EXPECT_EQ(Registered(list), list == row.list ? 1u : 0u) << "list " << static_cast<int>(list);
    // Checked before the frame ends, while host and matched object are both still alive. The
    // tutorial list is left out because its entry is an event, for which Entry has no object to
    // return.
    if (row.list != List::None && row.list != List::Tutorial) {
        EXPECT_EQ(Entry(row.list), subject);
    }

    Frame();
    // True only for Nothing: in Host rows the matched object disappears together with its parent.
    EXPECT_EQ(static_cast<bool>(matchedHandle), row.gone == Gone::Nothing);
    EXPECT_EQ(static_cast<bool>(hostHandle), row.gone != Gone::Host);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    // In these rows the subject itself has been deleted, and the lines below would read through a
    // dangling pointer. "railing_01" stops here; "replay_camera" goes on, since its subject is the
    // host and only the marker was removed.
    if (row.gone == Gone::Host || (row.gone == Gone::Matched && row.acts == Acts::OnItself)) return;

    EXPECT_EQ(subject->GetLayer(), row.layer);
    EXPECT_EQ(subject->GetTag(), row.tag);
    EXPECT_EQ(Stripped(subject), row.stripped);
    EXPECT_NEAR(subject->GetTransform()->Position().y, 1.0f + row.raised, 1e-5f); // both start at the host's height
    auto* box = subject->GetComponent<engine::BoxCollider>();
    auto* mesh = subject->GetComponent<engine::MeshCollider>();
    EXPECT_EQ(box != nullptr, row.collider == Shape::Box);
    EXPECT_EQ(mesh != nullptr, row.collider == Shape::Mesh);
    if (box) {
        EXPECT_EQ(box->Size(), Vector3(2, 2, 4)) << "fitted to the mesh before the strip removed it";
        EXPECT_EQ(box->Center(), Vector3(0, 1, 0));
        EXPECT_EQ(box->IsTrigger(), row.trigger);
    }
    if (mesh) {
        EXPECT_EQ(mesh->SharedMesh(), &m_mesh) << "given the mesh before the strip removed it";
        EXPECT_EQ(mesh->IsTrigger(), row.trigger);
    }
    auto* body = subject->GetComponent<engine::Rigidbody>();
    ASSERT_EQ(body != nullptr, row.mass > 0.0f);
    if (body) {
        // These are read after a full frame, so a prop must not only be put to sleep by the parser
        // but still be asleep when the frame has passed.
        EXPECT_FLOAT_EQ(body->Mass(), row.mass);
        EXPECT_FLOAT_EQ(body->Drag(), row.drag);
        EXPECT_FLOAT_EQ(body->SleepThreshold(), 5.0f);
        EXPECT_FLOAT_EQ(body->SleepAngularThreshold(), 5.0f);
        EXPECT_TRUE(body->IsSleeping());
        EXPECT_NE(subject->GetComponent<TransformResetter>(), nullptr);
    }
    if (row.list == List::CheckPoints) {
        EXPECT_EQ(subject->GetComponent<CheckPoint>()->number, 1);
    }
}

// Rows whose subject is deleted (the railings, sun, extras and stopfall_trigger) still fill in
// layer, tag, collider and strip flag, but the test returns before comparing them. Changing those
// values there tests nothing; `list` and `gone` are compared for every row.
INSTANTIATE_TEST_SUITE_P(
    Rows, MarkerRowTest,
    ::testing::Values(
        MarkerRow{"replay_camera", Acts::OnHost, 15, "replayCam", Shape::None, false, true, List::Replay, Gone::Matched},
        MarkerRow{"preview_camera", Acts::OnHost, 0, "Untagged", Shape::None, false, true, List::Intro, Gone::Matched},
        MarkerRow{"spawn_location", Acts::OnHost, 0, "Untagged", Shape::None, false, true, List::Spawn, Gone::Matched},
        MarkerRow{"railing_01", Acts::OnItself, 0, "Untagged", Shape::None, false, false, List::None, Gone::Matched},
        MarkerRow{"railling_01", Acts::OnItself, 0, "Untagged", Shape::None, false, false, List::None, Gone::Matched},
        MarkerRow{"sun_glare_mesh", Acts::OnItself, 0, "Untagged", Shape::None, false, false, List::None, Gone::Matched},
        MarkerRow{"extra_trees_01", Acts::OnItself, 0, "Untagged", Shape::None, false, false, List::None, Gone::Matched},
        MarkerRow{"extra_crowd_01", Acts::OnItself, 0, "Untagged", Shape::None, false, false, List::None, Gone::Matched},
        MarkerRow{"extra_glows_01", Acts::OnItself, 0, "Untagged", Shape::None, false, false, List::None, Gone::Matched},
        MarkerRow{"checkpoint_trigger", Acts::OnHost, 12, "CheckPoint", Shape::Box, true, true, List::CheckPoints,
                  Gone::Matched},
        MarkerRow{"stopfall_trigger", Acts::OnHost, 0, "Untagged", Shape::None, false, false, List::None, Gone::Host},
        MarkerRow{"zone_trigger", Acts::OnHost, 13, "collision", Shape::Mesh, false, true, List::None, Gone::Matched, 0.5f},
        MarkerRow{"ditch_trigger", Acts::OnHost, 18, "collision", Shape::Mesh, false, true, List::None, Gone::Matched,
                  0.5f},
        MarkerRow{"status_trigger", Acts::OnHost, 21, "Untagged", Shape::Mesh, false, true, List::Laps, Gone::Matched},
        MarkerRow{"box_collider", Acts::OnHost, 10, "collision", Shape::Box, false, true, List::None, Gone::Matched},
        MarkerRow{"rigidbody_light", Acts::OnHost, 20, "collision", Shape::Box, false, false, List::Dynamic,
                  Gone::Matched, 0.0f, 1.0f, 1.0f},
        MarkerRow{"rigidbody_medium", Acts::OnHost, 20, "collision", Shape::Box, false, false, List::Dynamic,
                  Gone::Matched, 0.0f, 100.0f, 0.5f},
        MarkerRow{"rigidbody_heavy", Acts::OnHost, 20, "collision", Shape::Box, false, false, List::Dynamic,
                  Gone::Matched, 0.0f, 5.0f, 1.0f},
        MarkerRow{"mesh_collider", Acts::OnHost, 10, "collision", Shape::Mesh, false, true, List::None, Gone::Matched},
        MarkerRow{"flare_collider", Acts::OnHost, 26, "Untagged", Shape::Mesh, false, true, List::None, Gone::Matched},
        MarkerRow{"camera_collider", Acts::OnHost, 30, "Untagged", Shape::Mesh, false, true, List::None, Gone::Matched},
        MarkerRow{"reverb_01", Acts::OnItself, 19, "Untagged", Shape::Box, true, true, List::None, Gone::Nothing, 0.0f,
                  0.0f, 0.0f, "reverb_on"},
        MarkerRow{"terrain_type", Acts::OnHost, 31, "dirt", Shape::Mesh, false, true, List::None, Gone::Matched, 0.5f},
        MarkerRow{"start_01", Acts::OnItself, 0, "Untagged", Shape::None, false, true, List::Start1, Gone::Nothing},
        MarkerRow{"start_02", Acts::OnItself, 0, "Untagged", Shape::None, false, true, List::Start2, Gone::Nothing},
        MarkerRow{"task_01", Acts::OnItself, 0, "Untagged", Shape::None, false, false, List::Tutorial, Gone::Nothing,
                  0.0f, 0.0f, 0.0f, "camera1_node"}),
    [](const ::testing::TestParamInfo<MarkerRow>& info) { return engine::testing::CaseName(info.param.marker); });

// ---- Names ---------------------------------------------------------------------------------

struct NameCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters, digits and underscores only, as GoogleTest demands. The same holds for `what` in
    // the other case tables.
    const char* what;
    const char* host;
    const char* marker;
    int layer;
    const char* tag;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class NameMatchingTest : public LevelParserTest, public ::testing::WithParamInterface<NameCase> {};

// Layer and tag are read without a frame in between: the parser writes them during setupLevel, and
// only deletions wait.
TEST_P(NameMatchingTest, MarkersMatchInLowerCaseButWallAndSurfacesTestTheHostsOwnName) {
    const NameCase& c = GetParam();
    GameObject* host = Marked(c.host, c.marker);
    parser->setupLevel(LevelParser::Switches{});
    EXPECT_EQ(host->GetLayer(), c.layer);
    EXPECT_EQ(host->GetTag(), c.tag);
}

// Case counts in the host's name but not in the marker's: "BOX_COLLIDER" still matches, while
// "Wall_03" misses the wall rule and gets ground layer 10 instead of 25. Order counts as well:
// "big_wall_01" has the wall text, yet zone_trigger writes its own 13 last. For surfaces
// "ground_snow" gives snow but "snow_ground" falls back to dirt, so the text must not stand at the
// front.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameMatchingTest,
    ::testing::Values(NameCase{"MixedCaseMarker", "cp_0012", "Checkpoint_Trigger_12", 12, "CheckPoint"},
                      NameCase{"UpperCaseMarker", "barrier_01", "BOX_COLLIDER", 10, "collision"},
                      NameCase{"WallInLowerCase", "big_wall_03", "mesh_collider", 25, "collision"},
                      NameCase{"WallCapitalisedIsGround", "Wall_03", "mesh_collider", 10, "collision"},
                      NameCase{"ZoneOnAWallTakesTheLaterLayer", "big_wall_01", "zone_trigger", 13, "collision"},
                      NameCase{"DitchOnAWallTakesTheLaterLayer", "wall_ditch", "ditch_trigger", 18, "collision"},
                      NameCase{"SurfaceSnow", "ground_snow", "terrain_type", 31, "snow"},
                      NameCase{"SurfaceSnowDark", "ground_snowdark", "Terrain_Type_01", 31, "snow"},
                      NameCase{"SurfaceRoad", "ground_road", "terrain_type", 31, "road"},
                      NameCase{"SurfaceRoadCapitalisedIsDirt", "ground_Road", "terrain_type", 31, "dirt"},
                      NameCase{"SurfaceSnowInsideIsDirt", "snow_ground", "terrain_type", 31, "dirt"},
                      NameCase{"PrefixRuleNeedsTheStart", "cam_01", "my_camera_collider", 0, "Untagged"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.what); });

TEST_F(LevelParserTest, AFallStopperHostIsDeletedByItsMeshColliderMarkerAndGetsNothingElse) {
    GameObject* net = Marked("StopFall_net", "mesh_collider");
    GameObject* zone = Marked("stopfall_zone", "zone_trigger");
    const Handle<GameObject> netHandle(net), zoneHandle(zone);
    parser->setupLevel(LevelParser::Switches{});
    // Has to run before Frame(), which deletes both hosts. They still exist here, so the missing
    // collider and the untouched layer show that the parser gave up on them early and not merely
    // that they are gone.
    for (GameObject* host : {net, zone}) {
        EXPECT_EQ(host->GetComponent<engine::MeshCollider>(), nullptr) << host->GetName();
        EXPECT_EQ(host->GetLayer(), 0) << host->GetName();
        // A zone_trigger marker otherwise raises its host by 0.5, so height 0 shows that this step
        // was skipped too.
        EXPECT_EQ(host->GetTransform()->Position().y, 0.0f) << host->GetName();
    }
    // Calls the builder directly with the marker, which is still child 0 because its deletion is
    // pending. Callers must expect null for a fall-stopper host.
    EXPECT_EQ(parser->createMeshCollider(net->GetTransform()->GetChild(0)->GetGameObject()), nullptr);
    Frame();
    EXPECT_FALSE(netHandle);
    EXPECT_FALSE(zoneHandle);
}

// The name "camera_collider_task" meets the camera-collider row and the task row. The first acts
// on the host (layer 30, mesh collider), the second on the object itself and its children, so
// neither may end the matching for the other.
TEST_F(LevelParserTest, AnObjectMatchingTwoRowsGetsBoth) {
    GameObject* host = Make("camblock_01", root, true);
    GameObject* task = Make("camera_collider_task", host);
    GameObject* camera = Make("camera1", task, true);
    // The name holds "start" and "finish", so one object fills both `start` and `end` of the
    // event.
    GameObject* both = Make("start_finish", task, true); // two roles in one name
    GameObject* plain = Make("marker_01", task, true);   // no role
    parser->setupLevel(LevelParser::Switches{});

    EXPECT_EQ(host->GetLayer(), 30);
    EXPECT_NE(host->GetComponent<engine::MeshCollider>(), nullptr);
    ASSERT_EQ(controller->GetTutotialTaskList().size(), 1u);
    const TutorialEvent& event = controller->GetTutotialTaskList()[0];
    EXPECT_EQ(event.cam1.Get(), camera);
    EXPECT_EQ(event.start.Get(), both);
    EXPECT_EQ(event.end.Get(), both);
    EXPECT_FALSE(event.cam2 || event.cam3 || event.endGlow || event.followNode);
    EXPECT_EQ(plain->GetComponent<engine::BoxCollider>(), nullptr) << "a child without a role is no node";
    Frame(); // the task is deleted as a camera-collider marker at the end of the frame
    // The event stays in the controller's list after its objects are gone. Code that uses it later
    // has to test the handles first.
    EXPECT_FALSE(event.cam1);
}

TEST_F(LevelParserTest, TutorialNodesBecomeTriggersOnLayer25WithoutRenderParts) {
    GameObject* task = Make("task_drift", root);
    // Chosen to overlap: [2] and [4] both carry "endglow", so [4] replaces [2] in that role, and
    // [4] also holds "finish" and fills `end`. [1] differs from a valid role text only by its
    // capital C.
    GameObject* nodes[] = {Make("camera2", task, true), Make("Camera3", task, true), Make("endglow_01", task, true),
                           Make("replay_path", task, true), Make("two_finish_endglow", task, true)};
    parser->setupLevel(LevelParser::Switches{});
    Frame();
    // at() throws on an empty list, which fails the test cleanly, where [0] would be undefined
    // behaviour.
    const TutorialEvent& event = controller->GetTutotialTaskList().at(0);
    EXPECT_EQ(event.cam2.Get(), nodes[0]);
    EXPECT_FALSE(event.cam3) << "role texts are case-sensitive";
    EXPECT_EQ(event.endGlow.Get(), nodes[4]) << "the later child wins a role";
    EXPECT_EQ(event.followNode.Get(), nodes[3]);
    EXPECT_EQ(event.end.Get(), nodes[4]);
    // nodes[2] is included although it lost its role to nodes[4]: a child is turned into a trigger
    // when its name matches, whether or not it keeps the slot.
    for (GameObject* node : {nodes[0], nodes[2], nodes[3], nodes[4]}) {
        SCOPED_TRACE(node->GetName());
        EXPECT_EQ(node->GetTag(), "tutorial");
        EXPECT_EQ(node->GetLayer(), 25);
        EXPECT_TRUE(Stripped(node));
        // "two_finish_endglow" has two roles and would carry two boxes if the set-up ran once for
        // each role.
        ASSERT_EQ(node->GetComponents<engine::BoxCollider>().size(), 1u) << "configured once, whatever its roles";
        EXPECT_TRUE(node->GetComponent<engine::BoxCollider>()->IsTrigger());
        EXPECT_EQ(node->GetComponent<engine::BoxCollider>()->Size(), Vector3(2, 2, 4));
    }
    EXPECT_EQ(nodes[1]->GetLayer(), 0) << "a child without a role is left alone";
    EXPECT_FALSE(Stripped(nodes[1]));
}

// The lower limit: two children make an event, as the task_01 row shows, and one does not. The
// lone camera keeps its plain state even though its name would fit a role.
TEST_F(LevelParserTest, ATaskWithOneChildIsNoTutorialEvent) {
    GameObject* task = Make("task_01", root);
    GameObject* camera = Make("camera1", task, true);
    parser->setupLevel(LevelParser::Switches{});
    EXPECT_TRUE(controller->GetTutotialTaskList().empty());
    EXPECT_EQ(camera->GetComponent<engine::BoxCollider>(), nullptr);
}

// ---- Reverb zones --------------------------------------------------------------------------

struct ReverbCase {
    const char* what;
    // In creation order, which matters because only the first child is looked at.
    std::vector<const char*> children;
    bool hasReverbSound;
    const char* name;   // afterwards
    bool trigger;       // a trigger box
    // 19 once the zone has children, even with reverb sound off; 0 when it has none and is passed
    // over.
    int layer;
    bool error;
};

void PrintTo(const ReverbCase& c, std::ostream* os) { *os << c.what; }

class ReverbZoneTest : public LevelParserTest, public ::testing::WithParamInterface<ReverbCase> {};

TEST_P(ReverbZoneTest, TakesItsNameFromItsFirstChild) {
    const ReverbCase& c = GetParam();
    GameObject* zone = Make("reverb_tunnel", root, true);
    for (const char* child : c.children) Make(child, zone);
    LevelParser::Switches switches;
    switches.hasReverbSound = c.hasReverbSound;
    parser->setupLevel(switches);
    Frame();
    EXPECT_EQ(zone->GetName(), c.name);
    auto* box = zone->GetComponent<engine::BoxCollider>();
    // A false `trigger` accepts both a missing box and a box that is not a trigger; the two are
    // not told apart.
    EXPECT_EQ(box != nullptr && box->IsTrigger(), c.trigger);
    EXPECT_EQ(zone->GetLayer(), c.layer);
    EXPECT_EQ(Stripped(zone), !c.children.empty());
    EXPECT_EQ(log.HasContaining(LogLevel::Error, "Reverb zone has no off or on child !"), c.error);
    // Children such as "reverb_on" match the reverb rule themselves when the walk reaches them.
    // Having no children of their own they are skipped, just as the zone is in the NoChildren
    // case.
    for (engine::Transform* child : zone->GetTransform()->Children())
        EXPECT_EQ(child->GetGameObject()->GetLayer(), 0) << "a child marker without children is left alone";
}

// With "Reverb_Off_2" before "reverb_on" the zone becomes "rev_off": the first child is matched
// regardless of case and the second is ignored. "echo" in front hides a valid "reverb_on", so the
// name stays and an error is logged, yet the trigger is still built. Without reverb sound the zone
// gets its layer and loses its render parts, but is neither renamed nor made a trigger.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReverbZoneTest,
    ::testing::Values(ReverbCase{"OnChild", {"reverb_on"}, true, "rev_on", true, 19, false},
                      ReverbCase{"OffChildFirst", {"Reverb_Off_2", "reverb_on"}, true, "rev_off", true, 19, false},
                      ReverbCase{"NeitherKeepsTheName", {"echo", "reverb_on"}, true, "reverb_tunnel", true, 19, true},
                      ReverbCase{"NoReverbSound", {"reverb_on"}, false, "reverb_tunnel", false, 19, false},
                      ReverbCase{"NoChildren", {}, true, "reverb_tunnel", false, 0, false}),
    [](const ::testing::TestParamInfo<ReverbCase>& info) { return std::string(info.param.what); });

// ---- Switches, lists and the tree ----------------------------------------------------------

TEST_F(LevelParserTest, DecorationsStayUntouchedWhileTheirSwitchesAreOn) {
    std::vector<Handle<GameObject>> kept;
    for (const char* name : {"railing_01", "Railling_02", "sun_glare_mesh", "extra_trees_01", "extra_crowd_01",
                             "extra_glows_01"})
        kept.emplace_back(Make(name, root, true));
    // Default switches leave the decorations on, which is why MarkerRowTest has to turn five of
    // them off before it can see the deletions.
    parser->setupLevel(LevelParser::Switches{});
    Frame();
    for (const Handle<GameObject>& h : kept) {
        ASSERT_TRUE(h);
        EXPECT_FALSE(Stripped(h.Get())) << h->GetName();
    }
}

struct DynamicCase {
    const char* what;
    bool multiplayer;
    bool hasDynamicObjects;
    // Equals `multiplayer || !hasDynamicObjects`; the four cases cover the whole truth table.
    bool removed;
};

void PrintTo(const DynamicCase& c, std::ostream* os) { *os << c.what; }

class DynamicPropsTest : public LevelParserTest, public ::testing::WithParamInterface<DynamicCase> {};

TEST_P(DynamicPropsTest, ThePropsExistOnlyOutsideMultiplayerOnDevicesThatHaveThem) {
    const DynamicCase& c = GetParam();
    GameObject* dynamic = Make("dynamic", root);
    // A prop below "dynamic". If the group were removed only at the end of the frame, the walk
    // would still reach this cone and register it.
    Make("rigidbody_light", Make("cone_01", dynamic, true));
    GameObject* lookalike = Marked("Dynamic", "rigidbody_heavy"); // not named exactly "dynamic"
    const Handle<GameObject> handle(dynamic);
    LevelParser::Switches switches;
    switches.isMultiplayer = c.multiplayer;
    switches.hasDynamicObjects = c.hasDynamicObjects;
    parser->setupLevel(switches);
    EXPECT_EQ(static_cast<bool>(handle), !c.removed) << "removed at once, not at the end of the frame";
    // Two props exist, the cone and the lookalike. With the group removed only the lookalike is
    // left, so 1 instead of 2. It must be an ASSERT, because back() on an empty list is undefined.
    ASSERT_EQ(controller->dynamicObjects.size(), c.removed ? 1u : 2u);
    // The lookalike was made after the group, so in walk order it is the last entry in either
    // case.
    EXPECT_EQ(controller->dynamicObjects.back().Get(), lookalike);
}

INSTANTIATE_TEST_SUITE_P(Cases, DynamicPropsTest,
                         ::testing::Values(DynamicCase{"SinglePlayer", false, true, false},
                                           DynamicCase{"Multiplayer", true, true, true},
                                           DynamicCase{"DeviceWithoutProps", false, false, true},
                                           DynamicCase{"MultiplayerWithoutProps", true, false, true}),
                         [](const ::testing::TestParamInfo<DynamicCase>& info) { return std::string(info.param.what); });

// Names are created out of order and in mixed case on purpose. A plain byte-wise sort would put
// "Intro_02" before "intro_01", as capitals come first; the expected order 01, 02, 10 shows that
// case is ignored.
TEST_F(LevelParserTest, PointListsAreSortedByNameAndTheOthersKeepTheWalkOrder) {
    for (const char* name : {"intro_10", "Intro_02", "intro_01"}) Marked(name, "preview_camera");
    for (const char* name : {"replaycam_b", "REPLAYCAM_A"}) Marked(name, "replay_camera");
    for (const char* name : {"lap_0003_mesh", "lap_0001_mesh", "Lap_0002_mesh"}) Marked(name, "status_trigger");
    for (const char* name : {"spawn_02", "spawn_01"}) Marked(name, "spawn_location");
    for (const char* name : {"cp_0002", "cp_0001"}) Marked(name, "checkpoint_trigger");
    parser->setupLevel(LevelParser::Switches{});
    // Called although only the controller's list is checked: this step sorts checkpoints for the
    // AI path, and the test makes sure that the sorting leaves the controller's own list in walk
    // order.
    parser->setupCheckpoints();

    using Names = std::vector<std::string>;
    EXPECT_EQ(NamesOf(controller->IntroPointList()), (Names{"intro_01", "Intro_02", "intro_10"}));
    EXPECT_EQ(NamesOf(controller->ReplayPointList()), (Names{"REPLAYCAM_A", "replaycam_b"}));
    EXPECT_EQ(NamesOf(controller->LapPointList()), (Names{"lap_0001_mesh", "Lap_0002_mesh", "lap_0003_mesh"}));
    EXPECT_EQ(NamesOf(controller->spawnPoints), (Names{"spawn_02", "spawn_01"}));
    ASSERT_EQ(controller->Checkpoints().size(), 2u);
    EXPECT_EQ(controller->Checkpoints()[0]->GetName(), "cp_0002") << "the race controller's list is not reordered";
}

// getLastLap is static and finds the laps by name, so no parsing is needed and plain root objects
// will do. It counts up from 1 and stops at the first gap: with 1, 2 and 4 present the answer is
// 2, and without 1 it is null.
TEST_F(LevelParserTest, TheLastLapIsTheEndOfTheUnbrokenNumbering) {
    EXPECT_EQ(LevelParser::getLastLap(), nullptr);
    Make("lap_0002_mesh");
    EXPECT_EQ(LevelParser::getLastLap(), nullptr) << "without number 1";
    Make("lap_0001_mesh");
    Make("lap_0004_mesh");
    ASSERT_NE(LevelParser::getLastLap(), nullptr);
    EXPECT_EQ(LevelParser::getLastLap()->GetName(), "lap_0002_mesh") << "number 3 is missing";
}

TEST_F(LevelParserTest, TheWalkStartsAtTheTopOfEnvironmentsTreeAndRuntimeInvisiblesAreStripped) {
    // Puts a new top above "rootenv". The walk has to climb from "environment" past its direct
    // parent to this object, or it would miss `beside`.
    GameObject* top = Make("track_top");
    root->GetTransform()->SetParent(top->GetTransform(), false);
    GameObject* beside = Marked("barrier_01", "box_collider");
    // Moves the host out of "rootenv" to be its sibling, still within the tree that holds
    // "environment".
    beside->GetTransform()->SetParent(top->GetTransform(), false);
    GameObject* elsewhere = Marked("other_barrier", "box_collider"); // another tree of the scene
    // A null parent makes it a root of its own, so the walk never gets there and its marker has no
    // effect.
    elsewhere->GetTransform()->SetParent(nullptr);
    // Also a root outside the walked tree, yet it is stripped: it is looked up by name in the
    // scene and not met on the walk.
    GameObject* invisible = Make("OBJ_LMw_Render", nullptr, true); // found anywhere
    parser->setupLevel(LevelParser::Switches{});
    Frame();
    EXPECT_NE(beside->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(elsewhere->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(Stripped(invisible));
}

// ---- Failures ------------------------------------------------------------------------------

TEST_F(LevelParserTest, WithoutEnvironmentNothingIsBuilt) {
    // Must be immediate. With a deletion that waits for the end of the frame, setupLevel could
    // still find the object and would build the level.
    engine::Object::DestroyImmediate(GameObject::Find("environment"));
    GameObject* host = Marked("barrier_01", "box_collider");
    parser->setupLevel(LevelParser::Switches{});
    Frame();
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Parser cannot find level!"));
    EXPECT_EQ(host->GetComponent<engine::BoxCollider>(), nullptr);
    // The marker is still there after a frame, so the early exit deletes nothing either.
    EXPECT_EQ(host->GetTransform()->ChildCount(), 1);
}

TEST_F(LevelParserTest, WithoutARaceControllerNothingIsBuilt) {
    // Destroys only the controller component; the race object and the parser on it live on, so
    // setupLevel can still be called. From here on `controller` must not be used.
    engine::Object::DestroyImmediate(controller);
    GameObject* host = Marked("barrier_01", "box_collider");
    parser->setupLevel(LevelParser::Switches{});
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "LevelParser.setupLevel: there is no race controller"));
    EXPECT_EQ(host->GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(LevelParserTest, AMarkerWithoutAHostIsIgnoredWithAWarning) {
    GameObject* marker = Make("checkpoint_trigger");
    // Called directly because the walk would not reach this marker: it is a root outside the tree
    // of "environment".
    parser->setupCheckPoint(marker);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning,
                                  "LevelParser.setupCheckPoint: the marker \"checkpoint_trigger\" is a root"));
    EXPECT_TRUE(controller->Checkpoints().empty());
}

TEST_F(LevelParserTest, AHostWithoutAMeshGetsAnEmptyMeshColliderAndAWarning) {
    // Made without `drawn`, unlike the hosts from Marked, so there is no mesh filter to take a
    // mesh from. The collider is added all the same, and users of it have to cope with a null
    // mesh.
    GameObject* host = Make("ground_01", root);
    Make("mesh_collider", host);
    parser->setupLevel(LevelParser::Switches{});
    ASSERT_NE(host->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(host->GetComponent<engine::MeshCollider>()->SharedMesh(), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "LevelParser.createMeshCollider: \"ground_01\" has no mesh"));
}

// ---- Committed tracks ----------------------------------------------------------------------

class CommittedTrackTest : public drift::testing::GameTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::InstallSceneFiles();
    }
    // The resource root is set through a static call and outlasts the test, so it is replaced here
    // for the tests that follow, after the base class has done its own clean-up.
    void TearDown() override {
        GameTest::TearDown();
        engine::Resources::SetRoot("");
    }
};

// Compares whole names, so "Checkpoint_Trigger" counts but "checkpoint_trigger_12" does not.
// `marker` must be given in lower case, as only the object's name is converted.
int CountMarkers(const GameObject* root, const std::string& marker) {
    int count = 0;
    root->VisitSubtree(true, [&](GameObject* go) {
        count += engine::ToLower(go->GetName()) == marker;
        return true;
    });
    return count;
}

TEST_P(CommittedTrackTest, BuildsCleanlyWithItsCheckpointsLinkedInOrderAndItsLapTriggersListed) {
    // The test's own race controller builds the track.
    ASSERT_TRUE(drift::content::LoadBareTrackScene("track_" + std::to_string(GetParam())));
    GameObject* rootenv = GameObject::Find("rootenv");
    ASSERT_NE(rootenv, nullptr);
    // Counted before parsing, because the parser deletes these markers and they could not be
    // counted afterwards.
    const int checkpointMarkers = CountMarkers(rootenv, "checkpoint_trigger");
    const int lapMarkers = CountMarkers(rootenv, "status_trigger");
    auto* controller = drift::testing::MakeBareRaceController(GameController::GameState::GameInactive, &log);
    GameObject* race = controller->GetGameObject();
    auto* paths = race->AddComponent<AIPathController>();
    auto* parser = race->AddComponent<LevelParser>();
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
    parser->setupLevel();
    parser->setupCheckpoints();
    Frame();
    // A stored track has to parse in silence: one message at warning level or above fails the test
    // and shows its text.
    for (const engine::LogMessage& m : log.Messages())
        EXPECT_LT(m.level, LogLevel::Warning) << m.text;

    ASSERT_EQ(controller->Checkpoints().size(), static_cast<std::size_t>(checkpointMarkers));
    ASSERT_EQ(paths->aiPathList.size(), 1u);
    // The copy sorted for the AI path, not the controller's list, which stays in walk order. The
    // two share their length, and front() and back() below need at least one entry.
    const std::vector<Handle<CheckPoint>>& sorted = paths->aiPathList[0]->checkPoints;
    ASSERT_EQ(sorted.size(), controller->Checkpoints().size());
    // Each line runs on in steps of one number from the first checkpoint to the last, through
    // either branch of the fork.
    for (int branch : {1, 2}) {
        // Both passes begin at checkpoint 1. On a track without a fork they simply cover the same
        // line twice.
        const CheckPoint* c = sorted.front().Get();
        ASSERT_EQ(c->number, 1);
        // Starts at 1 to count the first checkpoint, which the loop never enters as `next`.
        int visited = 1;
        while (const CheckPoint* next = c->nextCheckPoint.Get()) {
            EXPECT_EQ(next->number, c->number + 1) << next->GetName();
            // Checked only for checkpoints that have a successor. The last one has nothing to
            // point to and must keep a zero direction, which is tested after the loop.
            EXPECT_NEAR(c->trackDirection.Magnitude(), 1.0f, 1e-4f) << c->GetName();
            // Holds only in the second pass, at the step onto the fork: the link leads to split 1
            // while branch 2 is wanted. Once on branch b, the following checkpoints carry split id
            // 2 and the links are followed as they stand.
            if (next->IsSplitCheckpoint() && next->splitId != branch) {
                // The fork's main line links to branch a; branch b starts from its first checkpoint.
                ASSERT_EQ(branch, 2);
                // Looks up the twin with the same number: if the link leads to number 7, this
                // finds "cp_0007_b". Its back link must still name the checkpoint before the fork,
                // although that one does not link forward to it.
                next = GameObject::Find(engine::Format("cp_{0:0000}_b", next->number))->GetComponent<CheckPoint>();
                EXPECT_EQ(next->prevCheckpoint.Get(), c);
            }
            c = next;
            ++visited;
        }
        EXPECT_EQ(c, sorted.back().Get()) << "the line ends on the last checkpoint";
        EXPECT_EQ(c->trackDirection, Vector3::zero);
        // Needs at least 11 checkpoints on each line, so a track that has only a few, however well
        // linked, does not pass.
        EXPECT_GT(visited, 10);
    }
    for (const Handle<CheckPoint>& h : sorted) {
        EXPECT_GE(h->number, 1) << h->GetName();
        EXPECT_EQ(h->GetGameObject()->GetLayer(), 12);
        EXPECT_TRUE(h->GetComponent<engine::BoxCollider>()->IsTrigger());
    }

    const std::vector<Handle<GameObject>>& laps = controller->LapPointList();
    ASSERT_EQ(laps.size(), static_cast<std::size_t>(lapMarkers));
    // Guards laps.back() further down, as an empty list would satisfy the size check if the track
    // had no markers.
    ASSERT_GE(laps.size(), 1u);
    for (std::size_t i = 0; i < laps.size(); ++i) {
        // Index 0 must be "lap_0001_mesh", index 1 "lap_0002_mesh" and so on. This unbroken
        // numbering is what makes getLastLap agree with the last list entry below.
        EXPECT_EQ(laps[i]->GetName(), engine::Format("lap_{0:0000}_mesh", static_cast<int>(i) + 1));
        EXPECT_EQ(laps[i]->GetLayer(), 21);
        ASSERT_NE(laps[i]->GetComponent<engine::MeshCollider>(), nullptr);
        EXPECT_NE(laps[i]->GetComponent<engine::MeshCollider>()->SharedMesh(), nullptr);
    }
    EXPECT_EQ(LevelParser::getLastLap(), laps.back().Get());
    EXPECT_NE(controller->StartPosition1(), nullptr);
    EXPECT_NE(controller->StartPosition2(), nullptr);
}

// The upper end of Range is excluded, so the tracks are 1 to 13. To add one, raise the end to one
// more than its number.
INSTANTIATE_TEST_SUITE_P(Tracks, CommittedTrackTest, ::testing::Range(1, 14),
                         [](const ::testing::TestParamInfo<int>& info) { return "Track" + std::to_string(info.param); });

} // namespace LevelParser_test
