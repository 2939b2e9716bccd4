/*
 * Checks the core singleton in two respects: the object it creates and the events it raises.
 * Repeated Create calls must leave one named object with one VxCoreComponent and one VxInput hub,
 * also after a scene load, while an object already bearing the name is accepted as it is. The
 * event test binds two listeners to every event and then raises the events one at a time.
 */
#include "foundation/plugin/VxCore.h"

#include "foundation/plugin/VxCoreComponent.h"
#include "input/VxInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class VxCoreTest : public engine::testing::EngineTest {
protected:
    // The singleton lasts longer than one test, so it is reset on both sides: here to drop what
    // earlier tests left, and in TearDown before the engine fixture goes.
    void SetUp() override {
        EngineTest::SetUp();
        VxCore::ResetForTesting();
    }
    void TearDown() override {
        VxCore::ResetForTesting();
        EngineTest::TearDown();
    }

    // Collects every object with the name, because GameObject::Find returns a single object and
    // would hide a duplicate. Null entries in the engine's list are skipped.
    static std::vector<engine::GameObject*> CoreObjects() {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* go : engine::GameObject::All())
            if (go && go->GetName() == VxCore::Vx_CORE_NAME) found.push_back(go);
        return found;
    }
};

TEST_F(VxCoreTest, OneCoreObjectWithOneCoreComponentAndOneHubThatSurvivesSceneLoads) {
    VxCore& core = VxCore::Instance();
    EXPECT_EQ(&VxCore::Instance(), &core);
    EXPECT_EQ(core.Input(), nullptr) << "no hub before Create";

    core.Create();
    // Create is repeated in the same frame, after a frame, and through a fresh Instance call; none
    // of these may add an object or a component.
    core.Create();
    Frame();
    VxCore::Instance().Create();

    const std::vector<engine::GameObject*> objects = CoreObjects();
    ASSERT_EQ(objects.size(), 1u);
    engine::GameObject* coreObject = objects[0];
    EXPECT_EQ(coreObject->GetComponents<VxCoreComponent>().size(), 1u);
    const std::vector<VxInput*> hubs = coreObject->GetComponents<VxInput>();
    ASSERT_EQ(hubs.size(), 1u);
    EXPECT_EQ(core.Input(), hubs[0]);

    engine::SceneManager::RegisterScene("menu", [] { engine::GameObject::Create("MenuRoot"); });
    engine::SceneManager::LoadScene("menu");
    Frame();
    // The same pointer shows that the object outlived the load and was not destroyed and made
    // again.
    EXPECT_EQ(engine::GameObject::Find(VxCore::Vx_CORE_NAME), coreObject);
    EXPECT_EQ(core.Input(), hubs[0]);
    core.Create();
    EXPECT_EQ(CoreObjects().size(), 1u);
}

TEST_F(VxCoreTest, AnObjectAlreadyNamedTolmekCoreIsTakenAsTheCore) {
    engine::GameObject* existing = engine::GameObject::Create(std::string(VxCore::Vx_CORE_NAME));
    VxCore::Instance().Create();
    EXPECT_EQ(CoreObjects().size(), 1u);
    EXPECT_TRUE(existing->GetComponents<VxCoreComponent>().empty());
    // The name alone decides. Nothing is added to an object that was already there, so Input stays
    // null even after Create.
    EXPECT_EQ(VxCore::Instance().Input(), nullptr);
}

TEST_F(VxCoreTest, EachRaiserReachesOnlyItsOwnEventsListenersInBindingOrder) {
    VxCore& core = VxCore::Instance();
    struct Case {
        const char* name;
        // The never-sleep event passes a bool to its listeners, so it cannot be stored through
        // this pointer type and is handled in a separate branch.
        VxCore::OnEvent* event; // nullptr: the never-sleep event
        std::function<void()> raise;
    };
    const std::vector<Case> cases = {
        {"onScreenResize", &core.onScreenResize, [&] { core.ForceResize(); }},
        {"onVolumeChanged", &core.onVolumeChanged, [&] { core.OnVolumeChange(); }},
        {"onIngameSettingsChanged", &core.onIngameSettingsChanged, [&] { core.OnIngameSettingsChange(); }},
        {"onLanguageChange", &core.onLanguageChange, [&] { core.OnLanguageChange(); }},
        {"onScreenNeverSleep", nullptr, [&] { core.SetScreenNeverSleep(true); }},
    };

    // Raising without listeners is a quiet no-op.
    for (const Case& c : cases) c.raise();
    core.SetScreenNeverSleep(false);

    std::vector<std::string> heard;
    // Only the addresses of the two tokens matter: they identify the owners of the listeners, so
    // that one can be unbound without the other.
    int firstToken = 0;
    int secondToken = 0;
    for (const Case& c : cases) {
        const std::string name = c.name;
        if (c.event) {
            c.event->BindCallable(&firstToken, [&heard, name] { heard.push_back(name + " 1"); });
            c.event->BindCallable(&secondToken, [&heard, name] { heard.push_back(name + " 2"); });
        } else {
            core.onScreenNeverSleep.BindCallable(&firstToken, [&heard, name](bool on) {
                heard.push_back(name + " 1 " + (on ? "true" : "false"));
            });
            core.onScreenNeverSleep.BindCallable(&secondToken, [&heard, name](bool on) {
                heard.push_back(name + " 2 " + (on ? "true" : "false"));
            });
        }
    }
    // All listeners are bound before the first raise, so a raiser that also reached another event
    // would add extra entries to the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        c.raise();
        const std::string name = c.name;
        const std::vector<std::string> expected =
            c.event ? std::vector<std::string>{name + " 1", name + " 2"}
                    : std::vector<std::string>{name + " 1 true", name + " 2 true"};
        EXPECT_EQ(heard, expected);
    }

    heard.clear();
    // The loop above raised this event with true only; false shows that the argument reaches the
    // listeners and is not fixed.
    core.SetScreenNeverSleep(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"onScreenNeverSleep 1 false", "onScreenNeverSleep 2 false"}));

    // A listener that unbinds is not called again.
    core.onVolumeChanged.UnbindOwner(&firstToken);
    heard.clear();
    core.OnVolumeChange();
    EXPECT_EQ(heard, (std::vector<std::string>{"onVolumeChanged 2"}));
}

} // namespace
