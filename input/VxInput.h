#pragma once
// The input hub: the one component through which the game reads game controllers and
// device keys. It lives on the persistent core object that VxCore::Create makes, once for
// the whole process, and owns the controller back-ends: the device's own one, made at
// creation (Fire TV, else Xperia Play, else any listed game pad), and on a desktop platform
// the keyboard after it. Each frame, in the Update pass (the core object is made before any
// scene object, so before the controls and the display read it), it raises its update event,
// polls the back-ends (which raise their events), notes the first activity of a back-end since
// the last touch of the screen (only while an activity handler is bound) and, on a touch or
// click (while a touch handler is bound), clears those notes again.
//
// The queries and event bindings are static and act on the live hub: without one a query
// answers false or 0 and a binding is a logged warning. Main thread only.

#include "input/VxControllerBase.h"
#include "input/VxInputEnums.h"
#include "input/eControllerType.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class VxInput : public engine::MonoBehaviour {
    ENGINE_CLASS(VxInput, engine::MonoBehaviour)
public:
    using eKey = vxinput::eKey;
    using eAxis = vxinput::eAxis;
    using eInputMode = vxinput::eInputMode;
    using eInputNavigation = vxinput::eInputNavigation;
    using VxControllerEvent = VxControllerBase::VxControllerEvent;
    using VxControllerBoolEvent = VxControllerBase::VxControllerBoolEvent;
    using VxControllerNavEvent = VxControllerBase::VxControllerNavEvent;

    static constexpr int kKeyCount = static_cast<int>(eKey::Qty);
    static constexpr int kAxisCount = static_cast<int>(eAxis::Qty);

    VxInput();
    ~VxInput() override;

    /// The live hub; none before VxCore::Create.
    static inline engine::Handle<VxInput> INSTANCE;
    /// Set once the application quits; Instance() then stops warning.
    static inline bool m_appIsQuitting = false;
    /// Whether each input mode shows touch controls (Touchscreen yes, Devices no).
    static constexpr std::array<bool, 2> arInputModeHasUI{true, false};

    /// The live hub; without one (and unless the application quits) a warning
    /// "INSTANCE NULL - Forgot to init VxCore?" and none.
    static VxInput* Instance();

    /// The platforms on which the mouse stands in for touches and the keyboard back-end is
    /// added: the Linux player and editor, the macOS player and editor, the Windows editor.
    static bool IsDesktopPlatform();

    // ---- Lifecycle (engine) ----
    /// Registers the hub (INSTANCE) and creates its back-ends.
    void Awake() override;
    /// The frame step: update event, back-end polls, activity pass, touch pass.
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // ---- Static queries over the live hub ----
    /// A hub exists, some back-end had activity since the last touch, and some back-end is
    /// available.
    static bool AnyActiveController();
    /// The current back-end is of `type` and available.
    static bool IsActive(eControllerType type);
    /// At least one finger is on the screen.
    static bool HasAnyTouch();
    /// Some back-end shows activity in this frame.
    static bool AnyKey();
    /// Some back-end holds / released in this frame the key.
    static bool GetKey(eKey key);
    static bool GetKeyUp(eKey key);
    /// The first back-end's value that is neither 0 nor not-a-number; else 0. Read in every
    /// physics step: no allocation, no logging, no look-up by name.
    static float GetAxis(eAxis axis);
    /// Virtual sticks on a secondary touch pad: the first touch in the square of the pad's
    /// height from zeroX, as -1..1 on both axes; (0, 0) without one.
    static engine::Vector2 GetStick(float zeroX, float zeroY);
    static engine::Vector2 LeftStick();
    static engine::Vector2 RightStick();

    // ---- Operations of the hub ----
    bool AnyControllerHadActivity() const;
    /// AnyActiveController() for this hub.
    bool IsInputAvailable() const;
    /// Whether the current input mode shows touch controls.
    bool IsTouchDependant() const;
    VxControllerBase* CurrentController() const { return m_curController; }
    eInputMode InputMode() const { return m_nInputMode; }
    bool TouchBlocked() const { return m_isTouchBlocked; }
    void SetTouchBlocked(bool blocked) { m_isTouchBlocked = blocked; }
    /// The first back-end with that name becomes current; none: the error
    /// "Controller [name] not found!" and no change.
    void SetController(const std::string& name);
    /// Logs the type's name, then SetController(name).
    void SetController(eControllerType type);
    /// The first available back-end of another type becomes current; none: no change, even
    /// when the current one is no longer available.
    void SetAnotherController(eControllerType type);
    /// The back-end with that name (or type name), or none.
    VxControllerBase* GetController(eControllerType type) const;
    VxControllerBase* GetController(const std::string& name) const;
    /// Clears every back-end's activity flag.
    void ResetEverHadActivity();
    /// The back-ends in poll order.
    const std::vector<std::unique_ptr<VxControllerBase>>& Controllers() const { return m_arControllers; }
    /// Appends a back-end (the keyboard on the desktop; tests add stand-in devices); none is
    /// a std::invalid_argument and no change.
    VxControllerBase& AddController(std::unique_ptr<VxControllerBase> controller);

    // ---- Event bindings (static; the hub's own events, or every back-end's) ----
    template <class R, class M> static void BindUpdateEvent(R* r, M R::*m) { if (auto* h = Instance()) h->onUpdate.Bind(r, m); }
    template <class R, class M> static void UnbindUpdateEvent(R* r, M R::*m) { if (auto* h = INSTANCE.Get()) h->onUpdate.Unbind(r, m); }
    template <class R, class M> static void BindListenToActivity(R* r, M R::*m) { if (auto* h = Instance()) h->onActivity.Bind(r, m); }
    template <class R, class M> static void UnbindListenToActivity(R* r, M R::*m) { if (auto* h = INSTANCE.Get()) h->onActivity.Unbind(r, m); }
    template <class R, class M> static void BindListenToTouch(R* r, M R::*m) { if (auto* h = Instance()) h->onTouch.Bind(r, m); }
    template <class R, class M> static void UnbindListenToTouch(R* r, M R::*m) { if (auto* h = INSTANCE.Get()) h->onTouch.Unbind(r, m); }
#define VXINPUT_BACKEND_BINDING(Name, field)                                                                   \
    template <class R, class M> static void Bind##Name(R* r, M R::*m) {                                      \
        if (auto* h = Instance())                                                                            \
            for (auto& c : h->m_arControllers) c->field.Bind(r, m);                                          \
    }                                                                                                        \
    template <class R, class M> static void Unbind##Name(R* r, M R::*m) {                                    \
        if (auto* h = INSTANCE.Get())                                                                        \
            for (auto& c : h->m_arControllers) c->field.Unbind(r, m);                                        \
    }
    VXINPUT_BACKEND_BINDING(StartEvent, onStart)
    VXINPUT_BACKEND_BINDING(SelectEvent, onSelect)
    VXINPUT_BACKEND_BINDING(NavigateEvent, onNavigation)
    VXINPUT_BACKEND_BINDING(OkEvent, onOk)
    VXINPUT_BACKEND_BINDING(CancelEvent, onCancel)
    VXINPUT_BACKEND_BINDING(ActiveEvent, onActive)
    VXINPUT_BACKEND_BINDING(InactiveEvent, onInactive)
    VXINPUT_BACKEND_BINDING(DeviceMenuEvent, onDeviceMenu)
    VXINPUT_BACKEND_BINDING(DeviceBackEvent, onDeviceBack)
    VXINPUT_BACKEND_BINDING(FocusEvent, onFocusChange)
#undef VXINPUT_BACKEND_BINDING

    /// Raised once per frame before the back-ends are polled.
    VxControllerEvent onUpdate;
    /// Raised with the back-end's earlier flag when a back-end shows its first activity
    /// since the last touch.
    VxControllerBoolEvent onActivity;
    /// Raised in every frame with a finger on the screen or a primary mouse press; on a desktop
    /// platform also while the primary button is held and in the frame it is released.
    VxControllerEvent onTouch;

    // ---- Tests ----
    /// Makes `controller`, one of this hub's back-ends, the current one (tests install stand-in
    /// devices with it); a back-end of no hub of this one is a logged error and no change.
    void SetCurrentControllerForTesting(VxControllerBase& controller);
    /// Process-wide state back to its start (the test fixture calls it before and after each test).
    static void ResetForTesting();

private:
    VxControllerBase* m_curController = nullptr;
    std::vector<std::unique_ptr<VxControllerBase>> m_arControllers;
    eInputMode m_nInputMode = eInputMode::Touchscreen;
    bool m_isTouchBlocked = false;
};
