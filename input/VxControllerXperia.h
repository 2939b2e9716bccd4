#pragma once
// The back-end of the Sony Ericsson Xperia Play, whose game keypad slides out of the phone.
// While the keypad is out it is the current back-end and blocks the touch controls; the
// keypad's state is the Android configuration value "navigationHidden" of the current
// activity (1 out, 2 in), read through the Java bridge each frame. Main thread only.

#include "input/VxControllerBase.h"
#include "input/VxKeyMap.h"

#include "engine/bridge/AndroidJavaObject.h"

#include <string>
#include <string_view>

class VxControllerXperia : public VxControllerBase {
public:
    /// Saved as 1 or 0 at creation: the device passed the model test.
    static constexpr std::string_view c_prefsKey = "SonyEricssonDevice";

    /// The model test of the hub and of this back-end: "Sony Ericsson" and "R800" in the
    /// model text, or "Z1i" (plain, case-sensitive substrings).
    static bool IsXperiaModel(std::string_view model);

    /// Saves the model test, fetches the activity and its configuration once, logs the
    /// secondary touch surface and fills the key map.
    VxControllerXperia();

    std::string Name() const override { return "Xperia"; }
    eControllerType Type() const override { return eControllerType::Xperia; }
    /// The keypad is out.
    bool IsAvailable() const override { return mKeypadVisible; }
    bool IsUIDependant() const override { return false; }
    /// Escape raises onDeviceBack; on the Xperia the keypad's state follows the
    /// configuration value, and while it is out the keypad's releases navigate and confirm.
    void Update() override;
    /// Any key of the action's list held / released / pressed in this frame; an action
    /// without keys (Action7, Action10, Action11) reads false.
    bool GetKey(vxinput::eKey key) const override { return mKeyCodeMap.Held(key); }
    bool GetKeyUp(vxinput::eKey key) const override { return mKeyCodeMap.Up(key); }
    bool GetKeyDown(vxinput::eKey key) const override { return mKeyCodeMap.Down(key); }
    /// Some key or button is held and the keypad is out.
    bool HasActivity() const override;
    /// Some key or button of any device is held.
    bool HasKeyActivity() const override;

private:
    bool mKeypadVisible = false;
    int mSonyEricssonDevice = 0;
    engine::AndroidJavaObject mCurrentConfig;
    engine::AndroidJavaObject mActivity;
    VxKeyMap mKeyCodeMap;
};
