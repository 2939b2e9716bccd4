/*
 * Implements game objects: an ordered list of owned components with a Transform created first,
 * placed in a hierarchy through that Transform. Each object caches whether it is active in the
 * hierarchy and copies that flag into its behaviours, so changes must go through
 * SetActiveInHierarchy to keep the copies equal. Messages are delivered by method name to the
 * components of one object, a subtree or a chain of parents. Because receivers can run arbitrary
 * code, targets are collected as handles first and resolved again just before each call. Global
 * searches walk the runtime's object list.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject() {
    SetName("New Game Object");
    auto transform = std::make_unique<Transform>();
    // The transform is wired by hand, doing what AttachComponent does for the others. The raw
    // pointer is taken before the move, and m_components keeps the ownership.
    m_transform = transform.get();
    m_transform->m_gameObject = this;
    m_transform->m_class = &Transform::StaticClass();
    m_components.push_back(std::move(transform));
    Runtime::Get().RegisterObject(this);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    auto* go = new GameObject();
    go->SetName(std::move(name));
    return go;
}

void GameObject::SetLayer(int layer) {
    // Checked before anything is stored, so m_layer keeps its old value when a layer is refused.
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer from 0 to 31; " + std::to_string(layer) + " refused.", this);
        return;
    }
    if (layer == m_layer) return;
    m_layer = layer;
    m_transform->NoteObjectChange();
}

GameObject* GameObject::ParentObject() const {
    Transform* p = m_transform->GetParent();
    return p ? p->GetGameObject() : nullptr;
}

Scene* GameObject::GetScene() const {
    // Only the root's scene id is consulted, so a child's own m_sceneId has no effect on the
    // answer.
    const GameObject* root = this;
    while (GameObject* p = root->ParentObject()) root = p;
    return Runtime::Get().FindScene(root->m_sceneId);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    bool nowActive = active && ParentAllowsActive();
    // Under an inactive parent, SetActive(true) records the wish but the object stays inactive, so
    // the runtime is not told.
    if (nowActive == m_activeInHierarchy) return;
    Runtime::Get().OnActiveChanged(this, nowActive);
}

bool GameObject::ParentAllowsActive() const {
    GameObject* parent = ParentObject();
    // A root has no parent to ask and is allowed unless it is a template. This keeps a whole
    // template hierarchy inactive, whatever the active flags of its objects say.
    return parent ? parent->m_activeInHierarchy : !m_template;
}

void GameObject::MarkAsTemplate() {
    // The mark goes on the root even when called on a child, because IsTemplate and
    // ParentAllowsActive look for it there. It must be set before the refresh, which reads it.
    Transform* root = m_transform->GetRoot();
    GameObject* go = root->GetGameObject();
    go->m_template = true;
    Runtime::Get().MoveToTemplateScene(go);
    go->RefreshActiveInHierarchy();
}

bool GameObject::IsTemplate() const { return m_transform->GetRoot()->GetGameObject()->m_template; }

void GameObject::RefreshActiveInHierarchy() {
    // This object is updated before its children, since each child reads its parent's cached flag
    // in ParentAllowsActive.
    SetActiveInHierarchy(m_activeSelf && ParentAllowsActive());
    for (Transform* child : m_transform->Children()) child->GetGameObject()->RefreshActiveInHierarchy();
}

// Returns whether the flag changed. An unchanged flag returns early, without touching the
// behaviours or notifying the transform.
bool GameObject::SetActiveInHierarchy(bool active) {
    if (active == m_activeInHierarchy) return false;
    m_activeInHierarchy = active;
    m_transform->NoteObjectChange();
    for (const auto& c : m_components)
        if (auto* b = ClassCast<Behaviour>(c.get())) b->m_objectActive = active;
    return true;
}

void GameObject::VisitSubtree(bool includeInactive, const std::function<bool(GameObject*)>& visit) const {
    // Iterative so deep hierarchies cannot overflow the stack; order is parent first, children in order.
    std::vector<GameObject*> stack{const_cast<GameObject*>(this)};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Skipping an inactive object also skips everything below it, as its children are never
        // pushed.
        if (!includeInactive && !go->m_activeInHierarchy) continue;
        // A false result ends the whole walk, not just this branch. The children are read after
        // the visit, so the visitor must not free the object it is given.
        if (!visit(go)) return;
        const auto& children = go->m_transform->Children();
        // Pushed in reverse because the stack pops the last entry first: for children A and B, B
        // is pushed, then A, and A is visited next.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool runCallbacks) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    // The class can be cached now because construction is over; inside a base constructor, the
    // virtual GetClass would not yet give the final class.
    raw->m_class = &raw->GetClass();
    if (auto* b = ClassCast<Behaviour>(raw)) b->m_objectActive = m_activeInHierarchy;
    // The component is stored with its links and active flag set before any callback runs, so its
    // Awake can already look it up on this object.
    m_components.push_back(std::move(component));
    if (auto* b = ClassCast<MonoBehaviour>(raw)) {
        Runtime::Get().RegisterBehaviour(b);
        if (runCallbacks && m_activeInHierarchy) Runtime::Get().AwakeAndEnable(b);
    }
    return raw;
}

// Removes the component from the list and gives its ownership to the caller, or returns null when
// it is not on this object. The pointer is moved out before the erase, which would otherwise
// destroy the component.
std::unique_ptr<Component> GameObject::DetachComponent(Component* component) {
    for (auto it = m_components.begin(); it != m_components.end(); ++it) {
        if (it->get() == component) {
            std::unique_ptr<Component> owned = std::move(*it);
            m_components.erase(it);
            return owned;
        }
    }
    return nullptr;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ClassInfo* info = ClassRegistry::Find(typeName);
    if (!info || !info->IsA(Component::StaticClass())) {
        Log::Error("AddComponent: \"" + std::string(typeName) + "\" is not a known component type.", this);
        return nullptr;
    }
    // The constructor already made the Transform that m_transform points to, so a second one is
    // refused.
    if (info == &Transform::StaticClass()) {
        Log::Error("AddComponent: a game object has exactly one Transform.", this);
        return nullptr;
    }
    std::unique_ptr<Reflected> made = info->Create();
    auto* component = ClassCast<Component>(made.get());
    if (!component) {
        Log::Error("AddComponent: \"" + info->Name() + "\" is abstract and cannot be added.", this);
        return nullptr;
    }
    // Ownership moves to a pointer of the component type. Released only after the cast succeeded,
    // so on the failure path above `made` still frees whatever was created.
    made.release();
    return AttachComponent(std::unique_ptr<Component>(component), true);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const ClassInfo* info = ClassRegistry::Find(typeName);
    if (!info) return nullptr;
    // Matches derived classes too, so asking for a base type gives the first component in list
    // order that inherits from it.
    for (const auto& c : m_components)
        if (c->GetClass().IsA(*info)) return c.get();
    return nullptr;
}

bool GameObject::DeliverMessage(const MethodName& method, const Value& arg) {
    // Look the receivers up before calling any (a component's class and its methods never
    // change), and keep them as handles: a receiver may add or destroy components while we
    // call. Most objects have a few receivers at most, so they stay off the heap.
    struct Receiver {
        const MethodSet* method;
        std::uint32_t slot, generation; // a handle's, without its initialisation
    };
    constexpr std::size_t kInline = 8;
    Receiver inlineReceivers[kInline];
    std::vector<Receiver> moreReceivers;
    std::size_t count = 0;
    for (const auto& c : m_components) {
        const MethodSet* set = c->ComponentClass().FindMethod(method);
        if (!set) continue;
        const Receiver r{set, c->SlotIndex(), c->SlotGeneration()};
        if (count < kInline)
            inlineReceivers[count] = r;
        else
            moreReceivers.push_back(r);
        ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Receivers past the inline array continue in the vector: with 10 receivers, i = 9 reads
        // moreReceivers[1].
        const Receiver& r = i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline];
        // Null when an earlier receiver in this loop caused the component to be freed; it is then
        // skipped.
        auto* c = static_cast<Component*>(Object::Resolve(r.slot, r.generation));
        if (!c) continue;
        InvokeResult result = InvokeResult::Called;
        try {
            result = ClassInfo::Invoke(*c, *r.method, arg);
        } catch (const std::exception& e) {
            // The exception is logged and the loop goes on, so one failing receiver does not keep
            // the message from the others. The result is still Called, so no mismatch is reported
            // as well.
            Log::Exception(e, c);
        }
        if (result == InvokeResult::ArgumentMismatch)
            Log::Error("Failed to call " + c->ComponentClass().Name() + "." + std::string(method.Name()) +
                           ": it takes no argument of kind " + std::string(ValueKindName(arg.Kind())) + ".",
                       this);
    }
    // Counts the components that have the method, including those that threw, refused the argument
    // or were gone by their turn.
    return count > 0;
}

namespace {
void ReportNoReceiver(std::string_view method, SendMessageOptions options, const GameObject* go) {
    if (options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(method) + " has no receiver!", go);
}
} // namespace

void GameObject::SendMessage(std::string_view method, const Value& arg, SendMessageOptions options) {
    Handle<GameObject> self(this);
    // An inactive object delivers nothing and so counts as having no receiver.
    bool received = m_activeInHierarchy && DeliverMessage(MethodName(method), arg);
    if (!received) ReportNoReceiver(method, options, self.Get());
}

void GameObject::BroadcastMessage(std::string_view method, const Value& arg, SendMessageOptions options) {
    std::vector<Handle<GameObject>> targets;
    // Collects the active subtree before any delivery, as a handler may change the hierarchy
    // during the walk. Each target is tested again below, because an earlier handler may have
    // freed or deactivated it.
    VisitSubtree(false, [&](GameObject* go) {
        targets.emplace_back(go);
        return true;
    });
    const MethodName name(method);
    bool received = false;
    for (const Handle<GameObject>& h : targets)
        if (GameObject* go = h.Get(); go && go->m_activeInHierarchy) received |= go->DeliverMessage(name, arg);
    if (!received) ReportNoReceiver(method, options, this);
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& arg, SendMessageOptions options) {
    std::vector<Handle<GameObject>> targets;
    // Inactive ancestors are listed too and filtered out at delivery. The message does not stop at
    // the first object that handles it: |= always evaluates its right side.
    for (GameObject* go = this; go; go = go->ParentObject()) targets.emplace_back(go);
    const MethodName name(method);
    bool received = false;
    for (const Handle<GameObject>& h : targets)
        if (GameObject* go = h.Get(); go && go->m_activeInHierarchy) received |= go->DeliverMessage(name, arg);
    if (!received) ReportNoReceiver(method, options, this);
}

GameObject* GameObject::Find(std::string_view name) {
    const Runtime& rt = Runtime::Get();
    if (name.find('/') == std::string_view::npos) {
        // Entries of the list can be null, hence the test before each use.
        for (GameObject* go : rt.Objects())
            if (go && go->m_activeInHierarchy && !go->IsDestroyPending() && go->GetName() == name) return go;
        return nullptr;
    }
    // A path: the first name is a root ("/a/b" and "a/b" alike), the rest a path below it.
    std::string_view path = name;
    // front() needs a non-empty path, which holds because a name without a slash, the empty one
    // included, has already returned.
    if (path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // For "/a/b" the root name is "a" and the rest "b". For "a/" the rest is empty, so the root
    // itself is the result.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* go : rt.Objects()) {
        if (!go || go->ParentObject() || !go->m_activeInHierarchy || go->GetName() != rootName) continue;
        if (rest.empty()) return go;
        // If this root has no active object at the path, the search goes on, since several roots
        // may share a name.
        if (Transform* t = go->m_transform->Find(rest); t && t->GetGameObject()->m_activeInHierarchy)
            return t->GetGameObject();
    }
    return nullptr;
}

// Gives the runtime's own list by reference, not a copy, so callers must expect null entries as
// the searches here do.
const std::vector<GameObject*>& GameObject::All() { return Runtime::Get().Objects(); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : Runtime::Get().Objects())
        if (go && go->m_activeInHierarchy && !go->IsDestroyPending() && go->m_tag == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Runtime::Get().Objects())
        if (go && go->m_activeInHierarchy && !go->IsDestroyPending() && go->m_tag == tag) out.push_back(go);
    return out;
}

} // namespace engine
