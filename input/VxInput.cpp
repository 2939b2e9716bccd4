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

void VxInput::ResetForTesting() { TestController().reset(); }
