#pragma once
// What the four touch driving controls (pedals, throttle bar, steering wheel, e-brake) share:
// the race they drive, the conditions that hide them, the press test of a screen rectangle by
// touches or the desktop mouse, and the look-up of their objects in the display's layout.
// Screen points and rectangles are pixels with the origin at the bottom left. Main thread only.

#include "input/VxInput.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <string>
#include <string_view>

class GameController;
class carController;
namespace engine {
class Sprite;
class ToggleButton;
} // namespace engine

class TouchControlUtil final {
public:
    TouchControlUtil() = delete;

    // ---- The race and the input hub ----
    /// The race controller of the scene; none outside a race (the controls then do nothing).
    static GameController* Race();
    /// The race is in its paused phase.
    static bool IsPaused(const GameController& race);
    /// The race's player car, kept in `player` from the first call that finds one; none
    /// while the race has none.
    static carController* TakePlayer(engine::Handle<carController>& player, const GameController& race);
    /// The hub's input mode is Touchscreen; without a hub its default, Touchscreen.
    static bool IsTouchscreenMode();
    /// Binds (or unbinds) the control's OnGamePadOpen to the hub's activity event and its
    /// OnGamePadClose to the hub's touch event.
    template <class Control> static void ListenToHub(Control* control, bool listen) {
        if (listen) {
            VxInput::BindListenToActivity(control, &Control::OnGamePadOpen);
            VxInput::BindListenToTouch(control, &Control::OnGamePadClose);
        } else {
            VxInput::UnbindListenToActivity(control, &Control::OnGamePadOpen);
            VxInput::UnbindListenToTouch(control, &Control::OnGamePadClose);
        }
    }
    /// A condition that hides the touch controls whatever the settings say: a game
    /// controller in use, a MOGA back-end current, touches blocked by the hub, or a TV device
    /// or controller as the menus' input mode.
    static bool IsExcluded();

    // ---- Press tests ----
    /// On a desktop platform with the primary mouse button held (or going down in this
    /// frame when `orDown`): the mouse then stands in for the touches.
    static bool IsMouseHeld(bool orDown = false);
    static engine::Vector2 MousePoint();
    /// Scans the touches in order; the first one inside `rect` that counts ends the scan
    /// with true. A touch counts when `anyFinger` is set or its finger is `owner`; with
    /// `claim` the counting finger becomes the owner.
    static bool ScanTouches(const engine::Rect& rect, bool anyFinger, bool claim, int& owner);
    /// The press test of a button: with the mouse held, whether it lies in `rect` (no touch
    /// is read); otherwise ScanTouches.
    static bool IsRectPressed(const engine::Rect& rect, bool anyFinger, bool claim, int& owner);

    // ---- Layout objects ----
    /// The screen rectangle of `width` x `height` layout units scaled by the factors,
    /// centred on the screen point of `center` (through the display's UI camera).
    static engine::Rect RectAround(const engine::GameObject& center, float width, float height, float scaleX,
                                   float scaleY);
    /// The object whose position centres a pressed object's rectangle: its parent (the
    /// object itself when it has none).
    static engine::GameObject* CenterOf(const engine::Component& pressed);
    /// Shows or hides a sprite (its own hidden flag, so the object is still found by name).
    static void Show(engine::Sprite* sprite, bool shown);
    /// State 1 (pressed) or 0 (released) of a toggle button.
    static void ShowPressed(engine::ToggleButton* button, bool pressed);
    /// Removes the physics collider of the object, if it has one.
    static void RemoveCollider(engine::GameObject* object);

    /// Finds a control's objects below the layout root and reports the missing ones in one error.
    class LayoutLookup {
    public:
        explicit LayoutLookup(const engine::GameObject& root) : m_root(root) {}
        /// The first active object of that name in the root's hierarchy, with its component
        /// T (`kind` names T in the error).
        template <class T> T* Find(std::string_view name, std::string_view kind) {
            return WithComponent<T>(FindObject(name), name, kind);
        }
        /// The object at the '/' path below the root (inactive ones too), with its component T.
        template <class T> T* FindAtPath(std::string_view path, std::string_view kind) {
            return WithComponent<T>(ObjectAtPath(path), path, kind);
        }
        /// The object at the '/' path below the root; `kind` names it in the error.
        engine::GameObject* FindAtPath(std::string_view path, std::string_view kind);
        /// True when everything was found. Otherwise one error: "<operation>: the layout
        /// "<root>" has no <kind> "<name>"[, no ...]; <consequence>."
        bool Report(std::string_view operation, std::string_view consequence) const;

    private:
        engine::GameObject* FindObject(std::string_view name) const;
        engine::GameObject* ObjectAtPath(std::string_view path) const;
        void Missing(std::string_view name, std::string_view kind);
        template <class T> T* WithComponent(engine::GameObject* object, std::string_view name, std::string_view kind) {
            T* component = object ? object->GetComponent<T>() : nullptr;
            if (!component) Missing(name, kind);
            return component;
        }

        const engine::GameObject& m_root;
        std::string m_missing;
    };
};
