/*
 * Exercises calling component methods by name with SendMessage, BroadcastMessage and
 * SendMessageUpwards. The helper components register methods in Describe, and each method appends
 * a line to the shared Trace() list, so a test can compare both who answered and in which order.
 * Failed deliveries are checked through the fixture's log instead. Two helpers change the object
 * from inside a call, which tests that delivery copes with receivers vanishing or appearing
 * midway.
 */
#include "TestComponents.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::Trace;
using ::testing::ElementsAre;

namespace {

class RaceEvent : public Reflected {
    ENGINE_CLASS(RaceEvent, Reflected)
public:
    std::string name;
};
class OtherRecord : public Reflected {
    ENGINE_CLASS(OtherRecord, Reflected)
};

class Listener : public MonoBehaviour {
    ENGINE_CLASS(Listener, MonoBehaviour)
public:
    std::string label = "l";
    // The strings here are the names that messages use. "Select" is registered twice, once without
    // a parameter and once with an int, so the argument sent decides which one runs.
    static void Describe(ClassBuilder<Listener>& c) {
        c.Method("Ping", &Listener::Ping);
        c.Method("Select", &Listener::SelectNone);
        c.Method("Select", &Listener::SelectInt);
        c.Method("Speed", &Listener::Speed);
        c.Method("OnGameStart", &Listener::OnGameStart);
        c.Method("OnGamePause", &Listener::OnGamePause);
        c.Method("Target", &Listener::Target);
        c.Method("Label", &Listener::Label);
    }
    void Ping() { Trace().push_back(label + ":Ping"); }
    void SelectNone() { Trace().push_back(label + ":Select()"); }
    void SelectInt(int i) { Trace().push_back(label + ":Select(" + std::to_string(i) + ")"); }
    // The cast drops the fraction, which keeps the traced text exact: 7.5 is recorded as Speed(7).
    void Speed(float f) { Trace().push_back(label + ":Speed(" + std::to_string(static_cast<int>(f)) + ")"); }
    // A pointer parameter can be null, so that case is traced as "none". OnGamePause takes a
    // reference and has no such case.
    void OnGameStart(RaceEvent* e) { Trace().push_back(label + ":Start(" + (e ? e->name : "none") + ")"); }
    void OnGamePause(const RaceEvent& e) { Trace().push_back(label + ":Pause(" + e.name + ")"); }
    void Target(GameObject* go) { Trace().push_back(label + ":Target(" + (go ? go->GetName() : "none") + ")"); }
    void Label(const std::string& s) { Trace().push_back(label + ":Label(" + s + ")"); }
};

// A subclass inherits the methods registered by its base.
class LoudListener : public Listener {
    ENGINE_CLASS(LoudListener, Listener)
public:
    // LoudPing has a different C++ name, so it overrides nothing in the language sense. It
    // replaces Listener's Ping only because it is registered under the same message name.
    static void Describe(ClassBuilder<LoudListener>& c) { c.Method("Ping", &LoudListener::LoudPing); }
    void LoudPing() { Trace().push_back(label + ":PING"); }
};

// Removes another receiver at once from inside the call.
class Remover : public MonoBehaviour {
    ENGINE_CLASS(Remover, MonoBehaviour)
public:
    Handle<Listener> victim;
    static void Describe(ClassBuilder<Remover>& c) { c.Method("Ping", &Remover::Ping); }
    void Ping() {
        Trace().push_back("remover:Ping");
        // Destroys the victim while the message is still being delivered, so delivery must not go
        // on to call a component that was in line when it started.
        DestroyImmediate(victim);
    }
};

// From inside the call: adds a listener to its object, or destroys its object.
class Meddler : public MonoBehaviour {
    ENGINE_CLASS(Meddler, MonoBehaviour)
public:
    bool destroyObject = false;
    static void Describe(ClassBuilder<Meddler>& c) { c.Method("Ping", &Meddler::Ping); }
    void Ping() {
        Trace().push_back("meddler:Ping");
        // With the flag set, this destroys the object that owns the running component, so the
        // trace entry is written beforehand and no member is used afterwards. Otherwise a new
        // listener joins the object during delivery.
        if (destroyObject)
            DestroyImmediate(GetGameObject());
        else
            GetGameObject()->AddComponent<Listener>()->label = "added";
    }
};

class MessagesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The trace is shared by the tests, so entries left by an earlier one would break the
        // exact comparisons.
        Trace().clear();
    }
    Listener* Add(GameObject* go, const std::string& label) {
        auto* l = go->AddComponent<Listener>();
        l->label = label;
        return l;
    }
};

} // namespace

TEST_F(MessagesTest, SendMessageReachesEveryComponentInOrderAndPicksTheOverload) {
    GameObject* go = GameObject::Create("car");
    Add(go, "a");
    Add(go, "b")->SetEnabled(false); // disabled components still receive
    go->SendMessage("Ping");
    go->SendMessage("Select");
    // The int argument selects SelectInt, while the call above without an argument selects
    // SelectNone. Each message reaches both listeners before the next is sent, hence the a, b
    // pairs in the expected list.
    go->SendMessage("Select", 3);
    go->SendMessage("Speed", 7.5f);
    go->SendMessage("Label", "hi");
    EXPECT_THAT(Trace(), ElementsAre("a:Ping", "b:Ping", "a:Select()", "b:Select()", "a:Select(3)", "b:Select(3)",
                                     "a:Speed(7)", "b:Speed(7)", "a:Label(hi)", "b:Label(hi)"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(MessagesTest, ArgumentlessMethodAcceptsAndIgnoresAnArgument) {
    GameObject* go = GameObject::Create("car");
    Add(go, "a");
    go->SendMessage("Ping", 42);
    EXPECT_THAT(Trace(), ElementsAre("a:Ping"));
}

TEST_F(MessagesTest, RecordsAndObjectsPassAsArguments) {
    GameObject* go = GameObject::Create("car");
    Add(go, "a");
    RaceEvent e;
    e.name = "go";
    go->SendMessage("OnGameStart", &e);
    // The same pointer is sent as before, but OnGamePause takes a const reference, so the call has
    // to bind the pointed-to record to it.
    go->SendMessage("OnGamePause", &e);
    go->SendMessage("Target", go);
    EXPECT_THAT(Trace(), ElementsAre("a:Start(go)", "a:Pause(go)", "a:Target(car)"));

    OtherRecord wrong;
    // OtherRecord is not a RaceEvent and "fast" is not a float. Each mismatch logs one error and
    // skips the method, so the trace stays at the three earlier entries.
    go->SendMessage("OnGamePause", &wrong);
    go->SendMessage("Speed", "fast");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Speed"));
    EXPECT_EQ(Trace().size(), 3u);
}

TEST_F(MessagesTest, ReceiverRequiredCallsLogWhenNobodyAnswersOptionalOnesAreSilent) {
    GameObject* go = GameObject::Create("car");
    go->SendMessage("Nobody");
    EXPECT_TRUE(log.Has(LogLevel::Error, "SendMessage Nobody has no receiver!"));
    // Clearing here makes the final emptiness check cover only the two optional messages.
    log.Clear();
    // The braces stand for "no argument"; they are needed to reach the options parameter.
    go->SendMessage("SetHover", {}, SendMessageOptions::DontRequireReceiver);
    go->BroadcastMessage("ChangedLanguage", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(MessagesTest, InactiveObjectsReceiveNothingAndBroadcastSkipsInactiveDescendants) {
    GameObject* root = GameObject::Create("root");
    GameObject* on = GameObject::Create("on");
    GameObject* off = GameObject::Create("off");
    GameObject* underOff = GameObject::Create("underOff");
    on->GetTransform()->SetParent(root->GetTransform());
    off->GetTransform()->SetParent(root->GetTransform());
    // underOff is never switched off itself. It is silent because its parent off is inactive,
    // which shows that a broadcast skips the whole branch.
    underOff->GetTransform()->SetParent(off->GetTransform());
    Add(root, "root");
    Add(on, "on");
    Add(off, "off");
    Add(underOff, "underOff");
    off->SetActive(false);

    root->BroadcastMessage("Ping");
    EXPECT_THAT(Trace(), ElementsAre("root:Ping", "on:Ping"));
    Trace().clear();
    // An inactive object counts as having no receiver even though it holds a Listener, so the
    // default option logs an error.
    off->SendMessage("Ping");
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, "SendMessage Ping has no receiver!"));
    Trace().clear();
    // Going upwards, the object itself answers first and then its parent. The sibling off is not
    // on that path.
    on->SendMessageUpwards("Ping");
    EXPECT_THAT(Trace(), ElementsAre("on:Ping", "root:Ping"));
}

TEST_F(MessagesTest, DerivedRegistrationWinsAndBaseMethodsAreInherited) {
    GameObject* go = GameObject::Create("car");
    auto* l = go->AddComponent<LoudListener>();
    l->label = "x";
    go->SendMessage("Ping");
    // LoudListener registers no Select, so the lookup falls back to Listener's entries and still
    // matches the overload by argument.
    go->SendMessage("Select", 1);
    EXPECT_THAT(Trace(), ElementsAre("x:PING", "x:Select(1)"));
}

TEST_F(MessagesTest, ReceiverThatRemovesALaterReceiverDuringTheCallIsSafe) {
    GameObject* go = GameObject::Create("car");
    auto* remover = go->AddComponent<Remover>();
    // The remover must be added first, because components answer in the order they were added. If
    // the victim came first it would have answered before being destroyed.
    remover->victim = Add(go, "victim");
    go->SendMessage("Ping");
    EXPECT_THAT(Trace(), ElementsAre("remover:Ping"));
    EXPECT_EQ(go->GetComponent<Listener>(), nullptr);
}

TEST_F(MessagesTest, ManyReceiversAnswerInOrderAndOneAddedDuringTheCallWaitsForTheNextMessage) {
    GameObject* go = GameObject::Create("car");
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        // The meddler sits between listeners 5 and 6, so the first message has 13 receivers, and
        // listeners 6 to 11 must still answer after the component list has grown.
        if (i == 6) {
            go->AddComponent<Meddler>();
            expected.push_back("meddler:Ping");
        }
        Add(go, std::to_string(i));
        expected.push_back(std::to_string(i) + ":Ping");
    }
    go->SendMessage("Ping");
    // The listener labelled "added" exists by now but is absent from the trace, since it joined
    // after delivery began.
    EXPECT_EQ(Trace(), expected);
    Trace().clear();
    go->SendMessage("Ping", {}, SendMessageOptions::DontRequireReceiver);
    // The second message reaches the earlier addition last. The meddler adds yet another listener
    // during this call, and that one again has to wait.
    EXPECT_EQ(Trace().back(), "added:Ping");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(MessagesTest, ReceiverThatDestroysItsObjectEndsTheMessageQuietly) {
    GameObject* go = GameObject::Create("car");
    Add(go, "before");
    go->AddComponent<Meddler>()->destroyObject = true;
    // This listener follows the meddler and goes down with the object, so it must never be called.
    Add(go, "after");
    go->SendMessage("Ping");
    EXPECT_THAT(Trace(), ElementsAre("before:Ping", "meddler:Ping"));
    EXPECT_EQ(GameObject::Find("car"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}
