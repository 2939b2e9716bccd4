#pragma once
// Components live on a game object, in order. Behaviours add an enabled flag;
// MonoBehaviour adds the engine callbacks, delayed calls and step routines.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Collider;
class Transform;
struct Collision;

class Component : public Object {
    ENGINE_CLASS(Component, Object)
protected:
    Component() = default;

public:
    GameObject* GetGameObject() const { return m_gameObject; }
    Transform* GetTransform() const;
    const std::string& GetName() const override;
    void SetName(std::string name) override;
    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const;
    /// GetClass(), remembered once the component is on its object (its construction is over
    /// then): the component look-ups test it for every component.
    const ClassInfo& ComponentClass() const { return m_class ? *m_class : GetClass(); }

    template <class T> T* GetComponent() const { return m_gameObject->GetComponent<T>(); }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return m_gameObject->GetComponentInChildren<T>(includeInactive);
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        return m_gameObject->GetComponentInParent<T>(includeInactive);
    }
    template <class T> std::vector<T*> GetComponents() const { return m_gameObject->GetComponents<T>(); }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return m_gameObject->GetComponentsInChildren<T>(includeInactive);
    }

    void SendMessage(std::string_view method, const Value& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const {
        m_gameObject->SendMessage(method, arg, options);
    }
    void BroadcastMessage(std::string_view method, const Value& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const {
        m_gameObject->BroadcastMessage(method, arg, options);
    }

protected:
    friend class GameObject;
    friend class Runtime;
    GameObject* m_gameObject = nullptr;

private:
    const ClassInfo* m_class = nullptr;
};

class Behaviour : public Component {
    ENGINE_CLASS(Behaviour, Component)
protected:
    Behaviour() = default;

public:
    bool IsEnabled() const { return m_enabled; }
    /// Runs the enable or disable callback at once when the object is active.
    void SetEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_enabled && m_objectActive; }

protected:
    friend class Runtime;
    friend class GameObject;
    /// Runs inside SetEnabled when the flag changed, before any enable or disable callback.
    virtual void EnabledChanged() {}
    bool m_enabled = true;

private:
    // The game object's ActiveInHierarchy(), kept by the object from the moment the behaviour
    // is on it (false before), so that the many activity tests of renderers, colliders and
    // frame passes read one cache line of the behaviour and none of its object.
    bool m_objectActive = false;
};

/// Base of every scripted component.
class MonoBehaviour : public Behaviour {
    ENGINE_CLASS(MonoBehaviour, Behaviour)
protected:
    MonoBehaviour() = default;

public:
    ~MonoBehaviour() override;

    // ---- Engine callbacks; see docs/architecture.md for the frame order ----
    /// Once, when the component is added to an active object, or when its object first becomes active.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the first physics-step or per-frame call, only while enabled.
    virtual void Start() {}
    virtual void Update() {}
    /// Each physics step (fixed step of game time).
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    /// Immediate-mode GUI pass, once a frame after rendering.
    virtual void OnGUI() {}

    // ---- Rendering callbacks, delivered in the render step (see engine/render/Renderer.h) ----
    /// A renderer on this object became seen by at least one camera.
    virtual void OnBecameVisible() {}
    /// A renderer on this object is no longer seen by any camera.
    virtual void OnBecameInvisible() {}

    // ---- Physics callbacks, delivered after each physics step (see engine/physics/Collider.h) ----
    /// A trigger started overlapping `other` (this object's collider or body is one side).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    /// The overlap with `other` ended.
    virtual void OnTriggerExit(Collider* /*other*/) {}
    /// Contact began; `collision` describes the other side, normals point toward this object.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// Every physics step while the contact lasts, after the step of OnCollisionEnter.
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    /// The contact ended.
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // ---- Delayed calls by method name (game time; none fires at time scale 0) ----
    /// Calls the method (without arguments) `delaySeconds` of game time from now.
    void Invoke(std::string_view method, float delaySeconds);
    /// Same, then again every `periodSeconds`.
    void InvokeRepeating(std::string_view method, float delaySeconds, float periodSeconds);
    /// Cancels every pending call of this component, or those of one method.
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // ---- Step routines ----
    /// Runs the routine at once up to its first wait; it then resumes in later frames.
    /// Fails (logged, returns an empty handle) when the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    bool HasStarted() const { return m_started; }

    /// The per-step and per-frame passes (bits of FramePass) a class takes part in: the ones
    /// whose callback it or a base below MonoBehaviour overrides. The runtime calls Update,
    /// FixedUpdate, LateUpdate and OnGUI only there, so behaviours without them cost nothing
    /// per frame. The class registry records this for every registered class.
    enum FramePass : std::uint32_t { kUpdatePass = 1, kFixedUpdatePass = 2, kLateUpdatePass = 4, kGuiPass = 8 };
    static constexpr std::uint32_t kAllPasses = 15;
    /// Beside the passes: the class overrides OnBecameVisible or OnBecameInvisible, so the
    /// renderers on its objects must be culled even when nothing is drawn.
    static constexpr std::uint32_t kVisibilityNotices = 16;
    template <class Self> static constexpr std::uint32_t ClassTraits() {
        // Without an override, &Self::Update names MonoBehaviour's own; an overload set or an
        // inaccessible override reads as an override (the pass then just calls it).
        std::uint32_t passes = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&Self::Update), void (MonoBehaviour::*)()>; })
            passes |= kUpdatePass;
        if constexpr (!requires { requires std::is_same_v<decltype(&Self::FixedUpdate), void (MonoBehaviour::*)()>; })
            passes |= kFixedUpdatePass;
        if constexpr (!requires { requires std::is_same_v<decltype(&Self::LateUpdate), void (MonoBehaviour::*)()>; })
            passes |= kLateUpdatePass;
        if constexpr (!requires { requires std::is_same_v<decltype(&Self::OnGUI), void (MonoBehaviour::*)()>; })
            passes |= kGuiPass;
        if constexpr (!requires { requires std::is_same_v<decltype(&Self::OnBecameVisible), void (MonoBehaviour::*)()>; } ||
                      !requires { requires std::is_same_v<decltype(&Self::OnBecameInvisible), void (MonoBehaviour::*)()>; })
            passes |= kVisibilityNotices;
        return passes;
    }

private:
    friend class Runtime;
    friend class GameObject;
    bool m_started = false; // tested by every frame pass, next to the flags above
    bool m_awoken = false;
    bool m_enableCalled = false; // OnEnable ran without a matching OnDisable
    bool m_startQueued = false;  // waiting in the runtime's start list
    std::uint32_t m_passMask = kAllPasses;
    std::uint32_t m_passIndex[4] = {}; // place in each pass list of the runtime
    std::uint32_t m_listIndex = 0;
};

inline const ClassInfo& RegisteredClassOf(const Component& component) { return component.ComponentClass(); }

namespace detail {

template <class T>
class ComponentFilter {
public:
    ComponentFilter() {
        if constexpr (kByClass) m_class = &T::StaticClass();
    }
    /// `c` as a T, or nullptr.
    T* operator()(Component* c) const {
        if constexpr (kByClass)
            return c->ComponentClass().IsA(*m_class) ? static_cast<T*>(c) : nullptr;
        else
            return ClassCast<T>(c);
    }

private:
    // Registered component classes by their class chain; interfaces and classes without a
    // registration of their own through ClassCast's fallback.
    static constexpr bool kByClass = OwnRegistration<T> && std::is_base_of_v<Component, T> &&
                                     !std::is_same_v<T, Component> && requires(Component* c) { static_cast<T*>(c); };
    const ClassInfo* m_class = nullptr;
};

} // namespace detail

} // namespace engine
