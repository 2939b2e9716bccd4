#pragma once
// The runtime owns every live game object and drives one frame at a time:
//   1. input update
//   2. 0..n physics steps: pending starts, physics-step callbacks, world step,
//      contact callbacks, routines waiting for the physics step
//   3. pending starts, per-frame callbacks
//   4. due delayed calls (not at time scale 0), then step routines
//   5. late-frame callbacks
//   6. rendering and audio, routines waiting for the end of the frame, GUI pass
//   7. deferred destroys and removals, then a pending scene change
// Within a pass, components run in creation order.

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class MonoBehaviour;
class Object;

/// Engine services (physics, rendering, audio, input) hook into the frame here.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Step 1 of the frame.
    virtual void InputUpdate() {}
    /// Advances the simulation by `stepSeconds` of game time (inside step 2).
    virtual void PhysicsStep(float /*stepSeconds*/) {}
    /// Delivers trigger and collision callbacks of the step just taken.
    virtual void DeliverContacts() {}
    /// Step 6.
    virtual void Render() {}
    virtual void AudioUpdate() {}
    /// Around the frame's OnGUI calls (step 6, after the end-of-frame routines).
    virtual void BeginGuiPass() {}
    virtual void EndGuiPass() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    /// The runtime was reset (tests): forget all state.
    virtual void OnRuntimeReset() {}
};

class Runtime {
public:
    static Runtime& Get() {
        static Runtime* runtime = new Runtime(); // never freed: objects may outlive static destruction order
        return *runtime;
    }

    /// Runs one frame that advanced `realSeconds` of real time.
    void Tick(double realSeconds);
    /// Runs `frames` frames of `realSeconds` each.
    void TickFrames(int frames, double realSeconds);
    /// Destroys every object (kept ones too), drops routines, delayed calls, scenes and
    /// registered scene builders, and resets the clocks. For tests and shutdown.
    void Reset();

    /// Systems are not owned; remove one before it is destroyed.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // ---- Application events ----
    void RaiseApplicationPause(bool paused);
    void RaiseApplicationFocus(bool focused);
    /// Asks the driver to stop; the quit callbacks run at the end of the current frame.
    void RequestQuit();
    bool QuitRequested() const { return m_quitRequested; }
    bool IsQuitting() const { return m_quitting; }
    bool InFrame() const { return m_inFrame; }

    // ---- Clock ----
    struct Clock {
        std::int64_t realNs = 0;        // real time at the start of this frame
        std::int64_t realDeltaNs = 0;
        std::int64_t gameNs = 0;        // game time at the start of this frame
        std::int64_t gameDeltaNs = 0;
        std::int64_t fixedNs = 0;       // game time of the last physics step
        std::int64_t frameCount = 0;
        std::int64_t fixedStepCount = 0;
        float timeScale = 1.0f;
        std::int64_t fixedStepNs = 20'000'000;
        std::int64_t maxDeltaNs = 333'333'333;
        int targetFrameRate = -1;
        bool inFixedStep = false;
    };
    Clock& GetClock() { return m_clock; }
    /// Internal: works out Time::DeltaTime() again after the clock fields it reads changed
    /// (the step, the frame's game delta, whether a physics step runs).
    void RefreshDeltaTime();

    // ---- Internal interface for the object model ----
    void RegisterObject(GameObject* go);
    void RegisterBehaviour(MonoBehaviour* b);
    void AwakeAndEnable(MonoBehaviour* b);
    void Disable(MonoBehaviour* b);
    void ActivateSubtree(GameObject* root); // creation/enable callbacks of a freshly built tree
    void OnActiveChanged(GameObject* root, bool nowActive);
    void ScheduleDestroy(Object* object, float delaySeconds);
    void DestroyNow(Object* object);
    void MarkDontDestroyOnLoad(GameObject* go);
    void MoveToTemplateScene(GameObject* root);
    /// Scene that new root objects join.
    int CreationSceneId() const { return m_creationSceneId; }
    Scene* FindScene(int id);
    const std::vector<GameObject*>& Objects() const { return m_objects; }
    template <class F> void ForEachLiveObject(F&& f) const {
        for (GameObject* go : m_objects)
            if (go) f(go);
    }

    // Delayed calls.
    void AddInvoke(MonoBehaviour* owner, std::string_view method, float delay, float period);
    void CancelInvokes(const MonoBehaviour* owner, std::optional<std::string_view> method);
    bool HasInvoke(const MonoBehaviour* owner, std::optional<std::string_view> method) const;

    // Routines.
    Coroutine StartRoutine(MonoBehaviour* owner, Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopRoutines(const MonoBehaviour* owner);
    bool IsRoutineAlive(std::uint64_t id) const;
    void SetRoutineWait(std::coroutine_handle<> h, RoutineWait wait);
    MonoBehaviour* CurrentRoutineOwner() const;

    // Scenes.
    void RegisterSceneBuilder(std::string name, SceneManager::Builder builder);
    void SetSceneSource(SceneManager::Source source) { m_sceneSource = std::move(source); }
    bool HasScene(std::string_view name) const;
    void RequestSceneLoad(std::string_view name, std::shared_ptr<SceneLoadOperation> op);
    Scene* ActiveScene();
    Scene* DontDestroyOnLoadScene();
    Event<Scene*>& SceneLoadedEvent() { return m_sceneLoaded; }

private:
    Runtime();
    void CreateBuiltInScenes();
    struct InvokeEntry {
        std::uint64_t id;
        Handle<MonoBehaviour> owner;
        const MonoBehaviour* ownerRaw;
        std::string method;
        std::int64_t dueNs;
        std::int64_t periodNs; // 0: once
    };
    struct RoutineEntry {
        std::uint64_t id;
        Handle<MonoBehaviour> owner;
        const MonoBehaviour* ownerRaw;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
        bool dead = false;
    };
    struct PendingDestroy {
        Handle<Object> object;
        std::int64_t dueNs;
    };

    template <class F> void ForEachSystem(F&& f);
    template <class F> static void RunPass(const std::vector<MonoBehaviour*>& list, F&& f);
    template <class F> void ForEachBehaviour(F&& f);
    /// Same over the behaviours of one frame pass (an index into m_passes).
    template <class F> void ForEachInPass(int pass, F&& f);
    void RunStarts();
    void RunFixedStep();
    void RunInvokes();
    using RoutineFilter = std::function<bool(const RoutineEntry&)>;
    void RunRoutinePass(const RoutineFilter& ready);
    void ResumeRoutine(RoutineEntry* entry);
    void FinishRoutine(RoutineEntry* entry);
    void StopEntry(RoutineEntry* entry);
    RoutineEntry* FindRoutine(std::uint64_t id) const;
    void EndOfFrame();
    void ProcessDestroys(bool all);
    void Compact();
    void PerformSceneLoad(const std::string& name);
    void AdvanceSceneOperations();
    void CallQuit();
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ForgetBehaviour(MonoBehaviour* b);

    Clock m_clock;
    bool m_inFrame = false;
    bool m_quitRequested = false;
    bool m_quitting = false;
    std::vector<EngineSystem*> m_systems;

    std::vector<GameObject*> m_objects;         // creation order; nullptr once freed
    std::vector<MonoBehaviour*> m_behaviours;   // creation order; nullptr once freed
    // Per frame pass (Update, FixedUpdate, LateUpdate, OnGUI): the behaviours whose class
    // overrides its callback, in creation order; nullptr once freed.
    std::vector<MonoBehaviour*> m_passes[4];
    bool m_needsCompact = false;
    std::vector<Handle<MonoBehaviour>> m_pendingStart;
    std::vector<PendingDestroy> m_pendingDestroy;

    std::vector<InvokeEntry> m_invokes;
    std::uint64_t m_nextInvokeId = 1;

    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::uint64_t m_nextRoutineId = 1;
    RoutineEntry* m_currentRoutine = nullptr;

    std::map<int, std::unique_ptr<Scene>> m_scenes;
    int m_nextSceneId = 1;
    int m_activeSceneId = 0;
    int m_dontDestroySceneId = 0;
    int m_templateSceneId = 0;
    int m_creationSceneId = 0;
    std::map<std::string, SceneManager::Builder, std::less<>> m_sceneBuilders;
    SceneManager::Source m_sceneSource;
    std::optional<std::string> m_pendingScene;
    std::vector<std::shared_ptr<SceneLoadOperation>> m_sceneOps;
    Event<Scene*> m_sceneLoaded;
};

} // namespace engine
