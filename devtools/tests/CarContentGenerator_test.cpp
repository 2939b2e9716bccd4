/*
 * Checks the car content in DRIFT_ASSETS_DIR at several depths: the bytes a fresh generation
 * gives, the names, materials and meshes inside the templates, the cars that the CAR_SPECS
 * builders make from them, the layer pairs that collide, and cars settling on a loaded track. The
 * tests share one fixture that points Resources at those assets and resets the static car state
 * before and after each test; the track test has a fixture of its own. The log is part of the
 * result: a call that returns an object but logs a warning on the way still fails the tests that
 * read Problems().
 */
#include "devtools/CarContentGenerator.h"

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/testing/GameTest.h"
#include "multiplayer/ConnectionManager.h"
#include "race/dressing/ShaderLightMapData.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/driving/carWheel.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Material.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFile.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace CarContentGenerator_test {

namespace fs = std::filesystem;
using drift::content::CarContent;
using engine::GameObject;
using engine::LogLevel;

// The committed assets, read through Resources on the desktop class.
class CarContentTest : public drift::testing::GameTest {
protected:
    // The static state outlives a single test, so each test starts by setting or resetting it. The
    // base SetUp runs first and its TearDown runs last, which keeps the base fixture in place
    // around everything done here.
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        CONST::DEVICE_CLASS = CarContent::kDesktopClass;
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
        CarData::ResetForTesting();
        CHEATS::ResetForTesting();
        ConnectionManager::ResetForTesting();
        ShaderLightMapData::ResetForTesting();
    }
    // Undoes SetUp after the test. The runtime is reset before the static data, and nextCar and
    // prevCar are cleared because static pointers would otherwise carry over into the next test.
    void TearDown() override {
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting();
        CHEATS::ResetForTesting();
        ShaderLightMapData::ResetForTesting();
        CAR_SPECS::nextCar = nullptr;
        CAR_SPECS::prevCar = nullptr;
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// Warnings and errors logged so far, but those `skip` accepts.
    std::vector<std::string> Problems(const std::function<bool(const std::string&)>& skip = {}) const {
        std::vector<std::string> texts;
        // An empty `skip` is tested before it is called, because calling an empty std::function
        // throws. Without a filter, every message above Info counts as a problem.
        for (const auto& message : log.Messages())
            if (message.level != LogLevel::Info && !(skip && skip(message.text))) texts.push_back(message.text);
        return texts;
    }

    // Casts 0 to kCarCount - 1 straight to eCarType, so the list is right only while the car
    // values run from zero without gaps.
    static std::vector<eCarType> AllCars() {
        std::vector<eCarType> cars;
        for (int c = 0; c < CAR_SPECS::kCarCount; ++c) cars.push_back(static_cast<eCarType>(c));
        return cars;
    }
};

// ---- Regeneration ----

std::set<std::string> FilesBelow(const fs::path& root, const fs::path& folder) {
    std::set<std::string> files;
    std::error_code ec;
    // A folder that does not exist gives an empty set instead of an exception. Paths are made
    // relative to `root`, not to `folder`, and use forward slashes, so sets taken from different
    // folders can be merged and compared as plain strings.
    if (!fs::exists(root / folder, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
}

// Compares in both directions. Each generated file is looked up among the committed ones, and each
// committed file that CarContent owns is looked up among the generated ones. The second direction
// keeps to owned paths, since other assets under the same root would otherwise be reported as left
// over.
TEST_F(CarContentTest, RegeneratingGivesTheCommittedFilesByteForByte) {
    std::string pattern = (fs::temp_directory_path() / "drift-car-content-XXXXXX").string();
    // mkdtemp creates the folder and writes its name over the six X characters in place, so it
    // needs the string's own writable buffer, and `pattern` holds the real path only after this
    // call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path fresh = pattern;
    const fs::path committed = DRIFT_ASSETS_DIR;
    drift::content::GenerateCarContent(fresh.string());
    // The text after << is evaluated only when the expectation fails, so front() is never called
    // on an empty list. The same form is used throughout these tests.
    EXPECT_TRUE(Problems().empty()) << Problems().front();

    const std::set<std::string> generated = FilesBelow(fresh, ".");
    // With nothing generated, the loop below would have nothing to compare.
    ASSERT_FALSE(generated.empty());
    std::vector<std::string> missing, differing, extra;
    for (const std::string& file : generated) {
        const auto ours = engine::File::ReadAllText((fresh / file).string());
        const auto theirs = engine::File::ReadAllText((committed / file).string());
        // An empty `theirs` means that no committed file could be read. This branch has to come
        // before the byte comparison, which dereferences it.
        if (!theirs)
            missing.push_back(file);
        else if (*ours != *theirs)
            differing.push_back(file);
    }
    // A set, so a file reached through more than one owned folder or list entry is reported once.
    std::set<std::string> owned;
    for (const std::string& folder : CarContent::OwnedFolders()) owned.merge(FilesBelow(committed, folder));
    // A listed file that is absent from the committed assets is not added here. If the generator
    // makes it, the loop above has already put it in `missing`.
    for (const std::string& file : CarContent::OwnedFiles())
        if (fs::exists(committed / file)) owned.insert(file);
    for (const std::string& file : owned)
        if (!generated.contains(file)) extra.push_back(file);
    // The three lists hold only names, so the temporary folder can go before they are reported.
    // The error code keeps a failed removal from throwing and hiding the comparison.
    std::error_code ec;
    fs::remove_all(fresh, ec);

    // Starts a new line for each path, so one failure message shows the whole list.
    const auto list = [](const std::vector<std::string>& files) {
        std::string text;
        for (const std::string& file : files) text += "\n  " + file;
        return text;
    };
    EXPECT_TRUE(missing.empty()) << "not committed:" << list(missing);
    EXPECT_TRUE(differing.empty()) << "committed but different:" << list(differing);
    EXPECT_TRUE(extra.empty()) << "committed but no longer generated:" << list(extra);
}

// ---- What the templates hold ----

TEST_F(CarContentTest, EveryTemplateLoadsWithoutAProblem) {
    int templates = 0;
    for (const std::string& file : FilesBelow(DRIFT_ASSETS_DIR, "Resources")) {
        if (!file.ends_with(".prefab")) continue;
        // Turns a file path into a Resources path: "Resources/" has 10 characters and ".prefab"
        // has 7, together 17. For "Resources/Prefabs/X.prefab", 26 characters long, this takes 9
        // characters from position 10 and gives "Prefabs/X".
        const std::string path = file.substr(std::string("Resources/").size(), file.size() - 17);
        bool ours = false;
        // The added slash makes the prefix end at a folder boundary, so an owned folder "A/Cars"
        // does not also claim "A/CarsOld/x.prefab". Templates outside the owned paths are skipped
        // below.
        for (const std::string& folder : CarContent::OwnedFolders()) ours = ours || file.starts_with(folder + "/");
        for (const std::string& owned : CarContent::OwnedFiles()) ours = ours || file == owned;
        if (!ours) continue;
        ++templates;
        EXPECT_NE(engine::Resources::Load<GameObject>(path), nullptr) << path;
    }
    // Guards against a loop that passes because it found little or nothing to load: the 84 car
    // bodies and at least one other template have to be there.
    EXPECT_GT(templates, 84);
    // Load can return an object and still log a warning, so the messages gathered over all
    // templates are checked as well.
    const std::vector<std::string> problems = Problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Every face plane has all vertices on its inner side (or on it).
bool IsConvex(const engine::Mesh& mesh) {
    // Takes three indices at a time as one face and tests every vertex against its plane, which
    // costs faces times vertices. That is fine for a small collision mesh.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const engine::Vector3 a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])];
        const engine::Vector3 b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])];
        const engine::Vector3 c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])];
        // The winding decides which side is outer. With a = (0,0,0), b = (1,0,0) and c = (0,1,0)
        // the normal is (0,0,1): a vertex at z = -1 gives -1 and passes, one at z = 1 gives 1 and
        // fails. A convex mesh wound the other way therefore fails too.
        const engine::Vector3 normal = engine::Vector3::Cross(b - a, c - a);
        // The normal is not scaled to length one; its length is twice the face's area. The
        // tolerance is thus a distance of 0.0001 for a face with two perpendicular sides of 1, and
        // a larger one for smaller faces. A face without area has a zero normal and rejects
        // nothing.
        for (const engine::Vector3& v : mesh.vertices)
            if (engine::Vector3::Dot(normal, v - a) > 1e-4f) return false;
    }
    return true;
}

// Walks the template of every car at every stage and checks what other code looks up by name:
// children, material name parts and the collision mesh. A renamed part would still load without
// complaint, so loading alone does not show the loss.
TEST_F(CarContentTest, All84BodiesCarryEveryName) {
    // Names the builders find as direct children of the template root ...
    const std::vector<std::string> direct = {
        "car_col",         "wheel_FL_mesh", "wheel_FR_mesh",     "wheel_RL_mesh",    "wheel_RR_mesh",
        "headbeams",       "spoiler_position", "front_bumper_mesh", "rear_bumper_mesh", "bumper_FL",
        "bumper_FR",       "bumper_RL",     "bumper_RR"};
    // ... and anywhere below it (the car model, its lights and effects included).
    const std::vector<std::string> anywhere = {
        "windows_mesh",    "car_interior",  "driver_driver",     "steeringwheel_rotation", "headlight_L",
        "headlight_R",     "headlights",    "reverselights",     "light_ground",     "light_headbeam_FL",
        "light_headbeam_FR", "light_brake_RR", "light_brake_RL", "exhaust_L_01",     "exhaust_L_02",
        "exhaust_R_01",    "exhaust_R_02"};
    for (const eCarType car : AllCars())
        for (int stage = 0; stage < static_cast<int>(eCarStage::stage_qty); ++stage) {
            const std::string name = CAR_SPECS::GetTemplateName(car, static_cast<eCarStage>(stage));
            SCOPED_TRACE(name);
            const GameObject* body = engine::Resources::Load<GameObject>("Prefabs/InGame/Cars/" + name);
            ASSERT_NE(body, nullptr);
            std::set<std::string> children;
            // Only the first level goes into this set. A part that has slipped deeper into the
            // hierarchy fails here, even though the recursive walk below would still find it.
            for (engine::Transform* child : body->GetTransform()->Children())
                children.insert(child->GetGameObject()->GetName());
            for (const std::string& wanted : direct) EXPECT_TRUE(children.contains(wanted)) << wanted;
            std::set<std::string> all;
            std::set<std::string> materials;
            // A std::function because the lambda calls itself by name. The walk starts with the
            // root, so the root's own name and materials are collected too, and a renderer without
            // a material adds nothing.
            std::function<void(const GameObject&)> walk = [&](const GameObject& object) {
                all.insert(object.GetName());
                for (const engine::Renderer* renderer : object.GetComponents<engine::Renderer>())
                    if (const engine::Material* material = renderer->SharedMaterial())
                        materials.insert(material->GetName());
                for (engine::Transform* child : object.GetTransform()->Children()) walk(*child->GetGameObject());
            };
            walk(*body);
            for (const std::string& wanted : anywhere) EXPECT_TRUE(all.contains(wanted)) << wanted;
            // The comparison is case-sensitive: kCapitalBrakelightsCar must carry the capital
            // form, and every other car the lower-case one.
            const std::string brake = car == CarContent::kCapitalBrakelightsCar ? "Brakelights" : "brakelights";
            EXPECT_TRUE(all.contains(brake)) << brake;
            // The costume pass chooses textures by these parts of the material names.
            for (const char* part : {"_windows", "_lights", "_wheels", "carinterior", "driver"}) {
                // One material anywhere in the body whose name contains the part is enough; which
                // object wears it is not checked.
                bool found = false;
                for (const std::string& material : materials) found = found || material.find(part) != std::string::npos;
                EXPECT_TRUE(found) << part;
            }
            // The collision mesh: convex, on a material the costume pass skips.
            const GameObject* col = nullptr;
            for (engine::Transform* child : body->GetTransform()->Children())
                if (child->GetGameObject()->GetName() == "car_col") col = child->GetGameObject();
            // The name check above is an EXPECT and lets the test go on, so a body without car_col
            // still gets this far. The ASSERT stops before the null pointer is used.
            ASSERT_NE(col, nullptr);
            const auto* filter = col->GetComponent<engine::MeshFilter>();
            ASSERT_TRUE(filter && filter->SharedMesh());
            EXPECT_TRUE(IsConvex(*filter->SharedMesh()));
            const auto* colRenderer = col->GetComponent<engine::Renderer>();
            ASSERT_TRUE(colRenderer && colRenderer->SharedMaterial());
            EXPECT_NE(colRenderer->SharedMaterial()->GetName().find("collision_"), std::string::npos);
            // The body's bounds make the trigger box: it reaches from below 0.5 to above it.
            const auto* bodyMesh = body->GetComponent<engine::MeshFilter>()->SharedMesh();
            ASSERT_NE(bodyMesh, nullptr);
            // Extents are half the size, so centre minus extents is the bottom and centre plus
            // extents the top. A body centred at y = 0.7 with an extent of 0.5 reaches from 0.2 to
            // 1.2 and meets both limits, which leave some margin around 0.5.
            EXPECT_LT(bodyMesh->bounds.center.y - bodyMesh->bounds.extents.y, 0.4f);
            EXPECT_GT(bodyMesh->bounds.center.y + bodyMesh->bounds.extents.y, 0.8f);
            // Three indices make a triangle, so the body needs more than 600 of them. A plain box,
            // with 12 triangles, would fail.
            EXPECT_GT(bodyMesh->triangles.size() / 3, 200u);
        }
    const std::vector<std::string> problems = Problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Reads one committed body mesh and encodes it again. Equal bytes show that the reader drops
// nothing the encoder writes, and that the encoder gives the same output for the same mesh.
TEST_F(CarContentTest, AGeneratedBodyMeshReadsAndWritesBackToTheSameBytes) {
    const std::string file = std::string(DRIFT_ASSETS_DIR) + "/Resources/Meshes/Cars/" +
                             CAR_SPECS::GetTemplateName(eCarType::car_hydra_gsr, eCarStage::stage_2) + ".glb";
    const auto bytes = engine::File::ReadAllText(file);
    ASSERT_TRUE(bytes);
    engine::Mesh mesh;
    // Each message from the reader becomes a test failure of its own, so a reason is shown along
    // with the failed read.
    ASSERT_TRUE(engine::ReadGlb(*bytes, mesh, [](const std::string& error) { ADD_FAILURE() << error; }));
    // Normals and texture coordinates are stored per vertex, so a shorter list would leave some
    // vertices without one.
    EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.uv.size(), mesh.vertices.size());
    EXPECT_EQ(engine::EncodeGlb(mesh), *bytes);
}

// ---- Car data ----

TEST_F(CarContentTest, TheWheelCollidersLetTheWheelRaysReachTheGroundAtRest) {
    const CarData& data = CarData::Instance();
    // The front and rear wheel objects have to meet the same rules.
    for (const GameObject* wheel : {data.frontWheelCollider.Get(), data.rearWheelCollider.Get()}) {
        ASSERT_NE(wheel, nullptr);
        const auto* collider = wheel->GetComponent<engine::WheelCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_NE(wheel->GetComponent<carWheel>(), nullptr);
        // The wheel meshes stand one radius above the car's origin, so r + s reaches below it.
        EXPECT_FLOAT_EQ(collider->Radius(), CarContent::kWheelRadius);
        // With the hub one radius r above the origin, a ray of length r + s ends s below it. As
        // the radius was just compared with kWheelRadius, this asks for a suspension distance s
        // above 0.1.
        EXPECT_GT(collider->Radius() + collider->SuspensionDistance(), CarContent::kWheelRadius + 0.1f);
    }
    const std::vector<std::string> problems = Problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// ---- The builders on the committed assets ----

struct BuildCase {
    // Goes in front of the template name in the trace, so a failure tells which builder and which
    // car it belongs to.
    const char* label;
    // Puts the car type and costume where its builder takes them from, either static state or
    // arguments, and returns the new car. The test destroys that car afterwards.
    std::function<GameObject*(eCarType)> build;
    // The builder logs "Renderer problem..." for every body renderer without a light texture
    // whenever the car has no cone light, which opponents never have.
    bool rendererProblemsExpected;
};

// Runs four ways of building a car over every car type in one scene. The light-map objects are
// created once and stay for all cases, while each car is removed before the next one is built.
TEST_F(CarContentTest, TheBuildersRunOnTheCommittedAssetsForEveryCar) {
    // The track's light-map data, as every race scene holds it.
    engine::GameObject::Create("_Script_LMw")->AddComponent<ShaderLightMapData>();
    // The two markers are opposite corners of a square, 1000 units wide in x and z and centred on
    // the origin.
    engine::GameObject::Create("Loc_LMw_Start")->GetTransform()->SetPosition({-500, 0, -500});
    engine::GameObject::Create("Loc_LMw_End")->GetTransform()->SetPosition({500, 0, 500});
    const std::vector<BuildCase> cases = {
        {"player",
         [](eCarType car) {
             // CreatePlayerCarObject takes no arguments, so the type and the costume stored for
             // that same type have to be set before the call.
             CONST::CAR_TYPE = car;
             CAR_CUSTOMIZATION::SetCarCostume(car, CarCostume{3, 1, 7, 2, 3, 2});
             return CAR_SPECS::CreatePlayerCarObject();
         },
         false},
        {"ghost",
         [](eCarType car) {
             // The opponent's type, costume flag and costume are static state too, and all three
             // are set before the builder runs.
             CONST::AICAR_TYPE = car;
             CONST::AI_HAS_COSTUME = true;
             CONST::AI_CAR_COSTUME = CarCostume{1, 0, 12, 5, 6, 1};
             return CAR_SPECS::CreateAICarObject();
         },
         true},
        {"garage", [](eCarType car) { return CAR_SPECS::CreateShowRoomCar(car, CarCostume{2, 0, 3, 1, 2, 3}, false, -1); },
         false},
        {"main menu", [](eCarType car) { return CAR_SPECS::CreateShowRoomCar(car, CarCostume{0, 1, 41, 0, 0, 0}, true, 0); },
         false},
    };
    for (const BuildCase& c : cases)
        for (const eCarType car : AllCars()) {
            SCOPED_TRACE(std::string(c.label) + " " + CAR_SPECS::GetTemplateName(car, eCarStage::stage_default));
            // Without this, a message from one car would also fail every car after it, under the
            // wrong trace.
            log.Clear();
            GameObject* built = c.build(car);
            ASSERT_NE(built, nullptr);
            // Only a case that expects renderer problems has them filtered out. In the other cases
            // the same message counts as a failure, and so does any other warning in the ghost
            // case.
            const std::vector<std::string> problems = Problems([&](const std::string& text) {
                return c.rendererProblemsExpected && text.starts_with("Renderer problem...");
            });
            EXPECT_TRUE(problems.empty()) << problems.front();
            // Each drawn part wears a texture: every placeholder it asked for was there.
            for (const engine::Renderer* renderer : built->GetComponentsInChildren<engine::Renderer>()) {
                // A disabled renderer draws nothing, so it may lack a material or texture.
                if (!renderer->IsEnabled()) continue;
                const engine::Material* material = renderer->SharedMaterial();
                ASSERT_NE(material, nullptr) << renderer->GetName();
                EXPECT_NE(material->GetMainTexture(), nullptr) << renderer->GetName() << " " << material->GetName();
            }
            // No step runs inside this loop, so the car is removed on the spot and does not stand
            // beside the next one.
            engine::Object::DestroyImmediate(built);
        }
}

// ---- The collision matrix ----

TEST_F(CarContentTest, TheCollisionMatrixHoldsThePairsTheCarsAndTracksRelyOn) {
    // Loads the matrix from the settings file, so the table below tests the project's settings and
    // not whatever an earlier test left in place.
    engine::Physics::LoadCollisionMatrix(engine::Physics::SettingsPath());
    struct Pair {
        const char* why;
        // Layer numbers. In the table 11 is the car and 10 the road, for example.
        int a, b;
        bool collide;
    };
    // The rows that must not collide matter as much as the others: a matrix in which every layer
    // meets every other would pass all the true rows.
    const std::vector<Pair> pairs = {
        {"cars stand on the road", 11, 10, true},
        {"opponents stand on the road", 28, 10, true},
        {"cars hit walls", 11, 25, true},
        {"opponents hit walls", 28, 25, true},
        {"the player meets the opponent", 11, 28, true},
        {"cars push cones and hay bales", 11, 20, true},
        {"fallen bumpers land on the road", 27, 10, true},
        {"the body trigger passes checkpoints", 24, 12, true},
        {"the body trigger passes lap triggers", 24, 21, true},
        {"the body trigger enters ditches", 24, 18, true},
        {"the body trigger enters terrain", 24, 31, true},
        {"the body trigger enters reverb zones", 24, 19, true},
        {"the body trigger enters bonus zones", 24, 13, true},
        {"the opponent's trigger passes checkpoints", 29, 12, true},
        {"the opponent's trigger passes lap triggers", 29, 21, true},
        {"the body trigger does not touch the road", 24, 10, false},
        {"the body trigger does not touch its own car", 24, 11, false},
        {"checkpoints do not stop cars", 11, 12, false},
        {"lap triggers do not stop cars", 11, 21, false},
        {"flare occluders touch nothing", 26, 11, false},
        {"the camera collision touches no car", 30, 11, false},
    };
    // The query tells whether a pair is ignored, hence the negation. For layers 11 and 12 it must
    // return true, which gives false and matches `collide`.
    for (const Pair& pair : pairs)
        EXPECT_EQ(!engine::Physics::GetIgnoreLayerCollision(pair.a, pair.b), pair.collide) << pair.why;
}

// ---- The cars on a track ----

class CarOnTrackTest : public drift::testing::PlayerCarTest {};

// The lowest point of a wheel's drawn mesh, in the world.
float DrawnBottom(const GameObject& wheel) {
    // Each vertex is moved into world space before its height is compared, because a wheel that
    // has rolled or tilted has a different lowest vertex than in its own space. A mesh without
    // vertices gives infinity, which fails the comparison with the road.
    const engine::Mesh* mesh = wheel.GetComponent<engine::MeshFilter>()->SharedMesh();
    float bottom = std::numeric_limits<float>::infinity();
    for (const engine::Vector3& v : mesh->vertices) bottom = std::min(bottom, wheel.GetTransform()->TransformPoint(v).y);
    return bottom;
}

// Drops each car above the start marker, lets it settle, and then compares the drawn wheels with
// the road. This ties together the mesh size, the hub height and the suspension, which the tests
// above look at one by one.
TEST_F(CarOnTrackTest, EveryCarDroppedOnTheFirstTrackSettlesWithEachDrawnWheelOnTheRoad) {
    for (int c = 0; c < CAR_SPECS::kCarCount; ++c) {
        const auto type = static_cast<eCarType>(c);
        SCOPED_TRACE(std::string(CarTypeName(type)));
        // The track is loaded again for each car, so no car starts among the remains of the one
        // before. CAR_TYPE is set after the load and before MakeCar.
        ASSERT_TRUE(LoadTrackAfresh("track_1"));
        CONST::CAR_TYPE = type;
        const engine::Transform* start = GameObject::Find("start_01")->GetTransform();
        // Starts half a unit above the marker, so the car has to fall and come to rest by its own
        // suspension.
        carController* car = MakeCar(start->Position() + engine::Vector3(0.0f, 0.5f, 0.0f), start->Rotation());
        ASSERT_NE(car, nullptr);
        Steps(200); // four seconds of game time
        // Confirms that MakeCar built the type set in CONST::CAR_TYPE; otherwise the loop could
        // measure the same car each time.
        ASSERT_EQ(car->carType, type);
        for (const std::string_view name : CAR_SPECS::arWheelNames) {
            SCOPED_TRACE(std::string(name));
            const GameObject* wheel = GameUtil::FindChildByName(car->GetGameObject(), name);
            ASSERT_NE(wheel, nullptr);
            const float bottom = DrawnBottom(*wheel);
            // The ray starts 2 above the wheel and is 10 long, so it searches down to 8 below it.
            // It passes through the car on its way, and the layer mask limits the hit to ground.
            engine::RaycastHit road;
            ASSERT_TRUE(engine::Physics::Raycast(wheel->GetTransform()->Position() + engine::Vector3(0.0f, 2.0f, 0.0f),
                                                 engine::Vector3(0.0f, -1.0f, 0.0f), road, 10.0f,
                                                 carBase::GROUND_LAYER_MASK));
            // The drawn circle's lowest corner may stand a few centimetres above its lowest point.
            EXPECT_NEAR(bottom, road.point.y, 0.04f);
        }
        // The drawn wheels were measured above; this asks the physics side, since a mesh could be
        // at the right height while its collider touches nothing.
        for (const engine::WheelCollider* collider : car->GetComponentsInChildren<engine::WheelCollider>())
            EXPECT_TRUE(collider->IsGrounded()) << collider->GetName();
        // Only errors count here; warnings do not fail this test.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

} // namespace CarContentGenerator_test
