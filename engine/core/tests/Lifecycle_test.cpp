/*
 * Checks the life of objects and components over frames: when Awake, OnEnable, Start, the frame
 * passes and OnDestroy run, and how time scale, activity and destruction affect them. Small
 * component classes write what they see to the shared Trace() list or to fields of their own. A
 * test builds objects, steps the virtual clock with Frame() and compares the record, so clearing
 * Trace() marks where the checked stretch begins. A frame adds its real time multiplied by the
 * time scale, up to a cap, and a physics step runs whenever that game time completes another fixed
 * step.
 */
#include "TestComponents.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::Trace;
using enginetest::Tracer;
using ::testing::ElementsAre;

namespace {

class LifecycleTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Trace().clear();
    }
    // On an active object Awake and OnEnable run inside AddComponent, before the label is set
    // here. Tests that use a label other than t clear the trace before they compare it. The frames
    // flag switches on the lines of the per-frame passes.
    Tracer* AddTracer(GameObject* go, const std::string& label, bool frames = false) {
        auto* t = go->AddComponent<Tracer>();
        t->label = label;
        t->traceFrames = frames;
        return t;
    }
};

// Writes the clock as seen from inside each callback.
class ClockProbe : public MonoBehaviour {
    ENGINE_CLASS(ClockProbe, MonoBehaviour)
public:
    // Read inside the callbacks, because within a physics step DeltaTime and GameTime give the
    // step's own length and time, not the frame's.
    std::vector<float> fixedDeltas, fixedTimes, frameDeltas;
    int fixedCalls = 0;
    bool fixedBeforeStart = false;
    bool started = false;
    void Start() override { started = true; }
    void FixedUpdate() override {
        if (!started) fixedBeforeStart = true;
        ++fixedCalls;
        fixedDeltas.push_back(Time::DeltaTime());
        fixedTimes.push_back(Time::GameTime());
    }
    void Update() override { frameDeltas.push_back(Time::DeltaTime()); }
};

// Counts the frame passes that reach it.
class PassCounter : public MonoBehaviour {
    ENGINE_CLASS(PassCounter, MonoBehaviour)
public:
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
};

// A behaviour without engine callbacks (as renderers and colliders are).
class Lamp : public Behaviour {
    ENGINE_CLASS(Lamp, Behaviour)
};

// Changes a started behaviour's object (`child`, under `parent`) goes through.
struct ActivityCase {
    std::string name;
    std::function<void(GameObject* parent, GameObject* child)> change;
    // Whether the passes still reach the child afterwards, which makes the count 2 instead of 1.
    bool runs;
};

class FramePassActivityTest : public engine::testing::EngineTest,
                              public ::testing::WithParamInterface<ActivityCase> {};

// Sets the physics step from inside a step and reads the clock after it.
class StepChanger : public MonoBehaviour {
    ENGINE_CLASS(StepChanger, MonoBehaviour)
public:
    std::vector<float> deltas;
    void FixedUpdate() override {
        deltas.push_back(Time::DeltaTime());
        Time::SetFixedDeltaTime(0.05f);
        deltas.push_back(Time::DeltaTime());
    }
    void Update() override { deltas.push_back(Time::DeltaTime()); }
};

class Thrower : public MonoBehaviour {
    ENGINE_CLASS(Thrower, MonoBehaviour)
public:
    void Update() override { throw std::runtime_error("update failed"); }
};

// Creates another component from its Update; the new one must start before any physics step.
class Spawner : public MonoBehaviour {
    ENGINE_CLASS(Spawner, MonoBehaviour)
public:
    Handle<ClockProbe> spawned;
    void Update() override {
        if (!spawned) spawned = GetGameObject()->AddComponent<ClockProbe>();
    }
};

// Writes a line from the callbacks it overrides and schedules a delayed call and a coroutine, so
// one instance shows how they interleave in a frame. The coroutine ends by destroying its own
// object, which puts OnDestroy at the end of the second frame.
class Everything : public MonoBehaviour {
    ENGINE_CLASS(Everything, MonoBehaviour)
public:
    static void Describe(ClassBuilder<Everything>& c) { c.Method("Delayed", &Everything::Delayed); }
    void Start() override {
        Trace().push_back("Start");
        // Both are started in frame one: the delayed call runs in that frame, while the routine
        // waits at its first co_await until frame two.
        Invoke("Delayed", 0.0f);
        StartCoroutine(Steps());
    }
    void FixedUpdate() override { Trace().push_back("FixedUpdate"); }
    void Update() override { Trace().push_back("Update"); }
    void LateUpdate() override { Trace().push_back("LateUpdate"); }
    void OnGUI() override { Trace().push_back("OnGUI"); }
    void OnDestroy() override { Trace().push_back("OnDestroy"); }
    void Delayed() { Trace().push_back("Delayed"); }
    Routine Steps() {
        co_await NextFrame{};
        Trace().push_back("Routine");
        co_await WaitForEndOfFrame{};
        Trace().push_back("EndOfFrame");
        // Destroy only marks the object for the end of the frame, so OnGUI still runs after this
        // line.
        Destroy(GetGameObject());
    }
};

// Frame passes by override: Update only; LateUpdate plus the inherited Update; and a class
// without a registration of its own, which answers with its base's class info.
class UpdateOnly : public MonoBehaviour {
    ENGINE_CLASS(UpdateOnly, MonoBehaviour)
public:
    std::string label = "u";
    void Update() override { Trace().push_back(label + ":Update"); }
};

class LateToo : public UpdateOnly {
    ENGINE_CLASS(LateToo, UpdateOnly)
public:
    void LateUpdate() override { Trace().push_back(label + ":LateUpdate"); }
};

// Its class info is that of UpdateOnly, which lists the Update pass only, yet its FixedUpdate has
// to run.
class UnregisteredFixed : public UpdateOnly {
public:
    void FixedUpdate() override { Trace().push_back(label + ":FixedUpdate"); }
};

// Destroys its victim in the middle of the Update pass. From the second frame on the handle reads
// as none, so DestroyImmediate is then called without an object.
class Killer : public MonoBehaviour {
    ENGINE_CLASS(Killer, MonoBehaviour)
public:
    Handle<GameObject> victim;
    void Update() override { DestroyImmediate(victim); }
};

} // namespace

TEST_F(LifecycleTest, AddRunsAwakeAndEnableInsideTheCallAndStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    AddTracer(go, "t", true);
    EXPECT_THAT(Trace(), ElementsAre("t:Awake", "t:OnEnable"));
    Trace().clear();
    Time::SetTimeScale(0.0f); // no physics step in this frame
    Frame();
    EXPECT_THAT(Trace(), ElementsAre("t:Start", "t:Update", "t:LateUpdate", "t:OnGUI"));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    AddTracer(go, "t");
    EXPECT_TRUE(Trace().empty());
    Frame();
    EXPECT_TRUE(Trace().empty());
    go->SetActive(true);
    EXPECT_THAT(Trace(), ElementsAre("t:Awake", "t:OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    Tracer* t = AddTracer(go, "t");
    // Disabled before the object wakes, so activation gives Awake but neither OnEnable nor Start,
    // even over two frames.
    t->SetEnabled(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_THAT(Trace(), ElementsAre("t:Awake"));
    t->SetEnabled(true);
    Frame();
    // Toggling calls OnDisable and OnEnable on the spot. Start does not come a second time, as the
    // component has already started.
    t->SetEnabled(false);
    t->SetEnabled(true);
    Frame();
    EXPECT_THAT(Trace(), ElementsAre("t:Awake", "t:OnEnable", "t:Start", "t:OnDisable", "t:OnEnable"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtreeAndFlagsFollow) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->GetTransform()->SetParent(parent->GetTransform());
    AddTracer(parent, "p");
    AddTracer(child, "c");
    Trace().clear();
    // Callbacks go from parent to child both when switching off and on. The child keeps its own
    // flag and only its state in the hierarchy changes, which is why switching the parent on
    // brings it back.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_THAT(Trace(), ElementsAre("p:OnDisable", "c:OnDisable"));
    Trace().clear();
    parent->SetActive(true);
    EXPECT_THAT(Trace(), ElementsAre("p:OnEnable", "c:OnEnable"));
}

TEST_F(LifecycleTest, OneFrameRunsEveryPassInTheDocumentedOrder) {
    // A system traced along with the component, which shows where input, the world step, contacts
    // and rendering fall between the script callbacks.
    class Physics : public EngineSystem {
    public:
        void InputUpdate() override { Trace().push_back("Input"); }
        void PhysicsStep(float) override { Trace().push_back("WorldStep"); }
        void DeliverContacts() override { Trace().push_back("Contacts"); }
        void Render() override { Trace().push_back("Render"); }
    } system;
    Runtime::Get().AddSystem(&system);
    GameObject::Create("e")->AddComponent<Everything>();
    Time::SetFixedDeltaTime(0.02f);
    // Game time 0.03 holds one step of 0.02 and leaves 0.01, so the next frame's 0.01 is enough to
    // complete a second step.
    Frame(0.03); // one physics step
    Trace().clear();
    Frame(0.01); // game time 0.04: one more step
    // The system lives on the stack and the runtime was given its address, so it must be removed
    // before the test returns.
    Runtime::Get().RemoveSystem(&system);
    // Start and the zero-delay call ran in frame one; this frame shows a full pass.
    EXPECT_THAT(Trace(), ElementsAre("Input", "FixedUpdate", "WorldStep", "Contacts", "Update", "Routine",
                                     "LateUpdate", "Render", "EndOfFrame", "OnGUI", "OnDestroy"));
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTimeAndStopAtScaleZero) {
    auto* probe = GameObject::Create("p")->AddComponent<ClockProbe>();
    Time::SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(2.0f);
    Frames(60, 1.0 / 60.0); // one real second, two game seconds
    EXPECT_EQ(probe->fixedCalls, 100);
    EXPECT_NEAR(Time::GameTime(), 2.0f, 1e-4f);
    for (float d : probe->fixedDeltas) ASSERT_FLOAT_EQ(d, 0.02f);
    // Step i sees its own time, 0.02 * (i + 1), although a frame's 0.033 s of game time can hold
    // two steps.
    for (std::size_t i = 0; i < probe->fixedTimes.size(); ++i)
        ASSERT_NEAR(probe->fixedTimes[i], 0.02f * static_cast<float>(i + 1), 1e-5f);

    Time::SetTimeScale(0.0f);
    probe->fixedCalls = 0;
    probe->frameDeltas.clear();
    const float unscaledBefore = Time::UnscaledTime();
    Frames(10);
    EXPECT_EQ(probe->fixedCalls, 0);
    // An Update at scale zero must see a delta of exactly 0, while unscaled time goes on.
    for (float d : probe->frameDeltas) EXPECT_EQ(d, 0.0f);
    EXPECT_GT(Time::UnscaledTime(), unscaledBefore);
}

TEST_F(LifecycleTest, CatchUpAfterALongFrameIsCapped) {
    auto* probe = GameObject::Create("p")->AddComponent<ClockProbe>();
    Time::SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(2.0f);
    Frame(5.0); // a stall of five real seconds
    // 0.333 / 0.02 = 16.7, and only whole steps run. The cap holds for game time even at scale 2;
    // the unscaled delta still reports the full 5 s.
    EXPECT_EQ(probe->fixedCalls, 16); // a third of a second of game time
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 5.0f, 1e-5f);
}

TEST_F(LifecycleTest, NoPhysicsStepReachesAComponentBeforeItsStart) {
    GameObject* go = GameObject::Create("s");
    auto* spawner = go->AddComponent<Spawner>();
    Time::SetFixedDeltaTime(0.02f);
    Frame(0.01); // spawns during Update, no step this frame
    ASSERT_TRUE(spawner->spawned);
    // Game time goes from 0.01 to 0.06 and reaches 0.02, 0.04 and 0.06. Steps come ahead of Update
    // in a frame, so the probe's Start has to be taken care of before them.
    Frame(0.05); // three steps before the frame's own start pass
    EXPECT_FALSE(spawner->spawned->fixedBeforeStart);
    EXPECT_EQ(spawner->spawned->fixedCalls, 3);
}

TEST_F(LifecycleTest, ExceptionInOneCallbackIsLoggedAndTheFrameGoesOn) {
    GameObject* go = GameObject::Create("x");
    go->AddComponent<Thrower>();
    // Added after the thrower, so its Update comes later in the same pass and would be lost if the
    // exception escaped.
    Tracer* t = AddTracer(go, "t", true);
    Trace().clear();
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Exception, "update failed"));
    EXPECT_NE(std::find(Trace().begin(), Trace().end(), "t:Update"), Trace().end());
    EXPECT_TRUE(t->HasStarted());
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->GetTransform()->SetParent(parent->GetTransform());
    AddTracer(parent, "p");
    AddTracer(child, "c");
    Handle<GameObject> hp(parent), hc(child);
    Trace().clear();
    Object::Destroy(parent);
    EXPECT_TRUE(hp); // still there until the frame ends
    EXPECT_EQ(GameObject::Find("c"), child);
    Frame();
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    // The objects still live through this frame, hence the two Start lines. At its end both are
    // disabled before either is destroyed, parent first each time.
    EXPECT_THAT(Trace(), ElementsAre("p:Start", "c:Start", "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"));
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* go = GameObject::Create("d");
    Handle<GameObject> h(go);
    Time::SetTimeScale(2.0f);
    Object::Destroy(go, 1.0f);
    Frames(29, 1.0 / 60.0); // 0.967 game seconds
    EXPECT_TRUE(h);
    Frames(2, 1.0 / 60.0);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, RemovedComponentStaysFindableUntilTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("r");
    Tracer* t = AddTracer(go, "t");
    Object::Destroy(t);
    EXPECT_EQ(go->GetComponent<Tracer>(), t);
    Frame();
    EXPECT_EQ(go->GetComponent<Tracer>(), nullptr);
    EXPECT_EQ(go->Components().size(), 1u); // the transform
}

TEST_F(LifecycleTest, DestroyImmediateDuringAPassIsSafe) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // The killer is created before b's tracer, so its Update runs first and b is gone before the
    // same pass would reach it.
    a->AddComponent<Killer>()->victim = b;
    AddTracer(b, "b", true);
    Trace().clear();
    Frame();
    Frame();
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "b:Update"), 0);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "b:OnDestroy"), 1);
}

TEST_F(LifecycleTest, DestroyingATransformIsRefused) {
    GameObject* go = GameObject::Create("t");
    // A Transform cannot be taken off its object: the request logs an error and the object
    // survives the frame.
    Object::Destroy(go->GetTransform());
    Frame();
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Transform"));
    EXPECT_NE(GameObject::Find("t"), nullptr);
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveComponents) {
    GameObject* go = GameObject::Create("a");
    AddTracer(go, "t");
    Frame();
    Trace().clear();
    Runtime::Get().RaiseApplicationPause(true);
    Runtime::Get().RaiseApplicationPause(false);
    Runtime::Get().RequestQuit();
    EXPECT_THAT(Trace(), ElementsAre("t:Pause(true)", "t:Pause(false)", "t:Quit"));
    EXPECT_TRUE(Runtime::Get().QuitRequested());
}

TEST_F(LifecycleTest, EachFramePassReachesTheBehavioursThatOverrideItInCreationOrder) {
    // Traits() is a bit mask of the passes a class overrides, inherited overrides included:
    // LateToo gets Update from UpdateOnly plus its own LateUpdate, and MonoBehaviour itself has
    // none.
    EXPECT_EQ(ClassRegistry::Info<UpdateOnly>().Traits(), MonoBehaviour::kUpdatePass);
    EXPECT_EQ(ClassRegistry::Info<LateToo>().Traits(), MonoBehaviour::kUpdatePass | MonoBehaviour::kLateUpdatePass);
    EXPECT_EQ(ClassRegistry::Info<Tracer>().Traits(), MonoBehaviour::kAllPasses);
    EXPECT_EQ(ClassRegistry::Info<MonoBehaviour>().Traits(), 0u);

    GameObject* go = GameObject::Create("mixed");
    go->AddComponent<UpdateOnly>()->label = "a";
    go->AddComponent<LateToo>()->label = "b";
    go->AddComponent<UnregisteredFixed>()->label = "c";
    AddTracer(go, "d", true);
    go->AddComponent<UpdateOnly>()->label = "e";
    Time::SetFixedDeltaTime(0.02f);
    Frame(0.01); // Start, no physics step
    Trace().clear();
    Frame(0.01); // one physics step
    // Within a pass the order is that of creation, and passes run one after another: both
    // FixedUpdate lines come before the first Update. a, b and e have no FixedUpdate, so they do
    // not appear there.
    EXPECT_THAT(Trace(), ElementsAre("c:FixedUpdate", "d:FixedUpdate", "a:Update", "b:Update", "c:Update", "d:Update",
                                     "e:Update", "b:LateUpdate", "d:LateUpdate", "d:OnGUI"));

    // Removed and added behaviours leave and join the passes.
    Object::DestroyImmediate(go->GetComponent<LateToo>());
    // f joins at the end, not in the place b left.
    go->AddComponent<LateToo>()->label = "f";
    Trace().clear();
    Frame(0.02);
    EXPECT_THAT(Trace(), ElementsAre("c:FixedUpdate", "d:FixedUpdate", "a:Update", "c:Update", "d:Update", "e:Update",
                                     "f:Update", "d:LateUpdate", "f:LateUpdate", "d:OnGUI"));
}

TEST_P(FramePassActivityTest, PassesReachABehaviourExactlyWhileItsObjectIsActiveInTheHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->GetTransform()->SetParent(parent->GetTransform());
    auto* counter = child->AddComponent<PassCounter>();
    auto* lamp = child->AddComponent<Lamp>();
    Time::SetFixedDeltaTime(0.02f);
    Frame(0.02); // starts and one pass of each
    GetParam().change(parent, child);
    Frame(0.02);
    // The first frame gives one pass of each kind. The second adds one only if the change left the
    // child active, so 2 or 1. At 0.02 s per frame a physics step falls in each frame, which lets
    // fixedUpdates share the number.
    const int expected = GetParam().runs ? 2 : 1;
    EXPECT_EQ(child->ActiveInHierarchy(), GetParam().runs);
    EXPECT_EQ(counter->IsActiveAndEnabled(), GetParam().runs);
    EXPECT_EQ(lamp->IsActiveAndEnabled(), GetParam().runs);
    EXPECT_EQ(counter->updates, expected);
    EXPECT_EQ(counter->fixedUpdates, expected);
    EXPECT_EQ(counter->lateUpdates, expected);
}

INSTANTIATE_TEST_SUITE_P(
    HierarchyChanges, FramePassActivityTest,
    ::testing::Values(
        ActivityCase{"Unchanged", [](GameObject*, GameObject*) {}, true},
        ActivityCase{"ItselfDeactivated", [](GameObject*, GameObject* c) { c->SetActive(false); }, false},
        ActivityCase{"ParentDeactivated", [](GameObject* p, GameObject*) { p->SetActive(false); }, false},
        ActivityCase{"ParentDeactivatedAndBack",
                     [](GameObject* p, GameObject*) {
                         p->SetActive(false);
                         p->SetActive(true);
                     },
                     true},
        ActivityCase{"MovedUnderAnInactiveObject",
                     [](GameObject*, GameObject* c) {
                         GameObject* shelf = GameObject::Create("shelf");
                         shelf->SetActive(false);
                         c->GetTransform()->SetParent(shelf->GetTransform());
                     },
                     false},
        ActivityCase{"MovedOutFromUnderAnInactiveParent",
                     [](GameObject* p, GameObject* c) {
                         // Out from under the parent only the child's own flag counts, and that
                         // was never cleared.
                         p->SetActive(false);
                         c->GetTransform()->SetParent(nullptr);
                     },
                     true},
        ActivityCase{"TreeTurnedIntoATemplate", [](GameObject* p, GameObject*) { p->MarkAsTemplate(); }, false}),
    [](const ::testing::TestParamInfo<ActivityCase>& info) { return info.param.name; });

TEST_F(LifecycleTest, ABehaviourIsActiveAndEnabledOnlyOnAnActiveObject) {
    // Made directly, without a GameObject: the query must cope with having no object and answer
    // false.
    Lamp loose;
    EXPECT_FALSE(loose.IsActiveAndEnabled());
    GameObject* shelf = GameObject::Create("shelf");
    shelf->SetActive(false);
    auto* lamp = shelf->AddComponent<Lamp>();
    EXPECT_FALSE(lamp->IsActiveAndEnabled());
    shelf->SetActive(true);
    EXPECT_TRUE(lamp->IsActiveAndEnabled());
    lamp->SetEnabled(false);
    EXPECT_FALSE(lamp->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, DeltaTimeFollowsAPhysicsStepChangedInsideTheStep) {
    auto* changer = GameObject::Create("c")->AddComponent<StepChanger>();
    Time::SetFixedDeltaTime(0.02f);
    Frame(0.03);
    // The two readings inside the step are 0.02 and then 0.05. Update then sees the frame's 0.03,
    // so the delta is switched back after the steps.
    EXPECT_THAT(changer->deltas, ElementsAre(0.02f, 0.05f, 0.03f));
    Runtime::Get().Reset();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
}
