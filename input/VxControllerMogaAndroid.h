#pragma once
// The back-end of a MOGA game controller on Android, driven through the controller vendor's
// service on the Java side (its controller object answers connection and version states, key
// actions by Android key code and axis values by Android axis code, and pauses, resumes and
// exits). The hub never creates it, and nothing in the game hands it a vendor object, so in
// the game it stays disconnected and raises only onDeviceBack and onFocusChange; tests give it
// a vendor object through SetVendorControllerForTesting. Each frame it follows the activity's
// window focus (the listener pause holds the game's sounds while the window has none), polls
// the vendor object and raises the menu events from the keys' releases. Main thread only.

#include "input/VxControllerBase.h"

#include "engine/bridge/AndroidJavaObject.h"

#include <array>
#include <string>

class VxControllerMogaAndroid : public VxControllerBase {
public:
    /// The controller's keys, in poll order (the index into the key states).
    enum class eMogaKeyCode : int {
        KEYCODE_BUTTON_A = 0,
        KEYCODE_BUTTON_B = 1,
        KEYCODE_BUTTON_X = 2,
        KEYCODE_BUTTON_Y = 3,
        KEYCODE_BUTTON_START = 4,
        KEYCODE_BUTTON_SELECT = 5,
        KEYCODE_BUTTON_L1 = 6,
        KEYCODE_BUTTON_R1 = 7,
        KEYCODE_DPAD_UP = 8,
        KEYCODE_DPAD_DOWN = 9,
        KEYCODE_DPAD_LEFT = 10,
        KEYCODE_DPAD_RIGHT = 11,
        qty = 12,
    };
    /// The controller's axes (the index into the axis values).
    enum class eMogaAxisCode : int { AXIS_Y = 0, AXIS_X = 1, AXIS_Z = 2, AXIS_RZ = 3, AXIS_LT = 4, AXIS_RT = 5, qty = 6 };
    /// Edge state of a key: MOGA_KEY_DOWN for the first poll that reads it pressed, then
    /// MOGA_KEY_HOLD; MOGA_KEY_UP for the one poll that reads it released after a hold.
    enum class eMogaKeyState : int { MOGA_KEY_UP = 0, MOGA_KEY_HOLD = 1, MOGA_KEY_DOWN = 2, MOGA_KEY_UNDEFINE = 3 };

    /// The vendor's constants: key actions, the connection state's answers.
    class Controller {
    public:
        static constexpr int ACTION_DOWN = 0;
        static constexpr int ACTION_UP = 1;
        static constexpr int ACTION_FALSE = 0;
        static constexpr int ACTION_TRUE = 1;
        static constexpr int ACTION_DISCONNECTED = 0;
        static constexpr int ACTION_CONNECTED = 1;
        static constexpr int ACTION_CONNECTING = 2;
        /// The states the back-end asks for: the connection, and the selected version
        /// (ACTION_TRUE for the Pro version, which has the analogue axes).
        static constexpr int STATE_CONNECTION = 1;
        static constexpr int STATE_SELECTED_VERSION = 4;
    };

    static constexpr int kMogaKeyCount = static_cast<int>(eMogaKeyCode::qty);
    static constexpr int kMogaAxisCount = static_cast<int>(eMogaAxisCode::qty);
    /// The stick's deflection from which it stands for the d-pad.
    static constexpr float CLAMP_VALUE = 0.2f;

    /// Sets up the key and axis maps, takes the current activity and its window focus from
    /// the Java bridge, and logs "VxControllerMogaAndroid Initialized!".
    VxControllerMogaAndroid();
    /// Shutdown(): the vendor object exits with its back-end.
    ~VxControllerMogaAndroid() override;

    std::string Name() const override { return "MogaAndroid"; }
    eControllerType Type() const override { return eControllerType::MogaAndroid; }
    /// The vendor object reported a connection at the last poll.
    bool IsAvailable() const override { return mConnected; }
    bool IsUIDependant() const override { return false; }
    /// The focus check, then the poll; while connected a release of Action10, Action11,
    /// Action8, Action9 navigates left, right, up, down, and Action0, Action1, Action4,
    /// Action5 raise onOk, onCancel, onStart, onSelect. Without a connection the Escape key
    /// released raises onDeviceBack.
    void Update() override;
    /// The mapped key's state is MOGA_KEY_HOLD / MOGA_KEY_UP / MOGA_KEY_DOWN (Action12 and
    /// Action13 read the A button).
    bool GetKey(vxinput::eKey key) const override { return KeyStateOf(key) == eMogaKeyState::MOGA_KEY_HOLD; }
    bool GetKeyUp(vxinput::eKey key) const override { return KeyStateOf(key) == eMogaKeyState::MOGA_KEY_UP; }
    bool GetKeyDown(vxinput::eKey key) const override { return KeyStateOf(key) == eMogaKeyState::MOGA_KEY_DOWN; }
    /// The value of the mapped axis at the last poll: Axis0 carries the stick's y and Axis1
    /// its x, Axis2 to Axis5 the codes 2 to 5, Axis6 to Axis9 the stick's y again.
    float GetAxis(vxinput::eAxis axis) const override;
    /// Some key read pressed at the last poll.
    bool HasActivity() const override { return mAnyKey; }
    bool HasKeyActivity() const override { return mAnyKey; }
    /// Never: the axes do not count.
    bool HasAxisActivity() const override { return mAnyAxis; }

    /// Asks the vendor object for the connection (connecting makes the back-end the hub's
    /// current one and raises onActive, disconnecting raises onInactive and hands over), then
    /// reads the twelve keys and, on the Pro version, the axes, and advances the key states.
    /// Whether it is connected and polled; without a vendor object false.
    bool PollMogaInput();
    /// Advances the state of `key` with the vendor's action `value` (0 pressed, 1 released;
    /// any other value resets the key).
    void ProcessInput(eMogaKeyCode key, int value);
    /// Resume / pause the vendor object (nothing without one).
    void resumeController();
    void pauseController();
    /// The application's focus: stored, and the vendor object resumes with it and pauses
    /// without it.
    void OnApplicationFocus(bool focused);
    /// The vendor object exits and is dropped.
    void Shutdown();

    /// The state of one key (MOGA_KEY_UNDEFINE for a code out of range).
    eMogaKeyState GetKeyState(eMogaKeyCode key) const;

    // ---- Tests ----
    /// The vendor's controller object, which the game never obtains: tests hand in a Java
    /// object whose class a stand-in answers.
    void SetVendorControllerForTesting(engine::AndroidJavaObject controller) { mController = std::move(controller); }

private:
    eMogaKeyState KeyStateOf(vxinput::eKey key) const;
    /// The keys and axes back at rest: at creation, and when the controller goes away, so
    /// that nothing it held stays held.
    void ResetInputs();

    bool mFocused = false;
    bool mConnected = false;
    bool mAnyKey = false;
    bool mAnyAxis = false;
    engine::AndroidJavaObject mController;
    std::array<eMogaKeyState, kKeyCount> mInputList{};
    std::array<eMogaKeyCode, kKeyCount> mKeyCodeMap{};
    std::array<eMogaAxisCode, kAxisCount> mAxisCodeMap{};
    std::array<float, kMogaAxisCount> mAxisValue{};
    bool mWindowFocusState = true;
    engine::AndroidJavaObject mActivity;
};
