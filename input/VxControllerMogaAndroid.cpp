/*
 * Reads a game controller through its vendor's Java object and turns the answers into key states,
 * axis values and menu events. Each Update checks the window's focus; PollMogaInput then asks for
 * the connection, fetches keys and axes, lets the stick stand in for the d-pad and moves each
 * key's state one step. Events are raised from the resulting releases. GetAxis and GetKeyState
 * return what the last poll stored and do not call the vendor object.
 */
#include "input/VxControllerMogaAndroid.h"

#include "input/VxInput.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/text/NumberFormat.h"

#include <cmath>
#include <cstddef>

using vxinput::eAxis;
using vxinput::eInputNavigation;
using vxinput::eKey;
using MogaKey = VxControllerMogaAndroid::eMogaKeyCode;
using AxisCode = VxControllerMogaAndroid::eMogaAxisCode;
using KeyState = VxControllerMogaAndroid::eMogaKeyState;
using Vendor = VxControllerMogaAndroid::Controller;

namespace {

// The Android key codes of the controller's keys, in the order of eMogaKeyCode.
constexpr std::array<int, VxControllerMogaAndroid::kMogaKeyCount> kAndroidKeyCodes{
    96, 97, 99, 100, 108, 109, 102, 103, 19, 20, 21, 22};
// The Android axis codes the Pro version is read by.
constexpr int kAndroidAxisX = 0;
constexpr int kAndroidAxisY = 1;
constexpr int kAndroidAxisLTrigger = 17;
constexpr int kAndroidAxisRTrigger = 18;

// The vendor object's operations.
constexpr const char* kGetState = "getState";
constexpr const char* kGetKeyCode = "getKeyCode";
constexpr const char* kGetAxisValue = "getAxisValue";

constexpr std::size_t At(MogaKey key) { return static_cast<std::size_t>(key); }
constexpr std::size_t At(AxisCode axis) { return static_cast<std::size_t>(axis); }

} // namespace

VxControllerMogaAndroid::VxControllerMogaAndroid() {
    ResetInputs();
    // An action beyond the controller's keys gets KEYCODE_BUTTON_A, so each map entry names a real
    // key.
    for (int k = 0; k < kKeyCount; ++k)
        mKeyCodeMap[static_cast<std::size_t>(k)] = k < kMogaKeyCount ? static_cast<MogaKey>(k) : MogaKey::KEYCODE_BUTTON_A;
    // Axes past the controller's own read AXIS_Y. GetAxis uses the mapped value as an index
    // without a check, so each entry has to be a valid axis.
    for (int a = 0; a < kAxisCount; ++a)
        mAxisCodeMap[static_cast<std::size_t>(a)] = a < kMogaAxisCount ? static_cast<AxisCode>(a) : AxisCode::AXIS_Y;

    mActivity = CurrentActivity();
    // Without an activity (every platform but Android) the window counts as focused.
    if (mActivity) mWindowFocusState = mActivity.Call<bool>("hasWindowFocus");
    if (mFocused && mController) resumeController();
    engine::Log::Info("VxControllerMogaAndroid Initialized!");
}

VxControllerMogaAndroid::~VxControllerMogaAndroid() { Shutdown(); }

// Keys go to UNDEFINE, from which a key already down at the next poll counts as a new press. Slots
// past kMogaKeyCount are set to UP, and ProcessInput leaves them alone.
void VxControllerMogaAndroid::ResetInputs() {
    for (std::size_t k = 0; k < mInputList.size(); ++k)
        mInputList[k] = k < static_cast<std::size_t>(kMogaKeyCount) ? KeyState::MOGA_KEY_UNDEFINE : KeyState::MOGA_KEY_UP;
    mAxisValue.fill(0.0f);
    mAnyKey = false;
}

void VxControllerMogaAndroid::Update() {
    // 1. The window's focus: the game's sounds hold while it has none.
    if (mActivity) {
        const bool focused = mActivity.Call<bool>("hasWindowFocus");
        // Acting only on a change gives one pause or resume of the sound and one onFocusChange per
        // switch, not one per frame.
        if (focused != mWindowFocusState) {
            mWindowFocusState = focused;
            engine::AudioListener::SetPause(!focused);
            engine::Log::Info("Focus State has Changed -> " + engine::FormatBool(focused));
            OnFocusChange(focused);
        }
    }

    // 2. The controller's releases navigate and confirm, each on its own.
    if (PollMogaInput()) {
        // With the constructor's map, Action8 to Action11 are the d-pad keys, so a stick let go
        // after a push navigates here too. A key seen down in a single poll raises nothing,
        // because UP follows only from HOLD.
        if (GetKeyUp(eKey::Action10)) OnNavigationChange(eInputNavigation::Left);
        if (GetKeyUp(eKey::Action11)) OnNavigationChange(eInputNavigation::Right);
        if (GetKeyUp(eKey::Action8)) OnNavigationChange(eInputNavigation::Up);
        if (GetKeyUp(eKey::Action9)) OnNavigationChange(eInputNavigation::Down);
        if (GetKeyUp(eKey::Action0)) OnOk();
        if (GetKeyUp(eKey::Action1)) OnCancel();
        if (GetKeyUp(eKey::Action4)) OnStart();
        if (GetKeyUp(eKey::Action5)) OnSelect();
        // A connected controller ends the frame here, so Escape raises onDeviceBack only when the
        // poll returned false.
        return;
    }

    // 3. Without a controller the device's back key still works.
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnDeviceBack();
}

bool VxControllerMogaAndroid::PollMogaInput() {
    // 1.
    if (!mController) return false;

    // 2. Not connected (or still connecting).
    if (mController.Call<int>(kGetState, Vendor::STATE_CONNECTION) != Vendor::ACTION_CONNECTED) {
        // Only the first poll that finds the connection gone reports it; mConnected is false for
        // the later ones. Handlers of onInactive run before the hub is told to change over.
        if (mConnected) {
            OnInactive();
            if (VxInput* hub = VxInput::Instance()) hub->SetAnotherController(Type());
            engine::Log::Info("DeActivating " + Name());
            // Without this reset a key held when the connection broke would stay in HOLD, and the
            // first poll after reconnecting would read it as a release and raise its event.
            ResetInputs();
        }
        mConnected = false;
        return false;
    }

    // 3. Connected.
    if (!mConnected) {
        // The hub is told before onActive is raised, so the handlers run after the hub's
        // SetController call.
        if (VxInput* hub = VxInput::Instance()) hub->SetController(Type());
        OnActive();
        engine::Log::Info("Activating " + Name());
    }
    mConnected = true;

    // 4. The keys' actions by Android key code.
    std::array<int, kMogaKeyCount> actions{};
    // The index k is both the place in kAndroidKeyCodes and the eMogaKeyCode value, so reordering
    // either one alone would mix up the keys.
    for (std::size_t k = 0; k < actions.size(); ++k) actions[k] = mController.Call<int>(kGetKeyCode, kAndroidKeyCodes[k]);

    // 5. The Pro version's axes; a stick pushed to 0.2 or more stands for the d-pad.
    mAxisValue.fill(0.0f);
    // When the answer is anything but ACTION_TRUE, the axes keep the 0 just filled in, and the
    // stick tests below leave the d-pad keys as they were read.
    if (mController.Call<int>(kGetState, Vendor::STATE_SELECTED_VERSION) == Vendor::ACTION_TRUE) {
        mAxisValue[At(AxisCode::AXIS_X)] = mController.Call<float>(kGetAxisValue, kAndroidAxisX);
        mAxisValue[At(AxisCode::AXIS_Y)] = mController.Call<float>(kGetAxisValue, kAndroidAxisY);
        mAxisValue[At(AxisCode::AXIS_LT)] = mController.Call<float>(kGetAxisValue, kAndroidAxisLTrigger);
        mAxisValue[At(AxisCode::AXIS_RT)] = mController.Call<float>(kGetAxisValue, kAndroidAxisRTrigger);
    }
    const auto action = [](bool pressed) { return pressed ? Vendor::ACTION_DOWN : Vendor::ACTION_UP; };
    const float x = mAxisValue[At(AxisCode::AXIS_X)];
    const float y = mAxisValue[At(AxisCode::AXIS_Y)];
    // A pushed stick overwrites both keys of its direction pair: x = -0.6 sets left to down and
    // right to up, whatever the d-pad reports. At x = 0.1 the d-pad's own actions stand.
    if (std::fabs(x) >= CLAMP_VALUE) {
        actions[At(MogaKey::KEYCODE_DPAD_LEFT)] = action(x <= -CLAMP_VALUE);
        actions[At(MogaKey::KEYCODE_DPAD_RIGHT)] = action(x >= CLAMP_VALUE);
    }
    if (std::fabs(y) >= CLAMP_VALUE) {
        // The vertical axis is negative upwards, so y = -0.5 presses the up key.
        actions[At(MogaKey::KEYCODE_DPAD_UP)] = action(y <= -CLAMP_VALUE);
        actions[At(MogaKey::KEYCODE_DPAD_DOWN)] = action(y >= CLAMP_VALUE);
    }

    // 6., 7.
    mAnyKey = false;
    // This runs after the stick has been laid over the d-pad, so each key moves exactly one step
    // per poll. mAnyKey comes from the actions and not the states, so it stays true for as long as
    // a key is held.
    for (std::size_t k = 0; k < actions.size(); ++k) {
        ProcessInput(static_cast<MogaKey>(k), actions[k]);
        mAnyKey = mAnyKey || actions[k] == Vendor::ACTION_DOWN;
    }
    return true;
}

void VxControllerMogaAndroid::ProcessInput(MogaKey key, int value) {
    const std::size_t k = At(key);
    if (k >= static_cast<std::size_t>(kMogaKeyCount)) return;
    KeyState& state = mInputList[k];
    // An action that is neither down nor up makes the key forget its press: a held key drops to
    // UNDEFINE without passing through UP, and no release event follows.
    if (value != Vendor::ACTION_DOWN && value != Vendor::ACTION_UP) {
        state = KeyState::MOGA_KEY_UNDEFINE;
        return;
    }
    const bool pressed = value == Vendor::ACTION_DOWN;
    // A press shows as DOWN for one poll, then HOLD; only a release after a hold shows UP.
    switch (state) {
    // Polls of down, down, up, up give DOWN, HOLD, UP, UNDEFINE; down, up gives DOWN, UNDEFINE.
    case KeyState::MOGA_KEY_UNDEFINE: state = pressed ? KeyState::MOGA_KEY_DOWN : KeyState::MOGA_KEY_UNDEFINE; break;
    case KeyState::MOGA_KEY_DOWN: state = pressed ? KeyState::MOGA_KEY_HOLD : KeyState::MOGA_KEY_UNDEFINE; break;
    case KeyState::MOGA_KEY_HOLD: state = pressed ? KeyState::MOGA_KEY_HOLD : KeyState::MOGA_KEY_UP; break;
    // UP lasts one poll whatever the value. A key pressed again in that poll shows DOWN one poll
    // later, if it is still held.
    case KeyState::MOGA_KEY_UP: state = KeyState::MOGA_KEY_UNDEFINE; break;
    }
}

KeyState VxControllerMogaAndroid::GetKeyState(MogaKey key) const {
    const std::size_t k = At(key);
    return k < static_cast<std::size_t>(kMogaKeyCount) ? mInputList[k] : KeyState::MOGA_KEY_UNDEFINE;
}

// Looks up in two steps, from action to controller key and from key to state; an action out of
// range reads UNDEFINE, which is neither pressed nor released.
KeyState VxControllerMogaAndroid::KeyStateOf(eKey key) const {
    const auto i = static_cast<std::size_t>(key);
    return i < mKeyCodeMap.size() ? GetKeyState(mKeyCodeMap[i]) : KeyState::MOGA_KEY_UNDEFINE;
}

// The value is the one stored by the last connected poll, and ResetInputs sets it to 0 when the
// connection is lost.
float VxControllerMogaAndroid::GetAxis(eAxis axis) const {
    const auto i = static_cast<std::size_t>(axis);
    return i < mAxisCodeMap.size() ? mAxisValue[At(mAxisCodeMap[i])] : 0.0f;
}

void VxControllerMogaAndroid::resumeController() {
    if (mController) mController.Call("onResume");
}

void VxControllerMogaAndroid::pauseController() {
    if (mController) mController.Call("onPause");
}

void VxControllerMogaAndroid::OnApplicationFocus(bool focused) {
    // The flag is kept even without a vendor object. It is separate from mWindowFocusState, which
    // Update reads from the activity.
    mFocused = focused;
    if (focused)
        resumeController();
    else
        pauseController();
}

void VxControllerMogaAndroid::Shutdown() {
    if (!mController) return;
    // The vendor object is told to exit while the reference still exists. Clearing it then makes a
    // second Shutdown, such as the destructor's, return at once, and later polls return false.
    mController.Call("exit");
    mController = nullptr;
}
