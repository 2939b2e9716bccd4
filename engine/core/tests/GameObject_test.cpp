/*
 * Checks searches by name, path, tag and component type over a small object tree, and how activity
 * and layers behave. GameObjectTest rebuilds a tree of four objects for each test, with a Marker
 * on the inactive a1 and a Tracer on the root. ComponentLookupTest instead runs one body over a
 * table of types: Lookup<T>() wraps the typed calls in functions that return Component pointers,
 * so a single LookupCase type can hold them all.
 */
#include "TestComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using namespace engine;
using enginetest::Tracer;

namespace {

class Marker : public MonoBehaviour {
    ENGINE_CLASS(Marker, MonoBehaviour)
};

// A small class tree for the component look-ups: LookupVehicle <- LookupCar <- LookupRaceCar,
// LookupVehicle <- LookupBoat, LookupCar <- LookupKart (no registration of its own),
// LookupVehicle <- LookupTruck (also an ILookupHorn interface); LookupPlane is never added.
class LookupVehicle : public MonoBehaviour {
    ENGINE_CLASS(LookupVehicle, MonoBehaviour)
};
class LookupCar : public LookupVehicle {
    ENGINE_CLASS(LookupCar, LookupVehicle)
};
class LookupRaceCar : public LookupCar {
    ENGINE_CLASS(LookupRaceCar, LookupCar)
};
class LookupBoat : public LookupVehicle {
    ENGINE_CLASS(LookupBoat, LookupVehicle)
};
// Has no ENGINE_CLASS, so only its C++ type sets it apart from LookupCar. A look-up that relied on
// registered class info alone would mix the two up.
class LookupKart : public LookupCar {};
class LookupPlane : public LookupVehicle {
    ENGINE_CLASS(LookupPlane, LookupVehicle)
};
// Not a Component, so a look-up by this type has to cross from the component to an unrelated base.
struct ILookupHorn {
    virtual ~ILookupHorn() = default;
    virtual int Honk() const = 0;
};
class LookupTruck : public LookupVehicle, public ILookupHorn {
    ENGINE_CLASS(LookupTruck, LookupVehicle)
public:
    int Honk() const override { return 1; }
};

// Brings a look-up result to a Component pointer for comparison. For ILookupHorn no implicit
// conversion exists, so dynamic_cast goes sideways through the full object; that needs a
// polymorphic T, which the virtual destructor provides. A null result stays null in both branches.
template <class T>
const Component* AsComponent(const T* found) {
    if constexpr (std::is_base_of_v<Component, T>)
        return found;
    else
        return dynamic_cast<const Component*>(found);
}

// One look-up type over every method of the GetComponent family, as component pointers.
struct LookupCase {
    // Doubles as the test name, so it may hold only letters and digits and must be unique in the
    // table.
    std::string type;
    std::function<const Component*(const GameObject*)> first;
    std::function<std::vector<const Component*>(const GameObject*)> all;
    std::function<const Component*(const Component*)> viaComponent;
    std::vector<int> expected; // indices into the object's components
};

// Binds T into three captureless lambdas, which is how the type survives inside a struct that is
// not a template.
template <class T>
LookupCase Lookup(std::string type, std::vector<int> expected) {
    return {std::move(type),
            [](const GameObject* go) { return AsComponent(go->GetComponent<T>()); },
            [](const GameObject* go) {
                std::vector<const Component*> out;
                for (T* t : go->GetComponents<T>()) out.push_back(AsComponent(t));
                return out;
            },
            [](const Component* c) { return AsComponent(c->GetComponent<T>()); },
            std::move(expected)};
}

class ComponentLookupTest : public engine::testing::EngineTest,
                            public ::testing::WithParamInterface<LookupCase> {};

// root (active) -> a (active) -> a1 (inactive) ; root -> b (active, tag "CheckPoint")
class GameObjectTest : public engine::testing::EngineTest {
protected:
    // a1 gets its Marker before it is switched off, and it sits under an active parent, so its own
    // flag alone makes it inactive.
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("root");
        a = Child("a", root);
        a1 = Child("a1", a);
        b = Child("b", root);
        b->SetTag("CheckPoint");
        a1->AddComponent<Marker>();
        a1->SetActive(false);
        root->AddComponent<Tracer>();
    }
    static GameObject* Child(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetParent(parent->GetTransform());
        return go;
    }
    GameObject *root, *a, *a1, *b;
};

} // namespace

TEST_F(GameObjectTest, FindSeesOnlyActiveObjectsAndTakesPaths) {
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
    EXPECT_EQ(GameObject::Find("root/a"), a);
    EXPECT_EQ(GameObject::Find("/root/b"), b);
    EXPECT_EQ(GameObject::Find("root/a/a1"), nullptr);
    EXPECT_EQ(GameObject::Find("a/a1"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("CheckPoint"), b);
    // These are root and a: b has its own tag and a1 is inactive.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);
}

TEST_F(GameObjectTest, TransformFindIncludesInactiveChildren) {
    EXPECT_EQ(root->GetTransform()->Find("a/a1"), a1->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("a/zz"), nullptr);
    EXPECT_EQ(root->GetTransform()->Find(""), nullptr);
}

TEST_F(GameObjectTest, ComponentSearchesRespectActivityUnlessAsked) {
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), a1->GetComponent<Marker>());
    // Counts root, a and b; the fourth, with inactive objects included, is a1.
    EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 3u);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 4u);
    // The search starts on an inactive object and still finds the root's Tracer, since the root is
    // active.
    EXPECT_EQ(a1->GetComponentInParent<Tracer>(), root->GetComponent<Tracer>());
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(true), a1->GetComponent<Marker>());
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 3u);
}

TEST_F(GameObjectTest, LayerOutsideTheRangeIsRefused) {
    // 31 is the highest layer accepted. 32 and -1 each log an error and leave the layer as it was,
    // so 31 remains.
    b->SetLayer(31);
    b->SetLayer(32);
    b->SetLayer(-1);
    EXPECT_EQ(b->GetLayer(), 31);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveObjectDeactivatesTheMovedTree) {
    auto* tracer = b->AddComponent<Tracer>();
    b->GetTransform()->SetParent(a1->GetTransform());
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_FALSE(tracer->IsActiveAndEnabled());
    // Without a parent b becomes a root of its own, and only its own flag counts.
    b->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(b->ActiveInHierarchy());
    EXPECT_EQ(b->GetScene(), root->GetScene());
}

// The object holds, in this order: Transform, LookupCar, LookupBoat, LookupRaceCar, LookupKart, LookupTruck.
TEST_P(ComponentLookupTest, FindsEveryComponentOfTheTypeInComponentOrder) {
    const LookupCase& c = GetParam();
    GameObject* go = GameObject::Create("garage");
    go->AddComponent<LookupCar>();
    go->AddComponent<LookupBoat>();
    go->AddComponent<LookupRaceCar>();
    go->AddComponent<LookupKart>();
    go->AddComponent<LookupTruck>();
    const auto& components = go->Components();
    std::vector<const Component*> expected;
    // The table holds indices because the components exist only once the test body runs; index 0
    // is the Transform that comes with the object.
    for (int i : c.expected) expected.push_back(components[static_cast<std::size_t>(i)].get());
    const Component* first = expected.empty() ? nullptr : expected.front();

    EXPECT_EQ(c.all(go), expected);
    EXPECT_EQ(c.first(go), first);
    // Asks through the last component, the truck, to show that a component searches its whole
    // object.
    EXPECT_EQ(c.viaComponent(components.back().get()), first);
}

// LookupCar yields {1, 3, 4}: the car, the race car and the kart, but not the boat or the truck,
// which share only the base.
INSTANTIATE_TEST_SUITE_P(
    ClassTree, ComponentLookupTest,
    ::testing::Values(Lookup<LookupCar>("ExactTypeAndItsDerivedOnes", {1, 3, 4}),
                      Lookup<LookupVehicle>("Base", {1, 2, 3, 4, 5}),
                      Lookup<LookupRaceCar>("DerivedOfDerived", {3}),
                      Lookup<LookupBoat>("SiblingsNotMatched", {2}),
                      Lookup<LookupKart>("ClassWithoutARegistrationOfItsOwn", {4}),
                      Lookup<ILookupHorn>("Interface", {5}), Lookup<LookupPlane>("AbsentType", {}),
                      Lookup<MonoBehaviour>("EngineBase", {1, 2, 3, 4, 5}),
                      Lookup<Component>("EveryComponent", {0, 1, 2, 3, 4, 5}), Lookup<Transform>("Transform", {0})),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.type; });

// root (active, a boat) -> car (inactive: a race car, a kart) -> inner (active itself: a car).
TEST_F(GameObjectTest, LookupsThroughTheHierarchySkipInactiveObjectsUnlessAsked) {
    GameObject* top = GameObject::Create("top");
    auto* boat = top->AddComponent<LookupBoat>();
    GameObject* car = Child("car", top);
    auto* raceCar = car->AddComponent<LookupRaceCar>();
    auto* kart = car->AddComponent<LookupKart>();
    GameObject* inner = Child("inner", car);
    auto* innerCar = inner->AddComponent<LookupCar>();
    car->SetActive(false);

    EXPECT_EQ(top->GetComponentInChildren<LookupCar>(), nullptr);
    EXPECT_EQ(top->GetComponentInChildren<LookupCar>(true), raceCar);
    EXPECT_EQ(top->GetComponentInChildren<LookupKart>(true), kart);
    EXPECT_EQ(top->GetComponentsInChildren<LookupVehicle>(), (std::vector<LookupVehicle*>{boat}));
    EXPECT_EQ(top->GetComponentsInChildren<LookupCar>(true), (std::vector<LookupCar*>{raceCar, kart, innerCar}));
    EXPECT_EQ(boat->GetComponentsInChildren<LookupCar>(true), (std::vector<LookupCar*>{raceCar, kart, innerCar}));

    EXPECT_EQ(inner->GetComponentInParent<LookupVehicle>(true), innerCar);
    EXPECT_EQ(inner->GetComponentInParent<LookupKart>(true), kart);
    // inner is active itself, but the kart sits on the inactive car, so it is passed over without
    // the flag.
    EXPECT_EQ(inner->GetComponentInParent<LookupKart>(), nullptr);
    // The search walks past the inactive car and goes on to top, which is active.
    EXPECT_EQ(innerCar->GetComponentInParent<LookupBoat>(), boat);

    EXPECT_EQ(FindObjectOfType<LookupCar>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<LookupCar>(true), (std::vector<LookupCar*>{raceCar, kart, innerCar}));
    // A look-up by name matches derived classes too: the boat answers to LookupVehicle and the
    // race car to LookupCar.
    EXPECT_EQ(top->GetComponent("LookupVehicle"), boat);
    EXPECT_EQ(car->GetComponent("LookupCar"), raceCar);
}
