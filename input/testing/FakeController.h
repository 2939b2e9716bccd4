#pragma once
// A stand-in controller back-end for tests: availability, held keys, key edges, axes and
// activity are whatever the test sets, and the test can raise the back-end events as a device
// would. InstallFakeController puts one on the live input hub (making the core object first
// when there is none) as the current, active back-end.
//
//   drift::testing::FakeController& pad = drift::testing::InstallFakeController();
//   pad.Hold(VxInput::eKey::Action0);       // accelerates from now on
//   pad.Release(VxInput::eKey::Action4);    // GetKeyUp(Action4) for the next frame
//   Frame();
//
// Main thread only.

#include "foundation/plugin/VxCore.h"
#include "input/VxControllerBase.h"
#include "input/VxInput.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace drift::testing {

class FakeController : public VxControllerBase {
public:
    using eKey = vxinput::eKey;
    using eAxis = vxinput::eAxis;

    /// Reports `type` and its name (HID by default).
    explicit FakeController(eControllerType type = eControllerType::HID) : m_type(type) {}

    std::string Name() const override { return std::string(ControllerTypeName(m_type)); }
    bool IsAvailable() const override { return m_available; }
    bool IsUIDependant() const override { return false; }
    eControllerType Type() const override { return m_type; }
    /// Counts the hub's polls; edges from Press and Release end after the first poll that saw them.
    void Update() override {
        ++m_updates;
        for (std::size_t i = 0; i < m_edgesUntil.size(); ++i) {
            if (m_updates > m_edgesUntil[i]) m_pressed[i] = m_released[i] = false;
        }
    }
    bool GetKey(eKey key) const override { return At(m_held, key); }
    bool GetKeyUp(eKey key) const override { return At(m_released, key); }
    bool GetKeyDown(eKey key) const override { return At(m_pressed, key); }
    float GetAxis(eAxis axis) const override {
        const auto i = static_cast<std::size_t>(axis);
        return i < m_axes.size() ? m_axes[i] : 0.0f;
    }
    /// The value SetActivity gave; unset, the base rules over the keys and axes.
    bool HasActivity() const override { return m_activity ? *m_activity : VxControllerBase::HasActivity(); }

    // ---- What the test sets ----
    void SetAvailable(bool available) { m_available = available; }
    /// Available and with the hub's activity flag set, or neither.
    void SetActive(bool active) {
        m_available = active;
        SetActivityState(active);
    }
    /// Held from now on (no press edge).
    void Hold(eKey key, bool held = true) { Set(m_held, key, held); }
    /// Held, and pressed in the next frame.
    void Press(eKey key) {
        Set(m_held, key, true);
        SetEdge(key, true, false);
    }
    /// No longer held, and released in the next frame.
    void Release(eKey key) {
        Set(m_held, key, false);
        SetEdge(key, false, true);
    }
    /// Any value, not-a-number included.
    void SetAxis(eAxis axis, float value) {
        if (const auto i = static_cast<std::size_t>(axis); i < m_axes.size()) m_axes[i] = value;
    }
    /// Overrides HasActivity; std::nullopt gives back the base rules.
    void SetActivity(std::optional<bool> activity) { m_activity = activity; }
    /// Polls by the hub so far.
    int Updates() const { return m_updates; }

    // ---- The events, raised as a device would ----
    using VxControllerBase::OnActive;
    using VxControllerBase::OnCancel;
    using VxControllerBase::OnDeviceBack;
    using VxControllerBase::OnDeviceMenu;
    using VxControllerBase::OnFocusChange;
    using VxControllerBase::OnInactive;
    using VxControllerBase::OnNavigationChange;
    using VxControllerBase::OnOk;
    using VxControllerBase::OnSelect;
    using VxControllerBase::OnStart;

private:
    template <class A>
    static bool At(const A& flags, eKey key) {
        const auto i = static_cast<std::size_t>(key);
        return i < flags.size() && flags[i];
    }
    template <class A>
    static void Set(A& flags, eKey key, bool value) {
        if (const auto i = static_cast<std::size_t>(key); i < flags.size()) flags[i] = value;
    }

    // Each key's edge lasts for the next poll only, whatever the other keys do.
    void SetEdge(eKey key, bool pressed, bool released) {
        const auto i = static_cast<std::size_t>(key);
        if (i >= m_edgesUntil.size()) return;
        m_pressed[i] = pressed;
        m_released[i] = released;
        m_edgesUntil[i] = m_updates + 1;
    }

    eControllerType m_type;
    bool m_available = true;
    std::array<bool, kKeyCount> m_held{}, m_pressed{}, m_released{};
    std::array<float, kAxisCount> m_axes{};
    std::optional<bool> m_activity;
    int m_updates = 0;
    std::array<int, kKeyCount> m_edgesUntil{};
};

/// The first stand-in on the live hub, or nullptr (also without a hub).
inline FakeController* FindFakeController() {
    VxInput* hub = VxInput::INSTANCE.Get();
    if (!hub) return nullptr;
    for (const auto& controller : hub->Controllers())
        if (auto* fake = dynamic_cast<FakeController*>(controller.get())) return fake;
    return nullptr;
}

/// The stand-in of `type` on the live hub (VxCore::Instance().Create() first when there is no
/// hub), appended when there is none yet, then made the current back-end and active. The hub
/// owns it; it goes with the hub (the runtime's reset).
inline FakeController& InstallFakeController(eControllerType type = eControllerType::HID) {
    if (!VxInput::INSTANCE.Get()) VxCore::Instance().Create();
    VxInput* hub = VxInput::INSTANCE.Get();
    if (!hub) throw std::runtime_error("InstallFakeController: VxCore::Create made no input hub");
    FakeController* fake = nullptr;
    for (const auto& controller : hub->Controllers()) {
        auto* candidate = dynamic_cast<FakeController*>(controller.get());
        if (candidate && candidate->Type() == type) fake = candidate;
        if (fake) break;
    }
    if (!fake) fake = static_cast<FakeController*>(&hub->AddController(std::make_unique<FakeController>(type)));
    fake->SetActive(true);
    hub->SetCurrentControllerForTesting(*fake);
    return *fake;
}

} // namespace drift::testing
