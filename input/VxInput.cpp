#include "input/VxInput.h"

#include <algorithm>

// The hub has no controller back-end yet, so the touch screen is always the active input
// and no axis or key of a controller reads as used. A test may stand in a controller.

namespace {

std::optional<VxInput::ControllerForTesting>& TestController() {
    static std::optional<VxInput::ControllerForTesting> controller;
    return controller;
}

} // namespace

VxInput::VxInput() = default;
VxInput::~VxInput() = default;

VxInput* VxInput::Instance() { return INSTANCE.Get(); }
bool VxInput::IsDesktopPlatform() { return false; }
void VxInput::Awake() { INSTANCE = this; }
void VxInput::Update() {}
void VxInput::OnDestroy() {}
void VxInput::OnApplicationQuit() { m_appIsQuitting = true; }
bool VxInput::IsActive(eControllerType) { return false; }
bool VxInput::HasAnyTouch() { return false; }
bool VxInput::GetKeyUp(eKey) { return false; }
engine::Vector2 VxInput::GetStick(float, float) { return {}; }
engine::Vector2 VxInput::LeftStick() { return {}; }
engine::Vector2 VxInput::RightStick() { return {}; }
bool VxInput::AnyControllerHadActivity() const { return false; }
bool VxInput::IsInputAvailable() const { return AnyActiveController(); }
bool VxInput::IsTouchDependant() const { return true; }
void VxInput::SetController(const std::string&) {}
void VxInput::SetController(eControllerType) {}
void VxInput::SetAnotherController(eControllerType) {}
VxControllerBase* VxInput::GetController(eControllerType) const { return nullptr; }
VxControllerBase* VxInput::GetController(const std::string&) const { return nullptr; }
void VxInput::ResetEverHadActivity() {}
VxControllerBase& VxInput::AddController(std::unique_ptr<VxControllerBase> controller) {
    m_arControllers.push_back(std::move(controller));
    return *m_arControllers.back();
}

bool VxInput::AnyActiveController() {
    const auto& controller = TestController();
    return controller && controller->active;
}

float VxInput::GetAxis(eAxis axis) {
    const auto& controller = TestController();
    const int index = static_cast<int>(axis);
    if (!controller || index < 0 || index >= kAxisCount) return 0.0f;
    return controller->axes[static_cast<std::size_t>(index)];
}

bool VxInput::GetKey(eKey key) {
    const auto& controller = TestController();
    const int index = static_cast<int>(key);
    if (!controller || index < 0 || index >= kKeyCount) return false;
    return controller->keys[static_cast<std::size_t>(index)];
}

bool VxInput::AnyKey() {
    const auto& controller = TestController();
    return controller && std::any_of(controller->keys.begin(), controller->keys.end(), [](bool held) { return held; });
}

void VxInput::SetControllerForTesting(std::optional<ControllerForTesting> controller) {
    TestController() = controller;
}

void VxInput::ResetForTesting() {
    TestController().reset();
    m_appIsQuitting = false;
}
