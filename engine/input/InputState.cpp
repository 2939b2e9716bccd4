/*
 * Turns the device reports of one frame into the state that queries read until the next.
 * BeginFrame must run before the frame's reports: it clears what lasts one frame (down and up
 * flags, typed text, touch deltas) and keeps held flags, axes, sensor readings and the mouse
 * position. Reports then set flags or edit the touch lists, one list per surface in the order the
 * fingers came down. Reports that name an unknown key, axis or finger are logged and dropped.
 */
#include "engine/input/InputState.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// The position in this table is the axis index and also the slot in m_axes, so the order matters:
// "5th_Axis" is index 6.
constexpr std::array<std::string_view, InputState::kAxisCount> kAxisNames = {
    "Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3", "Vertical3", "5th_Axis", "6th_Axis",
};

constexpr std::string_view kButtonPrefix = "joystick button ";

std::string FingerText(int fingerId, TouchSurface surface) {
    return std::to_string(fingerId) + (surface == TouchSurface::Secondary ? " on the secondary surface" : "");
}

} // namespace

int InputState::AxisIndex(std::string_view name) {
    const auto it = std::find(kAxisNames.begin(), kAxisNames.end(), name);
    return it == kAxisNames.end() ? -1 : static_cast<int>(it - kAxisNames.begin());
}

std::string_view InputState::AxisName(int index) {
    return index >= 0 && index < kAxisCount ? kAxisNames[static_cast<std::size_t>(index)] : std::string_view{};
}

KeyCode InputState::ButtonKey(std::string_view name) {
    if (!name.starts_with(kButtonPrefix)) return KeyCode::None;
    const std::string_view digits = name.substr(kButtonPrefix.size());
    // Only the canonical spelling: no sign, no leading zeros, nothing after the number.
    if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return KeyCode::None;
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars stops at the first character that is not part of the number, so the end check is
    // what refuses "joystick button 7x". "joystick button 7" passes with index 7, while "joystick
    // button 07" was already refused above.
    if (error != std::errc{} || end != digits.data() + digits.size()) return KeyCode::None;
    return JoystickButton(index);
}

bool InputState::AnyKey() const {
    for (std::size_t i = 1; i < kKeyCodeCount; ++i)
        if (m_keys[i] & kHeld) return true;
    for (std::uint8_t flags : m_mouse)
        if (flags & kHeld) return true;
    // Only the primary surface counts. An ended or canceled touch stays in the list for one frame
    // and so has to be left out.
    return std::any_of(m_touches[0].begin(), m_touches[0].end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
}

bool InputState::AnyKeyDown() const {
    for (std::size_t i = 1; i < kKeyCodeCount; ++i)
        if (m_keys[i] & kDown) return true;
    for (std::uint8_t flags : m_mouse)
        if (flags & kDown) return true;
    // BeginFrame turns Began into Stationary, so a touch counts here for a single frame.
    return std::any_of(m_touches[0].begin(), m_touches[0].end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

// ---- Device reports ---------------------------------------------------------------------

void InputState::PressKey(KeyCode key) {
    if (!IsValidKeyCode(key) || key == KeyCode::None) {
        Log::Warning("Input: press of an invalid key code " + std::to_string(static_cast<int>(key)));
        return;
    }
    std::uint8_t& flags = m_keys[static_cast<std::size_t>(key)];
    if (!(flags & kHeld)) flags |= kHeld | kDown; // a key already held (auto-repeat) is no new press
}

void InputState::ReleaseKey(KeyCode key) {
    if (!IsValidKeyCode(key) || key == KeyCode::None) {
        Log::Warning("Input: release of an invalid key code " + std::to_string(static_cast<int>(key)));
        return;
    }
    std::uint8_t& flags = m_keys[static_cast<std::size_t>(key)];
    // The down flag is left in place: a key pressed and released within one frame carries kDown
    // and kUp without kHeld, so the short press is not lost. Releasing a key that is not held
    // changes nothing.
    if (flags & kHeld) flags = static_cast<std::uint8_t>((flags & ~kHeld) | kUp);
}

void InputState::PressMouseButton(int button) {
    if (button < 0 || button >= kMouseButtonCount) {
        Log::Warning("Input: press of mouse button " + std::to_string(button) + ", which does not exist");
        return;
    }
    std::uint8_t& flags = m_mouse[static_cast<std::size_t>(button)];
    if (!(flags & kHeld)) flags |= kHeld | kDown;
}

void InputState::ReleaseMouseButton(int button) {
    if (button < 0 || button >= kMouseButtonCount) {
        Log::Warning("Input: release of mouse button " + std::to_string(button) + ", which does not exist");
        return;
    }
    std::uint8_t& flags = m_mouse[static_cast<std::size_t>(button)];
    if (flags & kHeld) flags = static_cast<std::uint8_t>((flags & ~kHeld) | kUp);
}

void InputState::SetMousePosition(Vector2 position) { m_mousePosition = position; }

// The pointer goes into the surface's vector and is good only until that vector next grows or
// shrinks.
Touch* InputState::FindTouch(int fingerId, TouchSurface surface) {
    for (Touch& t : m_touches[static_cast<int>(surface)])
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputState::BeginTouch(int fingerId, Vector2 position, int tapCount, TouchSurface surface) {
    if (fingerId < 0) {
        Log::Warning("Input: a touch cannot have the negative finger id " + std::to_string(fingerId));
        return;
    }
    if (surface == TouchSurface::Secondary && !m_secondaryPresent) {
        Log::Warning("Input: touch " + std::to_string(fingerId) + " on a secondary surface the device does not have");
        return;
    }
    if (FindTouch(fingerId, surface)) {
        Log::Warning("Input: touch " + FingerText(fingerId, surface) + " began while it is still down");
        return;
    }
    Touch t;
    t.fingerId = fingerId;
    t.position = position;
    t.tapCount = std::max(1, tapCount);
    t.phase = TouchPhase::Began;
    m_touches[static_cast<int>(surface)].push_back(t);
}

void InputState::MoveTouch(int fingerId, Vector2 position, TouchSurface surface) {
    Touch* t = FindTouch(fingerId, surface);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
        Log::Warning("Input: move of touch " + FingerText(fingerId, surface) + ", which is not down");
        return;
    }
    if (position.x == t->position.x && position.y == t->position.y) return;
    // Moves within a frame add up: from (10, 10) via (13, 10) to (15, 14) the delta becomes (3, 0)
    // and then (5, 4), the net movement of the frame.
    t->deltaPosition = Vector2(t->deltaPosition.x + position.x - t->position.x,
                               t->deltaPosition.y + position.y - t->position.y);
    t->position = position;
    // A touch that began in this frame keeps Began even if it moves, so code waiting for the start
    // does not miss it; the delta still records the move.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::EndTouch(int fingerId, TouchSurface surface) { FinishTouch(fingerId, surface, TouchPhase::Ended); }

void InputState::CancelTouch(int fingerId, TouchSurface surface) {
    FinishTouch(fingerId, surface, TouchPhase::Canceled);
}

void InputState::FinishTouch(int fingerId, TouchSurface surface, TouchPhase phase) {
    Touch* t = FindTouch(fingerId, surface);
    // A touch with a deferred end still reads Began, so its phase cannot show that it is already
    // ending. The list has to be searched to refuse a second end.
    const bool deferred = std::any_of(m_deferredEnds.begin(), m_deferredEnds.end(), [&](const DeferredEnd& d) {
        return d.fingerId == fingerId && d.surface == surface;
    });
    if (!t || deferred || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
        Log::Warning("Input: end of touch " + FingerText(fingerId, surface) + ", which is not down");
        return;
    }
    // A tap shorter than a frame would otherwise never be seen in its Began phase.
    if (t->phase == TouchPhase::Began) {
        // A finger that begins and ends in frame 1 reads Began in frame 1, takes the stored phase
        // in frame 2 and is gone in frame 3.
        m_deferredEnds.push_back({fingerId, surface, phase});
        return;
    }
    t->phase = phase;
}

void InputState::SetAxis(std::string_view name, float value) {
    const int index = AxisIndex(name);
    if (index < 0) {
        Log::Error("Input: there is no axis named \"" + std::string(name) + "\"");
        return;
    }
    // An axis keeps its value across frames, so an infinity or NaN would stay until the next
    // report. The previous value is kept instead.
    if (!std::isfinite(value)) {
        Log::Error("Input: axis \"" + std::string(name) + "\" cannot take a value that is not finite");
        return;
    }
    m_axes[static_cast<std::size_t>(index)] = value;
}

void InputState::AppendText(std::string_view text) { m_typedText += text; }

void InputState::SetAcceleration(Vector3 acceleration) { m_acceleration = acceleration; }

void InputState::SetGyroSupported(bool supported) { m_gyroSupported = supported; }

void InputState::SetGyroReading(Vector3 gravity, Quaternion attitude, Vector3 rotationRate) {
    m_gyroGravity = gravity;
    m_gyroAttitude = attitude;
    m_gyroRotationRate = rotationRate;
}

void InputState::SetJoystickNames(std::vector<std::string> names) { m_joystickNames = std::move(names); }

void InputState::SetDeviceModel(std::string model) { m_deviceModel = std::move(model); }

void InputState::SetSecondarySurface(bool present, int width, int height) {
    // A refused size leaves the earlier surface, its size and its touches as they were.
    if (present && (width <= 0 || height <= 0)) {
        Log::Warning("Input: a secondary touch surface needs a size above zero, not " + std::to_string(width) +
                     " x " + std::to_string(height));
        return;
    }
    m_secondaryPresent = present;
    m_secondaryWidth = present ? width : 0;
    m_secondaryHeight = present ? height : 0;
    if (!present) {
        // These touches vanish without an Ended or Canceled phase. Their deferred ends must go as
        // well: if the surface came back within the same frame, a new touch with the same finger
        // id would be ended by the old entry.
        m_touches[1].clear();
        std::erase_if(m_deferredEnds, [](const DeferredEnd& d) { return d.surface == TouchSurface::Secondary; });
    }
}

void InputState::ReportKeyboard(std::string text, TouchScreenKeyboardStatus status) {
    if (!m_keyboard || !m_keyboard->Active()) {
        Log::Warning("Input: report for the on-screen keyboard while none is open");
        return;
    }
    m_keyboard->Report(std::move(text), status);
}

// ---- Frame management -------------------------------------------------------------------

void InputState::BeginFrame() {
    for (std::uint8_t& flags : m_keys) flags &= kHeld;
    for (std::uint8_t& flags : m_mouse) flags &= kHeld;
    m_typedText.clear();
    for (std::vector<Touch>& touches : m_touches) {
        // Finished touches leave first, having been readable for one frame.
        std::erase_if(touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (Touch& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vector2::zero;
        }
    }
    // Deferred ends come last: applied before the loop above they would be overwritten with
    // Stationary, and before the erase the touch would vanish without its end being seen.
    for (const DeferredEnd& d : m_deferredEnds)
        if (Touch* t = FindTouch(d.fingerId, d.surface)) t->phase = d.phase;
    m_deferredEnds.clear();
}

} // namespace engine
