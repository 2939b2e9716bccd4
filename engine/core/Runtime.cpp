/*
 * Drives one engine frame at a time and owns the lists it walks: objects, behaviours, delayed
 * calls, routines, systems and scenes. Tick advances integer nanosecond clocks, runs physics
 * steps, starts, updates, routines, rendering and GUI in a set order, then ends with destroys,
 * scene changes and compaction. Callbacks may add or destroy almost anything, so removal leaves
 * null slots or dead entries, and loops hold handles or indices until Compact tidies up. The Time
 * and SceneManager functions at the end are thin fronts over the single Runtime instance.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// The frame passes, as indices into Runtime::m_passes; PassBit gives MonoBehaviour's bit.
constexpr int kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2, kGui = 3, kPassCount = 4;
// Pass index 2 gives bit 4, for example. The assert below stops the build if the indices here and
// the bits in MonoBehaviour drift apart.
constexpr std::uint32_t PassBit(int pass) { return 1u << pass; }
static_assert(PassBit(kUpdate) == MonoBehaviour::kUpdatePass && PassBit(kFixedUpdate) == MonoBehaviour::kFixedUpdatePass &&
              PassBit(kLateUpdate) == MonoBehaviour::kLateUpdatePass && PassBit(kGui) == MonoBehaviour::kGuiPass);

// Rounds to the nearest nanosecond. The float 0.02f is slightly below 0.02, so truncating would
// give 19,999,999 where rounding gives 20,000,000.
std::int64_t SecondsToNs(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e9)); }

// Parent-first list of the objects of a subtree, inactive ones included.
std::vector<GameObject*> Subtree(GameObject* root) {
    // The list is a snapshot, so callers can run callbacks that re-parent objects without
    // disturbing a walk in progress.
    std::vector<GameObject*> out;
    root->VisitSubtree(true, [&](GameObject* go) {
        out.push_back(go);
        return true;
    });
    return out;
}

std::vector<MonoBehaviour*> BehavioursOf(GameObject* go) {
    std::vector<MonoBehaviour*> out;
    for (const auto& c : go->Components())
        if (auto* b = ClassCast<MonoBehaviour>(c.get())) out.push_back(b);
    return out;
}

} // namespace

Runtime::Runtime() { CreateBuiltInScenes(); }

// Run by the constructor and again by Reset. m_nextSceneId is not rewound between the two, so
// scene handles from before a reset are not reused.
void Runtime::CreateBuiltInScenes() {
    auto add = [this](std::string name) {
        auto scene = std::make_unique<Scene>(m_nextSceneId++, std::move(name));
        const int id = scene->GetHandle();
        m_scenes[id] = std::move(scene);
        return id;
    };
    // The unnamed scene is both the active one and the one that RegisterObject stamps on new
    // objects until a scene load replaces it.
    m_activeSceneId = m_creationSceneId = add("");
    m_dontDestroySceneId = add("DontDestroyOnLoad");
    m_templateSceneId = add("Templates");
}

// ---- Frame -------------------------------------------------------------------------------

void Runtime::Tick(double realSeconds) {
    // A callback that calls Tick would otherwise advance the clocks and walk the same lists in the
    // middle of a pass.
    if (m_inFrame) {
        Log::Error("Runtime::Tick called from inside a frame; ignored.");
        return;
    }
    m_inFrame = true;
    Clock& c = m_clock;
    // A negative duration counts as zero, so the real clock never runs backwards.
    c.realDeltaNs = std::max<std::int64_t>(0, SecondsToNs(realSeconds));
    c.realNs += c.realDeltaNs;
    ++c.frameCount;
    // The cap applies after scaling and only to game time. With a 100 ms cap, a real frame of 80
    // ms at scale 2 scales to 160 ms, and the game clock moves by 100 ms while the real clock
    // moves by 80 ms.
    const double scaled = static_cast<double>(c.realDeltaNs) * static_cast<double>(c.timeScale);
    c.gameDeltaNs = std::min<std::int64_t>(static_cast<std::int64_t>(std::llround(scaled)), c.maxDeltaNs);
    // Must follow the new gameDeltaNs, because it publishes that value as the delta time callbacks
    // read.
    RefreshDeltaTime();
    c.gameNs += c.gameDeltaNs;

    // 1. Input.
    ForEachSystem([&](EngineSystem* s) { s->InputUpdate(); });

    // 2. Physics steps until the fixed clock catches up with the game clock.
    if (c.fixedStepNs > 0) {
        // The remainder carries over to later frames. With fixedNs at 0, a 20 ms step and gameNs
        // at 50 ms, two steps run, fixedNs stops at 40 ms and 10 ms are left for the next frame.
        while (c.fixedNs + c.fixedStepNs <= c.gameNs) {
            c.fixedNs += c.fixedStepNs;
            ++c.fixedStepCount;
            RunFixedStep();
        }
    }

    // 3. Starts, then per-frame callbacks.
    RunStarts();
    ForEachInPass(kUpdate, [](MonoBehaviour* b) { b->Update(); });

    // 4. Delayed calls, then routines.
    if (c.timeScale > 0.0f) RunInvokes();
    // FixedStep and EndOfFrame waits fall through to the default here, because they are served by
    // their own passes in RunFixedStep and after rendering.
    RunRoutinePass([&](const RoutineEntry& e) {
        const RoutineWait& w = e.handle.promise().wait;
        // SetRoutineWait stamps setFrame. A wait begun in an Update of frame 10 is skipped by this
        // pass in frame 10 and can first resume in frame 11.
        if (w.setFrame >= c.frameCount) return false; // never in the frame the wait began
        switch (w.kind) {
        case RoutineWait::Kind::Frame: return true;
        case RoutineWait::Kind::GameSeconds: return c.gameNs >= w.untilNs;
        case RoutineWait::Kind::RealSeconds: return c.realNs >= w.untilNs;
        // The condition is user code and may throw; RunRoutinePass catches standard exceptions and
        // ends the routine.
        case RoutineWait::Kind::Condition: return w.condition() == w.resumeWhen;
        // FinishRoutine normally resumes waiters directly. This poll also covers a wait on a
        // routine that had already ended when the wait began.
        case RoutineWait::Kind::Routine: return !IsRoutineAlive(w.routineId);
        case RoutineWait::Kind::Async: {
            const AsyncOperation* op = w.op ? w.op.get() : w.rawOp;
            // A wait with no operation behind it counts as finished, so the routine does not hang.
            return op == nullptr || op->IsDone();
        }
        default: return false;
        }
    });

    // 5. Late-frame callbacks.
    ForEachInPass(kLateUpdate, [](MonoBehaviour* b) { b->LateUpdate(); });

    // 6. Rendering and audio, end-of-frame routines, GUI pass.
    ForEachSystem([&](EngineSystem* s) { s->Render(); });
    ForEachSystem([&](EngineSystem* s) { s->AudioUpdate(); });
    // No frame check here, so a routine that starts waiting for the end of the frame during Update
    // resumes in that same frame, after rendering and before the GUI pass.
    RunRoutinePass([&](const RoutineEntry& e) {
        const RoutineWait& w = e.handle.promise().wait;
        return w.kind == RoutineWait::Kind::EndOfFrame;
    });
    ForEachSystem([&](EngineSystem* s) { s->BeginGuiPass(); });
    ForEachInPass(kGui, [](MonoBehaviour* b) { b->OnGUI(); });
    ForEachSystem([&](EngineSystem* s) { s->EndGuiPass(); });

    // 7. Destroys, then a pending scene change.
    EndOfFrame();
    // Stays set through EndOfFrame, so a scene load or quit requested by a destroy callback is
    // queued instead of running nested inside the frame's own cleanup.
    m_inFrame = false;
}

void Runtime::TickFrames(int frames, double realSeconds) {
    for (int i = 0; i < frames; ++i) Tick(realSeconds);
}

// Walks by index because a callback may push onto the vector and reallocate it, which would
// invalidate iterators. A behaviour forgotten during the pass leaves a null slot, which is
// skipped.
template <class F>
void Runtime::RunPass(const std::vector<MonoBehaviour*>& list, F&& f) {
    // Components added during the pass wait for the next one (they are not started yet anyway).
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        MonoBehaviour* b = list[i];
        // State is read just before each call, so a behaviour disabled or marked for destruction
        // by an earlier callback in the same pass is left out.
        if (!b || !b->m_started || !b->IsActiveAndEnabled() || b->m_destroyPending) continue;
        Guarded(b, [&] { f(b); });
    }
}

template <class F>
void Runtime::ForEachSystem(F&& f) {
    // By index over the systems there at the start (no copy each pass): one made during the
    // pass joins from the next.
    const std::size_t count = m_systems.size();
    // The second bound keeps the index in range when a system is removed during the pass and the
    // list shrinks.
    for (std::size_t i = 0; i < count && i < m_systems.size(); ++i) f(m_systems[i]);
}

template <class F>
void Runtime::ForEachBehaviour(F&& f) {
    // Uses the full list, not a pass list, so application events reach behaviours whatever their
    // pass mask is.
    RunPass(m_behaviours, f);
}

template <class F>
void Runtime::ForEachInPass(int pass, F&& f) {
    RunPass(m_passes[pass], f);
}

// Runs before each fixed step and before Update, so a behaviour is started before its first
// callback in either pass.
void Runtime::RunStarts() {
    if (m_pendingStart.empty()) return;
    std::vector<Handle<MonoBehaviour>> pending;
    // Swapping the queue out lets Start callbacks queue further behaviours safely; those wait for
    // the next call.
    pending.swap(m_pendingStart);
    for (const Handle<MonoBehaviour>& h : pending) {
        MonoBehaviour* b = h.Get();
        if (!b) continue;
        b->m_startQueued = false;
        if (b->m_started) continue;
        if (!b->IsActiveAndEnabled() || b->IsDestroyPending()) {
            // The flag goes back up together with the entry, so AwakeAndEnable does not queue the
            // behaviour a second time when it is enabled.
            b->m_startQueued = true;
            m_pendingStart.push_back(h); // starts once it is enabled
            continue;
        }
        // Set before the call, so Start runs at most once and nested code already sees the
        // behaviour as started.
        b->m_started = true;
        Guarded(b, [&] { b->Start(); });
    }
}

void Runtime::RunFixedStep() {
    Clock& c = m_clock;
    // While this is set, game time reads as the fixed clock and delta time as the fixed step. The
    // refresh at the end restores the frame's values, so both refreshes are needed.
    c.inFixedStep = true;
    RefreshDeltaTime();
    RunStarts();
    ForEachInPass(kFixedUpdate, [](MonoBehaviour* b) { b->FixedUpdate(); });
    const float step = static_cast<float>(static_cast<double>(c.fixedStepNs) / kNsPerSecond);
    ForEachSystem([&](EngineSystem* s) { s->PhysicsStep(step); });
    // Contacts go out after every system has stepped, and routines waiting on the step resume
    // after that, so they see the results of the step.
    ForEachSystem([&](EngineSystem* s) { s->DeliverContacts(); });
    RunRoutinePass([&](const RoutineEntry& e) {
        const RoutineWait& w = e.handle.promise().wait;
        // The step counter rises before this function runs. A wait begun in FixedUpdate of step 7
        // has setStep 7, fails 7 < 7 in that step and resumes in step 8.
        return w.kind == RoutineWait::Kind::FixedStep && w.setStep < c.fixedStepCount;
    });
    c.inFixedStep = false;
    RefreshDeltaTime();
}

void Runtime::EndOfFrame() {
    // Destroys come first, so objects already due get their callbacks before a scene load clears
    // the pending list.
    ProcessDestroys(false);
    if (m_quitRequested && !m_quitting) CallQuit();
    AdvanceSceneOperations();
    if (m_pendingScene) {
        // The name is taken out and the slot emptied before loading, so a load requested while
        // this one runs is kept for the next end of frame.
        std::string name = std::move(*m_pendingScene);
        m_pendingScene.reset();
        PerformSceneLoad(name);
    }
    Compact();
}

// ---- Activation --------------------------------------------------------------------------

void Runtime::RegisterObject(GameObject* go) {
    go->m_sceneId = m_creationSceneId;
    // The object remembers its slot, so destruction can null it without a search. Compact rewrites
    // the number whenever slots move.
    go->m_listIndex = static_cast<std::uint32_t>(m_objects.size());
    m_objects.push_back(go);
}

void Runtime::RegisterBehaviour(MonoBehaviour* b) {
    b->m_listIndex = static_cast<std::uint32_t>(m_behaviours.size());
    m_behaviours.push_back(b);
    // A class without a registration of its own answers with its base's info: every pass then.
    const ClassInfo& info = b->GetClass();
    // typeid reads the dynamic type, so the behaviour must be fully constructed by now. During a
    // base constructor it would still report the base class.
    b->m_passMask = typeid(*b) == info.Type() ? info.Traits() & MonoBehaviour::kAllPasses : MonoBehaviour::kAllPasses;
    for (int pass = 0; pass < kPassCount; ++pass) {
        if (!(b->m_passMask & PassBit(pass))) continue;
        // Only the indices whose mask bit is set are filled in, so readers must test m_passMask
        // first, as ForgetBehaviour does.
        b->m_passIndex[pass] = static_cast<std::uint32_t>(m_passes[pass].size());
        m_passes[pass].push_back(b);
    }
}

// Safe to call repeatedly: each flag is raised before its callback, so nested or later calls do
// not repeat Awake or an OnEnable already in effect. The handle is tested after each callback
// because that callback may delete the behaviour.
void Runtime::AwakeAndEnable(MonoBehaviour* b) {
    Handle<MonoBehaviour> h(b);
    if (!b->m_awoken) {
        b->m_awoken = true;
        Guarded(b, [&] { b->Awake(); });
        if (!h) return;
    }
    // Evaluated after Awake, which may itself have disabled the behaviour, deactivated its object
    // or scheduled its end.
    if (b->m_enabled && !b->m_enableCalled && b->m_gameObject->ActiveInHierarchy() && !b->IsDestroyPending()) {
        b->m_enableCalled = true;
        Guarded(b, [&] { b->OnEnable(); });
        if (!h) return;
        // Enabling again after a disable does not queue a second Start, whether the first has run
        // or is still waiting.
        if (!b->m_started && !b->m_startQueued) {
            b->m_startQueued = true;
            m_pendingStart.push_back(h);
        }
    }
}

void Runtime::Disable(MonoBehaviour* b) {
    // Keeps the callbacks paired: OnDisable runs only after an OnEnable that has not been matched
    // yet.
    if (!b->m_enableCalled) return;
    b->m_enableCalled = false;
    Guarded(b, [&] { b->OnDisable(); });
}

void Runtime::ActivateSubtree(GameObject* root) {
    if (!root->ActiveInHierarchy()) return;
    std::vector<Handle<GameObject>> objects;
    // Handles replace raw pointers here because Awake and OnEnable may destroy objects further
    // down the list.
    for (GameObject* go : Subtree(root)) objects.emplace_back(go);
    for (const Handle<GameObject>& h : objects) {
        GameObject* go = h.Get();
        if (!go || !go->ActiveInHierarchy()) continue;
        std::vector<Handle<MonoBehaviour>> behaviours;
        for (MonoBehaviour* b : BehavioursOf(go)) behaviours.emplace_back(b);
        for (const Handle<MonoBehaviour>& b : behaviours)
            if (b && go->ActiveInHierarchy()) AwakeAndEnable(b.Get());
    }
}

void Runtime::OnActiveChanged(GameObject* root, bool nowActive) {
    // Flags first, so every callback sees the final state of the whole subtree.
    const std::vector<GameObject*> objects = Subtree(root);
    std::vector<Handle<GameObject>> changed;
    for (GameObject* go : objects) {
        // Subtree lists parents first, so a parent's flag is already recomputed when its child is
        // reached. A child whose own flag is off stays inactive, and only objects whose state
        // changed get callbacks.
        if (go->SetActiveInHierarchy(go->ActiveSelf() && go->ParentAllowsActive())) changed.emplace_back(go);
    }
    for (const Handle<GameObject>& h : changed) {
        GameObject* go = h.Get();
        if (!go) continue;
        std::vector<Handle<MonoBehaviour>> behaviours;
        for (MonoBehaviour* b : BehavioursOf(go)) behaviours.emplace_back(b);
        for (const Handle<MonoBehaviour>& hb : behaviours) {
            MonoBehaviour* b = hb.Get();
            if (!b) continue;
            if (nowActive) {
                // Checked again because an earlier callback in this loop may have deactivated the
                // object.
                if (go->ActiveInHierarchy()) AwakeAndEnable(b);
            } else {
                // Delayed calls are not cancelled here: entries in m_invokes stay and still come
                // due while the object is inactive. Only routines end.
                Disable(b);
                StopRoutines(b); // deactivation ends a component's routines
            }
        }
    }
}

// ---- Destruction -------------------------------------------------------------------------

void Runtime::ScheduleDestroy(Object* object, float delaySeconds) {
    if (auto* t = ClassCast<Transform>(object)) {
        Log::Error("Destroying a Transform is not allowed; destroy its game object instead.", t);
        return;
    }
    const std::int64_t delay = delaySeconds > 0.0f ? SecondsToNs(delaySeconds) : 0;
    // The due time is on the game clock, so delays stretch while time is slowed or stopped. A zero
    // or negative delay is due at the next ProcessDestroys, not at once.
    m_pendingDestroy.push_back({Handle<Object>(object), m_clock.gameNs + delay});
}

// With all set, due times are ignored. Otherwise an entry due at 300 ms waits in later while the
// game clock stands at 250 ms.
void Runtime::ProcessDestroys(bool all) {
    // Destroy callbacks may schedule more destroys; those due now run in the same pass.
    for (std::size_t guard = 0; guard < 64 && !m_pendingDestroy.empty(); ++guard) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& p : m_pendingDestroy) {
            if (!p.object) continue;
            (all || p.dueNs <= m_clock.gameNs ? due : later).push_back(p);
        }
        // Put back before any destroy runs, so entries added by destroy callbacks land in the live
        // list and are picked up by the next round. The limit of 64 rounds stops callbacks that
        // keep scheduling more from looping forever.
        m_pendingDestroy = std::move(later);
        if (due.empty()) break;
        // An object scheduled twice is destroyed once, because the second handle comes back null.
        for (PendingDestroy& p : due)
            if (Object* o = p.object.Get()) DestroyNow(o);
    }
}

void Runtime::DestroyNow(Object* object) {
    if (auto* go = ClassCast<GameObject>(object)) {
        DestroyGameObjectNow(go);
    } else if (auto* c = ClassCast<Component>(object)) {
        if (ClassCast<Transform>(c)) {
            Log::Error("Destroying a Transform is not allowed; destroy its game object instead.", c);
            return;
        }
        DestroyComponentNow(c);
    } else if (object) {
        delete object; // a plain engine object (an asset made at run time)
    }
}

// Nulls the list slots instead of erasing them, so the indices of other behaviours and of passes
// in progress hold. Each slot is checked to still contain this behaviour before it is cleared.
void Runtime::ForgetBehaviour(MonoBehaviour* b) {
    CancelInvokes(b, std::nullopt);
    StopRoutines(b);
    if (b->m_listIndex < m_behaviours.size() && m_behaviours[b->m_listIndex] == b) {
        m_behaviours[b->m_listIndex] = nullptr;
        m_needsCompact = true;
    }
    for (int pass = 0; pass < kPassCount; ++pass) {
        std::vector<MonoBehaviour*>& list = m_passes[pass];
        const std::uint32_t i = b->m_passIndex[pass];
        if ((b->m_passMask & PassBit(pass)) && i < list.size() && list[i] == b) list[i] = nullptr;
    }
}

void Runtime::DestroyComponentNow(Component* c) {
    if (c->m_destroyPending) return;
    // Raised before the callbacks, so an OnDisable or OnDestroy that destroys the same component
    // again returns early.
    c->m_destroyPending = true;
    Handle<Component> h(c);
    if (auto* b = ClassCast<MonoBehaviour>(c)) {
        Disable(b);
        // A behaviour whose Awake never ran gets no OnDestroy either.
        if (b->m_awoken) Guarded(b, [&] { b->OnDestroy(); });
        ForgetBehaviour(b);
    }
    if (!h) return;
    if (GameObject* go = c->m_gameObject) {
        // Detaching hands ownership over, so the component is off its object's list before its
        // destructor runs.
        std::unique_ptr<Component> owned = go->DetachComponent(c);
        owned.reset();
    } else {
        delete c;
    }
}

// Works in phases over the whole subtree: mark, disable all, OnDestroy on all, forget all, then
// delete. Every OnDestroy therefore runs while the subtree's objects still exist.
void Runtime::DestroyGameObjectNow(GameObject* root) {
    if (root->m_destroyPending) return;
    const std::vector<GameObject*> objects = Subtree(root);
    // Marking everything first makes a nested destroy of any object in the subtree return at once.
    for (GameObject* go : objects) go->m_destroyPending = true;
    std::vector<Handle<MonoBehaviour>> behaviours;
    for (GameObject* go : objects)
        for (MonoBehaviour* b : BehavioursOf(go)) behaviours.emplace_back(b);
    for (const Handle<MonoBehaviour>& h : behaviours)
        if (MonoBehaviour* b = h.Get()) Disable(b);
    for (const Handle<MonoBehaviour>& h : behaviours) {
        MonoBehaviour* b = h.Get();
        if (!b) continue;
        b->m_destroyPending = true;
        if (b->m_awoken) Guarded(b, [&] { b->OnDestroy(); });
    }
    for (const Handle<MonoBehaviour>& h : behaviours)
        if (MonoBehaviour* b = h.Get()) ForgetBehaviour(b);
    // Re-read the subtree: destroy callbacks may have re-parented objects out of it.
    std::vector<Handle<GameObject>> doomed;
    for (GameObject* go : objects) doomed.emplace_back(go);
    root->GetTransform()->DetachFromParent();
    // Reverse order deletes children before their parents.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        GameObject* go = it->Get();
        if (!go || !go->m_destroyPending) continue;
        Transform* t = go->GetTransform();
        // Original children were handled earlier in this reverse walk and have detached
        // themselves, so what remains was attached by a callback. The copy keeps the loop
        // independent of changes to m_children.
        for (Transform* child : std::vector<Transform*>(t->m_children)) {
            child->m_parent = nullptr;
            child->Touch(); // one that a callback moved in survives as a root
        }
        t->m_children.clear();
        t->DetachFromParent();
        if (go->m_listIndex < m_objects.size() && m_objects[go->m_listIndex] == go) m_objects[go->m_listIndex] = nullptr;
        m_needsCompact = true;
        delete go;
    }
}

// Moves entries and frees dead routine entries, so indices and RoutineEntry pointers taken before
// the call are stale after it. In a list of A, null, B, the index stored in B changes from 2 to 1.
void Runtime::Compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    std::erase(m_objects, nullptr);
    for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_listIndex = static_cast<std::uint32_t>(i);
    std::erase(m_behaviours, nullptr);
    for (std::size_t i = 0; i < m_behaviours.size(); ++i)
        m_behaviours[i]->m_listIndex = static_cast<std::uint32_t>(i);
    for (int pass = 0; pass < kPassCount; ++pass) {
        std::vector<MonoBehaviour*>& list = m_passes[pass];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->m_passIndex[pass] = static_cast<std::uint32_t>(i);
    }
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->dead; });
}

void Runtime::MoveToTemplateScene(GameObject* root) { root->m_sceneId = m_templateSceneId; }

void Runtime::MarkDontDestroyOnLoad(GameObject* go) {
    // Marks the topmost ancestor, because scene loading tests only roots. Calling this on a child
    // therefore keeps the whole tree.
    Transform* root = go->GetTransform()->GetRoot();
    root->GetGameObject()->m_sceneId = m_dontDestroySceneId;
}

Scene* Runtime::FindScene(int id) {
    auto it = m_scenes.find(id);
    return it == m_scenes.end() ? nullptr : it->second.get();
}

// ---- Delayed calls -----------------------------------------------------------------------

void Runtime::AddInvoke(MonoBehaviour* owner, std::string_view method, float delay, float period) {
    const std::int64_t delayNs = delay > 0.0f ? SecondsToNs(delay) : 0;
    // Ids only increase, which lets RunInvokes tell older entries from new ones. A delay of 1.5 s
    // at game time 2 s is due at 3.5 s; a period of 0 means a single call.
    m_invokes.push_back({m_nextInvokeId++, Handle<MonoBehaviour>(owner), owner, std::string(method),
                         m_clock.gameNs + delayNs, period > 0.0f ? SecondsToNs(period) : 0});
}

// Without a method name, every call of the owner goes. Matching uses the raw pointer, so it does
// not depend on the handle still resolving.
void Runtime::CancelInvokes(const MonoBehaviour* owner, std::optional<std::string_view> method) {
    std::erase_if(m_invokes, [&](const InvokeEntry& e) {
        return e.ownerRaw == owner && (!method || e.method == *method);
    });
}

bool Runtime::HasInvoke(const MonoBehaviour* owner, std::optional<std::string_view> method) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const InvokeEntry& e) {
        return e.ownerRaw == owner && e.owner && (!method || e.method == *method);
    });
}

void Runtime::RunInvokes() {
    // Only calls that existed when the pass began, so a call made from a call (even with
    // delay 0) waits for the next pass instead of recursing.
    const std::uint64_t lastId = m_nextInvokeId;
    // Collects ids rather than iterators, since each call may add or cancel entries. Sorting runs
    // by due time, then by creation: (5, id 9), (5, id 3), (4, id 12) run as 12, 3, 9.
    std::vector<std::pair<std::int64_t, std::uint64_t>> due;
    for (const InvokeEntry& e : m_invokes)
        if (e.id < lastId && e.dueNs <= m_clock.gameNs) due.emplace_back(e.dueNs, e.id);
    std::sort(due.begin(), due.end());
    for (const auto& [dueNs, id] : due) {
        auto it = std::find_if(m_invokes.begin(), m_invokes.end(), [id = id](const InvokeEntry& e) { return e.id == id; });
        if (it == m_invokes.end()) continue; // cancelled by an earlier call
        MonoBehaviour* owner = it->owner.Get();
        // Copied because the entry may be erased before the name is used.
        const std::string method = it->method;
        if (!owner) {
            m_invokes.erase(it);
            continue;
        }
        // Rescheduled before the call, so the called method can cancel its own repetition. The
        // period is added to the old due time, which avoids drift: with a 100 ms period due at
        // 1000 and the clock at 1350, one call runs and the next is due at 1100, so missed calls
        // catch up one per pass.
        if (it->periodNs > 0)
            it->dueNs += it->periodNs;
        else
            m_invokes.erase(it);
        InvokeResult result = InvokeResult::NotFound;
        Guarded(owner, [&] { result = owner->GetClass().Invoke(*owner, method); });
        if (result != InvokeResult::Called && result != InvokeResult::NotFound) continue;
        if (result == InvokeResult::NotFound) {
            Log::Error("Trying to Invoke method: " + owner->GetClass().Name() + "." + method + " couldn't be called.",
                       owner);
            // Drops all of the owner's calls to this name, so a repeating one does not log the
            // same error each period.
            CancelInvokes(owner, std::string_view(method));
        }
    }
}

// ---- Routines ----------------------------------------------------------------------------

Coroutine Runtime::StartRoutine(MonoBehaviour* owner, Routine routine) {
    // From here the runtime owns the coroutine frame, and FinishRoutine or Reset destroys it. An
    // empty routine gives back an empty Coroutine.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = m_nextRoutineId++;
    entry->owner = owner;
    entry->ownerRaw = owner;
    entry->handle = h;
    h.promise().id = entry->id;
    h.promise().owner = owner;
    RoutineEntry* raw = entry.get();
    // Listed before the first resume, so code inside the routine can already be found by id or
    // stopped.
    m_routines.push_back(std::move(entry));
    const std::uint64_t id = raw->id;
    // The routine runs right here up to its first wait, so it may already be over when the caller
    // gets the id.
    ResumeRoutine(raw);
    return Coroutine{id};
}

Runtime::RoutineEntry* Runtime::FindRoutine(std::uint64_t id) const {
    for (const auto& e : m_routines)
        if (e->id == id) return e->dead ? nullptr : e.get();
    return nullptr;
}

// Id 0 stands for no routine and is never alive.
bool Runtime::IsRoutineAlive(std::uint64_t id) const { return id != 0 && FindRoutine(id) != nullptr; }

MonoBehaviour* Runtime::CurrentRoutineOwner() const {
    return m_currentRoutine ? m_currentRoutine->owner.Get() : nullptr;
}

void Runtime::SetRoutineWait(std::coroutine_handle<> h, RoutineWait wait) {
    // Both stamps record when the wait began; the pass filters compare them so a wait is not
    // satisfied in the frame or step that set it.
    wait.setFrame = m_clock.frameCount;
    wait.setStep = m_clock.fixedStepCount;
    // The handle arrives without its type, so it must belong to a Routine coroutine; any other
    // promise type would be undefined behaviour.
    Routine::Handle typed = Routine::Handle::from_address(h.address());
    typed.promise().wait = std::move(wait);
}

void Runtime::ResumeRoutine(RoutineEntry* entry) {
    if (entry->dead || entry->running) return;
    if (!entry->owner) {
        FinishRoutine(entry);
        return;
    }
    // Resumes can nest, for instance when a routine starts another, so the outer entry is restored
    // afterwards for CurrentRoutineOwner.
    RoutineEntry* previous = m_currentRoutine;
    m_currentRoutine = entry;
    // Resuming or destroying a coroutine that is not suspended is undefined behaviour, so this
    // flag blocks nested resumes and makes StopEntry only note the request.
    entry->running = true;
    entry->handle.promise().wait = RoutineWait{};
    entry->handle.resume(); // exceptions are caught by the promise and logged
    entry->running = false;
    m_currentRoutine = previous;
    // A stop requested while the routine was running takes effect here, now that it is suspended.
    if (entry->stopped || entry->handle.done()) FinishRoutine(entry);
}

void Runtime::FinishRoutine(RoutineEntry* entry) {
    if (entry->dead) return;
    // Set first, because destroying the frame runs the destructors of its locals, which may call
    // back in. The entry itself stays allocated until Compact.
    entry->dead = true;
    m_needsCompact = true;
    if (entry->handle) entry->handle.destroy();
    entry->handle = {};
    // Routines waiting for this one resume at once, as if the awaited routine returned to them.
    const std::uint64_t id = entry->id;
    // Collected before resuming, because a resumed waiter may start routines and reallocate
    // m_routines. Waiters resume even when the awaited routine was stopped early.
    std::vector<RoutineEntry*> waiters;
    for (const auto& e : m_routines)
        if (!e->dead && !e->running && e->handle.promise().wait.kind == RoutineWait::Kind::Routine &&
            e->handle.promise().wait.routineId == id)
            waiters.push_back(e.get());
    for (RoutineEntry* w : waiters) ResumeRoutine(w);
}

void Runtime::StopEntry(RoutineEntry* e) {
    if (e->dead) return;
    if (e->running)
        e->stopped = true; // freed when it next suspends
    else
        FinishRoutine(e);
}

void Runtime::StopRoutine(std::uint64_t id) {
    if (RoutineEntry* e = FindRoutine(id)) StopEntry(e);
}

void Runtime::StopRoutines(const MonoBehaviour* owner) {
    // Gathered first, since stopping one routine can resume its waiters, which may add to
    // m_routines or finish others in this list. StopEntry ignores those already dead.
    std::vector<RoutineEntry*> owned;
    for (const auto& e : m_routines)
        if (!e->dead && e->ownerRaw == owner) owned.push_back(e.get());
    for (RoutineEntry* e : owned) StopEntry(e);
}

void Runtime::RunRoutinePass(const RoutineFilter& ready) {
    // Decide who is ready before resuming anyone, so a routine resumed here that waits
    // again for the same thing is not resumed twice in one pass. Entries stay allocated
    // until the end-of-frame compaction, so the pointers remain valid for the pass.
    std::vector<RoutineEntry*> readyEntries;
    // By index: finishing a routine resumes its waiters, which may start new routines.
    for (std::size_t i = 0, n = m_routines.size(); i < n; ++i) {
        RoutineEntry* e = m_routines[i].get();
        if (e->dead || e->running) continue;
        // The owner no longer exists, so the routine is released without resuming.
        if (!e->owner) {
            FinishRoutine(e);
            continue;
        }
        bool isReady = false;
        try {
            isReady = ready(*e);
        } catch (const std::exception& ex) {
            Log::Exception(ex, e->owner.Get());
            // Marks the routine so the second loop ends it. Left waiting, its check could throw
            // again in every frame.
            e->stopped = true;
            isReady = true;
        }
        if (isReady) readyEntries.push_back(e);
    }
    for (RoutineEntry* e : readyEntries) {
        // Resuming an earlier entry may have finished this one, for example by stopping it.
        if (e->dead) continue;
        if (e->stopped) {
            FinishRoutine(e);
            continue;
        }
        ResumeRoutine(e);
    }
}

// ---- Scenes ------------------------------------------------------------------------------

void Runtime::RegisterSceneBuilder(std::string name, SceneManager::Builder builder) {
    // Registering a name again replaces its earlier builder.
    m_sceneBuilders[std::move(name)] = std::move(builder);
}

bool Runtime::HasScene(std::string_view name) const {
    // Registered builders take precedence over the scene source, here and when loading.
    if (m_sceneBuilders.find(name) != m_sceneBuilders.end()) return true;
    return m_sceneSource.exists && m_sceneSource.exists(std::string(name));
}

void Runtime::RequestSceneLoad(std::string_view name, std::shared_ptr<SceneLoadOperation> op) {
    // A load with an operation is advanced at each end of frame; one without waits only for the
    // current frame to end, or runs at once outside a frame.
    if (op) {
        m_sceneOps.push_back(std::move(op));
        return;
    }
    // There is a single pending slot, so when several loads are requested in one frame the last
    // name wins.
    if (m_inFrame)
        m_pendingScene = std::string(name);
    else
        PerformSceneLoad(std::string(name));
}

void Runtime::AdvanceSceneOperations() {
    // Headless loads have nothing to stream: progress climbs to 0.9 over two frames, then
    // waits for activation; activation swaps scenes at this end of frame.
    for (auto it = m_sceneOps.begin(); it != m_sceneOps.end();) {
        SceneLoadOperation& op = **it;
        if (op.m_progress < 0.9f) {
            // Starting from 0, progress reads 0.45 and then 0.9. Activation is tested only at a
            // later end of frame, so the scene can swap at the third at the earliest.
            op.m_progress = std::min(0.9f, op.m_progress + 0.45f);
            ++it;
            continue;
        }
        if (!op.m_allowActivation) {
            ++it;
            continue;
        }
        // Holds the operation alive, since erasing the list entry may drop the last other
        // reference.
        std::shared_ptr<SceneLoadOperation> keep = *it;
        it = m_sceneOps.erase(it);
        PerformSceneLoad(keep->m_sceneName);
        keep->m_progress = 1.0f;
        // Set after the swap, so a routine waiting on this operation resumes in a later frame's
        // routine pass, with the new scene in place.
        keep->m_done = true;
        it = m_sceneOps.begin(); // loading may have changed the list
    }
}

void Runtime::PerformSceneLoad(const std::string& name) {
    auto builder = m_sceneBuilders.find(name);
    const bool hasBuilder = builder != m_sceneBuilders.end();
    // Tested before anything is destroyed, so an unknown name leaves the current scene as it is.
    if (!HasScene(name)) {
        Log::Error("Scene \"" + name + "\" is not registered; load ignored.");
        return;
    }
    // Every root not kept across loads goes, with its callbacks.
    std::vector<Handle<GameObject>> roots;
    for (GameObject* go : m_objects)
        if (go && !go->GetTransform()->GetParent() && go->m_sceneId != m_dontDestroySceneId &&
            go->m_sceneId != m_templateSceneId)
            roots.emplace_back(go);
    for (const Handle<GameObject>& h : roots)
        if (GameObject* go = h.Get()) DestroyGameObjectNow(go);
    m_pendingDestroy.clear();
    // Erased only after the roots are gone, so their destroy callbacks can still look up the old
    // scene.
    m_scenes.erase(m_activeSceneId);

    auto scene = std::make_unique<Scene>(m_nextSceneId++, name);
    Scene* raw = scene.get();
    // The creation scene switches before the builder runs, so objects made while loading are
    // registered in the new scene.
    m_activeSceneId = m_creationSceneId = raw->GetHandle();
    m_scenes[raw->GetHandle()] = std::move(scene);
    bool built = true;
    if (hasBuilder) {
        SceneManager::Builder b = builder->second; // the builder may register scenes
        try {
            b();
        } catch (const std::exception& e) {
            // A builder that throws keeps whatever it made so far, and the loaded event is still
            // raised.
            Log::Exception(e);
        }
    } else {
        built = m_sceneSource.load && m_sceneSource.load(name);
    }
    if (!built) Log::Error("Scene \"" + name + "\" could not be loaded; it is left empty.");
    Compact();
    // Raised after compaction, and also when the source failed and the scene is empty. Listeners
    // get a pointer owned by m_scenes.
    m_sceneLoaded.Raise(raw);
}

Scene* Runtime::ActiveScene() { return FindScene(m_activeSceneId); }
Scene* Runtime::DontDestroyOnLoadScene() { return FindScene(m_dontDestroySceneId); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* go : Runtime::Get().Objects())
        if (go && !go->GetTransform()->GetParent() && go->GetScene() == this) roots.push_back(go);
    return roots;
}

// ---- Application -------------------------------------------------------------------------

void Runtime::RaiseApplicationPause(bool paused) {
    // Behaviours hear about the change before the systems do, here and for focus and quit.
    ForEachBehaviour([paused](MonoBehaviour* b) { b->OnApplicationPause(paused); });
    ForEachSystem([&](EngineSystem* s) { s->OnApplicationPause(paused); });
}

void Runtime::RaiseApplicationFocus(bool focused) {
    ForEachBehaviour([focused](MonoBehaviour* b) { b->OnApplicationFocus(focused); });
    ForEachSystem([&](EngineSystem* s) { s->OnApplicationFocus(focused); });
}

void Runtime::RequestQuit() {
    m_quitRequested = true;
    // Inside a frame the request waits for EndOfFrame; outside one the quit callbacks run
    // immediately.
    if (!m_inFrame && !m_quitting) CallQuit();
}

void Runtime::CallQuit() {
    // Set before the callbacks, so a RequestQuit made from OnApplicationQuit does not start them
    // again.
    m_quitting = true;
    ForEachBehaviour([](MonoBehaviour* b) { b->OnApplicationQuit(); });
    ForEachSystem([&](EngineSystem* s) { s->OnApplicationQuit(); });
}

void Runtime::AddSystem(EngineSystem* system) {
    // A system added twice is still called once per pass. The list does not own its systems:
    // removal only drops the pointer.
    if (std::find(m_systems.begin(), m_systems.end(), system) == m_systems.end()) m_systems.push_back(system);
}

void Runtime::RemoveSystem(EngineSystem* system) { std::erase(m_systems, system); }

void Runtime::Reset() {
    // Takes every root, including those kept across loads and the templates, and destroys them
    // with their callbacks before the lists are emptied.
    std::vector<Handle<GameObject>> roots;
    for (GameObject* go : m_objects)
        if (go && !go->GetTransform()->GetParent()) roots.emplace_back(go);
    for (const Handle<GameObject>& h : roots)
        if (GameObject* go = h.Get()) DestroyGameObjectNow(go);
    // Remaining frames are destroyed directly rather than through FinishRoutine, so no waiting
    // routine resumes during the reset.
    for (const auto& e : m_routines)
        if (!e->dead && e->handle) e->handle.destroy();
    m_routines.clear();
    // Cleared after the destroys, because their callbacks may have queued new calls, starts or
    // destroys.
    m_invokes.clear();
    m_pendingStart.clear();
    m_pendingDestroy.clear();
    m_objects.clear();
    m_behaviours.clear();
    for (std::vector<MonoBehaviour*>& list : m_passes) list.clear();
    m_needsCompact = false;
    m_currentRoutine = nullptr;
    m_sceneBuilders.clear();
    m_sceneSource = {};
    m_pendingScene.reset();
    m_sceneOps.clear();
    m_sceneLoaded.Clear();
    m_scenes.clear();
    CreateBuiltInScenes();
    m_clock = Clock{};
    RefreshDeltaTime();
    m_quitRequested = m_quitting = false;
    // Systems stay registered and are told last, when the scenes and clock are already fresh.
    ForEachSystem([&](EngineSystem* s) { s->OnRuntimeReset(); });
}

// ---- Facades -----------------------------------------------------------------------------

namespace {
Runtime::Clock& C() { return Runtime::Get().GetClock(); }
// Divides in double and narrows once at the end, since a float cannot hold large nanosecond counts
// exactly.
float NsToSeconds(std::int64_t ns) { return static_cast<float>(static_cast<double>(ns) / kNsPerSecond); }
} // namespace

float Time::GameTime() { return static_cast<float>(GameTimeAsDouble()); }
double Time::GameTimeAsDouble() {
    const auto& c = C();
    // Inside a physics step this is the step's own time, which may trail the frame's game time.
    return static_cast<double>(c.inFixedStep ? c.fixedNs : c.gameNs) / kNsPerSecond;
}
void Runtime::RefreshDeltaTime() {
    // The value is stored rather than computed on each read, so this must run whenever
    // inFixedStep, the fixed step or the game delta changes.
    Time::s_deltaTime = NsToSeconds(m_clock.inFixedStep ? m_clock.fixedStepNs : m_clock.gameDeltaNs);
}
float Time::UnscaledTime() { return NsToSeconds(C().realNs); }
float Time::UnscaledDeltaTime() { return NsToSeconds(C().realDeltaNs); }
// The same clock as UnscaledTime: the sum of the durations passed to Tick, so it does not advance
// within a frame.
float Time::RealtimeSinceStartup() { return NsToSeconds(C().realNs); }
std::int64_t Time::FrameCount() { return C().frameCount; }
std::int64_t Time::FixedStepCount() { return C().fixedStepCount; }
float Time::FixedTime() { return NsToSeconds(C().fixedNs); }
float Time::TimeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN is rejected too, since every comparison with NaN
    // is false.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Error("Time scale must be a finite value of 0 or more.");
        return;
    }
    // The current frame keeps its game delta, and the new scale shapes the next Tick. Setting 0 in
    // Update does hold back this frame's delayed calls, because that check reads the scale
    // directly.
    C().timeScale = scale;
}
float Time::FixedDeltaTime() { return NsToSeconds(C().fixedStepNs); }
void Time::SetFixedDeltaTime(float seconds) {
    // The lower limit keeps the step above zero nanoseconds, which the catch-up loop in Tick needs
    // to make progress.
    if (!(seconds >= 0.0001f) || !std::isfinite(seconds)) {
        Log::Error("The physics step must be at least 0.0001 s.");
        return;
    }
    C().fixedStepNs = SecondsToNs(seconds);
    // Makes a change made during a physics step show in delta time at once.
    Runtime::Get().RefreshDeltaTime();
}
float Time::MaximumDeltaTime() { return NsToSeconds(C().maxDeltaNs); }
void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    // This cap also bounds physics work per frame: with 100 ms and a 20 ms step, a frame that
    // begins with less than one step left over runs at most five steps.
    C().maxDeltaNs = SecondsToNs(seconds);
}
int Time::TargetFrameRate() { return C().targetFrameRate; }
// Zero and all negative values are stored as -1, so readers have a single value to test for no
// target.
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps <= 0 ? -1 : fps; }
bool Time::InFixedStep() { return C().inFixedStep; }

void SceneManager::RegisterScene(std::string name, Builder builder) {
    Runtime::Get().RegisterSceneBuilder(std::move(name), std::move(builder));
}
void SceneManager::SetSource(Source source) { Runtime::Get().SetSceneSource(std::move(source)); }
bool SceneManager::HasScene(std::string_view name) { return Runtime::Get().HasScene(name); }
void SceneManager::LoadScene(std::string_view name) { Runtime::Get().RequestSceneLoad(name, nullptr); }
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    Runtime& rt = Runtime::Get();
    // Checked up front so the caller gets null at once, rather than an operation that would fail
    // at activation.
    if (!rt.HasScene(name)) {
        Log::Error("Scene \"" + std::string(name) + "\" is not registered; load ignored.");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>(std::string(name));
    rt.RequestSceneLoad(name, op);
    return op;
}
Scene* SceneManager::GetActiveScene() { return Runtime::Get().ActiveScene(); }
Scene* SceneManager::GetDontDestroyOnLoadScene() { return Runtime::Get().DontDestroyOnLoadScene(); }
Event<Scene*>& SceneManager::SceneLoaded() { return Runtime::Get().SceneLoadedEvent(); }

} // namespace engine
