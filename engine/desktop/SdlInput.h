#pragma once
// The desktop's input back-end: SDL2's events become the engine's input reports. The window
// driver hands it every event it takes from SDL's queue (Handle); the reports reach the
// engine at the next input update, in the order the events came, as the headless script's do.
//
//   keyboard    each key under its KeyCode (by the key's symbol, so letters follow the
//               layout); the state comes from the events alone (SDL_GetKeyboardState does
//               not see pushed events); held keys repeating are no new presses
//   text        SDL's text input into Input::InputString(); Backspace and Return (SDL sends
//               them only as keys) add '\b' and '\n', also while they repeat
//   mouse       buttons 0 left, 1 right, 2 middle; positions in pixels with y flipped to
//               run up from the bottom row (row 0), y = Screen::Height() - 1 - SDL's y
//   fingers     touches with their phases; SDL's 0..1 positions scaled to the screen, y up:
//               (x * width, (1 - y) * height); finger ids are the lowest free from 0
//   controllers SDL's game-controller layer, hot-plugged; every connected pad is listed in
//               Input::GetJoystickNames(); buttons as "joystick button N": south 0, east 1,
//               west 2, north 3, left shoulder 4, right shoulder 5, Back 6 (also reported as
//               Escape), Start 7 (also reported as Pause), left stick 8, right stick 9,
//               guide 10, misc 11, paddles 12..15, touch pad 16; axes -1..1: left stick
//               "Horizontal" (+1 right) and "Vertical" (+1 up), right stick "Horizontal2" and
//               "Vertical2" (+1 up), triggers "Horizontal3" (left) and "Vertical3" (right)
//               0..1, each 0 closer than 0.1 to rest (a dead zone: a worn stick does not steer),
//               d-pad "5th_Axis" (+1 right) and "6th_Axis" (+1 down). With several pads
//               a button is held while any pad holds it, and an axis reads the pad pushed
//               furthest. A joystick SDL has no game-controller mapping for is not read
//               (one warning names it).
//   sensors     accelerometers (of the device or of a pad) into Input::Acceleration() in g,
//               the engine's sign: at rest the reading points down (SDL's points up); a
//               gyroscope makes the device report one: rotation rate in radians per second,
//               gravity from the latest accelerometer reading; the attitude is not derived
//               and stays the identity
//   on-screen keyboard  SDL's text input: typing edits the open keyboard's text, Backspace
//               takes its last character, Return confirms it (a new line when multiline),
//               Escape dismisses it
//
// Events SDL makes up for another device (mouse events from a finger, touches from the
// mouse) are left out, so each press is reported once. Without a window driver (tests,
// benchmarks) the back-end takes SDL's events itself at each poll. SDL's text input needs its
// video subsystem (the window's, or the "dummy" driver without a display); without it the
// typed text still arrives from the events. Main thread only.

#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace engine {

class SdlInput final : public InputBackend {
public:
    /// Starts SDL's game-controller and sensor subsystems, opens the pads and sensors already
    /// there and reports them, with the device model, at the first poll. With `takesEvents`
    /// (no window driver takes SDL's events) each poll first takes the events waiting.
    explicit SdlInput(bool takesEvents = false);
    /// Closes the pads and sensors and stops the subsystems it started.
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// One event from SDL's queue; events of other kinds change nothing.
    void Handle(const SDL_Event& event);
    /// Takes every event waiting in SDL's queue (without a window driver: tests, benchmarks).
    void PumpEvents();
    /// The event presses Escape: the key (not its repeats) or a pad's Back button.
    static bool IsEscapePress(const SDL_Event& event);

    /// Pads open now.
    std::size_t PadCount() const { return m_pads.size(); }
    /// Reports not yet delivered.
    std::size_t PendingCount() const { return m_pending.size(); }
    /// The on-screen keyboard is open (shown and not yet confirmed, dismissed or hidden).
    bool KeyboardShown() const { return m_keyboardShown; }

    // ---- InputBackend ----
    void Poll(InputState& state) override;
    void ShowKeyboard(const TouchScreenKeyboard& keyboard) override;
    void HideKeyboard() override;
    void SetGyroEnabled(bool enabled) override;
    /// Drops the undelivered reports and reports the devices' standing state again (pads
    /// listed, their axes, sensors, device model): the engine's state starts over. Keys and
    /// buttons held through the reset count again from their next press.
    void Reset() override;

private:
    struct Report {
        enum class Kind : std::uint8_t {
            Press,
            Release,
            MouseDown,
            MouseUp,
            MouseMove,
            TouchBegin,
            TouchMove,
            TouchEnd,
            Axis,
            Text,
            Backspace,
            Return,
            Escape,
            Joysticks,
            Acceleration,
            Gyro,
            GyroSupported,
            DeviceModel,
        };
        Kind kind;
        /// Key code, mouse button, finger id or axis index.
        int code = 0;
        /// Position (x, y), axis value (x) or sensor reading (gravity for the gyroscope).
        Vector3 value;
        /// The gyroscope's rotation rate.
        Vector3 extra;
        std::string text;
    };
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t id = -1;
        std::string name;
        /// One bit per SDL game-controller button held.
        std::uint32_t buttons = 0;
        std::array<float, InputState::kAxisCount> axes{};
        bool gyro = false;
    };
    struct Finger {
        std::int64_t touchId;
        std::int64_t fingerId;
        int engineId;
    };

    void Queue(Report::Kind kind, int code = 0, Vector3 value = {}, Vector3 extra = {}, std::string text = {});
    void QueueStandingState();

    void OnKey(const SDL_Event& event, bool down);
    void OnMouseButton(const SDL_Event& event, bool down);
    void OnFinger(const SDL_Event& event);
    void OpenPad(int deviceIndex);
    void ClosePad(std::int32_t id);
    void OnPadButton(std::int32_t id, int button, bool down);
    void OnPadAxis(std::int32_t id, int axis, int value);
    void OnSensor(int sensorType, const float* data);
    Pad* FindPad(std::int32_t id);

    /// A source (the keyboard or a pad) starts or stops holding `key`; the engine hears a
    /// press when the first source holds it and a release when the last lets go.
    void Hold(KeyCode key);
    void Let(KeyCode key);
    /// Sets the pad's axis and reports the axis when the value it reads changes.
    void SetPadAxis(Pad& pad, int axis, float value);
    void ReportAxis(int axis);
    void UpdateGyroSupport();
    Vector3 ToPixels(float x, float y) const;

    void EditKeyboard(InputState& state, const Report& report);
    void CloseTextInput();

    std::vector<Report> m_pending;
    std::vector<Pad> m_pads;
    std::vector<Finger> m_fingers;
    /// Touch ids of fingers that left, with the polls they still rest.
    std::vector<std::pair<int, int>> m_restingIds;
    std::vector<_SDL_Sensor*> m_sensors;
    /// Sources holding each key, and the keys the keyboard holds.
    std::array<std::uint8_t, kKeyCodeCount> m_holders{};
    std::array<bool, kKeyCodeCount> m_keyboardHeld{};
    /// The value each axis was last reported with.
    std::array<float, InputState::kAxisCount> m_reportedAxes{};
    Vector3 m_gravity;
    Vector3 m_rotationRate;
    bool m_takesEvents = false;
    bool m_eventsStarted = false;
    bool m_padsStarted = false;
    bool m_sensorsStarted = false;
    bool m_gyroEnabled = false;
    bool m_gyroSupported = false;
    bool m_deviceGyro = false;
    bool m_keyboardShown = false;
    std::vector<std::string> m_warnedJoysticks;
};

} // namespace engine
