#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace VxPlugin {
class VxPluginBase : public MonoBehaviour {
    ENGINE_CLASS(VxPluginBase, MonoBehaviour)
public:
    virtual void Init() = 0;
    int m_priority = 1;
    static void Describe(ClassBuilder<VxPluginBase>& c) { c.Field("m_priority", &VxPluginBase::m_priority); }
};
class VxApplication : public VxPluginBase {
    ENGINE_CLASS(VxApplication, VxPluginBase)
public:
    void Init() override {}
    std::string m_store = "default";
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
} // namespace

TEST_F(ReflectionTest, NamesCarryTheNamespaceAndEngineClassesDropTheirs) {
    EXPECT_EQ(VxPlugin::VxApplication::StaticClass().Name(), "VxPlugin.VxApplication");
    EXPECT_EQ(VxPlugin::VxApplication::StaticClass().ShortName(), "VxApplication");
    EXPECT_EQ(Transform::StaticClass().Name(), "Transform");
    EXPECT_EQ(MonoBehaviour::StaticClass().Base(), &Behaviour::StaticClass());
    EXPECT_EQ(Object::StaticClass().Base(), nullptr);
}

TEST_F(ReflectionTest, LookupByFullOrUniqueShortName) {
    EXPECT_EQ(ClassRegistry::Find("VxPlugin.VxApplication"), &VxPlugin::VxApplication::StaticClass());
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
    priority->type->setInt(priority->Address(app), 7);
    EXPECT_EQ(app.m_priority, 7);
}

TEST_F(ReflectionTest, FactoriesCreateConcreteClassesOnly) {
    EXPECT_FALSE(VxPlugin::VxPluginBase::StaticClass().CanCreate());
    GameObject* go = GameObject::Create("plugins");
    EXPECT_EQ(go->AddComponent("VxPlugin.VxPluginBase"), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "abstract"));
    Component* c = go->AddComponent("VxPlugin.VxApplication");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(go->GetComponent<VxPlugin::VxApplication>(), c);
    EXPECT_EQ(go->GetComponent("VxPlugin.VxPluginBase"), c);
}

TEST_F(ReflectionTest, UnknownOrNonComponentTypesAreLoggedErrors) {
    GameObject* go = GameObject::Create("x");
    EXPECT_EQ(go->AddComponent("Nope"), nullptr);
    EXPECT_EQ(go->AddComponent("GameObject"), nullptr);
    EXPECT_EQ(go->AddComponent("Transform"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(go->Components().size(), 1u);
}

TEST_F(ReflectionTest, InvokeByNameReportsWhatHappened) {
    VxPlugin::VxApplication app;
    const ClassInfo& info = app.GetClass();
    EXPECT_EQ(info.Invoke(app, "Reinit"), InvokeResult::Called);
    EXPECT_EQ(info.Invoke(app, "Missing"), InvokeResult::NotFound);
    EXPECT_EQ(app.inits, 1);
}
