/*
 * Finds the main view object by name and caches it; the transform and camera are fetched through
 * that object on each call.
 */
#include "race/MainView.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

engine::GameObject* MainView::Object() {
    engine::GameObject* view = m_object.Get();
    // While no object is found, every call searches again.
    if (!view) {
        view = engine::GameObject::Find(kName);
        m_object = view;
    }
    return view;
}

engine::Transform* MainView::Transform() {
    engine::GameObject* view = Object();
    return view ? view->GetTransform() : nullptr;
}

engine::Camera* MainView::Camera() {
    engine::GameObject* view = Object();
    return view ? view->GetComponent<engine::Camera>() : nullptr;
}
