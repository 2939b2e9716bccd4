/*
 * Answers game code's input queries from the state held by the InputSystem singleton and keeps no
 * data of its own. Names and key codes are first checked by NamedButton, AxisIndex or CheckKey,
 * which log an unknown one once and make the query read false or 0. The multi-touch switch and the
 * back-end go straight to the InputSystem.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

const InputState& S() { return InputSystem::Get().State(); }

// The limit is `count` and not the vector's size, because the caller may expose fewer touches than
// are stored. With three fingers down and multi-touch off, GetTouch(1) arrives here with count 1
// and gives the empty touch.
Touch TouchAt(const std::vector<Touch>& touches, int count, int index, std::string_view caller) {
    if (index < 0 || index >= count) {
        Log::Error(std::string(caller) + ": index " + std::to_string(index) + " is out of range (" +
                   std::to_string(count) + " touches)");
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

KeyCode NamedButton(std::string_view name) {
    const KeyCode key = InputState::ButtonKey(name);
    // The None test comes first so that FirstReport is asked about failed names only.
    if (key == KeyCode::None && InputSystem::Get().FirstReport("button", name))
        Log::Error("Input button " + std::string(name) + " is not set up");
    return key;
}

// Callers join this with &&, so the state is not asked about a code that fails here. The number
// serves as the report key, which gives each bad value its own single log line.
bool CheckKey(KeyCode key) {
    if (IsValidKeyCode(key)) return true;
    if (InputSystem::Get().FirstReport("key", std::to_string(static_cast<int>(key))))
        Log::Error("Input: " + std::to_string(static_cast<int>(key)) + " is not a key code");
    return false;
}

} // namespace

int Input::TouchCount() {
    const int count = static_cast<int>(S().Touches().size());
    // The limit applies on reading only; the state goes on tracking all fingers, so switching
    // multi-touch back on shows at once those still down.
    return InputSystem::Get().MultiTouchEnabled() ? count : std::min(count, 1);
}

Touch Input::GetTouch(int index) { return TouchAt(S().Touches(), TouchCount(), index, "Input::GetTouch"); }

bool Input::MultiTouchEnabled() { return InputSystem::Get().MultiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool enabled) { InputSystem::Get().SetMultiTouchEnabled(enabled); }

Vector3 Input::MousePosition() {
    const Vector2 p = S().MousePosition();
    return Vector3(p.x, p.y, 0.0f);
}
bool Input::GetMouseButton(int button) { return S().MouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return S().MouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return S().MouseButtonUp(button); }

bool Input::GetKey(KeyCode key) { return CheckKey(key) && S().Key(key); }
bool Input::GetKeyDown(KeyCode key) { return CheckKey(key) && S().KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return CheckKey(key) && S().KeyUp(key); }
bool Input::AnyKey() { return S().AnyKey(); }
bool Input::AnyKeyDown() { return S().AnyKeyDown(); }
// The text behind the reference is cleared at the next input update, so copy it to keep it longer.
const std::string& Input::InputString() { return S().TypedText(); }

bool Input::GetButton(std::string_view name) {
    const KeyCode key = NamedButton(name);
    return key != KeyCode::None && S().Key(key);
}
bool Input::GetButtonDown(std::string_view name) {
    const KeyCode key = NamedButton(name);
    return key != KeyCode::None && S().KeyDown(key);
}
bool Input::GetButtonUp(std::string_view name) {
    const KeyCode key = NamedButton(name);
    return key != KeyCode::None && S().KeyUp(key);
}

int Input::AxisIndex(std::string_view name) {
    const int index = InputState::AxisIndex(name);
    if (index < 0 && InputSystem::Get().FirstReport("axis", name))
        Log::Error("Input axis " + std::string(name) + " is not set up");
    return index;
}

float Input::GetAxis(std::string_view name) {
    const int index = AxisIndex(name);
    // An unknown name ends here with 0; the overload below leaves the range check to the state.
    return index < 0 ? 0.0f : S().Axis(index);
}
float Input::GetAxis(int index) { return S().Axis(index); }

KeyCode Input::ButtonKey(std::string_view name) { return NamedButton(name); }
float Input::GetAxisRaw(std::string_view name) { return GetAxis(name); }

std::vector<std::string> Input::GetJoystickNames() { return S().JoystickNames(); }

Vector3 Input::Acceleration() { return S().Acceleration(); }
bool Input::SupportsGyroscope() { return S().GyroSupported(); }
std::string Input::DeviceModel() { return S().DeviceModel(); }

bool Input::SecondaryTouchEnabled() { return S().SecondarySurfacePresent(); }
int Input::SecondaryTouchWidth() { return S().SecondaryWidth(); }
int Input::SecondaryTouchHeight() { return S().SecondaryHeight(); }
// The multi-touch switch does not apply here: all touches on the secondary surface count.
int Input::SecondaryTouchCount() { return static_cast<int>(S().Touches(TouchSurface::Secondary).size()); }
Touch Input::GetSecondaryTouch(int index) {
    return TouchAt(S().Touches(TouchSurface::Secondary), SecondaryTouchCount(), index, "Input::GetSecondaryTouch");
}

void Input::SetBackend(InputBackend* backend) { InputSystem::Get().SetBackend(backend); }
InputBackend& Input::Backend() { return InputSystem::Get().Backend(); }

} // namespace engine
