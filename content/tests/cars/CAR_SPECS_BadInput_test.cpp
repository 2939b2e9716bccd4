/*
 * Gives the car builders bad indices, lone overrides and incomplete templates, and checks that a
 * car still comes back with exactly the expected log messages. An index out of range gives a
 * warning and falls back to 0; a missing template or part gives an error, and the steps that
 * depend on it are skipped. A table holds the cases, and its loop resets the overrides, builds,
 * compares the messages and runs the check of the row. The last test empties the car data file
 * instead, and has to put it back for the tests after it.
 */
#include "content/cars/CAR_SPECS.h"
#include "content/tests/cars/CarKitTest.h"
#include "foundation/game/GameUtil.h"
#include "vehicle/driving/carRemote.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/data/Material.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CAR_SPECS_BadInput_test {

using drift::testing::CarKit;
using drift::testing::CarKitTest;
using engine::GameObject;
using engine::LogLevel;

// Templates with parts missing live in a kit of their own.
class CarBadInputTest : public CarKitTest {
protected:
    // The name keeps these files apart from the kits of other fixtures. For example, car_hydra_gsr
    // is written here without car_col, while the assembly tests need it whole.
    std::string KitName() const override { return "partial"; }
    // car_wada_r2 must stay out of this list: the row "no body template" depends on its template
    // being absent.
    std::vector<eCarType> Cars() const override { return {eCarType::car_mizuchi_srz, eCarType::car_rohr_turbo}; }
};

// build gets the kit so that a row can write its own templates just before it makes the car. Both
// message lists must match in full, so an extra message fails a row as much as a missing one.
struct BadCase {
    const char* label;
    std::function<GameObject*(CarKit&)> build;
    std::vector<std::string> warnings; // every warning of the build, in order
    std::vector<std::string> errors;
    std::function<void(GameObject*)> check;
};

// Without car_col the body hangs directly on the root, so the search then starts there.
GameObject* Body(GameObject* root) {
    GameObject* col = GameUtil::FindChildByName(root, "car_col");
    return GameUtil::FindChildByName(col ? col : root, "car_body");
}

TEST_F(CarBadInputTest, BadDataGivesOneMessagePerFaultAndStillACar) {
    // Begins the range warnings of the remote builder. The colour warnings further down come
    // without it, as they are raised elsewhere.
    const std::string op = "CAR_SPECS.CreateRemoteCarObject: ";
    const std::vector<BadCase> cases = {
        {"remote car out of range",
         [](CarKit&) { return CAR_SPECS::CreateRemoteCarObject(static_cast<eCarType>(21), CarCostume{}); },
         {op + "car 21 is out of range 0..20; using 0."},
         {},
         [](GameObject* root) { EXPECT_EQ(root->GetComponent<carRemote>()->carType, eCarType::car_mizuchi_srz); }},
        {"every remote part out of range",
         [](CarKit&) {
             // Kit 4 and wheel 42 are the first values past their ranges, tint -1 is the last one
             // below, and spoiler 9 is well outside. The two colours stay at 0, as they follow
             // other rules and have a row of their own.
             return CAR_SPECS::CreateRemoteCarObject(eCarType::car_mizuchi_srz, CarCostume{4, 0, 42, 0, -1, 9});
         },
         {op + "body kit 4 is out of range 0..3; using 0.", op + "wheel 42 is out of range 0..41; using 0.",
          op + "window tint -1 is out of range 0..14; using 0.", op + "spoiler 9 is out of range 0..3; using 0."},
         {},
         [](GameObject* root) {
             // Wheel index 0 has the texture wheel01, and spoiler 0 means no spoiler object at
             // all.
             EXPECT_EQ(GameUtil::FindChildByName(root, "wheel_FL_mesh")
                           ->GetComponent<engine::Renderer>()
                           ->SharedMaterial()
                           ->GetMainTexture()
                           ->GetName(),
                       "wheel01");
             EXPECT_EQ(GameUtil::FindChildByName(root, "spoiler"), nullptr);
         }},
        {"remote colours keep their own rules",
         [](CarKit&) {
             // Wheel colour 23 is the first bad one for a length of 23, since indices run from 0
             // to 22.
             return CAR_SPECS::CreateRemoteCarObject(eCarType::car_mizuchi_srz, CarCostume{0, -2, 0, 23, 0, 0});
         },
         // The wheel material is made when the body is painted and again by the graphics set-up.
         {"Wheel color index [23] > length:23", "ColorIndex[-2] out of range for car [car_mizuchi_srz]. Max = 25",
          "Wheel color index [23] > length:23"},
         {},
         [](GameObject*) {}},
        {"only the car override",
         [](CarKit&) {
             // The loop has set CAR_TYPE to car_mizuchi_srz, so a material named after car04 shows
             // that the override won.
             CHEATS::s_car = eCarType::car_rohr_turbo;
             return CAR_SPECS::CreatePlayerCarObject();
         },
         {},
         {},
         [](GameObject* root) {
             EXPECT_TRUE(Body(root)->GetComponent<engine::Renderer>()->SharedMaterial()->GetName().starts_with(
                 "car04_default_body"));
         }},
        {"only the stage override",
         [](CarKit& kit) {
             // The stage template has to exist before the build, or the row would log the error
             // for a missing template.
             kit.WriteBody(eCarType::car_mizuchi_srz, eCarStage::stage_2);
             CHEATS::s_carStage = eCarStage::stage_2;
             return CAR_SPECS::CreatePlayerCarObject();
         },
         {},
         {},
         [](GameObject* root) { EXPECT_NE(Body(root), nullptr); }},
        {"only the ghost's stage override",
         [](CarKit& kit) {
             kit.WriteBody(eCarType::car_mizuchi_srz, eCarStage::stage_1);
             // A fixed costume keeps the random draw out, so the stage can come only from the
             // override and not from a drawn body kit.
             CONST::AI_HAS_COSTUME = true;
             CONST::AI_CAR_COSTUME = CarCostume{};
             CHEATS::s_aiCarStage = eCarStage::stage_1;
             return CAR_SPECS::CreateAICarObject();
         },
         {},
         {},
         [](GameObject* root) { EXPECT_NE(Body(root), nullptr); }},
        {"no body template",
         [](CarKit&) {
             CONST::CAR_TYPE = eCarType::car_wada_r2;
             return CAR_SPECS::CreatePlayerCarObject();
         },
         {},
         {"CAR_SPECS.CreateCarObject: car car_wada_r2 has no body template \"Prefabs/InGame/Cars/car06_default\"; the "
          "car is built without a body."},
         [](GameObject* root) {
             // The root keeps its rigidbody, but nothing is attached below it, not even Wheels or
             // the effects.
             EXPECT_NE(root->GetComponent<engine::Rigidbody>(), nullptr);
             EXPECT_EQ(root->GetTransform()->ChildCount(), 0);
         }},
        {"a template without car_col and a wheel",
         [](CarKit& kit) {
             // The inner list names the parts to leave out of the template. One error names both
             // of them.
             kit.WriteBody(eCarType::car_hydra_gsr, eCarStage::stage_default, {{"car_col", "wheel_RL_mesh"}});
             CONST::CAR_TYPE = eCarType::car_hydra_gsr;
             return CAR_SPECS::CreatePlayerCarObject();
         },
         {},
         {"CAR_SPECS.CreateCarObject: car car_hydra_gsr (\"Prefabs/InGame/Cars/car08_default\") lacks car_col, "
          "wheel_RL_mesh; the steps that need them are skipped."},
         [](GameObject* root) {
             GameObject* body = GameUtil::FindChildByName(root, "car_body");
             ASSERT_NE(body, nullptr);
             // The body moves up to the root when car_col is missing, and just the wheel without a
             // mesh goes without a collider.
             EXPECT_EQ(body->GetTransform()->GetParent(), root->GetTransform());
             EXPECT_EQ(GameUtil::FindChildByName(root, "wheel_RL_mesh_collision"), nullptr);
             EXPECT_NE(GameUtil::FindChildByName(root, "wheel_RR_mesh_collision"), nullptr);
         }},
        {"a template without headbeams and no cone light",
         [](CarKit& kit) {
             kit.WriteBody(eCarType::car_vampire_svx, eCarStage::stage_default, {{"headbeams"}});
             CONST::CAR_TYPE = eCarType::car_vampire_svx;
             return CAR_SPECS::CreatePlayerCarObject();
         },
         {},
         {"CAR_SPECS.CreateCarObject: car car_vampire_svx (\"Prefabs/InGame/Cars/car02_default\") lacks headbeams; "
          "the steps that need them are skipped."},
         [](GameObject* root) { EXPECT_EQ(GameUtil::FindChildByName(root, "headbeams"), nullptr); }},
    };
    // The slow device has no cone light, so the last row really needs headbeams. It also adds no
    // light-map projection, whose warning about missing track data would otherwise turn up in the
    // lists.
    SetDevice(eDeviceClassQvn::SlowDevice);
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        CHEATS::ResetForTesting();
        // Rows change the car type, so it goes back to a car that the kit has.
        CONST::CAR_TYPE = eCarType::car_mizuchi_srz;
        log.Clear();
        GameObject* root = c.build(Kit());
        ASSERT_NE(root, nullptr);
        std::vector<std::string> warnings;
        // Warnings that begin with "Renderer problem..." are left out of the comparison; the
        // others must match in text and order.
        for (const std::string& text : Messages(LogLevel::Warning))
            if (!text.starts_with("Renderer problem...")) warnings.push_back(text);
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(Messages(LogLevel::Error), c.errors);
        c.check(root);
        engine::Object::DestroyImmediate(root);
    }
}

TEST_F(CarBadInputTest, WithoutWheelCollidersTheErrorNamesThemAndTheWeightDistributionStays) {
    Kit().Write("Resources/CarData.json", "{}");
    // CarData keeps what it has loaded, so it must be reset after every change to the file, or the
    // next build would still use the old colliders.
    CarData::ResetForTesting();
    GameObject* root = CAR_SPECS::CreatePlayerCarObject();
    // Put the file back before the checks, so that a failure below cannot leave the kit without
    // wheel colliders for a later test.
    Kit().Write("Resources/CarData.json", R"({"frontWheelCollider": {"asset": "Prefabs/WheelColliders/front"},
                                              "rearWheelCollider": {"asset": "Prefabs/WheelColliders/rear"}})");
    CarData::ResetForTesting();
    EXPECT_EQ(Messages(LogLevel::Error),
              std::vector<std::string>{
                  "CAR_SPECS.CreateCarObject: car car_mizuchi_srz (\"Prefabs/InGame/Cars/car01_default\") "
                  "lacks CarData.frontWheelCollider, CarData.rearWheelCollider; the steps that need "
                  "them are skipped."});
    // Four children are the bare meshes; with colliders there would be eight.
    EXPECT_EQ(GameUtil::FindChildByName(root, "Wheels")->GetTransform()->ChildCount(), 4);
    // Without wheel colliders the weight distribution (0.5 by default) stays: half a metre forward.
    EXPECT_EQ(root->GetComponent<engine::Rigidbody>()->CenterOfMass(), engine::Vector3(0, 0, 0.5f));
}

} // namespace CAR_SPECS_BadInput_test
