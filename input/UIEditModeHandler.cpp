/*
 * Places the movable driving controls of the display, lets the player drag them and stores where
 * they end up. AddToDisplay creates the component and runs the set-up: defaults, look-up of the
 * layout objects, then InitializeUI, which places each control from its stored position or default
 * and rebuilds its hit rectangle. While uiEditState is set, Update turns the mouse or first touch
 * into a drag that moves one control and saves it as it goes. Resetting and mirroring also move
 * first, save next and end in InitializeUI, so the store is what decides the final places.
 */
#include "input/UIEditModeHandler.h"

#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/store/PlayerPrefsExtX.h"
#include "input/VxInput.h"
#include "services/device/VxEtcetera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiManager.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

namespace {

using Control = eEditControl;
constexpr int kCount = UIEditModeHandler::kControls;
// The loops below walk this list, so a control left out of it is neither looked up, placed nor
// saved.
constexpr Control kAll[kCount] = {Control::ebreak,    Control::gaspedal,  Control::gaspedalRev,
                                  Control::throttleA, Control::throttleB, Control::steering};

/// What each control is called in the layout, the store and `touchedButton`.
struct Names {
    // The object that is moved and whose local position is saved; the names below are looked up
    // beneath it.
    const char* root;
    // Carries the toggle button. For a throttle this is the reverse arrow, found by name anywhere
    // under the root; for the others it is a direct child.
    const char* element;
    const char* bar; ///< throttles only
    // Key of the saved position.
    const char* key;
    // Written to `touchedButton` when a drag picks the control up and matched again in Touched, so
    // each one must be unique.
    const char* touch;
};
// Rows are read by Index(control), as in kDefaults, so both tables must keep the same order of
// controls.
constexpr Names kNames[kCount] = {
    {"HUD_EBRAKE", "EBRAKE", nullptr, CONST::KEY_EBREAK_BUTTON, "ebreak"},
    {"HUD_GASPEDAL", "GASPEDAL", nullptr, CONST::KEY_GASPEDAL_BUTTON, "gaspedal"},
    {"HUD_GASPEDAL_REVERSE_ARROW", "GASPEDAL_REVERSE_ARROW", nullptr, CONST::KEY_GASPEDALREV_BUTTON, "gaspedalRev"},
    {"HUD_THROTTLEBAR_A", "THROTTLE_REVERSE_ARROW_A", "THROTTLEBAR_A", CONST::KEY_THROTTLEA_BUTTON, "throttleA"},
    {"HUD_THROTTLEBAR_B", "THROTTLE_REVERSE_ARROW_B", "THROTTLEBAR_B", CONST::KEY_THROTTLEB_BUTTON, "throttleB"},
    {"HUD_STEERING", "STEERING", nullptr, CONST::KEY_STEERING_BUTTON, "steering"},
};
/// The children of a throttle root whose sprites AdjustThrottle shifts.
constexpr const char* kThrottleArrowChild = "THROTTLE_REVERSE_ARROW";
// LookUpControls drops a throttle that lacks either child.
constexpr const char* kThrottleBarChild = "THROTTLEBAR_ROOT";

/// The columns of the default table.
enum class Column { ipad, android, iphone5, other };

// Types without a case of their own, UIIphone and UIRetina among them, share the last column.
Column ColumnOf(UIType ui) {
    switch (ui) {
    case UIType::UIIpad:
    case UIType::UIIpadRetina: return Column::ipad;
    case UIType::UIAndroidClassic:
    case UIType::UIAndroidTablet:
    case UIType::UIMetro: return Column::android;
    case UIType::UIIphone5: return Column::iphone5;
    default: return Column::other;
    }
}

struct Point {
    float x, y;
};
/// Default positions by control (rows) and column; the Android tablet's pedals apart.
constexpr Point kDefaults[kCount][4] = {
    {{-12.01704f, -8.633652f}, {-15.26469f, -8.351919f}, {-15.77585f, -7.951964f}, {-13.02958f, -7.951964f}},
    {{12.01795f, -8.239578f}, {15.06437f, -7.582398f}, {15.72839f, -7.373943f}, {13.07908f, -7.373943f}},
    {{9.211572f, -8.501504f}, {11.2183f, -7.99893f}, {12.27292f, -7.794208f}, {9.62361f, -7.794208f}},
    {{12.05945f, -4.242447f}, {15.1718f, -1.552034f}, {15.703f, -1.385984f}, {13.05369f, -1.385984f}},
    {{12.0769f, -4.28105f}, {15.36119f, -1.691974f}, {15.97019f, -1.620082f}, {12.83696f, -1.801549f}},
    {{0.0f, -5.0f}, {0.0f, -4.471629f}, {0.0f, -5.567276f}, {0.0f, -5.567276f}},
};
// Used in place of the android column on a tablet: the gas pedal goes from x 15.06 to 15.63 and
// the reverse pedal from 11.22 to 12.9, both a little lower.
constexpr Point kTabletGasPedal{15.63f, -8.42f};
constexpr Point kTabletReversePedal{12.9f, -8.66f};

/// The steering-wheel layout of a UI type (right hand).
struct WheelLayout {
    // With the wheel in use the e-brake changes sides: its ordinary default has a negative x,
    // where the wheel now sits, so it moves to a positive x beside the pedals or the throttle.
    // Which of the two values applies depends on the control type.
    float ebrakeXWithPedals;
    float ebrakeXWithThrottle;
    float ebrakeY;
    Point wheel;
};

/// None for the UI types whose wheel reset keeps the positions.
std::optional<WheelLayout> WheelLayoutOf(UIType ui) {
    switch (ui) {
    case UIType::UIIphone:
    case UIType::UIRetina: return WheelLayout{5.0f, 7.5f, -7.951964f, {-9.0f, -9.0f}};
    case UIType::UIIpad:
    case UIType::UIIpadRetina: return WheelLayout{5.65f, 8.6f, -8.633652f, {-9.2f, -9.3f}};
    case UIType::UIAndroidClassic:
    case UIType::UIAndroidTablet:
    case UIType::UIMetro: return WheelLayout{6.3f, 8.5f, -8.351919f, {-11.0f, -9.0f}};
    case UIType::UIIphone5: return WheelLayout{7.0f, 10.25f, -7.951964f, {-11.75f, -9.0f}};
    default: return std::nullopt;
    }
}

bool IsIpad(UIType ui) { return ColumnOf(ui) == Column::ipad; }

std::string Text(const engine::Vector3& v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

engine::Vector3 WithDepth(const engine::Vector3& v, float z) { return {v.x, v.y, z}; }

} // namespace

// ---- Names and defaults ----

const char* UIEditModeHandler::RootName(eEditControl control) { return kNames[Index(control)].root; }
const char* UIEditModeHandler::PrefKey(eEditControl control) { return kNames[Index(control)].key; }
const char* UIEditModeHandler::TouchName(eEditControl control) { return kNames[Index(control)].touch; }

// Gives the right-hand position; the left-hand one is made from it by negating x. `tablet` matters
// only in the android column and only for the two pedals.
engine::Vector3 UIEditModeHandler::DefaultPosition(eEditControl control, UIType ui, bool tablet) {
    const Column column = ColumnOf(ui);
    Point p = kDefaults[Index(control)][static_cast<int>(column)];
    if (column == Column::android && tablet) {
        if (control == Control::gaspedal) p = kTabletGasPedal;
        if (control == Control::gaspedalRev) p = kTabletReversePedal;
    }
    return {p.x, p.y, 0.0f};
}

UIEditModeHandler* UIEditModeHandler::AddToDisplay(engine::GameObject& root) {
    auto* editor = root.AddComponent<UIEditModeHandler>();
    editor->InitializeEditMode();
    // The reset needs the defaults, the UI type and the objects that InitializeEditMode has just
    // set. The flag is cleared afterwards, so one request causes one reset.
    if (GAME_SETTINGS::ResetUILayout() == 1) {
        editor->ResetToDefaultHandPosition();
        GAME_SETTINGS::SetResetUILayout(0);
    }
    return editor;
}

// ---- Set-up and placing ----

void UIEditModeHandler::InitializeEditMode() {
    // The steps below depend on each other: the look-up finds the elements, the elements give the
    // camera, the camera gives the starting aspect, and placing scales by that aspect.
    INSTANCE = this;
    UI_ELEMENTS_GO = GetGameObject();
    const UIType ui = CONST::GAME_UI;
    // The device is asked only for the android column, the one place where the answer changes a
    // default.
    const bool tablet = ColumnOf(ui) == Column::android && VxPlugin::VxEtcetera::isTablet();
    for (const Control c : kAll) m_info[Index(c)].defaultPos = DefaultPosition(c, ui, tablet);
    if (ColumnOf(ui) == Column::android) {
        engine::Log::Info("InitializeUIAndroid", this);
        engine::Log::Info("e-brake default " + Text(m_info[Index(Control::ebreak)].defaultPos), this);
    }
    engine::Log::Info("UIEditModeHandler: UI type " + CONST::UITypeName(ui), this);
    m_ui = ui;
    LookUpControls();
    const engine::Camera* camera = LayoutCamera();
    // The reference for WidthScale. Zero marks that no camera was found, and positions are then
    // left unscaled.
    m_startAspect = camera ? camera->Aspect() : 0.0f;
    InitializeUI();
    SetOpacity(GAME_SETTINGS::HUDOpcacity());
}

// A control is taken whole or not at all: its root enters m_objects only when each required part
// was found. RebuildRect and SetOpacity rely on this and use the element without testing it once
// they have the root.
void UIEditModeHandler::LookUpControls() {
    const engine::GameObject& layout = *GetGameObject();
    std::string missing;
    const auto miss = [&missing](std::string_view kind, const std::string& name) {
        missing += missing.empty() ? "no " : ", no ";
        missing += std::string(kind) + " \"" + name + "\"";
    };
    for (const Control c : kAll) {
        const Names& names = kNames[Index(c)];
        UIBTN_INFO& info = m_info[Index(c)];
        // Cleared first, so a part that is not found now cannot leave an earlier object behind.
        m_objects[Index(c)] = nullptr;
        info.element = nullptr;
        info.pbelement = nullptr;
        engine::GameObject* root = GameUtil::FindChildByName(&layout, names.root);
        if (!root) {
            miss("object", names.root);
            continue;
        }
        const std::string under = std::string(names.root) + "/";
        bool complete = true;
        engine::GameObject* button = nullptr;
        // A throttle needs its bar, its arrow button and the two children that AdjustThrottle
        // shifts; the other controls need only their button.
        if (IsThrottle(c)) {
            button = GameUtil::FindChildByName(root, names.element);
            engine::GameObject* bar = GameUtil::FindChildByName(root, names.bar);
            info.pbelement = bar ? bar->GetComponent<engine::ProgressBar>() : nullptr;
            if (!info.pbelement.Get()) {
                miss("progress bar", under + names.bar);
                complete = false;
            }
            for (const char* child : {kThrottleArrowChild, kThrottleBarChild}) {
                if (root->GetTransform()->Find(child)) continue;
                miss("object", under + child);
                complete = false;
            }
        } else if (engine::Transform* child = root->GetTransform()->Find(names.element)) {
            button = child->GetGameObject();
        }
        info.element = button ? button->GetComponent<engine::ToggleButton>() : nullptr;
        // An absent object and an object without the component end up here alike and are reported
        // the same way.
        if (!info.element.Get()) {
            miss("toggle button", under + names.element);
            complete = false;
        }
        if (complete) m_objects[Index(c)] = root;
    }
    if (!missing.empty()) {
        engine::Log::Error("UIEditModeHandler.InitializeEditMode: the layout \"" + layout.GetName() + "\" has " +
                               missing + "; those controls are neither placed, saved nor picked up.",
                           this);
    }
}

// Rectangles are built after placing because they are taken from the roots' positions. Placing
// also writes the stored depth, 0, so in edit mode the front depth has to be set again at the end.
void UIEditModeHandler::InitializeUI() {
    // 1. The saved position, or the default for none.
    for (const Control c : kAll) {
        // Positions are saved with z 0, so x and y alone tell whether one was saved.
        const engine::Vector3 saved = GetUIData(PrefKey(c));
        // Both must be zero: the wheel's default (0, -5) has x 0 and is still a real position once
        // saved. The same zero vector is what RemoveHandData stores and GetUIData returns for
        // unusable data.
        const bool unset = saved.x == 0.0f && saved.y == 0.0f;
        Place(c, unset ? m_info[Index(c)].defaultPos : saved);
    }
    // 2.
    for (const Control c : kAll) RebuildRect(c);
    // 3.
    ApplyHandLayout();
    // 4.
    if (uiEditState) SetFrontUI();
}

// `local` is given for the aspect at set-up and stretched to the present one. If the aspect went
// from 1.5 to 1.8 the scale is 1.2 and x 10 is placed at 12; SavePosition divides by the same
// scale and stores 10 again.
void UIEditModeHandler::Place(eEditControl control, const engine::Vector3& local) {
    if (engine::GameObject* root = BtnObject(control))
        root->GetTransform()->SetLocalPosition(engine::Vector3(local.x * WidthScale(), local.y, local.z));
}

// The first element that has a camera decides for the whole layout, so one missing control does
// not disable the scaling.
const engine::Camera* UIEditModeHandler::LayoutCamera() const {
    for (const UIBTN_INFO& info : m_info)
        if (const engine::ToggleButton* element = info.element.Get(); element && element->RenderCamera())
            return element->RenderCamera();
    return nullptr;
}

// Falls back to 1 without a camera or a starting aspect, which keeps both the multiplication in
// Place and the division in SavePosition neutral.
float UIEditModeHandler::WidthScale() const {
    const engine::Camera* camera = LayoutCamera();
    return camera && m_startAspect > 0.0f ? camera->Aspect() / m_startAspect : 1.0f;
}

// For a bar 300 wide and 40 high with an arrow 60 wide, throttle A gets 40 + 60 = 100 by 40 + 300
// = 340 layout units, and throttle B 40 by 300.
void UIEditModeHandler::RebuildRect(eEditControl control) {
    const engine::GameObject* root = BtnObject(control);
    if (!root) return;
    const engine::ToggleButton* element = m_info[Index(control)].element.Get();
    const engine::ProgressBar* bar = m_info[Index(control)].pbelement.Get();
    float width = element->Width();
    float height = element->Height();
    // The bars stand upright: a bar's height spans the rectangle's width.
    if (control == Control::throttleA) {
        width = bar->Height() + element->Width();
        height = bar->Height() + bar->Width();
    } else if (control == Control::throttleB) {
        width = bar->Height();
        height = bar->Width();
    }
    m_info[Index(control)].buttonRect =
        GameUtil::CreateRectAroundUIShape(root->GetTransform()->Position(), width, height, 1.0f, 1.0f);
}

// Mirrors only the look of the controls, by a negative x scale; their positions are mirrored in
// ChangeHandPosition and ResetToDefaultHandPosition. The steering wheel is left out and keeps its
// scale.
void UIEditModeHandler::ApplyHandLayout() {
    const bool left = GAME_SETTINGS::HUDLayout() == eHUDLayout::layout_left;
    const bool ipad = IsIpad(m_ui);
    const engine::Vector3 scale(left ? -1.0f : 1.0f, 1.0f, 1.0f);
    for (const Control c : {Control::ebreak, Control::gaspedal, Control::gaspedalRev}) {
        if (engine::GameObject* root = BtnObject(c)) root->GetTransform()->SetLocalScale(scale);
    }
    // Off the iPad the mirrored bars are a little shorter and their sprites move inwards.
    const engine::Vector3 throttleScale = left && !ipad ? engine::Vector3(-1.0f, 0.93f, 1.0f) : scale;
    for (const Control c : {Control::throttleA, Control::throttleB}) {
        engine::GameObject* root = BtnObject(c);
        if (!root) continue;
        root->GetTransform()->SetLocalScale(throttleScale);
        if (ipad) continue;
        // The right-hand layout passes 0 rather than skipping the call, which takes back the shift
        // of an earlier left-hand layout.
        const float offset = !left ? 0.0f : c == Control::throttleA ? -0.5f : -0.65f;
        AdjustThrottle(root, offset);
    }
}

// The same offset goes to the arrow's sprites along y and to the bar's sprites along x. It is set,
// not added up, so running the layout again does not move them further.
void UIEditModeHandler::AdjustThrottle(engine::GameObject* throttleGo, float offset) {
    if (!throttleGo) return;
    const auto shift = [throttleGo](const char* child, const engine::Vector3& drawOffset) {
        const engine::Transform* found = throttleGo->GetTransform()->Find(child);
        if (!found) return;
        for (engine::Sprite* sprite : found->GetGameObject()->GetComponentsInChildren<engine::Sprite>(true))
            sprite->SetDrawOffset(drawOffset);
    };
    shift(kThrottleArrowChild, engine::Vector3(0.0f, offset, 0.0f));
    shift(kThrottleBarChild, engine::Vector3(offset, 0.0f, 0.0f));
}

void UIEditModeHandler::SetOpacity(eOpacitySettings level) {
    int value = static_cast<int>(level);
    if (value < static_cast<int>(eOpacitySettings::min) || value > static_cast<int>(eOpacitySettings::max)) {
        engine::Log::Warning("UIEditModeHandler.SetOpacity: opacity level " + std::to_string(value) +
                                 " is out of range 0..4; the controls are drawn at level 4 (full colour).",
                             this);
        value = static_cast<int>(eOpacitySettings::max);
    }
    // Levels 0 to 4 become 0.2, 0.4, 0.6, 0.8 and 1. The value goes into all four channels, so a
    // lower level darkens the sprites as well as fading them.
    const float a = static_cast<float>(value + 1) / 5.0f;
    const engine::Color colour(a, a, a, a);
    for (const Control c : kAll) {
        if (!BtnObject(c)) continue;
        m_info[Index(c)].element->SetColor(colour);
        if (engine::ProgressBar* bar = m_info[Index(c)].pbelement.Get()) bar->SetColor(colour);
    }
}

void UIEditModeHandler::SetFrontUI() { SetDepth(kFrontDepth); }

void UIEditModeHandler::SetBackUI() { SetDepth(0.0f); }

// Changes the depth alone. Saved positions are not affected, since SavePosition writes z as 0.
void UIEditModeHandler::SetDepth(float z) {
    for (const Control c : kAll) {
        if (engine::GameObject* root = BtnObject(c))
            root->GetTransform()->SetLocalPosition(WithDepth(root->GetTransform()->LocalPosition(), z));
    }
}

// ---- Default layouts and mirroring ----

void UIEditModeHandler::ResetToDefaultHandPosition() {
    // The defaults are right-handed, so a factor of -1 on x gives the left-hand layout.
    const float hand = GAME_SETTINGS::HUDLayout() == eHUDLayout::layout_left ? -1.0f : 1.0f;
    const auto mirrored = [&](Control c) {
        const engine::Vector3& d = m_info[Index(c)].defaultPos;
        return engine::Vector3(hand * d.x, d.y, d.z);
    };
    // With the wheel in use the e-brake and wheel take their places from WheelLayoutOf. On
    // UIIphone5 with pedals that is e-brake x 7 and wheel x -11.75 for the right hand, -7 and
    // 11.75 for the left. A UI type without a wheel layout places nothing here, and the present
    // positions are what gets saved below.
    if (GAME_SETTINGS::SteeringType() == eSteeringType::virtual_wheel) {
        if (const std::optional<WheelLayout> wheel = WheelLayoutOf(m_ui)) {
            if (ColumnOf(m_ui) == Column::android) engine::Log::Info("DefaultSteeringLayout", this);
            const float ebrakeX = GAME_SETTINGS::ControlType() == eControlType::pedal ? wheel->ebrakeXWithPedals
                                                                                        : wheel->ebrakeXWithThrottle;
            Place(Control::ebreak, engine::Vector3(hand * ebrakeX, wheel->ebrakeY, 0.0f));
            Place(Control::steering, engine::Vector3(hand * wheel->wheel.x, wheel->wheel.y, 0.0f));
            for (const Control c : {Control::gaspedal, Control::gaspedalRev, Control::throttleA, Control::throttleB})
                Place(c, mirrored(c));
        }
    } else {
        for (const Control c : kAll) Place(c, mirrored(c));
    }
    // Saved before InitializeUI, which places from the store and would otherwise bring the old
    // positions back. Each throttle goes under its own key, as their defaults differ.
    for (const Control c : kAll) SavePosition(c, false);
    InitializeUI();
}

// Flips x around the centre, so 12 becomes -12 and a second call restores it. The hand setting
// itself is not changed here; InitializeUI reads it to choose the mirrored scale.
void UIEditModeHandler::ChangeHandPosition() {
    for (const Control c : kAll) {
        if (engine::GameObject* root = BtnObject(c)) {
            const engine::Vector3 p = root->GetTransform()->LocalPosition();
            root->GetTransform()->SetLocalPosition(engine::Vector3(-p.x, p.y, 0.0f));
        }
    }
    // The throttles are left out here because they share one position, which is saved next.
    // InitializeUI then puts both bars there, whatever the loop above did to the unused one.
    for (const Control c : {Control::ebreak, Control::gaspedal, Control::gaspedalRev, Control::steering})
        SavePosition(c, false);
    // The other style's bar follows the current one, as a drag does.
    SavePosition(GAME_SETTINGS::ThrottleStyle() == eThrottleStyle::style_b ? Control::throttleB : Control::throttleA,
                 true);
    InitializeUI();
}

void UIEditModeHandler::SavePosition(eEditControl control, bool bothThrottleKeys) const {
    const engine::GameObject* root = BtnObject(control);
    if (!root) return;
    // The depth is dropped so that the front depth of edit mode does not reach the store.
    engine::Vector3 pos = WithDepth(root->GetTransform()->LocalPosition(), 0.0f);
    // Undoes the stretch that Place applied, so the stored x does not depend on the present
    // aspect.
    pos.x /= WidthScale();
    // Storing under both keys keeps the bar in the same place when the player switches the
    // throttle style.
    if (bothThrottleKeys && IsThrottle(control)) {
        SaveUIData(CONST::KEY_THROTTLEA_BUTTON, pos);
        SaveUIData(CONST::KEY_THROTTLEB_BUTTON, pos);
    } else {
        SaveUIData(PrefKey(control), pos);
    }
}

// ---- Dragging ----

void UIEditModeHandler::Update() {
    if (uiEditState) UpdateUIForEditMode();
}

void UIEditModeHandler::UpdateUIForEditMode() {
    if (VxInput::IsDesktopPlatform()) {
        const engine::Vector3 mouse = engine::Input::MousePosition();
        // The frame of the press only picks a control up; moving starts with the next frame in
        // which the button is still held.
        if (engine::Input::GetMouseButtonDown(0)) {
            BeginDrag(mouse);
        } else if (engine::Input::GetMouseButton(0)) {
            inputPos = mouse;
            UpdateButtonPos();
        }
        if (engine::Input::GetMouseButtonUp(0)) EndDrag();
        // On a desktop platform the touches are not read at all.
        return;
    }
    if (engine::Input::TouchCount() == 0) return;
    // Only the first touch in the list is followed, so further fingers do not move a second
    // control.
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 screen(touch.position.x, touch.position.y, 0.0f);
    switch (touch.phase) {
    case engine::TouchPhase::Began: BeginDrag(screen); break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        inputPos = screen;
        UpdateButtonPos();
        break;
    case engine::TouchPhase::Ended:
    // A cancelled touch ends the drag as a lifted one does; otherwise the input lock taken in
    // BeginDrag would remain.
    case engine::TouchPhase::Canceled: EndDrag(); break;
    }
}

void UIEditModeHandler::BeginDrag(const engine::Vector3& screen) {
    // The pause panel's buttons take no input while a control is being dragged.
    engine::UiManager::Instance()->LockInput();
    // Must be set before SetButtonTouched, which tests this point. The input lock above is taken
    // even when no control is hit, and EndDrag releases it in either case.
    inputPos = screen;
    SetButtonTouched();
    engine::Log::Info("pause panel lock", this);
}

void UIEditModeHandler::EndDrag() {
    // Matches no touch name, so Touched finds no control until the next pick-up. There is nothing
    // left to save, as each move has already been stored.
    touchedButton = "none";
    engine::Log::Info("pause panel unlock", this);
    engine::UiManager::Instance()->UnlockInput();
}

// Only controls that the present settings put in use can be picked up. The order of the tests
// decides where rectangles overlap: the first hit wins, so the e-brake comes before the wheel and
// the wheel before the pedals or throttle.
void UIEditModeHandler::SetButtonTouched() {
    const engine::Vector2 point(inputPos.x, inputPos.y);
    // The root is tested first because RebuildRect leaves the rectangle of an absent control
    // alone.
    const auto hit = [&](Control c) { return BtnObject(c) && m_info[Index(c)].buttonRect.Contains(point); };
    const bool pedals = GAME_SETTINGS::ControlType() == eControlType::pedal;
    const bool throttle = GAME_SETTINGS::ControlType() == eControlType::throttle;
    const bool styleB = GAME_SETTINGS::ThrottleStyle() == eThrottleStyle::style_b;
    const bool wheel = GAME_SETTINGS::SteeringType() == eSteeringType::virtual_wheel;
    const std::pair<bool, Control> tests[] = {
        {true, Control::ebreak},          {wheel, Control::steering},
        {pedals, Control::gaspedal},      {pedals, Control::gaspedalRev},
        {throttle && !styleB, Control::throttleA}, {throttle && styleB, Control::throttleB},
    };
    for (const auto& [allowed, c] : tests) {
        if (allowed && hit(c)) {
            touchedButton = TouchName(c);
            return;
        }
    }
}

// Turns the name back into its control; `qty` stands for none, and UpdateButtonPos then does
// nothing.
eEditControl UIEditModeHandler::Touched() const {
    for (const Control c : kAll) {
        if (touchedButton == TouchName(c)) return c;
    }
    return Control::qty;
}

void UIEditModeHandler::UpdateButtonPos() {
    const Control c = Touched();
    if (c == Control::qty) return;
    engine::GameObject* root = BtnObject(c);
    if (!root) return;
    UIBTN_INFO& info = m_info[Index(c)];
    const engine::ProgressBar* bar = info.pbelement.Get();
    // A throttle is represented by its bar, both for the camera here and for the size of the
    // rectangle below.
    const engine::Sprite* drawn = IsThrottle(c) ? static_cast<const engine::Sprite*>(bar) : info.element.Get();
    const engine::Camera* camera = drawn->RenderCamera();
    if (!camera) {
        engine::Log::Warning(std::string("UIEditModeHandler.UpdateButtonPos: no camera draws \"") +
                                 drawn->GetGameObject()->GetName() + "\"; the control stays where it is.",
                             this);
        return;
    }
    // Not limited to the screen: a control may be dragged off it (a reset brings it back).
    const engine::Vector3 p = camera->ScreenToWorldPoint(engine::Vector3(inputPos.x, inputPos.y, kDragDepth));
    // The root goes exactly to the pointer, with no offset kept from where the control was
    // gripped.
    root->GetTransform()->SetPosition(p);
    // Saved in each frame of the drag, under both throttle keys for a bar, so an interrupted drag
    // loses nothing. This comes after the move because the position is read from the transform.
    SavePosition(c, true);
    // The bar stands upright, so its height and width change places.
    const float width = IsThrottle(c) ? bar->Height() : info.element->Width();
    const float height = IsThrottle(c) ? bar->Width() : info.element->Height();
    // The rectangle follows the control, so the next press finds it where it was dropped.
    info.buttonRect = GameUtil::CreateRectAroundUIShape(p, width, height, 1.0f, 1.0f);
}

// ---- Saved positions ----

engine::Vector3 UIEditModeHandler::GetUIData(const std::string& key) {
    const engine::Vector3 saved = PlayerPrefsExtX::GetVector3(key);
    // A value that is not a number would fail the comparison with zero in InitializeUI, count as
    // saved and be placed. Returning zero instead makes the control count as unset.
    if (std::isfinite(saved.x) && std::isfinite(saved.y) && std::isfinite(saved.z)) return saved;
    engine::Log::Warning("UIEditModeHandler.GetUIData: the saved position \"" + key + "\" is " + Text(saved) +
                         ", not three finite numbers; the control takes its default position.");
    return engine::Vector3::zero;
}

void UIEditModeHandler::SaveUIData(const std::string& key, const engine::Vector3& pos) {
    PlayerPrefsExtX::SetVector3(key, pos);
}

// Stores zero vectors, the mark for no saved position, instead of deleting the keys. The controls
// stay where they are until InitializeUI runs again.
void UIEditModeHandler::RemoveHandData() {
    for (const Control c : kAll) SaveUIData(PrefKey(c), engine::Vector3::zero);
}
