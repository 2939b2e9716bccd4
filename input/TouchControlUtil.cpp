/*
 * Answers what the touch controls ask at set-up and in each frame, without keeping state between
 * calls. The car handle and the finger id belong to the caller, who passes them in to be updated.
 * Press tests look at a held desktop mouse first and at the touches only without one. At set-up a
 * LayoutLookup gathers failed look-ups in one string, and Report, called after the last of them,
 * turns it into a single error.
 */
#include "input/TouchControlUtil.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameUtil.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/ToggleButton.h"

GameController* TouchControlUtil::Race() { return GameController::instance.Get(); }

bool TouchControlUtil::IsPaused(const GameController& race) {
    return race.GameCurrentState() == GameController::GameState::GamePaused;
}

carController* TouchControlUtil::TakePlayer(engine::Handle<carController>& player, const GameController& race) {
    // The race is asked only while the handle is empty; a handle that still yields a car is kept,
    // whatever player the race has now.
    if (!player.Get()) player = race.GetPlayer();
    return player.Get();
}

bool TouchControlUtil::IsTouchscreenMode() {
    // Read through the handle: Instance() warns about a missing hub, and this runs every frame.
    const VxInput* hub = VxInput::INSTANCE.Get();
    return !hub || hub->InputMode() == VxInput::eInputMode::Touchscreen;
}

bool TouchControlUtil::IsExcluded() {
    // The hub's input mode is not part of this test, so a caller that depends on it asks
    // IsTouchscreenMode as well.
    if (VxInput::AnyActiveController() || VxInput::IsActive(eControllerType::MogaAndroid)) return true;
    const VxInput* hub = VxInput::INSTANCE.Get();
    if (hub && hub->TouchBlocked()) return true;
    return CONST::GetInputMode() != CONST::eUIInputMode::TOUCH;
}

bool TouchControlUtil::IsMouseHeld(bool orDown) {
    if (!VxInput::IsDesktopPlatform()) return false;
    return engine::Input::GetMouseButton(0) || (orDown && engine::Input::GetMouseButtonDown(0));
}

engine::Vector2 TouchControlUtil::MousePoint() {
    const engine::Vector3 mouse = engine::Input::MousePosition();
    return {mouse.x, mouse.y};
}

// With owner 3 and fingers 5 and 3 both inside, in that order: without `anyFinger` the scan passes
// 5 and stops at 3; with `anyFinger` and `claim` it stops at 5 and makes it the owner. A false
// result leaves `owner` unchanged, so the caller must clear it on release.
bool TouchControlUtil::ScanTouches(const engine::Rect& rect, bool anyFinger, bool claim, int& owner) {
    const int count = engine::Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (!rect.Contains(touch.position) || !(anyFinger || touch.fingerId == owner)) continue;
        if (claim) owner = touch.fingerId;
        return true;
    }
    return false;
}

bool TouchControlUtil::IsRectPressed(const engine::Rect& rect, bool anyFinger, bool claim, int& owner) {
    // The mouse branch never writes `owner`, and a mouse held outside the rectangle gives false
    // even with a finger inside it.
    if (IsMouseHeld()) return rect.Contains(MousePoint());
    return ScanTouches(rect, anyFinger, claim, owner);
}

engine::Rect TouchControlUtil::RectAround(const engine::GameObject& center, float width, float height, float scaleX,
                                          float scaleY) {
    // The position is read at the time of the call, so the rectangle must be built again once the
    // object moves.
    return GameUtil::CreateRectAroundUIShape(center.GetTransform()->Position(), width, height, scaleX, scaleY);
}

engine::GameObject* TouchControlUtil::CenterOf(const engine::Component& pressed) {
    engine::Transform* parent = pressed.GetTransform()->GetParent();
    return parent ? parent->GetGameObject() : pressed.GetGameObject();
}

void TouchControlUtil::Show(engine::Sprite* sprite, bool shown) {
    // Null is accepted, so callers can pass on what an empty handle yields.
    if (sprite) sprite->Hide(!shown);
}

void TouchControlUtil::ShowPressed(engine::ToggleButton* button, bool pressed) {
    const int state = pressed ? 1 : 0;
    // Only on a change: the controls draw every frame, and a layout button with too few
    // states would warn each time.
    if (button && button->StateNum() != state) button->SetToggleState(state);
}

void TouchControlUtil::RemoveCollider(engine::GameObject* object) {
    if (!object) return;
    if (engine::Collider* collider = object->GetComponent<engine::Collider>()) engine::Object::Destroy(collider);
}

// ---- LayoutLookup ----

engine::GameObject* TouchControlUtil::LayoutLookup::FindAtPath(std::string_view path, std::string_view kind) {
    engine::GameObject* object = ObjectAtPath(path);
    if (!object) Missing(path, kind);
    return object;
}

bool TouchControlUtil::LayoutLookup::Report(std::string_view operation, std::string_view consequence) const {
    if (m_missing.empty()) return true;
    engine::Log::Error(std::string(operation) + ": the layout \"" + m_root.GetName() + "\" has " + m_missing + "; " +
                           std::string(consequence) + ".",
                       &m_root);
    return false;
}

engine::GameObject* TouchControlUtil::LayoutLookup::FindObject(std::string_view name) const {
    return GameUtil::FindChildByName(&m_root, name);
}

engine::GameObject* TouchControlUtil::LayoutLookup::ObjectAtPath(std::string_view path) const {
    engine::Transform* found = m_root.GetTransform()->Find(path);
    return found ? found->GetGameObject() : nullptr;
}

void TouchControlUtil::LayoutLookup::Missing(std::string_view name, std::string_view kind) {
    // The first failure starts the list and later ones are joined by commas: no progress bar "X",
    // no toggle button "Y".
    m_missing += m_missing.empty() ? "no " : ", no ";
    m_missing += std::string(kind) + " \"" + std::string(name) + "\"";
}
