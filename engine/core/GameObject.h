#pragma once
// A named node of a scene: tag, layer, active flag, a transform and an ordered
// list of components. Create with GameObject::Create; free with Object::Destroy.

#include "engine/core/Object.h"
#include "engine/core/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

namespace detail {
/// Tells the GetComponent family which components are a T (defined in Component.h).
template <class T> class ComponentFilter;
} // namespace detail

class GameObject final : public Object {
    ENGINE_CLASS(GameObject, Object)
public:
    /// Use Create(); public only for the class registry's factory.
    GameObject();
    ~GameObject() override;

    /// A new active object at the origin, a root of the active scene (or of the scene being built).
    static GameObject* Create(std::string name = "New Game Object");

    Transform* GetTransform() const { return m_transform; }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// 0..31; other values are refused with a logged error.
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer);

    /// The object's own flag.
    bool ActiveSelf() const { return m_activeSelf; }
    /// Active itself and every parent active.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Runs creation, enable and disable callbacks of the affected subtree inside the call.
    void SetActive(bool active);

    /// The scene this object's root belongs to.
    Scene* GetScene() const;

    /// Turns a root into a template (a loaded prefab): its tree is never active in the
    /// hierarchy, gets no callbacks, is not found by lookups and survives scene loads.
    /// Instantiate it to get a live copy. Call before adding behaviours.
    void MarkAsTemplate();
    /// True for every object of a template tree.
    bool IsTemplate() const;

    // ---- Components ----
    template <class T> T* AddComponent();
    /// By registered type name; logs an error and returns nullptr for an unknown or abstract type.
    Component* AddComponent(std::string_view typeName);
    template <class T> T* GetComponent() const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T> std::vector<T*> GetComponents() const;
    /// Searches this object, then its children depth first. Inactive objects are skipped unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object, then its parents.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // ---- Calls by name ----
    /// Calls `method` on every component of this object that has it, in component order.
    /// Objects inactive in the hierarchy receive nothing; disabled components do receive.
    /// With RequireReceiver, a call nobody answers is a logged error.
    void SendMessage(std::string_view method, const Value& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    /// Same for this object and every descendant active in the hierarchy (depth first).
    void BroadcastMessage(std::string_view method, const Value& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    /// Same for this object and each parent up to the root.
    void SendMessageUpwards(std::string_view method, const Value& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // ---- Lookups over all loaded scenes ----
    /// The first active object with this name; a name with '/' is a path from a root.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// Every live object in creation order (entries may be nullptr for freed objects).
    static const std::vector<GameObject*>& All();

    /// Visits this object and its descendants depth first (parents before children) until
    /// `visit` returns false; inactive subtrees are skipped unless asked.
    void VisitSubtree(bool includeInactive, const std::function<bool(GameObject*)>& visit) const;
    GameObject* ParentObject() const;
    /// Internal: sets the own flag without callbacks (for trees being built).
    void SetActiveSelfSilently(bool active) { m_activeSelf = active; }
    /// Internal: recomputes the hierarchy flags of this subtree from the parent, without callbacks.
    void RefreshActiveInHierarchy();
    /// Internal: component storage management used by the runtime.
    Component* AttachComponent(std::unique_ptr<Component> component, bool runCallbacks);
    std::unique_ptr<Component> DetachComponent(Component* component);

private:
    friend class Runtime;
    friend class Transform;
    bool DeliverMessage(const MethodName& method, const Value& arg);
    /// Sets the hierarchy flag (its transform notes a change, its behaviours' copies follow);
    /// false when it already had that value.
    bool SetActiveInHierarchy(bool active);

    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_template = false;  // on template roots only
    /// Whether the parent (or, for a root, its template state) lets this object be active.
    bool ParentAllowsActive() const;
    int m_sceneId = 0;         // meaningful on roots; children follow their root
    std::uint32_t m_listIndex = 0;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

/// First component of type T on an object active in the hierarchy (or any object), in creation order.
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

} // namespace engine

#include "engine/core/GameObject.inl"
