#pragma once
// The base of every controller back-end the input hub owns: the events a back-end raises
// from its per-frame Update, the default platform names of the action keys and axes, and
// the rules by which a back-end counts as active. A back-end is a plain object; the hub
// creates it, polls it once per frame and queries it. Main thread only.

#include "input/VxInputEnums.h"
#include "input/eControllerType.h"

#include "engine/bridge/AndroidJavaObject.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"

#include <array>
#include <string>
#include <string_view>

class VxControllerBase {
public:
    using VxControllerEvent = engine::Event<>;
    using VxControllerBoolEvent = engine::Event<bool>;
    using VxControllerNavEvent = engine::Event<vxinput::eInputNavigation>;

    static constexpr int kKeyCount = static_cast<int>(vxinput::eKey::Qty);
    static constexpr int kAxisCount = static_cast<int>(vxinput::eAxis::Qty);

    /// Resolves the default names once, so the per-frame reads go by key code and index.
    VxControllerBase();
    virtual ~VxControllerBase() = default;
    VxControllerBase(const VxControllerBase&) = delete;
    VxControllerBase& operator=(const VxControllerBase&) = delete;

    /// "joystick button 0" .. "joystick button 16"; index = action key (0..13 reachable).
    static const std::array<std::string, 17> arDefaultActionNames;
    /// "Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3", "Vertical3", and
    /// four empty names (those axes always read 0).
    static const std::array<std::string, 10> arDefaultAxisNames;
    /// An axis deflected strictly beyond this counts as activity.
    static constexpr float VXINPUT_MIN_AXIS_FOR_ACTIVITY = 0.25f;
    /// The Java class whose static "currentActivity" is the running Android activity.
    static constexpr std::string_view c_playerClassName = "org.driftracer.engine.Player";
    /// The running Android activity through the Java bridge; the null object without one
    /// (every platform but Android).
    static engine::AndroidJavaObject CurrentActivity();

    // ---- What each back-end says of itself ----
    /// The enumerator name of Type().
    virtual std::string Name() const = 0;
    /// The device is present and usable.
    virtual bool IsAvailable() const = 0;
    virtual bool IsUIDependant() const = 0;
    virtual eControllerType Type() const = 0;

    /// Polls the device and raises the events; once per frame, by the hub.
    virtual void Update() {}
    /// Held / released in this frame / pressed in this frame. The base reads the default
    /// button name of the key; an empty name reads false.
    virtual bool GetKey(vxinput::eKey key) const;
    virtual bool GetKeyUp(vxinput::eKey key) const;
    virtual bool GetKeyDown(vxinput::eKey key) const;
    /// The base reads the default axis name; an empty name reads 0.
    virtual float GetAxis(vxinput::eAxis axis) const;
    /// HasKeyActivity() or HasAxisActivity().
    virtual bool HasActivity() const;
    /// Some axis, through this back-end's GetAxis, deflected strictly beyond 0.25.
    virtual bool HasAxisActivity() const;
    /// The activity flag the hub keeps (set by its activity pass, cleared by a touch).
    virtual bool HadActivity() const { return m_hadActivity; }
    virtual void SetActivityState(bool hadActivity) { m_hadActivity = hadActivity; }
    /// Some action key, through this back-end's GetKeyDown, pressed in this frame (held
    /// keys do not count).
    virtual bool HasKeyActivity() const;

    // ---- Events (the hub's bind operations fill them) ----
    VxControllerEvent onOk;
    VxControllerEvent onCancel;
    VxControllerEvent onStart;
    VxControllerEvent onSelect;
    VxControllerEvent onActive;
    VxControllerEvent onInactive;
    VxControllerEvent onDeviceMenu;
    VxControllerEvent onDeviceBack;
    VxControllerNavEvent onNavigation;
    VxControllerBoolEvent onFocusChange;

protected:
    void OnOk() { onOk.Raise(); }
    void OnCancel() { onCancel.Raise(); }
    void OnStart() { onStart.Raise(); }
    void OnSelect() { onSelect.Raise(); }
    void OnActive() { onActive.Raise(); }
    void OnInactive() { onInactive.Raise(); }
    void OnDeviceMenu() { onDeviceMenu.Raise(); }
    void OnDeviceBack() { onDeviceBack.Raise(); }
    void OnFocusChange(bool focusState) { onFocusChange.Raise(focusState); }
    void OnNavigationChange(vxinput::eInputNavigation nDirection) { onNavigation.Raise(nDirection); }

    bool m_hadActivity = false;

private:
    std::array<engine::KeyCode, kKeyCount> m_defaultActionKeys{};
    std::array<int, kAxisCount> m_defaultAxisIndices{};
};
