/*
 * Keeps a small state machine for each pointer and sends the resulting events to sprite controls.
 * Update passes touches, or the mouse when there are none, to Down, Move, Up or Hover, which find
 * the front-most control with HitTest and report through Send. The records in m_pointers carry the
 * pressed and hovered controls from frame to frame, and a pressed control keeps receiving the
 * events of its press wherever the pointer goes. Handlers may lock input in the middle of a frame,
 * so Update asks InputAllowed() again after dispatching and drops the records when it is refused.
 */
#include "engine/ui/UiManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpriteControl.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

Handle<UiManager>& Current() {
    static Handle<UiManager> current;
    return current;
}

// Controls at (nearly) the same distance are told apart by creation order instead.
constexpr float kSameDistance = 1e-5f;

} // namespace

UiManager* UiManager::Instance() {
    if (UiManager* manager = Current().Get()) return manager;
    GameObject* object = GameObject::Create("UIManager");
    Object::DontDestroyOnLoad(object);
    UiManager* manager = object->AddComponent<UiManager>();
    Current() = manager;
    return manager;
}

UiManager* UiManager::Find() { return Current().Get(); }

Camera* UiManager::FindUICamera() {
    for (Camera* camera : Camera::AllCameras())
        if (camera->GetGameObject()->GetName() == kUICameraName) return camera;
    return nullptr;
}

Camera* UiManager::EnsureUICamera() {
    if (Camera* camera = FindUICamera()) return camera;
    GameObject* object = GameObject::Create(kUICameraName);
    object->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    Camera* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kUICameraSize);
    // Being above depth 0 and clearing only depth, this camera draws over the picture of cameras
    // at lower depths instead of erasing it.
    camera->SetDepth(1.0f);
    camera->SetClearFlags(CameraClearFlags::Depth);
    return camera;
}

void UiManager::LockInput() { ++m_lockCount; }

void UiManager::UnlockInput(bool force) {
    if (force) {
        m_lockCount = 0;
        return;
    }
    // A surplus unlock leaves the count at 0, so it cannot cancel out a later lock.
    m_lockCount = std::max(m_lockCount - 1, 0);
}

void UiManager::SetDragThreshold(float pixels) {
    // The negated comparison also rejects NaN, for which every comparison is false. Infinity
    // passes, and then no distance starts a drag.
    if (!(pixels >= 0.0f)) {
        Log::Warning("UiManager: drag threshold " + std::to_string(pixels) + " is ignored.", this);
        return;
    }
    m_dragThreshold = pixels;
}

bool UiManager::MultiTouchEnabled() { return Input::MultiTouchEnabled(); }

void UiManager::SetMultiTouchEnabled(bool enabled) { Input::SetMultiTouchEnabled(enabled); }

void UiManager::SetGlobalWidthScale(float scale) {
    if (!(std::isfinite(scale) && scale > 0.0f)) {
        Log::Warning("UiManager: global width scale " + std::to_string(scale) + " is ignored.", this);
        return;
    }
    m_globalWidthScale = scale;
}

void UiManager::SetGlobalHeightScale(float scale) {
    if (!(std::isfinite(scale) && scale > 0.0f)) {
        Log::Warning("UiManager: global height scale " + std::to_string(scale) + " is ignored.", this);
        return;
    }
    m_globalHeightScale = scale;
}

SpriteControl* UiManager::HitTest(const Vector2& screenPoint, Camera** hitCamera) const {
    SpriteControl* best = nullptr;
    Camera* bestCamera = nullptr;
    float bestDistance = 0.0f;
    for (SpriteControl* control : FindObjectsOfType<SpriteControl>()) {
        if (!control->AcceptsPointer()) continue;
        Camera* camera = control->RenderCamera();
        if (!camera || !camera->IsActiveAndEnabled() || !camera->SeesLayer(control->GetGameObject()->GetLayer()))
            continue;
        float distance = 0.0f;
        if (!control->Raycast(camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f)), distance))
            continue;
        // Controls come in creation order, so at equal depth and distance the later one wins.
        const bool better = !best || camera->Depth() > bestCamera->Depth() ||
                            (camera->Depth() == bestCamera->Depth() && distance <= bestDistance + kSameDistance);
        // Camera depth outranks distance: a control at distance 50 through a camera of depth 1
        // beats one at distance 5 through a camera of depth 0.
        if (!better) continue;
        best = control;
        bestCamera = camera;
        bestDistance = distance;
    }
    // Also written when nothing was hit, in which case the caller gets nullptr.
    if (hitCamera) *hitCamera = bestCamera;
    return best;
}

void UiManager::Update() {
    if (!InputAllowed()) {
        DropPointers();
        return;
    }
    for (Pointer& p : m_pointers) p.seen = false;

    const int touches = Input::TouchCount();
    if (touches > 0) {
        for (int i = 0; i < touches; ++i) {
            const Touch touch = Input::GetTouch(i);
            // PointerFor may grow m_pointers, so this reference must not be used past the next
            // call to it.
            Pointer& p = PointerFor(touch.fingerId);
            p.seen = true;
            switch (touch.phase) {
            case TouchPhase::Began:
                // A second Began for a finger already held continues the running press, so the
                // pressed control does not get a Press without a release between.
                if (p.held) Move(p, touch.position);
                else Down(p, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger that went down while input was blocked presses nothing.
                if (p.held) Move(p, touch.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (p.held) Up(p, touch.position, touch.phase == TouchPhase::Canceled);
                break;
            }
            if (!InputAllowed()) break; // a control locked the input while handling the event
        }
    } else {
        // Without touches the mouse is the pointer (desktop players, the editor, tests).
        Pointer& p = PointerFor(kMousePointerId);
        p.seen = true;
        const Vector3 mouse = Input::MousePosition();
        const Vector2 position(mouse.x, mouse.y);
        if (Input::GetMouseButtonDown(0) && !p.held) Down(p, position);
        else if (Input::GetMouseButton(0) && p.held) Move(p, position);
        // The press handled just above may have locked the input, so this is asked again before
        // the release is sent. Without a lock, a press and release in one frame give Press and
        // then Tap.
        if (Input::GetMouseButtonUp(0) && p.held && InputAllowed()) Up(p, position, false);
        // This can run in the same frame as a release. Down cleared the hovered control, so a
        // mouse still over the control then sends it MoveOver after the Tap.
        if (!Input::GetMouseButton(0) && !p.held && InputAllowed()) Hover(p, position);
    }
    if (!InputAllowed()) {
        DropPointers();
        return;
    }
    // A finger that ended was still seen this frame, so its record goes in the next one. The
    // mouse's record goes as soon as touches are reported.
    std::erase_if(m_pointers, [](const Pointer& p) { return !p.seen; });
}

UiManager::Pointer& UiManager::PointerFor(int id) {
    for (Pointer& p : m_pointers)
        if (p.id == id) return p;
    Pointer& p = m_pointers.emplace_back();
    p.id = id;
    return p;
}

void UiManager::Down(Pointer& p, const Vector2& position) {
    p.held = true;
    // Makes the first Hover after the release test again, even if the mouse has not moved since.
    p.hoverTested = false;
    p.dragging = false;
    p.position = position;
    p.pressPosition = position;
    Camera* camera = nullptr;
    SpriteControl* hit = HitTest(position, &camera);
    SpriteControl* hovered = p.hovered.Get();
    p.hovered = nullptr;
    // When the hovered control is the one being pressed it gets no MoveOff and goes straight to
    // Press.
    if (hovered && hovered != hit) Send(hovered, PointerEventKind::MoveOff, p, hit, camera);
    p.pressed = hit;
    p.pressCamera = camera;
    p.overPressed = hit != nullptr;
    if (hit) Send(hit, PointerEventKind::Press, p, hit, camera);
}

void UiManager::Move(Pointer& p, const Vector2& position) {
    // A held pointer that rests sends nothing, even if controls move beneath it.
    if (position == p.position) return;
    p.position = position;
    SpriteControl* pressed = p.pressed.Get();
    if (!pressed) return;
    Camera* camera = nullptr;
    SpriteControl* hit = HitTest(position, &camera);
    // With the default threshold of 8, a pointer exactly 8 pixels from its press does not drag
    // yet, while one at 8.5 does. Once set, dragging stays on until the next Down, even if the
    // pointer returns.
    if (!p.dragging && (pressed->DragsWithoutThreshold() ||
                        Vector2::Distance(position, p.pressPosition) > m_dragThreshold))
        p.dragging = true;
    if (p.dragging) {
        // Drag replaces MoveOver and MoveOff from here on. The event carries the camera of the
        // press, even when the control now under the pointer was hit through another.
        Send(pressed, PointerEventKind::Drag, p, hit, p.pressCamera.Get());
        return;
    }
    const bool over = hit == pressed;
    // Only crossing the edge of the pressed control sends an event; moving about inside or outside
    // it does not.
    if (over == p.overPressed) return;
    p.overPressed = over;
    Send(pressed, over ? PointerEventKind::MoveOver : PointerEventKind::MoveOff, p, hit, p.pressCamera.Get());
}

void UiManager::Up(Pointer& p, const Vector2& position, bool canceled) {
    p.position = position;
    // The press is ended before the event goes out, and nothing is sent if the pressed control no
    // longer exists.
    p.held = false;
    SpriteControl* pressed = p.pressed.Get();
    p.pressed = nullptr;
    if (!pressed) return;
    Camera* camera = nullptr;
    SpriteControl* hit = HitTest(position, &camera);
    PointerEventKind kind = PointerEventKind::ReleaseOff;
    // A canceled touch stays ReleaseOff even over the pressed control, so it never counts as a
    // tap.
    if (!canceled && hit == pressed) kind = p.dragging ? PointerEventKind::Release : PointerEventKind::Tap;
    Send(pressed, kind, p, hit, p.pressCamera.Get());
}

void UiManager::Hover(Pointer& p, const Vector2& position) {
    // A resting mouse over a control that still takes input changes nothing; this saves the
    // scan over every control in frames without pointer activity.
    const SpriteControl* current = p.hovered.Get();
    if (p.hoverTested && position == p.position && (!current || current->AcceptsPointer())) return;
    p.hoverTested = true;
    p.position = position;
    p.pressPosition = position;
    Camera* camera = nullptr;
    SpriteControl* hit = HitTest(position, &camera);
    SpriteControl* previous = p.hovered.Get();
    if (hit == previous) return;
    // Stored before the events are sent, so the record already names the new control while the
    // handlers run.
    p.hovered = hit;
    if (previous) Send(previous, PointerEventKind::MoveOff, p, hit, camera);
    if (hit) Send(hit, PointerEventKind::MoveOver, p, hit, camera);
}

void UiManager::Send(SpriteControl* control, PointerEventKind kind, const Pointer& p, SpriteControl* hit,
                     Camera* camera) {
    PointerEvent event;
    event.kind = kind;
    event.position = p.position;
    event.pressPosition = p.pressPosition;
    event.pointerId = p.id;
    // The target is the control receiving the event, while hit is the one under the pointer now;
    // during a drag they can differ, and hit can be nullptr.
    event.target = control;
    event.hit = hit;
    event.camera = camera;
    control->DispatchPointer(event);
}

// A finger still down afterwards gets a fresh record that is not held, so its moves and its end do
// nothing until it begins again. A hovering mouse likewise sends MoveOver anew once input is
// allowed.
void UiManager::DropPointers() { m_pointers.clear(); }

} // namespace engine
