#pragma once
// A hardware keyboard: on a desktop platform the hub adds it after the device's back-end, so a
// player without a game pad can drive and use the menus. The action keys come from a map the
// game can rebind; W, A, S and D stand beside the arrows of the default map, and menu navigation
// follows the arrows and those letters (the letters not while arrows-only, which a text entry
// switches on). Always available; its menu events come only while it is the hub's current
// back-end, which it becomes through the hub's activity pass. Main thread only.

#include "input/VxControllerBase.h"

#include "engine/input/KeyCode.h"

#include <array>
#include <string>

class VxControllerKeyboard : public VxControllerBase {
public:
    /// The default map: Action0 up arrow or W, Action1 Space, Action2 down arrow or S, Action3 C,
    /// Action4 Escape, Action5 left arrow or A, Action6 right arrow or D, the others none.
    VxControllerKeyboard();

    std::string Name() const override { return "Keyboard"; }
    eControllerType Type() const override { return eControllerType::Keyboard; }
    bool IsAvailable() const override { return true; }
    bool IsUIDependant() const override { return false; }
    /// Only while the hub's current back-end is a keyboard: Escape released raises onStart,
    /// Return released onOk (else Backspace onCancel); an arrow (or W, A, S, D) pressed
    /// navigates, left before right and up before down.
    void Update() override;
    /// A mapped key (its letter too, unless arrows-only) held / released in this frame; false
    /// for an action without a key. GetKeyDown stays the base's: only activity asks for
    /// presses, and it has its own rule.
    bool GetKey(vxinput::eKey key) const override;
    bool GetKeyUp(vxinput::eKey key) const override;
    /// An arrow (or W, A, S, D unless arrows-only) pressed in this frame; on a desktop platform,
    /// unless arrows-only, also any other mapped key, so that Space or C after a click puts the
    /// keyboard back in use.
    bool HasKeyActivity() const override;
    /// Never: the keyboard has no axes of its own.
    bool HasAxisActivity() const override { return false; }

    /// `code` becomes the only key of `key` (KeyCode::None: no key; a default letter beside an
    /// arrow goes too). A key out of range is a logged warning and changes nothing.
    void BindAction(vxinput::eKey key, engine::KeyCode code);
    /// Switched on when a text entry opens (KeyboardController, MobileKeyboardController) and
    /// by nothing off again: letters then type instead of navigating.
    void OnlyNavWithArrows(bool onlyArrows) { m_onlyNavWithArrows = onlyArrows; }
    /// The key of `key` (KeyCode::None for none or out of range); its letter beside the arrow.
    engine::KeyCode KeyOf(vxinput::eKey key) const;
    engine::KeyCode LetterOf(vxinput::eKey key) const;

private:
    bool NavigationKeyDown(engine::KeyCode arrow, engine::KeyCode letter) const;
    /// The key or (unless arrows-only) the letter of `key` reads true through `read`.
    bool Reads(vxinput::eKey key, bool (*read)(engine::KeyCode)) const;

    std::array<engine::KeyCode, kKeyCount> m_arKeyCodeMap{};
    std::array<engine::KeyCode, kKeyCount> m_arLetterMap{};
    bool m_onlyNavWithArrows = false;
};
