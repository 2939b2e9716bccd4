#pragma once
// The engine system behind the Input facade: it owns the current frame's InputState, starts
// a new frame at each input update and lets the installed back-end report into it. Created
// and registered with the runtime on first use. Main thread only.

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class InputBackend;

class InputSystem final : public EngineSystem {
public:
    static InputSystem& Get();

    /// Not owned; nullptr goes back to HeadlessInput::Instance().
    void SetBackend(InputBackend* backend);
    InputBackend& Backend() const { return *m_backend; }
    const InputState& State() const { return m_state; }

    // Settings the game makes (they act at once, not at the next frame).
    bool MultiTouchEnabled() const { return m_multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { m_multiTouch = enabled; }
    bool GyroEnabled() const { return m_gyroEnabled && m_state.GyroSupported(); }
    /// Refused (stays off) while the device reports no gyroscope.
    void SetGyroEnabled(bool enabled);
    /// Shows `keyboard`, taking the focus from the keyboard shown before, if any.
    void ShowKeyboard(const std::shared_ptr<TouchScreenKeyboard>& keyboard);
    void HideKeyboard(const TouchScreenKeyboard& keyboard);

    /// True the first time a name is reported under `kind` since the last reset.
    bool FirstReport(std::string_view kind, std::string_view name);

    void InputUpdate() override;
    void OnRuntimeReset() override;

private:
    InputSystem();

    InputBackend* m_backend;
    InputState m_state;
    bool m_multiTouch = true;
    bool m_gyroEnabled = false;
    std::set<std::string, std::less<>> m_reported;
};

} // namespace engine
