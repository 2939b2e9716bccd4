/*
 * Builds display cars through CAR_SPECS and checks the object tree that results: nodes, layers,
 * colliders, shaders, colours and texture paths. The main menu and the garage share one creation
 * call, and a flag decides which parts the car gets. Other cases cover the preload coroutine,
 * which keeps its car in a static handle, and the lens flares and smoke that are added to a
 * finished car. The static helpers look nodes up by name, so renaming a node in the car's
 * hierarchy breaks the checks here. Where a result depends on a coroutine or on per-frame work,
 * the test steps frames before it looks.
 */
#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/cars/WINDOW_SPECS.h"
#include "content/tests/cars/CarKitTest.h"
#include "foundation/game/GameUtil.h"
#include "race/dressing/FlareFade.h"
#include "vehicle/driving/DriverController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/Component.h"
#include "engine/data/Material.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LensFlare.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include "engine/data/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace CAR_SPECS_Showroom_test {

using drift::testing::CarKitTest;
using engine::GameObject;
using engine::LogLevel;

// Counts the preload routine's message.
class PreloadListener : public engine::MonoBehaviour {
    ENGINE_CLASS(PreloadListener, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<PreloadListener>& c) {
        // The preload coroutine is given this name as text, not a function pointer, so the string
        // here and the one passed to PreloadNextCar must stay the same.
        c.Method("OnPreloaded", &PreloadListener::OnPreloaded);
    }
    void OnPreloaded() { ++calls; }
    int calls = 0;
};

class ShowroomTest : public CarKitTest {
protected:
    // A null object, or one without a renderer, gives a null material. That lets the texture loop
    // below report a part by its asset name when it has no material.
    static engine::Material* SharedOf(GameObject* object) {
        auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
        return renderer ? renderer->SharedMaterial() : nullptr;
    }
    static GameObject* Find(GameObject* car, const char* name) { return GameUtil::FindChildByName(car, name); }
    // Sums over both headlights, and a headlight that is not found adds nothing. One flare on each
    // side gives 2, and a car without flares gives 0.
    static int Flares(GameObject* car, const char* flareName) {
        int count = 0;
        for (const char* light : {"headlight_L", "headlight_R"})
            if (GameObject* headlight = GameUtil::FindChildByName(car, light))
                count += static_cast<int>(CAR_SPECS::FindChildrenByName(headlight, flareName, true).size());
        return count;
    }
};

TEST_F(ShowroomTest, MainMenuAndGarageCars) {
    // Glass tint expected in the main menu alone. It is compared for exact equality, so the four
    // values must be the very ones the car set-up writes.
    const engine::Color mainMenuColor{0.29f, 0.47f, 0.52f, 1.0f};
    // Both variants run through the same checks, with isMainMenu inside the expected value, so a
    // difference between the two is stated once and tested from both sides.
    for (const bool isMainMenu : {true, false}) {
        SCOPED_TRACE(isMainMenu ? "main menu" : "garage");
        // The fifth costume value, 2, is the window colour that GetWindowColor(2) is compared with
        // below. The last argument, -1, means that no saved body colour is given.
        GameObject* car =
            CAR_SPECS::CreateShowRoomCar(eCarType::car_mizuchi_srz, CarCostume{0, 0, 0, 0, 2, 0}, isMainMenu, -1);
        ASSERT_NE(car, nullptr);
        Frame();
        EXPECT_EQ(car->GetComponent<engine::Rigidbody>(), nullptr);
        GameObject* windows = Find(car, "windows_mesh");
        // Layer and collider go together: the garage's glass is on layer 26 and has a mesh
        // collider, while the main menu's glass stays on layer 0 without one.
        EXPECT_EQ(windows->GetLayer(), isMainMenu ? 0 : 26);
        EXPECT_EQ(windows->GetComponent<engine::MeshCollider>() != nullptr, !isMainMenu);
        EXPECT_EQ(Flares(car, "carLensflare(Clone)"), isMainMenu ? 2 : 0);
        EXPECT_EQ(Child(car, "car_shadow") != nullptr, isMainMenu);
        EXPECT_EQ(Find(car, "driver_driver") != nullptr, isMainMenu);
        EXPECT_NE(Find(car, "car_interior"), nullptr);
        // Like the rigidbody above, the driver controller and the box collider belong to a car
        // that drives, so neither variant may carry them.
        EXPECT_EQ(car->GetComponent<DriverController>(), nullptr);
        EXPECT_EQ(car->GetComponent<engine::BoxCollider>(), nullptr);
        for (const char* off : {"headbeams", "reverselights", "headlights"})
            EXPECT_FALSE(Child(car, off)->ActiveSelf()) << off;
        // Brake lights are the one light node that differs: lit in the garage and off in the main
        // menu. The three nodes in the loop above are off in both.
        EXPECT_EQ(Child(car, "brakelights")->ActiveSelf(), !isMainMenu);
        // The collision node itself stays in the tree, but without a mesh filter it has no mesh to
        // draw.
        EXPECT_EQ(Child(car, "car_col")->GetComponent<engine::MeshFilter>(), nullptr);

        engine::Material* body = SharedOf(car);
        EXPECT_EQ(body->ShaderName(), QUALITY_SPECS::GetShowroomCarShader());
        // Compares pointers, not contents: the bumper must use the same material object as the
        // body, so that painting the body paints the bumper too.
        EXPECT_EQ(SharedOf(Child(car, "front_bumper_mesh")), body);
        engine::Material* w = SharedOf(windows);
        EXPECT_EQ(w->GetColor("_MaskColor"), WINDOW_SPECS::GetWindowColor(2));
        // Comparing the equality with isMainMenu checks two things at once: the tint is there in
        // the main menu, and it is absent in the garage.
        EXPECT_EQ(w->GetColor("_Color") == mainMenuColor, isMainMenu);
        if (!isMainMenu) {
            EXPECT_EQ(SharedOf(Child(car, "headlights"))->ShaderName(), "Tolmek/Lights/NoOffset");
        }
        // The showroom's own material copies are textured under their assets' names.
        const std::string main = QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::main, true);
        const std::vector<std::pair<GameObject*, const char*>> textured = {
            {car, "car01_default_body"},
            {Find(car, "front_bumper_mesh"), "car01_default_body"},
            {Find(car, "trim"), "car01_default_trim"},
        };
        for (const auto& [part, asset] : textured) {
            engine::Material* material = SharedOf(part);
            ASSERT_NE(material, nullptr) << asset;
            const engine::Texture* texture = material->GetMainTexture();
            EXPECT_EQ(texture ? texture->ResourcePath() : "", "Textures/Cars/" + main + "/" + asset)
                << part->GetName() << ": " << material->GetName();
        }
        // Destroyed at once and not at the end of a frame, so the garage pass does not start with
        // the main menu's car still in the scene.
        engine::Object::DestroyImmediate(car);
    }
}

TEST_F(ShowroomTest, TheSavedColourWinsOnlyInTheMainMenu) {
    struct ColorCase {
        bool isMainMenu;
        int colorIdx, costumeColor, shown;
    };
    // Read as main menu, saved colour, costume colour, expected colour. With a saved 5 and a
    // costume 3 the main menu shows 5 but the garage shows 3. A saved -1 means none, so the
    // costume's colour is used in both places.
    const std::vector<ColorCase> cases = {{true, -1, 3, 3}, {true, 5, 3, 5}, {false, 5, 3, 3}, {false, -1, 7, 7}};
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.colorIdx);
        CarCostume costume;
        costume.bodyColor = c.costumeColor;
        GameObject* car = CAR_SPECS::CreateShowRoomCar(eCarType::car_mizuchi_srz, costume, c.isMainMenu, c.colorIdx);
        // No frame is stepped first, so the body colour must already be set when CreateShowRoomCar
        // returns.
        EXPECT_EQ(SharedOf(car)->GetColor("_MaskColor"),
                  CAR_CUSTOMIZATION::GetCarColor(eCarType::car_mizuchi_srz, c.shown));
        engine::Object::DestroyImmediate(car);
    }
}

TEST_F(ShowroomTest, TheVultureShowsItsCabinUntouchedAndSpoilerZeroShowsNone) {
    Kit().WriteBody(eCarType::car_vulture, eCarStage::stage_default);
    GameObject* vulture = CAR_SPECS::CreateShowRoomCar(eCarType::car_vulture, CarCostume{}, false, -1);
    Frame();
    // This car keeps its driver in the garage too, unlike car_mizuchi_srz, which has one in the
    // main menu only.
    EXPECT_NE(Find(vulture, "driver_driver"), nullptr);
    // Only the costume pass textures the cabin; the interior step would use "carinterior".
    EXPECT_EQ(SharedOf(Find(vulture, "car_interior"))->GetMainTexture()->ResourcePath(),
              "Textures/Cars/Medium/car09_default_carinterior");
    // A default costume has spoiler 0, which leaves the node out altogether. The sixth costume
    // value of the next car, 3, makes the node appear.
    EXPECT_EQ(Find(vulture, "spoiler"), nullptr);
    GameObject* winged =
        CAR_SPECS::CreateShowRoomCar(eCarType::car_mizuchi_srz, CarCostume{0, 0, 0, 0, 0, 3}, false, -1);
    GameObject* spoiler = Find(winged, "spoiler");
    ASSERT_NE(spoiler, nullptr);
    EXPECT_EQ(SharedOf(spoiler)->ShaderName(), QUALITY_SPECS::GetSpoilerShader(true));
}

TEST_F(ShowroomTest, APreloadWaitsAFrameAndReplacesTheCarItHeld) {
    auto* listener = GameObject::Create("garage")->AddComponent<PreloadListener>();
    listener->StartCoroutine(
        CAR_SPECS::PreloadNextCar(eCarType::car_mizuchi_srz, CarCostume{}, listener, "OnPreloaded"));
    // Starting the coroutine runs it only up to its first wait, so no car exists until a frame has
    // passed.
    EXPECT_EQ(CAR_SPECS::nextCar.Get(), nullptr);
    Frame();
    GameObject* first = CAR_SPECS::nextCar.Get();
    ASSERT_NE(first, nullptr);
    // The car is held inactive, which keeps it out of sight while it waits to be used.
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(CAR_SPECS::prevCar.Get(), nullptr);

    // The raw pointer would dangle once the car is destroyed. The handle can still be asked, and
    // gives null for an object that is gone.
    engine::Handle<GameObject> old(first);
    listener->StartCoroutine(CAR_SPECS::PreloadNextCar(eCarType::car_mizuchi_srz, CarCostume{}, listener, ""));
    Frames(2);
    EXPECT_EQ(old.Get(), nullptr);
    // Checked together with the old handle: the first car must be gone and another one held, so
    // clearing the slot alone would not pass.
    ASSERT_NE(CAR_SPECS::nextCar.Get(), nullptr);
    EXPECT_EQ(listener->calls, 1); // no method name, no message
}

TEST_F(ShowroomTest, ReplayFlaresFadeAndTheirOccluderFollowsTheKinematicCar) {
    GameObject* root = CAR_SPECS::CreatePlayerCarObject();
    Frame();
    // Drops whatever the car's own set-up logged, so the convex hull check below covers the flare
    // step alone.
    log.Clear();
    // The car's set-up hides the headlights; the race shows them before it adds the flares.
    root->GetComponent<carController>()->ActivateHeadLightLensFlares(true);
    CAR_SPECS::AddLensFlares(*root, 0.7f, true, true);
    Frames(3);
    // This warning would mean that the occluder had been swapped for its convex hull. Its absence,
    // IsConvex being false and the unchanged mesh below together show that the body's real shape
    // is kept.
    EXPECT_FALSE(log.HasContaining(LogLevel::Warning, "convex hull is used"));
    EXPECT_TRUE(root->GetComponent<engine::Rigidbody>()->IsKinematic());
    GameObject* body = Find(root, "car_body");
    EXPECT_NE(body->GetComponent<engine::BoxCollider>(), nullptr); // the race trigger stays
    // The occluder sits on a child node of its own, which gives it a separate layer and leaves the
    // collider on the body alone.
    GameObject* lensCol = Child(body, "lens_col");
    ASSERT_NE(lensCol, nullptr);
    EXPECT_EQ(lensCol->GetLayer(), 26);
    auto* occluder = lensCol->GetComponent<engine::MeshCollider>();
    EXPECT_FALSE(occluder->IsConvex());
    EXPECT_EQ(occluder->SharedMesh(), engine::Resources::Load<engine::Mesh>("Meshes/body"));
    EXPECT_EQ(Flares(body, "carLensflareReplay"), 2);
    for (GameObject* flare : CAR_SPECS::FindChildrenByName(root, "carLensflareReplay", true)) {
        EXPECT_NE(flare->GetComponent<FlareFade>(), nullptr);
        // The brightness is the 0.7 passed to AddLensFlares above, handed on unscaled to both
        // flares.
        EXPECT_FLOAT_EQ(flare->GetComponent<engine::LensFlare>()->Brightness(), 0.7f);
        EXPECT_EQ(flare->GetTransform()->Position(), flare->GetTransform()->GetParent()->Position());
    }
}

TEST_F(ShowroomTest, MainMenuSmokeSitsBetweenTheRearWheels) {
    GameObject* car = CAR_SPECS::CreateShowRoomCar(eCarType::car_mizuchi_srz, CarCostume{}, true, -1);
    engine::ParticleSystem* smoke = CAR_SPECS::SetupMainMenuParticles(*car);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetGameObject()->GetName(), "tireSmoke");
    // An x of 0 puts the smoke on the centre line, and the negative z places it towards the rear.
    EXPECT_EQ(smoke->GetTransform()->Position(), engine::Vector3(0, 0.3f, -1.3f));
}

} // namespace CAR_SPECS_Showroom_test
