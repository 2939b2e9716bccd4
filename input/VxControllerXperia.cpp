/*
 * Turns the slide state of a phone's game keypad into the choice of the current controller, and
 * the keypad's key releases into menu events. The constructor settles whether the device model
 * qualifies and keeps the activity's configuration object. Update then reads that object each
 * frame and compares it with mKeypadVisible, the state of the frame before, so that sliding out or
 * in is announced once. Key queries go through the map filled at construction, so the menu events
 * and the hub's callers share one mapping.
 */
#include "input/VxControllerXperia.h"

#include "foundation/store/PlayerPrefsExt.h"
#include "input/VxInput.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/text/NumberFormat.h"

using engine::Input;
using engine::KeyCode;
using vxinput::eInputNavigation;
using vxinput::eKey;

namespace {

// The Android configuration's navigationHidden values.
constexpr int kNavigationExposed = 1;
constexpr int kNavigationHidden = 2;

} // namespace

bool VxControllerXperia::IsXperiaModel(std::string_view model) {
    // R800 without the maker's name fails, while Z1i passes by itself; an empty model matches
    // neither.
    return (model.find("Sony Ericsson") != std::string_view::npos && model.find("R800") != std::string_view::npos) ||
           model.find("Z1i") != std::string_view::npos;
}

VxControllerXperia::VxControllerXperia() {
    const std::string key(c_prefsKey);
    if (IsXperiaModel(Input::DeviceModel())) {
        PlayerPrefsExt::SetInt(key, 1);
        mSonyEricssonDevice = 1;
        engine::Log::Info("This is SonyEricssonDevice!");
    } else {
        // Written on a failed test too, so that a 1 saved by an earlier run does not stay.
        PlayerPrefsExt::SetInt(key, 0);
        mSonyEricssonDevice = 0;
    }

    mActivity = CurrentActivity();
    if (mActivity) {
        const auto resources = mActivity.Call<engine::AndroidJavaObject>("getResources");
        if (resources) mCurrentConfig = resources.Call<engine::AndroidJavaObject>("getConfiguration");
        if (!mCurrentConfig)
            engine::Log::Warning("VxControllerXperia: the activity gives no resources' configuration; the game "
                                 "keypad reads as slid in.");
    }

    engine::Log::Info("Secondary touch: " + engine::FormatBool(Input::SecondaryTouchEnabled()) +
                      " Width: " + std::to_string(Input::SecondaryTouchWidth()) +
                      " Height: " + std::to_string(Input::SecondaryTouchHeight()));

    mKeyCodeMap.Set(eKey::Action0, KeyCode::JoystickButton0, KeyCode::RightShift);
    mKeyCodeMap.Set(eKey::Action1, KeyCode::JoystickButton1, KeyCode::LeftShift);
    mKeyCodeMap.Set(eKey::Action2, KeyCode::JoystickButton2);
    mKeyCodeMap.Set(eKey::Action3, KeyCode::JoystickButton3);
    mKeyCodeMap.Set(eKey::Action4, KeyCode::Return);
    mKeyCodeMap.Set(eKey::Action5, KeyCode::LeftArrow);
    mKeyCodeMap.Set(eKey::Action6, KeyCode::RightArrow);
    mKeyCodeMap.Set(eKey::Action8, KeyCode::UpArrow);
    mKeyCodeMap.Set(eKey::Action9, KeyCode::DownArrow);
    mKeyCodeMap.Set(eKey::Action12, KeyCode::Menu);
    mKeyCodeMap.Set(eKey::Action13, KeyCode::Escape);
}

void VxControllerXperia::Update() {
    // Ahead of the device test, so Escape works on other models and without an activity.
    if (Input::GetKeyUp(KeyCode::Escape)) OnDeviceBack();
    if (mSonyEricssonDevice != 1 || !mActivity) return;

    // Without a configuration the 0 matches neither constant and the keypad counts as hidden.
    const int navigationHidden = mCurrentConfig ? mCurrentConfig.Get<int>("navigationHidden") : 0;
    VxInput* hub = VxInput::Instance();
    if (navigationHidden == kNavigationExposed) {
        if (!mKeypadVisible) {
            if (hub) {
                // The hub switches before OnActive, so a handler that asks for the current
                // controller already finds this one.
                hub->SetController(Type());
                hub->SetTouchBlocked(true);
            }
            OnActive();
            engine::Log::Info("Activating " + Name());
        }
        mKeypadVisible = true;
        if (GetKeyUp(eKey::Action5)) OnNavigationChange(eInputNavigation::Left);
        if (GetKeyUp(eKey::Action6)) OnNavigationChange(eInputNavigation::Right);
        if (GetKeyUp(eKey::Action8)) OnNavigationChange(eInputNavigation::Up);
        if (GetKeyUp(eKey::Action9)) OnNavigationChange(eInputNavigation::Down);
        if (GetKeyUp(eKey::Action0)) OnOk();
        if (GetKeyUp(eKey::Action1)) OnCancel();
        if (GetKeyUp(eKey::Action4)) OnStart();
        if (GetKeyUp(eKey::Action12)) OnDeviceMenu();
    } else if (navigationHidden == kNavigationHidden) {
        // False from the start, so a game that begins with the keypad in raises no onInactive.
        if (mKeypadVisible) {
            OnInactive();
            if (hub) {
                hub->SetTouchBlocked(false);
                // Passing the own type skips this back-end, whose mKeypadVisible is still true
                // here.
                hub->SetAnotherController(Type());
            }
            engine::Log::Info("DeActivating " + Name());
        }
        mKeypadVisible = false;
    } else {
        // Neither out nor in (0 is "undefined" on Android): hidden, silently.
        mKeypadVisible = false;
    }
}

// The hub can make a back-end with activity current, so keys pressed while the keypad is in must
// not count.
bool VxControllerXperia::HasActivity() const { return Input::AnyKey() && mKeypadVisible; }

bool VxControllerXperia::HasKeyActivity() const { return Input::AnyKey(); }
