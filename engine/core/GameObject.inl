#pragma once
// Template members of GameObject.

namespace engine {

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    std::unique_ptr<Component> component(new T());
    return static_cast<T*>(AttachComponent(std::move(component), true));
}

template <class T>
T* GameObject::GetComponent() const {
    const detail::ComponentFilter<T> match;
    for (const auto& c : m_components)
        if (T* t = match(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    const detail::ComponentFilter<T> match;
    for (const auto& c : m_components)
        if (T* t = match(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](GameObject* go) {
        found = go->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const detail::ComponentFilter<T> match;
    VisitSubtree(includeInactive, [&](GameObject* go) {
        for (const auto& c : go->m_components)
            if (T* t = match(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->m_activeInHierarchy) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* go : GameObject::All()) {
        if (!go || go->IsDestroyPending() || (!includeInactive && !go->ActiveInHierarchy()) || go->IsTemplate())
            continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : GameObject::All()) {
        if (!go || go->IsDestroyPending() || (!includeInactive && !go->ActiveInHierarchy()) || go->IsTemplate())
            continue;
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

} // namespace engine
