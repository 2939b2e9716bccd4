#pragma once
// What the platform's input devices plug into. The engine calls the back-end; game code
// never does: it reads the Input facade. HeadlessInput is the back-end of tests and headless
// runs; a windowed driver installs its own with Input::SetBackend.

namespace engine {

class InputState;
class TouchScreenKeyboard;

class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Once per frame, at the input update, after InputState::BeginFrame: report to `state`,
    /// in order, everything the devices did since the previous call.
    virtual void Poll(InputState& state) = 0;
    /// The game opened, or re-opened, the on-screen keyboard; show it with its text and options.
    /// The player's text, confirmation or dismissal go to InputState::ReportKeyboard in later polls.
    virtual void ShowKeyboard(const TouchScreenKeyboard& keyboard) = 0;
    /// The game hid the on-screen keyboard.
    virtual void HideKeyboard() = 0;
    /// The game switched the gyroscope on or off.
    virtual void SetGyroEnabled(bool /*enabled*/) {}
    /// The runtime was reset (tests): drop every report not yet delivered.
    virtual void Reset() {}
};

} // namespace engine
