/*
 * Translates SDL events into small reports, keeps them in m_pending, and plays them into the
 * engine's InputState when Poll runs. Handle sorts each event to a handler, which first updates
 * the state kept here (keys held, fingers down, pads open) and queues a report where the engine
 * has to hear of it. Keys can have several sources, so they go through the holder counts of Hold
 * and Let, while axes go through ReportAxis, which merges the pads. Poll also feeds the typing
 * reports to the open on-screen keyboard. Reset empties the queue and then queues the devices'
 * standing state again.
 */
#include "engine/desktop/SdlInput.h"

#include "engine/core/Log.h"
#include "engine/data/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/math/Quaternion.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The engine's axis indices (InputState's order).
constexpr int kHorizontal = 0, kVertical = 1, kHorizontal2 = 2, kVertical2 = 3, kHorizontal3 = 4, kVertical3 = 5,
              kDpadX = 6, kDpadY = 7;

// Letters, digits and F1 to F12 are mapped by offset, which needs KeyCode to number them in the
// same unbroken order as SDL: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. Symbols not
// listed give None, which OnKey does not count as a key.
KeyCode KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_CLEAR: return KeyCode::Clear;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    // These are listed singly because SDL's codes for F13 onwards do not follow on from F12.
    case SDLK_F13: return KeyCode::F13;
    case SDLK_F14: return KeyCode::F14;
    case SDLK_F15: return KeyCode::F15;
    case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_MENU:
    case SDLK_APPLICATION: return KeyCode::Menu;
    default: return KeyCode::None;
    }
}

/// The engine's keys for a pad button (None where there is no second one).
std::array<KeyCode, 2> PadKeys(int button) {
    // The d-pad buttons fall to the default on purpose: OnPadButton turns them into axes before it
    // asks for keys.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return {JoystickButton(0), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_B: return {JoystickButton(1), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_X: return {JoystickButton(2), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_Y: return {JoystickButton(3), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return {JoystickButton(4), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return {JoystickButton(5), KeyCode::None};
    // The controller back-ends read a pad's Back as the device's back key and its Start as Pause.
    case SDL_CONTROLLER_BUTTON_BACK: return {JoystickButton(6), KeyCode::Escape};
    case SDL_CONTROLLER_BUTTON_START: return {JoystickButton(7), KeyCode::Pause};
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return {JoystickButton(8), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return {JoystickButton(9), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_GUIDE: return {JoystickButton(10), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_MISC1: return {JoystickButton(11), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_PADDLE1: return {JoystickButton(12), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_PADDLE2: return {JoystickButton(13), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_PADDLE3: return {JoystickButton(14), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_PADDLE4: return {JoystickButton(15), KeyCode::None};
    case SDL_CONTROLLER_BUTTON_TOUCHPAD: return {JoystickButton(16), KeyCode::None};
    default: return {KeyCode::None, KeyCode::None};
    }
}

bool IsDpad(int button) {
    return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
           button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

/// Sticks and triggers read 0 this close to rest, so a worn stick at rest does not steer;
/// beyond it they read their value as it is, as the tilt steering's dead zone does.
constexpr float kPadDeadZone = 0.1f;

/// SDL's -32768..32767 as -1..1, 0 within the dead zone.
float Scaled(int value) {
    // SDL's range is lopsided: -32768 / 32767 is just below -1, so the clamp brings it back. With
    // a dead zone of 0.1, a raw 3276 (0.09998) reads 0 while 3277 (0.10001) passes unchanged.
    const float scaled = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    return std::fabs(scaled) < kPadDeadZone ? 0.0f : scaled;
}

// The _L and _R types are the sensors of a controller's left and right halves; they are read like
// a single one.
bool IsAccelerometer(int type) {
    return type == SDL_SENSOR_ACCEL || type == SDL_SENSOR_ACCEL_L || type == SDL_SENSOR_ACCEL_R;
}
bool IsGyroscope(int type) { return type == SDL_SENSOR_GYRO || type == SDL_SENSOR_GYRO_L || type == SDL_SENSOR_GYRO_R; }

/// Drops the last UTF-8 character of `text`.
void EraseLastCharacter(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    // The loop has stripped the continuation bytes (10xxxxxx), so the last byte is now a lead byte
    // or plain ASCII. For C3 A9 the loop drops A9 and this drops C3; an empty text stays empty.
    if (!text.empty()) text.pop_back();
}

/// Touch ids stay out of use for this many polls after their finger left: the engine keeps an
/// ended touch for a frame, a tap shorter than a frame for two.
constexpr int kFingerIdRestPolls = 2;

} // namespace

// Each subsystem that starts sets its own flag, since SDL counts starts and the destructor must
// give back exactly those that succeeded. The devices are opened next, and the standing state is
// queued last so that it describes them.
SdlInput::SdlInput(bool takesEvents) : m_takesEvents(takesEvents) {
    // The queue the events come through (the window's video subsystem has it up already).
    m_eventsStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    // Pads and sensors are extras: the keyboard, mouse and fingers work without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("Input: SDL's game-controller layer did not start (") + SDL_GetError() +
                     "); the game runs without game controllers.");
    else
        m_padsStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        Log::Warning(std::string("Input: SDL's sensor layer did not start (") + SDL_GetError() +
                     "); the game runs without motion sensors.");
    else
        m_sensorsStarted = true;

    // SDL reports the devices already there as added too; the second opening is dropped.
    for (int i = 0; m_padsStarted && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenPad(i);
    // Opening a sensor is what makes SDL send its updates, so the handles are kept until the
    // destructor. Other kinds of sensor are left closed.
    for (int i = 0; m_sensorsStarted && i < SDL_NumSensors(); ++i) {
        const int type = SDL_SensorGetDeviceType(i);
        if (!IsAccelerometer(type) && !IsGyroscope(type)) continue;
        if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
            m_sensors.push_back(sensor);
            // Once set, this stays set: device sensors are opened here and nowhere else, and are
            // not closed before the destructor.
            m_deviceGyro = m_deviceGyro || IsGyroscope(type);
        }
    }
    // Desktop SDL has text input on from the start; where the platform has an on-screen
    // keyboard, starting it would show that keyboard, so there it waits for the game's.
    if (!SDL_HasScreenKeyboardSupport()) SDL_StartTextInput();
    // This must come before the standing state, which carries m_gyroSupported. On its own it
    // queues a report only when support changes, so a device without a gyroscope is told to the
    // engine by the line after it.
    UpdateGyroSupport();
    QueueStandingState();
}

// The handles are closed while their subsystems still run, since stopping a subsystem for good
// closes its devices and would leave these pointers dangling.
SdlInput::~SdlInput() {
    for (Pad& pad : m_pads) SDL_GameControllerClose(pad.controller);
    for (SDL_Sensor* sensor : m_sensors) SDL_SensorClose(sensor);
    if (m_sensorsStarted) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (m_padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_eventsStarted) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInput::Queue(Report::Kind kind, int code, Vector3 value, Vector3 extra, std::string text) {
    m_pending.push_back({kind, code, value, extra, std::move(text)});
}

// The Joysticks report carries no names, as Poll reads them from m_pads on delivery. ReportAxis
// stays silent for an axis whose value equals the last one reported, so after a Reset, which
// zeroes those, only axes away from 0 are queued.
void SdlInput::QueueStandingState() {
    Queue(Report::Kind::DeviceModel, 0, {}, {}, SDL_GetPlatform());
    Queue(Report::Kind::Joysticks);
    Queue(Report::Kind::GyroSupported, m_gyroSupported ? 1 : 0);
    for (int axis = 0; axis < InputState::kAxisCount; ++axis) ReportAxis(axis);
}

// ---- Events ---------------------------------------------------------------------------

void SdlInput::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

bool SdlInput::IsEscapePress(const SDL_Event& event) {
    return (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) ||
           (event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK);
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: OnKey(event, true); break;
    case SDL_KEYUP: OnKey(event, false); break;
    case SDL_TEXTINPUT: Queue(Report::Kind::Text, 0, {}, {}, event.text.text); break;
    case SDL_MOUSEMOTION:
        // Mouse events made up from a finger are dropped, as OnFinger reports that finger already.
        // The flip maps rows to rows: at a height of 720, SDL's y of 0 becomes 719 and 719 becomes
        // 0.
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            Queue(Report::Kind::MouseMove, 0,
                  Vector3(static_cast<float>(event.motion.x),
                          static_cast<float>(Screen::Height() - 1 - event.motion.y), 0.0f));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnMouseButton(event, event.type == SDL_MOUSEBUTTONDOWN); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: OnFinger(event); break;
    // SDL puts a device index in `which` when a controller is added but an instance id when it is
    // removed, hence the different parameters of OpenPad and ClosePad.
    case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        OnPadButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: OnPadAxis(event.caxis.which, event.caxis.axis, event.caxis.value); break;
    case SDL_CONTROLLERSENSORUPDATE:
        // A pad's readings count only while the pad is open here.
        if (FindPad(event.csensor.which)) OnSensor(event.csensor.sensor, event.csensor.data);
        break;
    case SDL_SENSORUPDATE:
        // The event names the sensor by instance id; the lookup gives null for one that is not
        // open, and the reading is then dropped.
        if (SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which))
            OnSensor(SDL_SensorGetType(sensor), event.sensor.data);
        break;
    case SDL_JOYDEVICEADDED:
        // SDL sends this event for every joystick, those with a mapping included. The mapped ones
        // arrive as controllers through their own event, so just the others are warned about.
        if (m_padsStarted && !SDL_IsGameController(event.jdevice.which)) {
            const char* name = SDL_JoystickNameForIndex(event.jdevice.which);
            const std::string text = name ? name : "";
            // The warning is remembered by name, so plugging the same model in again, or a second
            // one of it, logs nothing more. Joysticks without a name share the empty entry.
            if (std::find(m_warnedJoysticks.begin(), m_warnedJoysticks.end(), text) == m_warnedJoysticks.end()) {
                m_warnedJoysticks.push_back(text);
                Log::Warning("Input: the joystick \"" + text +
                             "\" has no game-controller mapping in SDL, which the game needs to read a pad's "
                             "buttons and sticks; it is not read (a mapping in SDL_GAMECONTROLLERCONFIG adds it).");
            }
        }
        break;
    default: break;
    }
}

// A key press can give two reports: a Press for the key's state, through Hold, and a typing report
// for the text. The first ignores repeats, the second follows them for Backspace and Return.
void SdlInput::OnKey(const SDL_Event& event, bool down) {
    const SDL_Keycode sym = event.key.keysym.sym;
    const KeyCode key = KeyFromSdl(sym);
    const auto k = static_cast<std::size_t>(key);
    if (!down) {
        // A release counts only if its press was recorded. After a Reset the key is no longer
        // marked, so letting go of it does not take away a hold that a pad has on the same
        // KeyCode.
        if (key != KeyCode::None && m_keyboardHeld[k]) {
            m_keyboardHeld[k] = false;
            Let(key);
        }
        return;
    }
    // The held flag makes the keyboard a single source for each KeyCode, so Return and the
    // keypad's Enter, which share one, add one holder between them. The repeat test keeps a key
    // held through a Reset from counting as newly pressed.
    if (key != KeyCode::None && !event.key.repeat && !m_keyboardHeld[k]) {
        m_keyboardHeld[k] = true;
        Hold(key);
    }
    // Typing repeats these as it repeats characters.
    if (sym == SDLK_BACKSPACE)
        Queue(Report::Kind::Backspace);
    else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
        Queue(Report::Kind::Return);
    else if (sym == SDLK_ESCAPE && !event.key.repeat)
        Queue(Report::Kind::Escape);
}

void SdlInput::OnMouseButton(const SDL_Event& event, bool down) {
    if (event.button.which == SDL_TOUCH_MOUSEID) return;
    int button = -1;
    switch (event.button.button) {
    case SDL_BUTTON_LEFT: button = 0; break;
    case SDL_BUTTON_RIGHT: button = 1; break;
    case SDL_BUTTON_MIDDLE: button = 2; break;
    // Further buttons leave before anything is queued, so they do not move the pointer either.
    default: return;
    }
    // The position goes first so that the press or release lands where it happened, even when no
    // motion event came before it.
    Queue(Report::Kind::MouseMove, 0,
          Vector3(static_cast<float>(event.button.x), static_cast<float>(Screen::Height() - 1 - event.button.y), 0.0f));
    Queue(down ? Report::Kind::MouseDown : Report::Kind::MouseUp, button);
}

// SDL's finger positions are fractions of the window with y running down. On a 1280x720 screen
// (0.25, 0.25) becomes (320, 540).
Vector3 SdlInput::ToPixels(float x, float y) const {
    return Vector3(x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height()), 0.0f);
}

void SdlInput::OnFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // SDL can also make touches up from the mouse; OnMouseButton reports those presses already.
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    // A finger is known by both ids, since finger ids are unique only within one touch device.
    const auto it = std::find_if(m_fingers.begin(), m_fingers.end(),
                                 [&](const Finger& g) { return g.touchId == f.touchId && g.fingerId == f.fingerId; });
    const Vector3 position = ToPixels(f.x, f.y);
    if (event.type == SDL_FINGERDOWN) {
        if (it != m_fingers.end()) return; // already down
        // Takes the lowest id that is neither down nor resting. With fingers 0 and 1 down, lifting
        // 0 and touching again at once gives 2, because 0 still rests; the engine would otherwise
        // see the new touch mixed with the ended one.
        int id = 0;
        const auto taken = [&](int candidate) {
            return std::any_of(m_fingers.begin(), m_fingers.end(), [&](const Finger& g) { return g.engineId == candidate; }) ||
                   std::any_of(m_restingIds.begin(), m_restingIds.end(),
                               [&](const std::pair<int, int>& r) { return r.first == candidate; });
        };
        while (taken(id)) ++id;
        m_fingers.push_back({f.touchId, f.fingerId, id});
        Queue(Report::Kind::TouchBegin, id, position);
        return;
    }
    if (it == m_fingers.end()) return; // a finger that came down before the game listened
    // A lifted finger is moved first, so its touch ends at the place where it left the screen.
    Queue(Report::Kind::TouchMove, it->engineId, position);
    if (event.type == SDL_FINGERUP) {
        Queue(Report::Kind::TouchEnd, it->engineId);
        // The id is copied to the resting list before the erase, which invalidates `it`.
        m_restingIds.emplace_back(it->engineId, kFingerIdRestPolls);
        m_fingers.erase(it);
    }
}

// ---- Pads -----------------------------------------------------------------------------

SdlInput::Pad* SdlInput::FindPad(std::int32_t id) {
    // The pointer leads into m_pads and holds only until a pad is added or removed, so callers
    // look the pad up afresh for each event.
    const auto it = std::find_if(m_pads.begin(), m_pads.end(), [id](const Pad& p) { return p.id == id; });
    return it == m_pads.end() ? nullptr : &*it;
}

// Reached from the constructor and again from SDL's added event for the same device, so it has to
// cope with a pad that is open already.
void SdlInput::OpenPad(int deviceIndex) {
    if (!m_padsStarted) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("Input: the game controller at SDL device index " + std::to_string(deviceIndex) +
                     " could not be opened (" + SDL_GetError() + "); it is not read.");
        return;
    }
    // Device indices shift as devices come and go. The instance id stays with the pad while it is
    // connected, and it is what later button, axis and removal events carry.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (FindPad(id)) {
        // SDL counts openings of the same controller, so this close undoes the extra one and
        // leaves the pad's handle usable.
        SDL_GameControllerClose(controller); // already open: this opening only counted up
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    const char* name = SDL_GameControllerName(controller);
    pad.name = name ? name : "";
    // SDL keeps a pad's sensors off until they are enabled. The accelerometer is turned on at
    // once; the gyroscope waits until the game has asked for it through SetGyroEnabled.
    if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE);
    pad.gyro = SDL_GameControllerHasSensor(controller, SDL_SENSOR_GYRO);
    if (pad.gyro && m_gyroEnabled) SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_GYRO, SDL_TRUE);
    // The pad must be in the list before its buttons and axes are read below, as OnPadButton and
    // OnPadAxis find it by id. The local `pad` is moved from here on, so the log takes the name
    // from the list.
    m_pads.push_back(std::move(pad));
    Log::Info("Input: game controller \"" + m_pads.back().name + "\" connected");
    Queue(Report::Kind::Joysticks);
    UpdateGyroSupport();
    // What the pad already holds as it arrives.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b))) OnPadButton(id, b, true);
    // SDL sends axis motion on changes, so a stick already pushed aside would otherwise read 0
    // until it moved.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        OnPadAxis(id, a, SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a)));
}

void SdlInput::ClosePad(std::int32_t id) {
    Pad* pad = FindPad(id);
    if (!pad) return;
    // Everything the pad holds is let go through the usual paths while it is still listed. Without
    // this its share in m_holders would remain, and a key held by it would never be released.
    for (int b = 0; b < 32; ++b)
        if (pad->buttons & (1u << b)) OnPadButton(id, b, false);
    // Zeroing the pad's axes lets another pad take over: if this one read 0.8 and a second reads
    // 0.3, the engine is told 0.3.
    for (int axis = 0; axis < InputState::kAxisCount; ++axis) SetPadAxis(*pad, axis, 0.0f);
    SDL_GameControllerClose(pad->controller);
    Log::Info("Input: game controller \"" + pad->name + "\" disconnected");
    // The pointer's distance from the start of the list gives the iterator to erase. `pad` is
    // invalid afterwards, which is why the handle is closed and the name logged first.
    m_pads.erase(m_pads.begin() + (pad - m_pads.data()));
    Queue(Report::Kind::Joysticks);
    // Support is worked out from the pads still listed, so this has to follow the erase.
    UpdateGyroSupport();
}

void SdlInput::OnPadButton(std::int32_t id, int button, bool down) {
    Pad* pad = FindPad(id);
    if (!pad || button < 0 || button >= 32) return;
    const std::uint32_t bit = 1u << button;
    // A state that is already known is dropped. That happens when OpenPad has read a held button
    // and its event follows, and for the release of a button held through a Reset.
    if (down == ((pad->buttons & bit) != 0)) return;
    // The check above proved that the bit differs, so flipping it sets or clears it correctly.
    pad->buttons ^= bit;
    if (IsDpad(button)) {
        // Both d-pad axes are worked out from the buttons still held, after the flip: right alone
        // gives 1, right and left together 0, and letting go of right then leaves -1.
        const auto held = [pad](int b) { return (pad->buttons & (1u << b)) ? 1.0f : 0.0f; };
        SetPadAxis(*pad, kDpadX, held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        SetPadAxis(*pad, kDpadY, held(SDL_CONTROLLER_BUTTON_DPAD_DOWN) - held(SDL_CONTROLLER_BUTTON_DPAD_UP));
        return;
    }
    // Back holds two keys, its joystick button and Escape. If the keyboard holds Escape too, its
    // count is 2 and the engine hears the release when both have let go.
    for (KeyCode key : PadKeys(button)) {
        if (key == KeyCode::None) continue;
        down ? Hold(key) : Let(key);
    }
}

void SdlInput::OnPadAxis(std::int32_t id, int axis, int value) {
    Pad* pad = FindPad(id);
    if (!pad) return;
    // SDL's sticks run positive downwards; the engine's vertical axes are +1 up.
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: SetPadAxis(*pad, kHorizontal, Scaled(value)); break;
    case SDL_CONTROLLER_AXIS_LEFTY: SetPadAxis(*pad, kVertical, -Scaled(value)); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: SetPadAxis(*pad, kHorizontal2, Scaled(value)); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: SetPadAxis(*pad, kVertical2, -Scaled(value)); break;
    // Triggers rest at 0 and are kept to 0..1, so a negative reading counts as rest.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: SetPadAxis(*pad, kHorizontal3, std::max(0.0f, Scaled(value))); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: SetPadAxis(*pad, kVertical3, std::max(0.0f, Scaled(value))); break;
    default: break;
    }
}

void SdlInput::SetPadAxis(Pad& pad, int axis, float value) {
    pad.axes[static_cast<std::size_t>(axis)] = value;
    ReportAxis(axis);
}

// The pad pushed furthest wins with its sign: -0.6 and 0.4 give -0.6. The comparison is strict, so
// at equal distance the pad opened first is kept, and with no pads the axis reads 0.
void SdlInput::ReportAxis(int axis) {
    const auto a = static_cast<std::size_t>(axis);
    float value = 0.0f;
    for (const Pad& pad : m_pads)
        if (std::fabs(pad.axes[a]) > std::fabs(value)) value = pad.axes[a];
    // Changes to a pad that is not the furthest end here, as do repeats of the same value.
    if (value == m_reportedAxes[a]) return;
    m_reportedAxes[a] = value;
    Queue(Report::Kind::Axis, axis, Vector3(value, 0.0f, 0.0f));
}

// Counts the sources of a key, so just the step from 0 to 1 is a press. Callers keep their own
// record of what they hold, as one source must not count twice.
void SdlInput::Hold(KeyCode key) {
    std::uint8_t& holders = m_holders[static_cast<std::size_t>(key)];
    if (holders++ == 0) Queue(Report::Kind::Press, static_cast<int>(key));
}

void SdlInput::Let(KeyCode key) {
    std::uint8_t& holders = m_holders[static_cast<std::size_t>(key)];
    // A count of 0 must not be lowered: the unsigned byte would wrap to 255 and the key would seem
    // held by many sources.
    if (holders == 0) return;
    if (--holders == 0) Queue(Report::Kind::Release, static_cast<int>(key));
}

// ---- Sensors --------------------------------------------------------------------------

void SdlInput::OnSensor(int sensorType, const float* data) {
    if (IsAccelerometer(sensorType)) {
        // SDL reads +g away from the earth at rest; the engine reads -1 towards it.
        m_gravity = Vector3(-data[0], -data[1], -data[2]) / SDL_STANDARD_GRAVITY;
        // Dividing by standard gravity turns metres per second squared into g: a reading of (0,
        // 9.80665, 0) at rest becomes (0, -1, 0).
        Queue(Report::Kind::Acceleration, 0, m_gravity);
        // A gyroscope report carries gravity as well, so it is sent again with the latest rotation
        // rate whenever gravity changes. Without a gyroscope the acceleration report is enough.
        if (m_gyroSupported) Queue(Report::Kind::Gyro, 0, m_gravity, m_rotationRate);
    } else if (IsGyroscope(sensorType)) {
        // The device's sensors and those of the pads write the same two fields, so the latest
        // reading counts, whichever it came from.
        m_rotationRate = Vector3(data[0], data[1], data[2]);
        Queue(Report::Kind::Gyro, 0, m_gravity, m_rotationRate);
    }
}

// Support means that a gyroscope is there, whether or not it is enabled. It can be lost again when
// the last pad with one leaves and the device has none of its own.
void SdlInput::UpdateGyroSupport() {
    const bool supported = m_deviceGyro || std::any_of(m_pads.begin(), m_pads.end(), [](const Pad& p) { return p.gyro; });
    if (supported == m_gyroSupported) return;
    m_gyroSupported = supported;
    Queue(Report::Kind::GyroSupported, supported ? 1 : 0);
}

// The wish is stored as well as applied, because OpenPad reads it for pads connected later. The
// device's own sensors are not switched here; they run from the time they are opened.
void SdlInput::SetGyroEnabled(bool enabled) {
    m_gyroEnabled = enabled;
    for (Pad& pad : m_pads)
        if (pad.gyro) SDL_GameControllerSetSensorEnabled(pad.controller, SDL_SENSOR_GYRO, enabled ? SDL_TRUE : SDL_FALSE);
}

// ---- The on-screen keyboard -----------------------------------------------------------

void SdlInput::ShowKeyboard(const TouchScreenKeyboard&) {
    // Edits go to the text the open keyboard holds when they arrive, so a text the game sets
    // later is the one edited.
    m_keyboardShown = true;
    // Where no on-screen keyboard exists, text input has been on since the constructor; elsewhere
    // this call is what brings the keyboard up.
    SDL_StartTextInput();
}

void SdlInput::HideKeyboard() { CloseTextInput(); }

// Clearing the flag is what ends editing, on every platform: EditKeyboard ignores typing from then
// on.
void SdlInput::CloseTextInput() {
    m_keyboardShown = false;
    // The game's typed text (Input::InputString) keeps coming where no on-screen keyboard shows.
    if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
}

// Poll calls this for each report after handing it to the state, so typed characters reach both
// the game's input string and the open keyboard. Reports that are not typing, or come while no
// keyboard is shown, are passed over.
void SdlInput::EditKeyboard(InputState& state, const Report& report) {
    using Kind = Report::Kind;
    const bool edit = report.kind == Kind::Text || report.kind == Kind::Backspace || report.kind == Kind::Return ||
                      report.kind == Kind::Escape;
    if (!edit || !m_keyboardShown) return;
    const std::shared_ptr<TouchScreenKeyboard>& keyboard = state.Keyboard();
    // The game can drop or close its keyboard without HideKeyboard being called; the first typing
    // after that is noticed here and ends text input instead of editing.
    if (!keyboard || !keyboard->Active()) {
        CloseTextInput();
        return;
    }
    std::string text = keyboard->Text();
    // Visible means that editing goes on. It changes just for Escape, and for Return on a
    // single-line keyboard; in both cases the text is reported as it stands.
    TouchScreenKeyboardStatus status = TouchScreenKeyboardStatus::Visible;
    if (report.kind == Kind::Text)
        text += report.text;
    else if (report.kind == Kind::Backspace)
        EraseLastCharacter(text);
    else if (report.kind == Kind::Return && keyboard->Options().multiline)
        text += '\n';
    else
        status = report.kind == Kind::Return ? TouchScreenKeyboardStatus::Done : TouchScreenKeyboardStatus::Canceled;
    state.ReportKeyboard(std::move(text), status);
    // Closing at once keeps typing later in the same batch from changing a text already confirmed
    // or dismissed.
    if (status != TouchScreenKeyboardStatus::Visible) CloseTextInput();
}

// ---- Delivery -------------------------------------------------------------------------

void SdlInput::Poll(InputState& state) {
    using Kind = Report::Kind;
    // Taking the events first lets them reach the engine in this same poll.
    if (m_takesEvents) PumpEvents();
    // Nothing called in this loop may queue a report, since growing m_pending would invalidate the
    // iteration.
    for (const Report& r : m_pending) {
        const Vector2 point(r.value.x, r.value.y);
        switch (r.kind) {
        case Kind::Press: state.PressKey(static_cast<KeyCode>(r.code)); break;
        case Kind::Release: state.ReleaseKey(static_cast<KeyCode>(r.code)); break;
        case Kind::MouseDown: state.PressMouseButton(r.code); break;
        case Kind::MouseUp: state.ReleaseMouseButton(r.code); break;
        case Kind::MouseMove: state.SetMousePosition(point); break;
        case Kind::TouchBegin: state.BeginTouch(r.code, point); break;
        case Kind::TouchMove: state.MoveTouch(r.code, point); break;
        case Kind::TouchEnd: state.EndTouch(r.code); break;
        case Kind::Axis: state.SetAxis(InputState::AxisName(r.code), r.value.x); break;
        case Kind::Text: state.AppendText(r.text); break;
        case Kind::Backspace: state.AppendText("\b"); break;
        case Kind::Return: state.AppendText("\n"); break;
        // There is no character to append: the key itself came as a Press, and this report is
        // there for EditKeyboard to dismiss the keyboard.
        case Kind::Escape: break;
        // The names are those of the pads open now, not when the report was queued. A pad that
        // came and went between two polls is therefore not listed.
        case Kind::Joysticks: {
            std::vector<std::string> names;
            names.reserve(m_pads.size());
            for (const Pad& pad : m_pads) names.push_back(pad.name);
            state.SetJoystickNames(std::move(names));
            break;
        }
        case Kind::Acceleration: state.SetAcceleration(r.value); break;
        case Kind::Gyro: state.SetGyroReading(r.value, Quaternion::identity, r.extra); break;
        case Kind::GyroSupported: state.SetGyroSupported(r.code != 0); break;
        case Kind::DeviceModel: state.SetDeviceModel(r.text); break;
        }
        EditKeyboard(state, r);
    }
    m_pending.clear();
    // The countdown runs after delivery. An id whose TouchEnd went out in this poll drops from 2
    // to 1 and stays taken; the next poll brings it to 0 and frees it.
    for (auto& resting : m_restingIds) --resting.second;
    std::erase_if(m_restingIds, [](const std::pair<int, int>& r) { return r.second <= 0; });
}

// The reports go first, as they describe the state being dropped, and the standing state is queued
// last, when the fields it reads are settled. Open pads and sensors stay open.
void SdlInput::Reset() {
    m_pending.clear();
    m_holders = {};
    m_keyboardHeld = {};
    m_fingers.clear();
    m_restingIds.clear();
    // ReportAxis compares with these values, so zeroing them makes a stick held at 0.5 count as
    // changed and be reported again.
    m_reportedAxes = {};
    // Stick and trigger values are kept, since SDL sends them again only when they move. The
    // buttons are cleared, so the release of one held now is ignored and its next press counts.
    for (Pad& pad : m_pads) {
        pad.buttons = 0;
        pad.axes[kDpadX] = pad.axes[kDpadY] = 0.0f; // the d-pad's axes follow its buttons
    }
    CloseTextInput();
    QueueStandingState();
}

} // namespace engine
