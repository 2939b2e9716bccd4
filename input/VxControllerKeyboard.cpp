/*
 * Maps action keys to keyboard keys and raises menu events from fixed keys. Each action has a main
 * key and perhaps a letter beside it, and Reads looks up both for held, released and pressed
 * alike. HasKeyActivity answers whether or not the keyboard is the hub's current back-end, while
 * Update stays silent until it is.
 */
#include "input/VxControllerKeyboard.h"

#include "input/VxInput.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <cstddef>

using engine::Input;
using engine::KeyCode;
using vxinput::eInputNavigation;
using vxinput::eKey;

VxControllerKeyboard::VxControllerKeyboard() {
    // These calls come before the letters are filled in, because BindAction clears the letter of
    // the action it binds.
    BindAction(eKey::Action0, KeyCode::UpArrow);
    BindAction(eKey::Action1, KeyCode::Space);
    BindAction(eKey::Action2, KeyCode::DownArrow);
    BindAction(eKey::Action3, KeyCode::C);
    BindAction(eKey::Action4, KeyCode::Escape);
    BindAction(eKey::Action5, KeyCode::LeftArrow);
    BindAction(eKey::Action6, KeyCode::RightArrow);
    // The letters drive as the arrows do, as they already navigate.
    m_arLetterMap[static_cast<std::size_t>(eKey::Action0)] = KeyCode::W;
    m_arLetterMap[static_cast<std::size_t>(eKey::Action2)] = KeyCode::S;
    m_arLetterMap[static_cast<std::size_t>(eKey::Action5)] = KeyCode::A;
    m_arLetterMap[static_cast<std::size_t>(eKey::Action6)] = KeyCode::D;
}

void VxControllerKeyboard::BindAction(eKey key, KeyCode code) {
    const auto i = static_cast<std::size_t>(key);
    // A negative key turns into a huge index in the cast, so this one comparison catches both ends
    // of the range.
    if (i >= m_arKeyCodeMap.size()) {
        engine::Log::Warning("VxControllerKeyboard.BindAction: action key " + std::to_string(static_cast<int>(key)) +
                             " is out of range 0.." + std::to_string(kKeyCount - 1) + "; the key map stays as it was.");
        return;
    }
    m_arKeyCodeMap[i] = code;
    // After Action0 is bound to another key, W no longer drives but still navigates, since
    // NavigationKeyDown is given its keys directly and not from the maps.
    m_arLetterMap[i] = KeyCode::None;
}

KeyCode VxControllerKeyboard::KeyOf(eKey key) const {
    const auto i = static_cast<std::size_t>(key);
    return i < m_arKeyCodeMap.size() ? m_arKeyCodeMap[i] : KeyCode::None;
}

KeyCode VxControllerKeyboard::LetterOf(eKey key) const {
    const auto i = static_cast<std::size_t>(key);
    return i < m_arLetterMap.size() ? m_arLetterMap[i] : KeyCode::None;
}

bool VxControllerKeyboard::Reads(eKey key, bool (*read)(KeyCode)) const {
    const KeyCode code = KeyOf(key);
    // KeyCode::None is filtered out here and below, so `read` is not asked about an action that
    // has no key.
    if (code != KeyCode::None && read(code)) return true;
    // While a text is typed the letters type.
    const KeyCode letter = m_onlyNavWithArrows ? KeyCode::None : LetterOf(key);
    return letter != KeyCode::None && read(letter);
}

bool VxControllerKeyboard::GetKey(eKey key) const { return Reads(key, &Input::GetKey); }

bool VxControllerKeyboard::GetKeyUp(eKey key) const { return Reads(key, &Input::GetKeyUp); }

bool VxControllerKeyboard::NavigationKeyDown(KeyCode arrow, KeyCode letter) const {
    return Input::GetKeyDown(arrow) || (!m_onlyNavWithArrows && Input::GetKeyDown(letter));
}

bool VxControllerKeyboard::HasKeyActivity() const {
    if (NavigationKeyDown(KeyCode::LeftArrow, KeyCode::A) || NavigationKeyDown(KeyCode::RightArrow, KeyCode::D) ||
        NavigationKeyDown(KeyCode::UpArrow, KeyCode::W) || NavigationKeyDown(KeyCode::DownArrow, KeyCode::S))
        return true;
    // A click hands over to the touch controls; without this only an arrow would hand back,
    // and the e-brake, the camera or the pause key would do nothing until then.
    if (m_onlyNavWithArrows || !VxInput::IsDesktopPlatform()) return false;
    // The presses go through Reads because GetKeyDown is still the base's, which reads the default
    // joystick button names and not this key map.
    for (int k = 0; k < kKeyCount; ++k)
        if (Reads(static_cast<eKey>(k), &Input::GetKeyDown)) return true;
    return false;
}

void VxControllerKeyboard::Update() {
    const VxInput* hub = VxInput::INSTANCE.Get();
    const VxControllerBase* current = hub ? hub->CurrentController() : nullptr;
    // With no hub, no current back-end or one of another type, nothing is raised, so a key press
    // does not give menu events while a pad or touch is in use.
    if (!current || current->Type() != eControllerType::Keyboard) return;

    if (Input::GetKeyUp(KeyCode::Escape)) OnStart();
    // These keys are fixed: rebinding an action with BindAction leaves the menu keys as they are.
    if (Input::GetKeyUp(KeyCode::Return))
        OnOk();
    else if (Input::GetKeyUp(KeyCode::Backspace))
        OnCancel();
    // Left and right exclude each other, as do up and down, but the two pairs are independent:
    // Left and Up pressed in the same frame raise two events.
    if (NavigationKeyDown(KeyCode::LeftArrow, KeyCode::A))
        OnNavigationChange(eInputNavigation::Left);
    else if (NavigationKeyDown(KeyCode::RightArrow, KeyCode::D))
        OnNavigationChange(eInputNavigation::Right);
    if (NavigationKeyDown(KeyCode::UpArrow, KeyCode::W))
        OnNavigationChange(eInputNavigation::Up);
    else if (NavigationKeyDown(KeyCode::DownArrow, KeyCode::S))
        OnNavigationChange(eInputNavigation::Down);
}
