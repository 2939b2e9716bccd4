#include "input/VxInput.h"

#include "input/VxControllerAmazon.h"
#include "input/VxControllerHIDJoystick.h"
#include "input/VxControllerKeyboard.h"
#include "input/VxControllerXperia.h"
#include "services/device/VxEtcetera.h"

#include "engine/core/Log.h"
#include "engine/data/Application.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

using engine::Input;

namespace {

// The queries run in every physics step: the live hub without a warning, by handle.
VxInput* Live() { return VxInput::INSTANCE.Get(); }

} // namespace

VxInput::VxInput() = default;
VxInput::~VxInput() = default;

VxInput* VxInput::Instance() {
    VxInput* hub = Live();
    if (!hub && !m_appIsQuitting)
        engine::Log::Warning("INSTANCE NULL - Forgot to init VxCore? VxInput.Instance: no input hub before "
                             "VxCore::Create; the call does nothing.");
    return hub;
}

bool VxInput::IsDesktopPlatform() {
    using engine::RuntimePlatform;
    switch (engine::Application::Platform()) {
    case RuntimePlatform::LinuxPlayer:
    case RuntimePlatform::LinuxEditor:
    case RuntimePlatform::OSXPlayer:
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor: return true;
    default: return false;
    }
}

// ---- Lifecycle ----

void VxInput::Awake() {
    // No duplicate check: VxCore makes the core object once.
    INSTANCE = this;
    if (VxPlugin::VxEtcetera::IsAmazonFireTV())
        AddController(std::make_unique<VxControllerAmazon>());
    else if (VxControllerXperia::IsXperiaModel(Input::DeviceModel()))
        AddController(std::make_unique<VxControllerXperia>());
    else
        AddController(std::make_unique<VxControllerHIDJoystick>());
    // Without it a desktop player with no pad could not steer: tilt is the default steering.
    if (IsDesktopPlatform()) AddController(std::make_unique<VxControllerKeyboard>());
}

void VxInput::Update() {
    // 1. The per-frame handlers (screens re-highlight their item).
    onUpdate.Raise();

    // 2. The back-ends poll their devices and raise their own events.
    //    By index: a handler may append a back-end (tests do), which moves the list.
    for (std::size_t i = 0; i < m_arControllers.size(); ++i) m_arControllers[i]->Update();

    // 3. Activity pass: only a listener makes it count, so without one no flag is set and
    //    the current back-end stays.
    if (!onActivity.IsEmpty()) {
        for (std::size_t i = 0; i < m_arControllers.size(); ++i) {
            VxControllerBase& controller = *m_arControllers[i];
            if (!controller.HasActivity() || controller.HadActivity()) continue;
            engine::Log::Info(controller.Name());
            onActivity.Raise(controller.HadActivity());
            controller.SetActivityState(true);
            m_curController = &controller;
        }
    }

    // 4. A finger on the screen keeps the menus on the touch screen.
    const bool touched = Input::TouchCount() > 0;
    if (touched) m_nInputMode = eInputMode::Touchscreen;

    // 5. A touch or a click hands over to the touch screen: the activity notes are cleared,
    //    so a controller used in the same frame counts again only in a later one. Where the
    //    mouse stands in for a finger, its button held and its release frame count as a finger
    //    resting and lifting: the touch controls, which come back only in a touched frame after
    //    the notes were cleared, return after a click as after a tap.
    const bool mouseTouch = Input::GetMouseButtonDown(0) ||
                            (IsDesktopPlatform() && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)));
    if (!onTouch.IsEmpty() && (touched || mouseTouch)) {
        onTouch.Raise();
        ResetEverHadActivity();
    }
}

void VxInput::OnDestroy() {
    if (Live() == this) INSTANCE = nullptr;
    m_curController = nullptr;
}

void VxInput::OnApplicationQuit() { m_appIsQuitting = true; }

// ---- Static queries ----

bool VxInput::AnyActiveController() {
    const VxInput* hub = Live();
    return hub && hub->IsInputAvailable();
}

bool VxInput::IsActive(eControllerType type) {
    const VxInput* hub = Live();
    const VxControllerBase* current = hub ? hub->m_curController : nullptr;
    return current && current->Type() == type && current->IsAvailable();
}

bool VxInput::HasAnyTouch() { return Input::TouchCount() > 0; }

bool VxInput::AnyKey() {
    const VxInput* hub = Live();
    if (!hub) return false;
    return std::any_of(hub->m_arControllers.begin(), hub->m_arControllers.end(),
                       [](const auto& c) { return c->HasActivity(); });
}

bool VxInput::GetKey(eKey key) {
    const VxInput* hub = Live();
    if (!hub) return false;
    return std::any_of(hub->m_arControllers.begin(), hub->m_arControllers.end(),
                       [key](const auto& c) { return c->GetKey(key); });
}

bool VxInput::GetKeyUp(eKey key) {
    const VxInput* hub = Live();
    if (!hub) return false;
    return std::any_of(hub->m_arControllers.begin(), hub->m_arControllers.end(),
                       [key](const auto& c) { return c->GetKeyUp(key); });
}

float VxInput::GetAxis(eAxis axis) {
    const VxInput* hub = Live();
    if (!hub) return 0.0f;
    // A back-end whose axis is undefined (not a number) gives way to the next, as one at rest does.
    for (const auto& controller : hub->m_arControllers) {
        const float value = controller->GetAxis(axis);
        if (value != 0.0f && !std::isnan(value)) return value;
    }
    return 0.0f;
}

engine::Vector2 VxInput::GetStick(float zeroX, float zeroY) {
    if (!Input::SecondaryTouchEnabled()) return {};
    const auto side = static_cast<float>(Input::SecondaryTouchHeight());
    if (side <= 0.0f) return {};
    const int count = Input::SecondaryTouchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Vector2 p = Input::GetSecondaryTouch(i).position;
        if (p.x < zeroX || p.x > zeroX + side) continue;
        return {(p.x - zeroX) / side * 2.0f - 1.0f, -((p.y - zeroY) / side * 2.0f - 1.0f)};
    }
    return {};
}

engine::Vector2 VxInput::LeftStick() { return GetStick(0.0f, 0.0f); }

engine::Vector2 VxInput::RightStick() {
    return GetStick(static_cast<float>(Input::SecondaryTouchWidth() - Input::SecondaryTouchHeight()), 0.0f);
}

// ---- Operations of the hub ----

bool VxInput::AnyControllerHadActivity() const {
    return std::any_of(m_arControllers.begin(), m_arControllers.end(), [](const auto& c) { return c->HadActivity(); });
}

bool VxInput::IsInputAvailable() const {
    return AnyControllerHadActivity() &&
           std::any_of(m_arControllers.begin(), m_arControllers.end(), [](const auto& c) { return c->IsAvailable(); });
}

bool VxInput::IsTouchDependant() const {
    const auto mode = static_cast<std::size_t>(m_nInputMode);
    return mode < arInputModeHasUI.size() && arInputModeHasUI[mode];
}

void VxInput::SetController(const std::string& name) {
    engine::Log::Info("SetController: " + name);
    for (const auto& controller : m_arControllers) {
        if (controller->Name() == name) {
            m_curController = controller.get();
            return;
        }
    }
    std::string known;
    for (const auto& controller : m_arControllers) known += (known.empty() ? "" : ", ") + controller->Name();
    engine::Log::Error("Controller [" + name + "] not found! SetController: the back-ends are " +
                       (known.empty() ? std::string("none") : known) + "; the current one stays " +
                       (m_curController ? m_curController->Name() : std::string("none")) + ".");
}

void VxInput::SetController(eControllerType type) {
    const std::string name(ControllerTypeName(type));
    engine::Log::Info(name);
    SetController(name);
}

void VxInput::SetAnotherController(eControllerType type) {
    for (const auto& controller : m_arControllers) {
        if (controller->Type() != type && controller->IsAvailable()) {
            m_curController = controller.get();
            return;
        }
    }
}

VxControllerBase* VxInput::GetController(eControllerType type) const {
    return GetController(std::string(ControllerTypeName(type)));
}

VxControllerBase* VxInput::GetController(const std::string& name) const {
    for (const auto& controller : m_arControllers)
        if (controller->Name() == name) return controller.get();
    return nullptr;
}

void VxInput::ResetEverHadActivity() {
    for (const auto& controller : m_arControllers) controller->SetActivityState(false);
}

VxControllerBase& VxInput::AddController(std::unique_ptr<VxControllerBase> controller) {
    if (!controller) throw std::invalid_argument("VxInput.AddController: no back-end given; the list stays as it was");
    m_arControllers.push_back(std::move(controller));
    return *m_arControllers.back();
}

// ---- Tests ----

void VxInput::SetCurrentControllerForTesting(VxControllerBase& controller) {
    for (const auto& owned : m_arControllers) {
        if (owned.get() == &controller) {
            m_curController = owned.get();
            return;
        }
    }
    engine::Log::Error("VxInput.SetCurrentControllerForTesting: " + controller.Name() +
                       " is not a back-end of this hub; the current one stays.");
}

void VxInput::ResetForTesting() {
    // INSTANCE needs no reset: it reads as none once the runtime's reset destroyed the hub.
    m_appIsQuitting = false;
}
