#pragma once
// The touch-control layout editor of the race's heads-up display: places the six touch
// controls (e-brake, gas pedal, reverse pedal, throttle bars A and B, steering wheel) at the
// positions the player saved, or at the defaults of the device's UI type; mirrors them for a
// left-hand layout, sets their opacity and, while the pause menu's position mode is on, lets
// the player drag one control at a time with the first finger (the primary mouse button on a
// desktop platform). Every changed position is saved under the control's preference key.
//
// Positions are local positions of each control's root object in layout units (x to the
// right, y up; the UI camera's view is 20 units high), z the drawing depth: 0 normally, -9
// while the position mode is on. They are saved for the view's width when the editor set up:
// after the window is resized, InitializeUI places each x stretched by the change of the
// view's aspect, so the controls keep their place across the view, and saves undo the
// stretch. The editor runs in the frame, also at time scale 0, and reads no clock. Main
// thread only.

#include "foundation/game/UIType.h"
#include "foundation/settings/eOpacitySettings.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

#include <array>
#include <string>

namespace engine {
class Camera;
class GameObject;
class ProgressBar;
class Sprite;
class ToggleButton;
} // namespace engine

/// The controls the editor places, in the order of its tables.
enum class eEditControl : int { ebreak = 0, gaspedal, gaspedalRev, throttleA, throttleB, steering, qty };

/// One control as the editor sees it.
struct UIBTN_INFO {
    /// The control's button; for a throttle, its reverse arrow.
    engine::Handle<engine::ToggleButton> element;
    /// The throttle bar (throttles only).
    engine::Handle<engine::ProgressBar> pbelement;
    /// Default local position for the device's UI type (z 0).
    engine::Vector3 defaultPos;
    /// Screen pixels where a finger picks the control up in the position mode.
    engine::Rect buttonRect;
};

class UIEditModeHandler : public engine::MonoBehaviour {
    ENGINE_CLASS(UIEditModeHandler, engine::MonoBehaviour)
public:
    static constexpr int kControls = static_cast<int>(eEditControl::qty);
    /// Drawing depth of the controls while the position mode is on.
    static constexpr float kFrontDepth = -9.0f;
    /// Distance from the drawing camera of the point a dragged control follows.
    static constexpr float kDragDepth = 12.0f;

    UIEditModeHandler() = default;

    /// The editor of the current display, set by InitializeEditMode (each new one takes over).
    static inline engine::Handle<UIEditModeHandler> INSTANCE;

    /// The display's set-up: adds the editor to `root` (the layout's root), runs
    /// InitializeEditMode and, when GAME_SETTINGS::ResetUILayout is 1, ResetToDefaultHandPosition
    /// and the flag back to 0.
    static UIEditModeHandler* AddToDisplay(engine::GameObject& root);

    // ---- Names and defaults ----
    /// The layout object positioned for a control ("HUD_EBRAKE" ..), its preference key
    /// (CONST::KEY_EBREAK_BUTTON ..) and its `touchedButton` name ("ebreak" ..).
    static const char* RootName(eEditControl control);
    static const char* PrefKey(eEditControl control);
    static const char* TouchName(eEditControl control);
    /// The default local position of a control (z 0) for a UI type; `tablet` (the device
    /// information's answer) moves the pedals on the Android UI types.
    static engine::Vector3 DefaultPosition(eEditControl control, UIType ui, bool tablet);

    // ---- Operations ----
    /// Sets INSTANCE, looks up the layout objects below this object and the defaults for
    /// CONST::GAME_UI, then InitializeUI and SetOpacity(GAME_SETTINGS::HUDOpcacity). A control
    /// whose objects are missing is skipped (one error names every missing object).
    void InitializeEditMode();
    /// Places the controls (saved position, or the default for one saved at x = y = 0 and
    /// unreadable values; x stretched to the view's present aspect), rebuilds the pick-up
    /// rectangles and applies the hand layout; in the position mode the controls then come to
    /// the front. After a layout change and after a screen-size change.
    void InitializeUI();
    /// Colours every control sprite and both throttle bars (a, a, a, a), a = (level + 1) / 5.
    /// A level outside min..max is a warning and draws at max.
    void SetOpacity(eOpacitySettings level);
    /// Every control keeps its local x and y and gets z = kFrontDepth, or 0.
    void SetFrontUI();
    void SetBackUI();
    /// Writes the default layout of the steering type (the wheel layout per UI type with the
    /// on-screen wheel, else every default, mirrored for the left hand), saves it and applies it.
    void ResetToDefaultHandPosition();
    /// Mirrors every position (x negated, z 0), saves them (the current style's throttle under
    /// both throttle keys) and applies them. The caller has written the new HUDLayout.
    void ChangeHandPosition();
    /// Follows the first finger (or the mouse): a touch's begin takes one input lock of the
    /// sprite UI and picks a control, a move drags it, its end drops it and releases the lock.
    void UpdateUIForEditMode();
    /// Picks the control under `inputPos`: the e-brake first, then the wheel (on-screen wheel
    /// only), the pedals (control type pedal) or the throttle of the current style.
    void SetButtonTouched();
    /// Moves the picked control's root to the world point of `inputPos` at kDragDepth, saves
    /// its local position (z 0) and rebuilds its pick-up rectangle.
    void UpdateButtonPos();
    /// Draw offset (0, offset, 0) for the sprites under the throttle's "THROTTLE_REVERSE_ARROW"
    /// and (offset, 0, 0) for those under its "THROTTLEBAR_ROOT".
    void AdjustThrottle(engine::GameObject* throttleGo, float offset);

    // ---- Saved positions ----
    /// The saved vector under `key`; (0, 0, 0) when missing, short or not finite numbers (the
    /// last with a warning).
    static engine::Vector3 GetUIData(const std::string& key);
    static void SaveUIData(const std::string& key, const engine::Vector3& pos);
    /// (0, 0, 0) under all six keys: every control takes its default at the next placement.
    static void RemoveHandData();

    /// Runs UpdateUIForEditMode while `uiEditState` is set.
    void Update() override;

    /// A control's record and root object (none when the layout lacks it).
    const UIBTN_INFO& BtnInfo(eEditControl control) const { return m_info[Index(control)]; }
    engine::GameObject* BtnObject(eEditControl control) const { return m_objects[Index(control)].Get(); }

    /// Screen position of the finger (or mouse) in the current frame of a drag.
    engine::Vector3 inputPos;
    /// The control being dragged (TouchName), "none" between drags.
    std::string touchedButton = "none";
    /// The position mode is on; written by the pause menu.
    bool uiEditState = false;

private:
    static constexpr int Index(eEditControl control) { return static_cast<int>(control); }
    static bool IsThrottle(eEditControl control) {
        return control == eEditControl::throttleA || control == eEditControl::throttleB;
    }
    /// The control named by `touchedButton`, or qty for "none".
    eEditControl Touched() const;
    void LookUpControls();
    void RebuildRect(eEditControl control);
    void ApplyHandLayout();
    /// Saves the root's local position with z 0; a throttle also under the other throttle's key.
    void SavePosition(eEditControl control, bool bothThrottleKeys) const;
    void SetDepth(float z);
    /// Sets a root's local position (x stretched by WidthScale) when the control is in the layout.
    void Place(eEditControl control, const engine::Vector3& local);
    /// The camera that draws the controls; none without one.
    const engine::Camera* LayoutCamera() const;
    /// The view's aspect now over its aspect at set-up; 1 without a camera.
    float WidthScale() const;
    void BeginDrag(const engine::Vector3& screen);
    void EndDrag();

    /// The UI type the defaults were set for.
    UIType m_ui = UIType::UIInvalid;
    /// The view's aspect when the editor set up (0: no camera).
    float m_startAspect = 0.0f;
    std::array<UIBTN_INFO, kControls> m_info{};
    std::array<engine::Handle<engine::GameObject>, kControls> m_objects{};
    /// The layout root (this component's object).
    engine::Handle<engine::GameObject> UI_ELEMENTS_GO;
};
