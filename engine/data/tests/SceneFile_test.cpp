/*
 * Checks that scene and template files become the right object trees, and that trees written by
 * WriteSceneJson read back the same. A test writes JSON below the fixture's root or builds objects
 * in code, loads or writes the scene, and then inspects the live objects, the captured log and the
 * callback trace. Driver, Navigator and Marker are small reflected components that cover plain
 * fields, references and a type without an enabled flag. Objects are looked up by name or path, so
 * a round trip has to destroy the originals before it loads the copy.
 */
#include "engine/data/SceneFile.h"

#include "fixtures/AssetFolderTest.h"

#include "engine/codec/Json.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/CaseName.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace scenefile_test {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by the tests of this namespace and kept for the life of the process, so SetUp has to
// empty it before each test.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

class Navigator : public MonoBehaviour {
    ENGINE_CLASS(Navigator, MonoBehaviour)
public:
    std::string route = "none";
    static void Describe(ClassBuilder<Navigator>& c) { c.Field("route", &Navigator::route); }
};

// Has one field for each kind of reference the reader resolves: a game object, its Transform,
// another component, and a list of handles. The plain fields have defaults that show when a value
// was not applied.
class Driver : public MonoBehaviour {
    ENGINE_CLASS(Driver, MonoBehaviour)
public:
    std::string label = "d";
    float speed = 1.0f;
    Handle<GameObject> target;
    Handle<Transform> wheel;
    Handle<Navigator> navigator;
    std::vector<Handle<Transform>> checkpoints;
    static void Describe(ClassBuilder<Driver>& c) {
        c.Field("label", &Driver::label);
        c.Field("speed", &Driver::speed);
        c.Field("target", &Driver::target);
        c.Field("wheel", &Driver::wheel);
        c.Field("navigator", &Driver::navigator);
        c.Field("checkpoints", &Driver::checkpoints);
    }
    // The target's name goes into the entry, as in "car:Awake saw finish", which proves that the
    // reference was already resolved when Awake ran. An empty target adds nothing, so the entry is
    // then just "car:Awake".
    void Awake() override { Trace().push_back(label + ":Awake" + (target ? " saw " + target->GetName() : "")); }
    void OnEnable() override { Trace().push_back(label + ":OnEnable"); }
};

/// A component without the enabled flag.
class Marker : public Component {
    ENGINE_CLASS(Marker, Component)
public:
    int id = 0;
    static void Describe(ClassBuilder<Marker>& c) { c.Field("id", &Marker::id); }
};

// The two roots refer to each other, so one reference points forwards in the text and the other
// backwards, and reading in a single pass could not resolve both. The gate has two Navigators to
// show which one a reference picks, and checkpoints includes a null entry.
const char* const kTrack = R"({"objects": [
  {"name": "car", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "Driver", "fields": {
       "label": "car", "speed": 3.5,
       "target": {"ref": "finish"},
       "wheel": {"ref": "car/body/wheel"},
       "navigator": {"ref": "finish/gate", "component": "Navigator"},
       "checkpoints": [{"ref": "finish"}, {"ref": "car"}, null]}}],
   "children": [{"name": "body", "children": [{"name": "wheel", "active": false}]}]},
  {"name": "finish",
   "components": [{"type": "Driver", "enabled": false, "fields": {"label": "finish", "target": {"ref": "car"}}}],
   "children": [{"name": "gate", "components": [{"type": "Navigator", "fields": {"route": "north"}},
                                               {"type": "Navigator", "fields": {"route": "south"}}]}]}
]})";

class SceneFileTest : public enginetest::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        Trace().clear();
        InstallSceneFiles();
    }
    // The name may include a sub-folder, as in "Levels/night". The returned path is what
    // LoadSceneFile takes and what its error messages begin with.
    std::string WriteScene(const std::string& name, const std::string& json) {
        return Write("Scenes/" + name + ".scene", json);
    }
    // Gives null for a path that does not exist, so a test can assert on the result before using
    // it.
    static GameObject* Child(GameObject* go, const char* path) {
        Transform* t = go->GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    // Null entries in the list are skipped: the comparison adds 1 for an object and 0 for null.
    // Templates count too, which the template test relies on.
    static std::size_t LiveObjects() {
        std::size_t n = 0;
        for (GameObject* go : GameObject::All()) n += go != nullptr;
        return n;
    }
};

TEST_F(SceneFileTest, BuildsTheTreeAndResolvesReferencesForwardsBackwardsAndToComponents) {
    ASSERT_TRUE(LoadSceneFile(WriteScene("track", kTrack)));
    EXPECT_THAT(log.Messages(), IsEmpty());
    GameObject* car = GameObject::Find("car");
    GameObject* finish = GameObject::Find("finish");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(finish, nullptr);
    // The wheel is inactive, so it is reached through its parent's transform, which finds inactive
    // children as well.
    GameObject* wheel = Child(car, "body/wheel");
    GameObject* gate = Child(finish, "gate");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(gate, nullptr);

    EXPECT_EQ(car->GetTag(), "Player");
    EXPECT_EQ(car->GetLayer(), 8);
    EXPECT_EQ(car->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    // The angle is compared with a tolerance because Euler angles come back with small float
    // errors; position and scale are compared exactly.
    EXPECT_NEAR(car->GetTransform()->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(car->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(wheel->ActiveSelf());
    EXPECT_FALSE(wheel->ActiveInHierarchy());

    auto* driver = car->GetComponent<Driver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->speed, 3.5f);
    EXPECT_EQ(driver->target.Get(), finish);                  // forwards
    EXPECT_EQ(driver->wheel.Get(), wheel->GetTransform());    // the field's class on that object
    // With two Navigators on the gate, the reference resolves to the first in file order, whose
    // route is "north".
    EXPECT_EQ(driver->navigator.Get(), gate->GetComponent<Navigator>());
    EXPECT_EQ(driver->navigator->route, "north");
    // The null keeps its place, so the list has three entries and later indices would not shift.
    EXPECT_THAT(driver->checkpoints, ElementsAre(finish->GetTransform(), car->GetTransform(), nullptr));
    auto* finishDriver = finish->GetComponent<Driver>();
    EXPECT_EQ(finishDriver->target.Get(), car); // backwards
    EXPECT_FALSE(finishDriver->IsEnabled());
    EXPECT_EQ(gate->GetComponents<Navigator>().size(), 2u);

    // Creation callbacks ran after every field was set, root by root; the disabled one only woke.
    EXPECT_THAT(Trace(), ElementsAre("car:Awake saw finish", "car:OnEnable", "finish:Awake saw car"));
}

// A scene's name is its path below the Scenes folder without the extension.
TEST_F(SceneFileTest, SceneManagerLoadsSceneFilesByName) {
    WriteScene("track", kTrack);
    WriteScene("Levels/night", R"({"objects": [{"name": "moon"}]})");
    EXPECT_TRUE(SceneManager::HasScene("track"));
    EXPECT_TRUE(SceneManager::HasScene("Levels/night"));
    EXPECT_FALSE(SceneManager::HasScene("desert"));
    // The path would lead back to the existing track file, but a name with ".." is turned down.
    EXPECT_FALSE(SceneManager::HasScene("../Scenes/track"));

    SceneManager::LoadScene("track");
    ASSERT_EQ(SceneManager::GetActiveScene()->GetName(), "track");
    GameObject* car = GameObject::Find("car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetScene(), SceneManager::GetActiveScene());
    EXPECT_NE(GameObject::Find("finish/gate"), nullptr);

    // Loading the next scene removes the objects of the previous one, so pointers such as car must
    // not be used after this call.
    SceneManager::LoadScene("Levels/night");
    EXPECT_EQ(GameObject::Find("car"), nullptr);
    EXPECT_NE(GameObject::Find("moon"), nullptr);
    EXPECT_THAT(log.Messages(), IsEmpty());
}

// The unknown component is dropped together with its fields, and one error covers it. The Driver
// stays: its good field is set, the unknown one is ignored, and speed keeps its default of 1. The
// child and the second root are not affected.
TEST_F(SceneFileTest, ABadNodeLogsExactlyItsProblemsAndTheRestLoads) {
    const std::string file = WriteScene("bad", R"({"objects": [
      {"name": "car", "components": [
          {"type": "Motor", "fields": {"power": 1}},
          {"type": "Driver", "fields": {"sped": 2, "speed": "fast", "label": "ok"}}],
       "children": [{"name": "body"}]},
      {"name": "finish"}]})");
    ASSERT_TRUE(LoadSceneFile(file));
    std::vector<std::string> errors;
    // The parentheses build a std::string first, because two character pointers cannot be added.
    // Comparing the whole list, and not single messages, makes an extra or reordered message fail
    // the test.
    for (const LogMessage& m : log.Messages()) errors.push_back(LogLevelName(m.level).data() + (": " + m.text));
    EXPECT_THAT(errors, ElementsAre("Error: " + file + ": car: unknown component type \"Motor\"",
                                    "Error: " + file + ": car: Driver: unknown field \"sped\"",
                                    "Error: " + file + ": car: Driver: field \"speed\": expected a number, got \"fast\""));
    GameObject* car = GameObject::Find("car");
    ASSERT_NE(car, nullptr);
    auto* driver = car->GetComponent<Driver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->label, "ok");
    EXPECT_EQ(driver->speed, 1.0f);
    EXPECT_NE(GameObject::Find("car/body"), nullptr);
    EXPECT_NE(GameObject::Find("finish"), nullptr);
}

// The expected error holds the path to the node. A part of that path is the node's name or, where
// there is no usable name, its index in brackets.
struct NodeProblem {
    const char* objects; // the "objects" array; a root named "ok" follows it
    const char* error;   // after "<file>: "
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const NodeProblem& c, std::ostream* os) { *os << c.error; }

class SceneFileProblemTest : public SceneFileTest, public ::testing::WithParamInterface<NodeProblem> {};

TEST_P(SceneFileProblemTest, LogsOneErrorWithTheNodePathAndLoadsTheRest) {
    // The entry is spliced into the array, so "5" gives {"objects": [5, {"name": "ok"}]}. It has
    // to be at least one complete JSON value, or the comma that follows would break the file.
    const std::string file =
        WriteScene("problem", std::string(R"({"objects": [)") + GetParam().objects + R"(, {"name": "ok"}]})");
    ASSERT_TRUE(LoadSceneFile(file));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, file + ": " + GetParam().error))
        << (log.Messages().empty() ? "" : log.Messages().front().text);
    // The good root stands after the bad one, so finding it shows that reading went on past the
    // problem.
    EXPECT_NE(GameObject::Find("ok"), nullptr);
}

// "car/[1]" is the second child of car, which is a string and has no name; "[0]/[0]" is a nameless
// child of a nameless root. In the Navigator case the object "ok" exists but lacks the component,
// which is reported like a missing object. JSON may use the short type name, while the message
// gives the qualified one. Test names come from the error texts, so those have to differ.
INSTANTIATE_TEST_SUITE_P(
    Nodes, SceneFileProblemTest,
    ::testing::Values(
        NodeProblem{R"(5)", "[0]: a node must be an object, got number"},
        NodeProblem{R"({"name": "car", "children": [{"name": "a"}, "x"]})", "car/[1]: a node must be an object, got string"},
        NodeProblem{R"({"name": 5})", "[0]: key \"name\": expected a string, got 5"},
        NodeProblem{R"({"children": [{"tag": 3}]})", "[0]/[0]: key \"tag\": expected a string, got 3"},
        NodeProblem{R"({"name": "car", "components": [{"type": "Transform"}]})",
                    "car: a game object has exactly one Transform; the \"Transform\" entry is skipped"},
        NodeProblem{R"({"name": "car", "components": [{"type": "GameObject"}]})", "car: \"GameObject\" is not a component type"},
        NodeProblem{R"({"name": "car", "components": [{"fields": {}}]})", "car: component [0] has no \"type\" name"},
        NodeProblem{R"({"name": "car", "components": [7]})", "car: component [0] must be an object, got number"},
        NodeProblem{R"({"name": "car", "components": {}})", "car: key \"components\": expected an array, got object"},
        NodeProblem{R"({"name": "car", "components": [{"type": "Marker", "enabled": false}]})",
                    "car: Marker: key \"enabled\": this component type has no enabled flag"},
        NodeProblem{R"({"name": "car", "components": [{"type": "Driver", "field": {}}]})", "car: Driver: unknown key \"field\""},
        NodeProblem{R"({"name": "car", "components": [{"type": "Driver", "fields": {"target": {"ref": "nowhere"}}}]})",
                    "car: Driver: field \"target\": no GameObject found for {\"ref\":\"nowhere\"}"},
        NodeProblem{R"({"name": "car", "components": [{"type": "Driver", "fields": {"navigator": {"ref": "ok", "component": "Navigator"}}}]})",
                    "car: Driver: field \"navigator\": no scenefile_test.Navigator found for {\"ref\":\"ok\",\"component\":\"Navigator\"}"},
        NodeProblem{R"({"name": "car", "layer": 40})", "car: key \"layer\": 40 is out of range 0..31"},
        NodeProblem{R"({"name": "car", "active": "yes"})", "car: key \"active\": expected true or false, got \"yes\""},
        NodeProblem{R"({"name": "car", "position": [1, 2]})", "car: key \"position\": expected [x, y, z], got [1,2]"},
        NodeProblem{R"({"name": "car", "colour": 1})", "car: unknown key \"colour\""}),
    [](const ::testing::TestParamInfo<NodeProblem>& info) { return engine::testing::CaseName(info.param.error); });

// The car node itself is complete and just the closing brackets are missing, yet no object is
// created: the text has to parse as a whole first. Only the start of the message is compared,
// which leaves the offset and the parser's wording open.
TEST_F(SceneFileTest, InvalidJsonLoadsNothing) {
    const std::string file = WriteScene("broken", R"({"objects": [{"name": "car"})");
    EXPECT_FALSE(LoadSceneFile(file));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, file + ": JSON parse error at offset "));
    EXPECT_EQ(LiveObjects(), 0u);
}

// The first file gives two errors, one for the key it has and one for the array it lacks. A file
// that cannot be read gives a different message, but both return false.
TEST_F(SceneFileTest, AFileWithoutObjectsOrMissingIsReportedAndFalse) {
    const std::string file = WriteScene("empty", R"({"things": []})");
    EXPECT_FALSE(LoadSceneFile(file));
    EXPECT_TRUE(log.Has(LogLevel::Error, file + ": unknown key \"things\""));
    EXPECT_TRUE(log.Has(LogLevel::Error, file + ": no \"objects\" array"));
    EXPECT_FALSE(LoadSceneFile(m_root + "/Scenes/none.scene"));
    EXPECT_TRUE(log.Has(LogLevel::Error, m_root + "/Scenes/none.scene: the scene file cannot be read."));
}

// The extra root costs an error, yet the first one is still returned. The count of 1 shows that
// "b" was not built, and the empty trace shows that the template's Driver was not woken.
TEST_F(SceneFileTest, ATemplateFileBuildsOnlyItsFirstRootAndSaysSo) {
    const std::string file = Write("two.prefab", R"({"objects": [{"name": "a", "components": [{"type": "Driver"}]}, {"name": "b"}]})");
    GameObject* a = LoadTemplateFile(file);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_TRUE(a->IsTemplate());
    EXPECT_EQ(LiveObjects(), 1u);
    EXPECT_THAT(Trace(), IsEmpty());
    EXPECT_TRUE(log.Has(LogLevel::Error, file + ": a template needs exactly one root object, found 2"));
}

// Euler angles survive a write and read only up to float noise; compare them rounded.
Json RoundedRotations(Json node) {
    // The node is taken by value, so the caller's JSON stays unchanged. The recursion visits
    // nested objects and arrays, because rotations also occur below "children".
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // Rounds to three decimals: 20.000002 becomes 20000.002, then 20000, then 20. The
            // value under this key must be an array of numbers, since get<double> throws on other
            // types.
            if (it.key() == "rotation")
                for (Json& angle : it.value()) angle = std::round(angle.get<double>() * 1000.0) / 1000.0;
            else
                it.value() = RoundedRotations(it.value());
        }
    } else if (node.is_array()) {
        // Other values, such as strings and plain numbers, fall through both branches and are
        // returned as they are.
        for (Json& element : node) element = RoundedRotations(element);
    }
    return node;
}

TEST_F(SceneFileTest, WriteThenReadGivesTheSameTreeAndFieldValues) {
    GameObject* car = GameObject::Create("car");
    car->SetTag("Player");
    car->SetLayer(3);
    car->GetTransform()->SetLocalPosition(Vector3(1, 0.5f, -2));
    car->GetTransform()->SetLocalEulerAngles(Vector3(10, 20, 30));
    car->GetTransform()->SetLocalScale(Vector3(1, 2, 1));
    GameObject* body = GameObject::Create("body");
    body->GetTransform()->SetParent(car->GetTransform(), false);
    GameObject* wheel = GameObject::Create("wheel");
    wheel->GetTransform()->SetParent(body->GetTransform(), false);
    wheel->SetActive(false);
    GameObject* finish = GameObject::Create("finish");
    auto* gateNav = finish->AddComponent<Navigator>();
    gateNav->route = "west";
    auto* marker = finish->AddComponent<Marker>();
    marker->id = 42;
    auto* driver = car->AddComponent<Driver>();
    driver->label = "car";
    // 0.1 has no exact binary form, so this value shows whether a float keeps its value through
    // the text.
    driver->speed = 0.1f;
    driver->target = finish;
    driver->wheel = wheel->GetTransform();
    driver->navigator = gateNav;
    // A null in the middle of the list and a reference to a child object are both expected to
    // survive the round trip.
    driver->checkpoints = {finish->GetTransform(), nullptr, body->GetTransform()};
    auto* idle = finish->AddComponent<Driver>();
    idle->label = "idle";
    idle->SetEnabled(false);

    const std::string written = WriteSceneJson({car, finish});
    // The text has to be written before this, and the originals have to be gone before the load;
    // otherwise Find could return them and the checks below would pass without looking at the
    // loaded objects.
    Object::DestroyImmediate(car);
    Object::DestroyImmediate(finish);
    Trace().clear();
    ASSERT_TRUE(LoadSceneFile(WriteScene("round", written)));
    EXPECT_THAT(log.Messages(), IsEmpty());

    GameObject* car2 = GameObject::Find("car");
    GameObject* finish2 = GameObject::Find("finish");
    ASSERT_NE(car2, nullptr);
    ASSERT_NE(finish2, nullptr);
    // Writing the loaded tree again compares names, tags, transforms, fields and references in one
    // step. The roots are passed in the same order as before, because the order of the array
    // counts in the comparison.
    EXPECT_EQ(RoundedRotations(ParseJson(WriteSceneJson({car2, finish2})).value), RoundedRotations(ParseJson(written).value));

    auto* driver2 = car2->GetComponent<Driver>();
    EXPECT_EQ(driver2->target.Get(), finish2);
    EXPECT_EQ(driver2->navigator.Get(), finish2->GetComponent<Navigator>());
    EXPECT_EQ(driver2->wheel.Get(), Child(car2, "body/wheel")->GetTransform());
    EXPECT_EQ(finish2->GetComponent<Marker>()->id, 42);
    EXPECT_FALSE(finish2->GetComponent<Driver>()->IsEnabled());
}

// Values of the object itself are left out at their defaults, so car has no "layer", "rotation",
// "scale" or "active" key. Component fields are written in full, even at their defaults, as
// "label" and "speed" show. The Marker entry is short enough for one line; the Driver entry is
// broken up, though its reference stays on one line.
TEST_F(SceneFileTest, WrittenTextLeavesOutDefaultsAndKeepsShortValuesOnOneLine) {
    GameObject* car = GameObject::Create("car");
    car->SetTag("Player");
    car->GetTransform()->SetLocalPosition(Vector3(1, 0.5f, 0));
    car->AddComponent<Marker>()->id = 7;
    GameObject* body = GameObject::Create("body");
    body->GetTransform()->SetParent(car->GetTransform(), false);
    body->SetActive(false);
    auto* driver = body->AddComponent<Driver>();
    driver->SetEnabled(false);
    driver->target = car;
    EXPECT_EQ(WriteSceneJson({car}), R"({
  "objects": [
    {
      "name": "car",
      "tag": "Player",
      "position": [1.0, 0.5, 0.0],
      "components": [{"type": "scenefile_test.Marker", "fields": {"id": 7}}],
      "children": [
        {
          "name": "body",
          "active": false,
          "components": [
            {
              "type": "scenefile_test.Driver",
              "enabled": false,
              "fields": {
                "label": "d",
                "speed": 1.0,
                "target": {"ref": "car"},
                "wheel": null,
                "navigator": null,
                "checkpoints": []
              }
            }
          ]
        }
      ]
    }
  ]
}
)");
}

// Both children have the path "car/wheel", and a path is all that a reference stores. The target
// is the second wheel, but on reading the path leads to the first, so the writer warns about the
// change.
TEST_F(SceneFileTest, WritingAReferenceThatWouldReadBackAsAnotherObjectWarns) {
    GameObject* car = GameObject::Create("car");
    GameObject* first = GameObject::Create("wheel");
    GameObject* second = GameObject::Create("wheel");
    first->GetTransform()->SetParent(car->GetTransform(), false);
    second->GetTransform()->SetParent(car->GetTransform(), false);
    car->AddComponent<Driver>()->target = second;
    const Json written = ParseJson(WriteSceneJson({car})).value;
    EXPECT_EQ(WriteJson(written["objects"][0]["components"][0]["fields"]["target"]), R"({"ref":"car/wheel"})");
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "WriteSceneJson: \"car/wheel\" names more than one object; a reference to a later one reads back as the first."));
}

// The target exists but is not below a root passed to the writer. A path to it might find nothing
// when the file is read, so the field is written as null.
TEST_F(SceneFileTest, ReferencesOutsideTheWrittenTreesAreWrittenAsNull) {
    GameObject* car = GameObject::Create("car");
    car->AddComponent<Driver>()->target = GameObject::Create("elsewhere");
    const Json written = ParseJson(WriteSceneJson({car})).value;
    EXPECT_TRUE(written["objects"][0]["components"][0]["fields"]["target"].is_null());
}

} // namespace scenefile_test
