/*
 * Builds the tree of objects behind the touch controls: for each control a root placed on the
 * layout, and below it centred leaves that hold the sprites. Build takes the plain buttons from a
 * table, then adds the two throttles and the steering control. Child creates and parents each
 * object, ControlRoot gets the root's name and place from the layout editor's own functions, and
 * AddButton and AddThrottle put the components on the leaves.
 */
#include "screens_race/HUDTouchLayout.h"

#include "foundation/game/CONST.h"
#include "input/UIEditModeHandler.h"
#include "ui/HudArt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ToggleButton.h"

#include <string>

namespace {

/// Sizes of the pressed objects' sprites, layout units.
struct Size {
    float width;
    float height;
};

/// A bar 6 long and 1.2 thick, turned upright, its centre this far above the throttle root;
/// the reverse arrow this far below.
constexpr Size kBar{6.0f, 1.2f};
// Turned upright, the bar reaches 3 units each way from its centre, so from -2.2 to 3.8 about the
// throttle root. The arrow, 1 high at -3.2, ends at -2.7, which leaves half a unit between them.
constexpr float kBarAbove = 0.8f;
constexpr Size kThrottleArrow{1.5f, 1.0f};
constexpr float kArrowBelow = 3.2f;

// The parent is set before the position, so that `local` counts from the parent.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->GetTransform()->SetParent(parent.GetTransform(), false);
    child->GetTransform()->SetLocalPosition(local);
    return child;
}

void AddButton(engine::GameObject& object, Size size, engine::Camera& camera, const char* frame) {
    auto* button = object.AddComponent<engine::ToggleButton>();
    HudArt::Dress(*button, frame);
    button->SetSize(size.width, size.height);
    button->SetAnchor(engine::SpriteAnchor::MiddleCenter);
    // The order matters: a state is addressed by its place in this list, 0 for released and 1 for
    // pressed.
    button->SetStates({"RELEASED", "PRESSED", "DISABLED"});
    button->SetRenderCamera(&camera);
}

engine::GameObject* ControlRoot(engine::GameObject& layout, eEditControl control) {
    // The editor's phone defaults; the editor itself places them for the device.
    return Child(layout, UIEditModeHandler::RootName(control),
                 UIEditModeHandler::DefaultPosition(control, CONST::GAME_UI, false));
}

// Both throttles use the same names for the bar's and the arrow's parents; only the leaves carry
// the suffix, so a search by leaf name tells A from B.
void AddThrottle(engine::GameObject& layout, eEditControl control, const char* suffix, engine::Camera& camera) {
    engine::GameObject* root = ControlRoot(layout, control);
    engine::GameObject* barRoot = Child(*root, "THROTTLEBAR_ROOT", engine::Vector3(0.0f, kBarAbove, 0.0f));
    engine::GameObject* barObject = Child(*barRoot, std::string("THROTTLEBAR_") + suffix, engine::Vector3::zero);
    // The bar fills from its left edge; a quarter turn makes it fill upwards.
    barObject->GetTransform()->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, 90.0f));
    auto* bar = barObject->AddComponent<engine::ProgressBar>();
    // The size is given as before the turn: the width of 6 becomes the bar's height on screen.
    bar->SetSize(kBar.width, kBar.height);
    bar->SetAnchor(engine::SpriteAnchor::MiddleCenter);
    bar->SetRenderCamera(&camera);
    HudArt::Dress(*bar, HudArt::kThrottleBar);
    engine::GameObject* arrowRoot = Child(*root, "THROTTLE_REVERSE_ARROW", engine::Vector3(0.0f, -kArrowBelow, 0.0f));
    AddButton(*Child(*arrowRoot, std::string("THROTTLE_REVERSE_ARROW_") + suffix, engine::Vector3::zero), kThrottleArrow,
              camera, HudArt::kThrottleReverse);
}

} // namespace

void HUDTouchLayout::Build(engine::GameObject& root, engine::Camera& camera) {
    struct Button {
        eEditControl control;
        const char* name;
        Size size;
        const char* frame;
    };
    constexpr Button kButtons[] = {
        {eEditControl::ebreak, "EBRAKE", {2.5f, 2.5f}, HudArt::kEBrake},
        {eEditControl::gaspedal, "GASPEDAL", {2.5f, 4.0f}, HudArt::kGasPedal},
        {eEditControl::gaspedalRev, "GASPEDAL_REVERSE_ARROW", {2.0f, 2.0f}, HudArt::kReverse},
    };
    for (const Button& b : kButtons) AddButton(*Child(*ControlRoot(root, b.control), b.name, engine::Vector3::zero), b.size, camera,
                  b.frame);
    AddThrottle(root, eEditControl::throttleA, "A", camera);
    AddThrottle(root, eEditControl::throttleB, "B", camera);
    AddButton(*Child(*ControlRoot(root, eEditControl::steering), "STEERING", engine::Vector3::zero), {6.0f, 6.0f},
              camera, HudArt::kSteering);
}
