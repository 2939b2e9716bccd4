/*
 * Polls input each frame and turns it into presses and clicks on UI elements. Update feeds
 * touches, or the mouse when there are none, to Down and Up. Down stores the element it hit in
 * m_pointers, and Up clicks that element only if the release hits it again. A record lasts from a
 * press that hit something until its release, a cancel or a frame in which its pointer is not
 * reported.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiPointerEvent.h"

#include <algorithm>

namespace engine {

namespace {

Handle<UiEventSystem>& Current() {
    static Handle<UiEventSystem> current;
    return current;
}

constexpr int kMouse = -1;
// Elements at (nearly) the same distance are told apart by creation order instead.
constexpr float kSameDistance = 1e-4f;

} // namespace

UiEventSystem* UiEventSystem::Instance() {
    if (UiEventSystem* system = Current().Get()) return system;
    GameObject* object = GameObject::Create("UIEventSystem");
    Object::DontDestroyOnLoad(object);
    UiEventSystem* system = object->AddComponent<UiEventSystem>();
    Current() = system;
    return system;
}

UiGraphic* UiEventSystem::HitTest(const Vector2& screenPoint) {
    UiGraphic* best = nullptr;
    int bestOrder = 0;
    float bestDistance = 0.0f;
    for (UiGraphic* graphic : FindObjectsOfType<UiGraphic>()) {
        if (!graphic->RaycastTarget() || !graphic->IsActiveAndEnabled()) continue;
        float distance = 0.0f;
        if (!graphic->Raycast(screenPoint, distance)) continue;
        const UiCanvas* canvas = graphic->GetCanvas();
        // An element without a canvas competes at order 0, like one on a canvas with the default
        // sort order.
        const int order = canvas ? canvas->SortOrder() : 0;
        // Elements come in creation order, so at equal order and distance the later one wins.
        const bool better =
            !best || order > bestOrder || (order == bestOrder && distance <= bestDistance + kSameDistance);
        // At equal order, a later element at distance 5.00005 replaces a best at 5.0, since the
        // limit is 5.0001; one at 5.001 does not.
        if (!better) continue;
        best = graphic;
        bestOrder = order;
        bestDistance = distance;
    }
    return best;
}

void UiEventSystem::Update() {
    for (Pointer& p : m_pointers) p.seen = false;
    const int touches = Input::TouchCount();
    if (touches > 0) {
        for (int i = 0; i < touches; ++i) {
            const Touch touch = Input::GetTouch(i);
            if (touch.phase == TouchPhase::Began) Down(touch.fingerId, touch.position);
            else if (touch.phase == TouchPhase::Ended) Up(touch.fingerId, touch.position);
            // Looked up only after Down or Up, because those can add or erase the record. A
            // canceled touch stays unseen, so the erase below drops it without a click.
            if (Pointer* p = Find(touch.fingerId)) p->seen = touch.phase != TouchPhase::Canceled;
        }
    } else {
        const Vector3 mouse = Input::MousePosition();
        const Vector2 position(mouse.x, mouse.y);
        // Both edges are checked in turn, so a press and release reported in the same frame still
        // make a click.
        if (Input::GetMouseButtonDown(0)) Down(kMouse, position);
        if (Input::GetMouseButtonUp(0)) Up(kMouse, position);
        if (Pointer* p = Find(kMouse)) p->seen = true;
    }
    std::erase_if(m_pointers, [](const Pointer& p) { return !p.seen; });
}

UiEventSystem::Pointer* UiEventSystem::Find(int id) {
    for (Pointer& p : m_pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void UiEventSystem::Down(int id, const Vector2& position) {
    UiGraphic* hit = HitTest(position);
    if (!hit) return;
    Pointer* p = Find(id);
    if (!p) {
        p = &m_pointers.emplace_back();
        p->id = id;
    }
    p->pressPosition = position;
    p->pressed = hit;
    UiPointerEvent event;
    event.position = position;
    event.pressPosition = position;
    event.pointerId = id;
    event.pressEventCamera = hit->EventCamera();
    event.target = hit;
    hit->OnPointerDown(event);
}

void UiEventSystem::Up(int id, const Vector2& position) {
    Pointer* p = Find(id);
    if (!p) return;
    // Everything needed later is copied out first, because the erase below leaves p dangling.
    // Erasing before the click also means the handler runs with this press already finished.
    UiGraphic* pressed = p->pressed.Get();
    const Vector2 pressPosition = p->pressPosition;
    std::erase_if(m_pointers, [id](const Pointer& q) { return q.id == id; });
    if (!pressed || HitTest(position) != pressed) return;
    UiPointerEvent event;
    event.position = position;
    event.pressPosition = pressPosition;
    event.pointerId = id;
    event.pressEventCamera = pressed->EventCamera();
    event.target = pressed;
    pressed->OnPointerClick(event);
}

} // namespace engine
