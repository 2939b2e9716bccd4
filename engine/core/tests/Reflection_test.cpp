/*
 * Tests the class registry: names and base links, casts, field access, creation by name and method
 * calls by name. Small class hierarchies are registered through ENGINE_CLASS and Describe, then
 * inspected through their ClassInfo. The VxPlugin classes cover namespaces, an abstract base and
 * fields, while the dashboards cover larger method tables and replacement by a derived class.
 * Dashboard methods record their own names, so a test can tell which function really ran and not
 * just that a call succeeded.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace VxPlugin {
class VxPluginBase : public MonoBehaviour {
    ENGINE_CLASS(VxPluginBase, MonoBehaviour)
public:
    // Being pure virtual, this makes the class abstract, so it can be registered and searched for
    // but not created.
    virtual void Init() = 0;
    int m_priority = 1;
    static void Describe(ClassBuilder<VxPluginBase>& c) { c.Field("m_priority", &VxPluginBase::m_priority); }
};
class VxApplication : public VxPluginBase {
    ENGINE_CLASS(VxApplication, VxPluginBase)
public:
    void Init() override {}
    std::string m_store = "default";
    // Counts Reinit calls, which lets a test confirm that a call by name really ran the method on
    // this instance.
    int inits = 0;
    static void Describe(ClassBuilder<VxApplication>& c) {
        c.Field("m_store", &VxApplication::m_store);
        c.Method("Reinit", &VxApplication::Reinit);
    }
    void Reinit() { ++inits; }
};
} // namespace VxPlugin

namespace {
class ReflectionTest : public engine::testing::EngineTest {};

// A class with more methods than a name-by-name scan covers, and one that replaces two of them.
class Dashboard : public MonoBehaviour {
    ENGINE_CLASS(Dashboard, MonoBehaviour)
public:
    std::vector<std::string> calls;
    static void Describe(ClassBuilder<Dashboard>& c) {
        c.Method("ShowSpeed", &Dashboard::ShowSpeed);
        c.Method("ShowLap", &Dashboard::ShowLap);
        c.Method("ShowGear", &Dashboard::ShowGear);
        c.Method("ShowTime", &Dashboard::ShowTime);
        c.Method("ShowMap", &Dashboard::ShowMap);
        c.Method("Hide", &Dashboard::Hide);
    }
    void ShowSpeed() { calls.push_back("ShowSpeed"); }
    void ShowLap() { calls.push_back("ShowLap"); }
    void ShowGear() { calls.push_back("ShowGear"); }
    void ShowTime() { calls.push_back("ShowTime"); }
    void ShowMap() { calls.push_back("ShowMap"); }
    void Hide() { calls.push_back("Hide"); }
};
class NightDashboard : public Dashboard {
    ENGINE_CLASS(NightDashboard, Dashboard)
public:
    static void Describe(ClassBuilder<NightDashboard>& c) {
        // Reuses the name ShowMap for a different function, so a call by that name on a
        // NightDashboard records "ShowDarkMap". Dim exists only at this level.
        c.Method("ShowMap", &NightDashboard::ShowDarkMap);
        c.Method("Dim", &NightDashboard::Dim);
    }
    void ShowDarkMap() { calls.push_back("ShowDarkMap"); }
    void Dim() { calls.push_back("Dim"); }
};
// Leaves out ENGINE_CLASS on purpose. It is a distinct C++ type without a registration of its own,
// so a cast to it cannot be settled by comparing registered classes alone.
class NoRegistrationOfItsOwn : public Dashboard {};

struct IsACase {
    // Holds functions rather than ClassInfo pointers, so the registry is asked when the test loop
    // calls them and not when the table is filled.
    const ClassInfo* (*self)();
    const ClassInfo* (*other)();
    bool expected;
};
template <class T> const ClassInfo* InfoOf() { return &ClassRegistry::Info<T>(); }
} // namespace

TEST_F(ReflectionTest, IsAHoldsForTheClassAndItsBasesOnly) {
    // The relation runs upwards only: a NightDashboard is a Dashboard, but not the reverse.
    // Classes on separate branches, such as Dashboard and VxPluginBase, are unrelated even though
    // both derive from MonoBehaviour.
    const IsACase cases[] = {
        {InfoOf<NightDashboard>, InfoOf<NightDashboard>, true}, {InfoOf<NightDashboard>, InfoOf<Dashboard>, true},
        {InfoOf<NightDashboard>, InfoOf<Object>, true},         {InfoOf<Dashboard>, InfoOf<NightDashboard>, false},
        {InfoOf<Dashboard>, InfoOf<VxPlugin::VxPluginBase>, false}, {InfoOf<Transform>, InfoOf<Behaviour>, false},
        {InfoOf<Object>, InfoOf<Component>, false},             {InfoOf<GameObject>, InfoOf<Object>, true},
    };
    for (const IsACase& c : cases)
        EXPECT_EQ(c.self()->IsA(*c.other()), c.expected) << c.self()->Name() << " is a " << c.other()->Name();
}

TEST_F(ReflectionTest, ClassIdsNumberTheRegistryDensely) {
    const std::vector<const ClassInfo*> all = ClassRegistry::All();
    // A class id equals its position in All(), so ids start at 0 with no gaps or repeats.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->Id(), i) << all[i]->Name();
}

TEST_F(ReflectionTest, ClassCastAnswersAsDynamicCastDoes) {
    NightDashboard night;
    NoRegistrationOfItsOwn plain;
    Transform transform;
    // One object per case: a registered derived class, a class without its own registration, and
    // an unrelated branch. The second must cast to Dashboard, while a NightDashboard must not cast
    // to NoRegistrationOfItsOwn.
    Object* objects[] = {&night, &plain, &transform};
    for (Object* o : objects) {
        EXPECT_EQ(ClassCast<Dashboard>(o), dynamic_cast<Dashboard*>(o));
        EXPECT_EQ(ClassCast<NightDashboard>(o), dynamic_cast<NightDashboard*>(o));
        EXPECT_EQ(ClassCast<NoRegistrationOfItsOwn>(o), dynamic_cast<NoRegistrationOfItsOwn*>(o));
        // Casting from a const pointer to a const target has to work as well and keep the
        // constness.
        EXPECT_EQ(ClassCast<const MonoBehaviour>(static_cast<const Object*>(o)), dynamic_cast<const MonoBehaviour*>(o));
        EXPECT_EQ(ClassCast<Transform>(o), dynamic_cast<Transform*>(o));
    }
    // The static_cast gives the null pointer a type the template can deduce from. A null input
    // yields null.
    EXPECT_EQ(ClassCast<Dashboard>(static_cast<Object*>(nullptr)), nullptr);
}

TEST_F(ReflectionTest, CallsByNameFindEveryMethodOfALargeTableAndDerivedOnesWin) {
    NightDashboard night;
    const ClassInfo& info = night.GetClass();
    // The order of this list matters, because the calls vector is compared with it at the end,
    // where ShowMap appears as ShowDarkMap.
    for (const char* name : {"ShowSpeed", "ShowLap", "ShowGear", "ShowTime", "ShowMap", "Hide", "Dim"})
        EXPECT_EQ(info.Invoke(night, name), InvokeResult::Called) << name;
    // One name is a character short and the other a character long, so a lookup that compared only
    // a prefix would wrongly find ShowMap.
    EXPECT_EQ(info.Invoke(night, "ShowMa"), InvokeResult::NotFound);
    EXPECT_EQ(info.Invoke(night, "ShowMapX"), InvokeResult::NotFound);
    // Methods registered by a derived class must not show up in its base.
    EXPECT_EQ(Dashboard::StaticClass().FindMethod("Dim"), nullptr);
    EXPECT_EQ(night.calls, (std::vector<std::string>{"ShowSpeed", "ShowLap", "ShowGear", "ShowTime", "ShowDarkMap",
                                                     "Hide", "Dim"}));
}

TEST_F(ReflectionTest, NamesCarryTheNamespaceAndEngineClassesDropTheirs) {
    // The namespace is joined with a dot, not the C++ double colon. Transform lives in namespace
    // engine, yet its name has no prefix.
    EXPECT_EQ(VxPlugin::VxApplication::StaticClass().Name(), "VxPlugin.VxApplication");
    EXPECT_EQ(VxPlugin::VxApplication::StaticClass().ShortName(), "VxApplication");
    EXPECT_EQ(Transform::StaticClass().Name(), "Transform");
    // Comparing addresses works because each lookup of a class yields the same ClassInfo object.
    EXPECT_EQ(MonoBehaviour::StaticClass().Base(), &Behaviour::StaticClass());
    EXPECT_EQ(Object::StaticClass().Base(), nullptr);
}

TEST_F(ReflectionTest, LookupByFullOrUniqueShortName) {
    EXPECT_EQ(ClassRegistry::Find("VxPlugin.VxApplication"), &VxPlugin::VxApplication::StaticClass());
    // The short name is enough here because just one registered class carries it.
    EXPECT_EQ(ClassRegistry::Find("VxApplication"), &VxPlugin::VxApplication::StaticClass());
    EXPECT_EQ(ClassRegistry::Find("NoSuchThing"), nullptr);
}

TEST_F(ReflectionTest, FieldsListBasesFirstInDeclarationOrder) {
    const auto& fields = VxPlugin::VxApplication::StaticClass().Fields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->name, "m_priority");
    EXPECT_EQ(fields[0]->type->kind, FieldKind::Int);
    EXPECT_EQ(fields[1]->name, "m_store");
    EXPECT_EQ(fields[1]->type->kind, FieldKind::String);

    VxPlugin::VxApplication app;
    const FieldInfo* priority = VxPlugin::VxApplication::StaticClass().FindField("m_priority");
    // The field finds the address inside the given object and its type does the write, so 7
    // replaces the initial m_priority of 1 without the code naming the member.
    priority->type->setInt(priority->Address(app), 7);
    EXPECT_EQ(app.m_priority, 7);
}

TEST_F(ReflectionTest, FactoriesCreateConcreteClassesOnly) {
    EXPECT_FALSE(VxPlugin::VxPluginBase::StaticClass().CanCreate());
    GameObject* go = GameObject::Create("plugins");
    // Asking for an abstract class returns null and logs an error rather than stopping the
    // program.
    EXPECT_EQ(go->AddComponent("VxPlugin.VxPluginBase"), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "abstract"));
    Component* c = go->AddComponent("VxPlugin.VxApplication");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(go->GetComponent<VxPlugin::VxApplication>(), c);
    // Searching by the base name finds the derived component, so the lookup follows inheritance
    // and not just exact names.
    EXPECT_EQ(go->GetComponent("VxPlugin.VxPluginBase"), c);
}

TEST_F(ReflectionTest, UnknownOrNonComponentTypesAreLoggedErrors) {
    GameObject* go = GameObject::Create("x");
    EXPECT_EQ(go->AddComponent("Nope"), nullptr);
    EXPECT_EQ(go->AddComponent("GameObject"), nullptr);
    // Three different refusals: an unregistered name, a registered class that is not a component,
    // and the transform, which the object already has. Each logs one error, and the object keeps
    // the single component it was created with.
    EXPECT_EQ(go->AddComponent("Transform"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(go->Components().size(), 1u);
}

TEST_F(ReflectionTest, InvokeByNameReportsWhatHappened) {
    VxPlugin::VxApplication app;
    const ClassInfo& info = app.GetClass();
    EXPECT_EQ(info.Invoke(app, "Reinit"), InvokeResult::Called);
    EXPECT_EQ(info.Invoke(app, "Missing"), InvokeResult::NotFound);
    // The failed lookup must leave the object alone, so the count shows only the successful call.
    EXPECT_EQ(app.inits, 1);
}
