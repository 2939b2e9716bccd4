#pragma once
// The keys that stand for each action key of a controller back-end, resolved to key codes
// when the back-end is made, so that the per-frame reads compare no names. An action key has
// at most two keys ("joystick button 0" or "joystick button 5"); one without keys reads as not
// held, not pressed and not released. Main thread only.

#include "input/VxInputEnums.h"

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

#include <array>
#include <cstddef>

class VxKeyMap {
public:
    using eKey = vxinput::eKey;

    /// The keys of `key` become `first` and `second` (KeyCode::None for none).
    void Set(eKey key, engine::KeyCode first, engine::KeyCode second = engine::KeyCode::None) {
        if (const std::size_t i = Index(key); i < m_keys.size()) m_keys[i] = {first, second};
    }
    /// The key has no keys.
    bool IsEmpty(eKey key) const {
        const std::size_t i = Index(key);
        return i >= m_keys.size() || (m_keys[i][0] == engine::KeyCode::None && m_keys[i][1] == engine::KeyCode::None);
    }
    /// Either key held / released in this frame / pressed in this frame.
    bool Held(eKey key) const { return Any(key, &engine::Input::GetKey); }
    bool Up(eKey key) const { return Any(key, &engine::Input::GetKeyUp); }
    bool Down(eKey key) const { return Any(key, &engine::Input::GetKeyDown); }

private:
    static constexpr std::size_t Index(eKey key) { return static_cast<std::size_t>(key); }
    bool Any(eKey key, bool (*read)(engine::KeyCode)) const {
        const std::size_t i = Index(key);
        if (i >= m_keys.size()) return false;
        for (engine::KeyCode code : m_keys[i])
            if (code != engine::KeyCode::None && read(code)) return true;
        return false;
    }

    std::array<std::array<engine::KeyCode, 2>, static_cast<std::size_t>(eKey::Qty)> m_keys{};
};
