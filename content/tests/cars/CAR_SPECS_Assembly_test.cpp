/*
 * Builds whole cars through the three creation calls of CAR_SPECS (player, ghost, remote) and
 * checks the object tree, physics set-up and component links that come out. The first test runs
 * one long list of checks over a table of driver cases; the later tests look at single rules, such
 * as where a car type comes from, how long a ghost keeps its look and how wheel overrides count.
 * The player and ghost calls take no arguments: their input is static state in CONST, CHEATS and
 * the saved costumes. A test must therefore set that state before it calls the builder.
 */
#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/tests/cars/CarKitTest.h"
#include "race/replay/Recorder.h"
#include "vehicle/ghost/AICar.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/driving/DriverController.h"
#include "vehicle/audio/ReverbController.h"
#include "vehicle/driving/carController.h"
#include "vehicle/driving/carRemote.h"
#include "vehicle/driving/carWheel.h"

#include "engine/data/Mesh.h"
#include "engine/data/Material.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "foundation/game/GameUtil.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/PhysicMaterial.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CAR_SPECS_Assembly_test {

using drift::testing::CarKitTest;
using engine::GameObject;
using engine::LogLevel;

// The kit has default body templates for these three cars. A test that needs another car or
// another stage has to write it with Kit().WriteBody before it builds, or the builder logs an
// error and leaves out the body.
class CarAssemblyTest : public CarKitTest {
protected:
    std::vector<eCarType> Cars() const override {
        return {eCarType::car_mizuchi_srz, eCarType::car_vulture, eCarType::car_hydra_gsr};
    }
};

// One row of the table: how to set up the static state, how to build, and what the finished tree
// must look like. The loop calls prepare after the resets and before build, so what it sets is
// still there when the car is made.
struct DriverCase {
    const char* label;
    std::function<void()> prepare;
    std::function<GameObject*()> build;
    const char* rootName;
    const char* tag;
    // The three layers belong to the root, to its child car_col and to car_body below that. They
    // are listed apart because the clipping row moves car_col alone, from 11 to 0.
    int rootLayer, colLayer, bodyLayer;
    // hasCollider speaks of the convex mesh on car_col. The trigger box on car_body is expected in
    // every row, the loop-back one included.
    bool kinematic, hasCollider;
    // Compared as an ordered list, so attaching the same parts in another order fails the row too.
    std::vector<std::string> rootChildren;
    int recorders;
};

TEST_F(CarAssemblyTest, TheFinishedTreeOfEachDriverKind) {
    // The lists differ in two places. With the cone light, lightcone stands where headbeams stands
    // otherwise, and ReverbEffect follows AudioSources. That makes ten children against nine.
    const std::vector<std::string> withCone = {"car_col",         "Wheels",    "lightcone", "AudioSources",
                                               "ReverbEffect",    "Skidmarks", "tireSmoke", "tireSmoke_offtrack",
                                               "sparks_shuriken", "car_shadow"};
    const std::vector<std::string> withBeams = {"car_col",   "Wheels",    "headbeams",          "AudioSources",
                                                "Skidmarks", "tireSmoke", "tireSmoke_offtrack", "sparks_shuriken",
                                                "car_shadow"};
    // The fields are body kit, body colour, wheel, wheel colour, window tint and spoiler, all as
    // indices from 0. Here that means kit 0, colour 1, wheel 4, wheel colour 2, tint 3 and no
    // spoiler.
    const CarCostume costume{0, 1, 4, 2, 3, 0};
    const std::vector<DriverCase> cases = {
        {"player", [] {}, [] { return CAR_SPECS::CreatePlayerCarObject(); }, "Car_Player", "player", 11, 11, 24, false,
         true, withCone, 1},
        {"player clipping through walls", [] { CHEATS::s_clipThroughWalls = true; },
         [] { return CAR_SPECS::CreatePlayerCarObject(); }, "Car_Player", "player", 11, 0, 24, false, true, withCone,
         1},
        {"ghost",
         [&] {
             // With the flag set, the ghost wears AI_CAR_COSTUME as given. With it clear, the
             // builder would draw a random look, which might ask for a stage that this kit does
             // not have.
             CONST::AI_HAS_COSTUME = true;
             CONST::AI_CAR_COSTUME = costume;
         },
         [] { return CAR_SPECS::CreateAICarObject(); }, "Car_AI", "aiCar", 28, 28, 29, false, true, withBeams, 2},
        {"remote", [] {}, [&] { return CAR_SPECS::CreateRemoteCarObject(eCarType::car_mizuchi_srz, costume); },
         "RemoteCar", "player", 28, 28, 29, true, true, withBeams, 1},
        {"loop-back remote", [] { ConnectionManager::USE_LOOP_BACK = true; },
         [&] { return CAR_SPECS::CreateRemoteCarObject(eCarType::car_mizuchi_srz, costume); }, "RemoteCar", "player",
         28, 28, 29, true, false, withBeams, 1},
    };
    SetDevice(eDeviceClassQvn::FastDevice); // cone light for the player only; every effect on
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Both resets are needed between rows: wall clipping would otherwise put car_col on layer
        // 0 in the rows that follow it, and loop-back would take the hull away. They must come
        // before prepare, which sets the flags for this row.
        CHEATS::ResetForTesting();
        ConnectionManager::ResetForTesting();
        c.prepare();
        log.Clear();
        GameObject* root = c.build();
        // A failed ASSERT leaves the whole test function, so the rows after it do not run; a
        // failed EXPECT lets the loop go on.
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetName(), c.rootName);
        EXPECT_EQ(root->GetTag(), c.tag);
        EXPECT_EQ(root->GetLayer(), c.rootLayer);
        EXPECT_EQ(ChildNames(root), c.rootChildren);
        EXPECT_EQ(root->GetComponents<Recorder>().size(), static_cast<std::size_t>(c.recorders));
        EXPECT_TRUE(Messages(LogLevel::Error).empty());

        auto* rigidbody = root->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rigidbody, nullptr);
        // A single body on the root matters because the four wheel colliders are checked below to
        // be attached to this one.
        EXPECT_EQ(root->GetComponents<engine::Rigidbody>().size(), 1u);
        EXPECT_TRUE(rigidbody->UseGravity());
        EXPECT_FLOAT_EQ(rigidbody->Mass(), 2000.0f);
        EXPECT_FLOAT_EQ(rigidbody->Drag(), 5.0f);
        EXPECT_FLOAT_EQ(rigidbody->AngularDrag(), 500.0f);
        EXPECT_EQ(rigidbody->Interpolation(), engine::RigidbodyInterpolation::Interpolate);
        EXPECT_EQ(rigidbody->IsKinematic(), c.kinematic);
        // The wheel colliders, added after the weight distribution, put it back to the origin.
        EXPECT_EQ(rigidbody->CenterOfMass(), engine::Vector3::zero);

        GameObject* col = Child(root, "car_col");
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->GetLayer(), c.colLayer);
        // The hull is missing in the loop-back row by design, so its details are checked only
        // where it exists.
        auto* hull = col->GetComponent<engine::MeshCollider>();
        EXPECT_EQ(hull != nullptr, c.hasCollider);
        if (hull) {
            EXPECT_TRUE(hull->IsConvex());
            EXPECT_EQ(hull->SharedMesh(), engine::Resources::Load<engine::Mesh>("Meshes/col"));
            ASSERT_NE(hull->SharedMaterial(), nullptr);
            EXPECT_EQ(hull->SharedMaterial()->dynamicFriction, 0.0f);
            // Where Minimum decides, the lower friction of the two touching surfaces counts. A
            // hull with 0 against a wall with 0.6 gives 0, so the car slides along the wall
            // instead of sticking to it.
            EXPECT_EQ(hull->SharedMaterial()->frictionCombine, engine::PhysicMaterialCombine::Minimum);
        }
        GameObject* body = Child(col, "car_body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetLayer(), c.bodyLayer);
        auto* trigger = body->GetComponent<engine::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        // A trigger reports overlaps but does not push, so the box can enclose the body without
        // disturbing the hull on car_col.
        EXPECT_TRUE(trigger->IsTrigger());

        GameObject* wheels = Child(root, "Wheels");
        ASSERT_NE(wheels, nullptr);
        // Every wheel mesh is followed directly by its collider object, whose name is the mesh
        // name plus "_collision". The colliders are siblings of the meshes, not children.
        EXPECT_EQ(ChildNames(wheels),
                  (std::vector<std::string>{"wheel_FL_mesh", "wheel_FL_mesh_collision", "wheel_FR_mesh",
                                            "wheel_FR_mesh_collision", "wheel_RL_mesh", "wheel_RL_mesh_collision",
                                            "wheel_RR_mesh", "wheel_RR_mesh_collision"}));
        for (int i = 0; i < 4; ++i) {
            GameObject* mesh = Child(wheels, CAR_SPECS::GetWheelName(static_cast<eCarWheel>(i)));
            GameObject* wheel = Child(wheels, CAR_SPECS::GetWheelColliderName(static_cast<eCarWheel>(i)));
            EXPECT_EQ(mesh->GetLayer(), 11);
            EXPECT_EQ(wheel->GetTransform()->Position(), mesh->GetTransform()->Position());
            // The collider object takes the position of its mesh but not its rotation, so a turned
            // wheel mesh does not tilt the suspension direction.
            EXPECT_EQ(wheel->GetTransform()->Rotation(), engine::Quaternion::identity);
            auto* collider = wheel->GetComponent<engine::WheelCollider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_TRUE(collider->IsEnabled());
            EXPECT_EQ(collider->AttachedRigidbody(), rigidbody);
            EXPECT_FLOAT_EQ(collider->Radius(), 0.5f);
        }

        GameObject* sound = Child(root, "AudioSources");
        EXPECT_NE(sound->GetComponent<CarSoundController>(), nullptr);
        // The std::string is needed: comparing two const char pointers would compare addresses,
        // not text. The name picks out both player rows, which are also the rows with ReverbEffect
        // in their child list.
        EXPECT_EQ(root->GetComponent<ReverbController>() != nullptr, std::string(c.rootName) == "Car_Player");
        EXPECT_EQ(ChildNames(Child(root, "Skidmarks")),
                  (std::vector<std::string>{"skidMarkLocatorFrontRight", "skidMarkLocatorFrontLeft",
                                            "skidMarkLocatorBackRight", "skidMarkLocatorBackLeft"}));
        const engine::Vector3 marker =
            Child(Child(root, "Skidmarks"), "skidMarkLocatorBackLeft")->GetTransform()->Position();
        EXPECT_EQ(marker, engine::Vector3(0.8f, 0.05f, -1.3f)); // at the rear right wheel, on the ground
        EXPECT_NE(body->GetComponent<DriverController>(), nullptr);
        // The tree must be gone before the next row builds, so that two cars with equally named
        // parts do not stand in the scene together. DestroyImmediate does this at once, without
        // waiting for a frame.
        engine::Object::DestroyImmediate(root);
    }
}

// The three cars have different types, so a builder that reads the wrong source is caught: the
// player follows CAR_TYPE, the ghost AICAR_TYPE and the remote car its argument.
TEST_F(CarAssemblyTest, DrivingComponentsKnowTheirCarAndRecorders) {
    CONST::CAR_TYPE = eCarType::car_hydra_gsr;
    CONST::AICAR_TYPE = eCarType::car_vulture;
    CONST::AI_HAS_COSTUME = true;
    CONST::AI_CAR_COSTUME = CarCostume{};
    GameObject* player = CAR_SPECS::CreatePlayerCarObject();
    auto* driving = player->GetComponent<carController>();
    ASSERT_NE(driving, nullptr);
    EXPECT_EQ(driving->carType, eCarType::car_hydra_gsr);
    EXPECT_EQ(driving->recRef.Get(), player->GetComponent<Recorder>());

    GameObject* ghost = CAR_SPECS::CreateAICarObject();
    auto* ai = ghost->GetComponent<AICar>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->carType, eCarType::car_vulture);
    // The ghost's two recorders sit on the same object and differ only in their order: recRef
    // points to the first and m_replayer to the second. Adding them the other way round would swap
    // their roles.
    const std::vector<Recorder*> recorders = ghost->GetComponents<Recorder>();
    ASSERT_EQ(recorders.size(), 2u);
    EXPECT_EQ(ai->recRef.Get(), recorders[0]);
    EXPECT_EQ(ai->m_replayer.Get(), recorders[1]);

    GameObject* remote = CAR_SPECS::CreateRemoteCarObject(eCarType::car_mizuchi_srz, CarCostume{});
    EXPECT_EQ(remote->GetComponent<carRemote>()->carType, eCarType::car_mizuchi_srz);
    EXPECT_EQ(remote->GetComponent<carRemote>()->recRef.Get(), remote->GetComponent<Recorder>());
}

TEST_F(CarAssemblyTest, TheVultureHasWideRearWheelsAndKeepsItsCabin) {
    SetDevice(eDeviceClassQvn::SlowDevice); // a device that removes the interior of other cars
    CONST::CAR_TYPE = eCarType::car_vulture;
    GameObject* vulture = CAR_SPECS::CreatePlayerCarObject();
    // The builder reads CAR_TYPE during the call, so changing it between two calls puts two
    // different cars into one scene.
    CONST::CAR_TYPE = eCarType::car_mizuchi_srz;
    GameObject* other = CAR_SPECS::CreatePlayerCarObject();
    // Run a frame before searching, so that removals put off to the end of a frame have taken
    // place.
    Frame();

    GameObject* wheels = Child(vulture, "Wheels");
    // Indexed by eCarWheel: 0 and 1 are the front wheels, 2 and 3 the rear ones, here half as
    // large again (0.75 against 0.5).
    const float radii[] = {0.5f, 0.5f, 0.75f, 0.75f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(Child(wheels, CAR_SPECS::GetWheelColliderName(static_cast<eCarWheel>(i)))
                            ->GetComponent<engine::WheelCollider>()
                            ->Radius(),
                        radii[i]);
    GameObject* vultureBody = Child(Child(vulture, "car_col"), "car_body");
    EXPECT_NE(GameUtil::FindChildByName(vultureBody, "car_interior"), nullptr);
    EXPECT_NE(GameUtil::FindChildByName(vultureBody, "driver_driver"), nullptr);
    // The Vulture keeps its interior and driver meshes on this device but gets no
    // DriverController; the other car loses both meshes.
    EXPECT_EQ(vultureBody->GetComponent<DriverController>(), nullptr);
    GameObject* otherBody = Child(Child(other, "car_col"), "car_body");
    EXPECT_EQ(GameUtil::FindChildByName(otherBody, "car_interior"), nullptr);
    EXPECT_EQ(GameUtil::FindChildByName(otherBody, "driver_driver"), nullptr);
}

TEST_F(CarAssemblyTest, TheTutorialAlwaysBuildsItsOwnCarAndCostume) {
    // Stage 3 is the one template this car has in the kit. If the builder asked for another stage,
    // it would log an error and the checks for no errors and for car_body would fail.
    Kit().WriteBody(eCarType::car_combusta_ls, eCarStage::stage_3);
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial);
    // A decoy: the selected car gets a costume of ones, which the tutorial must ignore. Wheel 1
    // would show up as wheel02 instead of wheel27.
    CAR_CUSTOMIZATION::SetCarCostume(eCarType::car_mizuchi_srz, CarCostume{1, 1, 1, 1, 1, 1});
    CONST::CAR_TYPE = eCarType::car_mizuchi_srz;

    GameObject* root = CAR_SPECS::CreatePlayerCarObject();
    // The builder writes its choice back to CAR_TYPE, so code that reads it after the build sees
    // the tutorial car as well.
    EXPECT_EQ(CONST::CAR_TYPE, eCarType::car_combusta_ls);
    EXPECT_EQ(root->GetComponent<carController>()->carType, eCarType::car_combusta_ls);
    EXPECT_TRUE(Messages(LogLevel::Error).empty());
    GameObject* body = Child(Child(root, "car_col"), "car_body");
    ASSERT_NE(body, nullptr);
    // Stage 3 of car 18, spoiler 2 and wheel 26 (texture wheel27).
    EXPECT_NE(GameUtil::FindChildByName(body, "spoiler"), nullptr);
    const engine::Material* wheel =
        Child(Child(root, "Wheels"), "wheel_FL_mesh")->GetComponent<engine::Renderer>()->SharedMaterial();
    ASSERT_NE(wheel->GetMainTexture(), nullptr);
    EXPECT_EQ(wheel->GetMainTexture()->GetName(), "wheel27");
    EXPECT_NE(GameUtil::FindChildByName(body, "spoiler")->GetComponent<engine::Renderer>(), nullptr);
}

TEST_F(CarAssemblyTest, TheGhostKeepsItsCostumeUntilTheFlagClears) {
    // The random look can pick a body kit other than the default, so the three further stages must
    // exist or the draw could end in a car without a body.
    for (eCarStage stage : {eCarStage::stage_1, eCarStage::stage_2, eCarStage::stage_3})
        Kit().WriteBody(eCarType::car_mizuchi_srz, stage);
    CONST::AICAR_TYPE = eCarType::car_mizuchi_srz;
    engine::Random::InitState(7);
    CAR_SPECS::CreateAICarObject();
    ASSERT_TRUE(CONST::AI_HAS_COSTUME);
    const CarCostume first = CONST::AI_CAR_COSTUME;
    // Another seed makes a second draw visible: if the builder drew again, the costume would most
    // likely change.
    engine::Random::InitState(8);
    CAR_SPECS::CreateAICarObject();
    EXPECT_EQ(CONST::AI_CAR_COSTUME, first);

    // A chosen look is used as it stands.
    CONST::AI_CAR_COSTUME = CarCostume{0, 0, 4, 0, 0, 0};
    GameObject* chosen = CAR_SPECS::CreateAICarObject();
    EXPECT_EQ(Child(Child(chosen, "Wheels"), "wheel_FL_mesh")
                  ->GetComponent<engine::Renderer>()
                  ->SharedMaterial()
                  ->GetMainTexture()
                  ->GetName(),
              "wheel05");

    // Clearing the flag is how a new draw is requested. For seed 7 to give the first look again,
    // the builder must use up the same number of random values before the costume in both builds.
    CONST::AI_HAS_COSTUME = false;
    engine::Random::InitState(7);
    CAR_SPECS::CreateAICarObject();
    EXPECT_TRUE(CONST::AI_HAS_COSTUME);
    EXPECT_EQ(CONST::AI_CAR_COSTUME, first); // drawn afresh: the same seed, the same look
}

// The overrides are numbered like the textures, so the builder takes one off to get the wheel
// index: 5 becomes index 4, whose texture is wheel05.
TEST_F(CarAssemblyTest, TheWheelOverrideCountsFromOne) {
    CHEATS::s_carWheel = 5;
    CHEATS::s_aiWheel = 1;
    CONST::AI_HAS_COSTUME = true;
    // Wheel 30 would give wheel31, so finding wheel01 below proves that the override beats the
    // ghost's costume.
    CONST::AI_CAR_COSTUME = CarCostume{0, 0, 30, 0, 0, 0};
    GameObject* player = CAR_SPECS::CreatePlayerCarObject();
    GameObject* ghost = CAR_SPECS::CreateAICarObject();
    const auto texture = [&](GameObject* root) {
        return Child(Child(root, "Wheels"), "wheel_RR_mesh")
            ->GetComponent<engine::Renderer>()
            ->SharedMaterial()
            ->GetMainTexture()
            ->GetName();
    };
    EXPECT_EQ(texture(player), "wheel05"); // index 4
    EXPECT_EQ(texture(ghost), "wheel01");  // index 0
}

} // namespace CAR_SPECS_Assembly_test
