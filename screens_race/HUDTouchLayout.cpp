#include "screens_race/HUDTouchLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ToggleButton.h"

#include <string>

namespace {

// One control: its parent (the hit rectangle's centre) and the pressed object on it.
// Positions are in world units from the right (x > 0) or left (x < 0) edge of the view and
// from its centre line (y); sizes are the pressed object's sprite size.
struct Place {
    const char* name;
    float fromEdgeX;
    float y;
    float width;
    float height;
    bool progressBar = false;
    float turnDegrees = 0.0f;
};

constexpr Place kPlaces[] = {
    {"EBRAKE", 10.0f, -7.0f, 2.5f, 2.5f},
    {"GASPEDAL", 2.0f, -6.0f, 2.5f, 4.0f},
    {"GASPEDAL_REVERSE_ARROW", 5.5f, -7.0f, 2.0f, 2.0f},
    // The bar fills from its left edge; a quarter turn makes it fill upwards.
    {"THROTTLEBAR_A", 2.0f, -3.0f, 6.0f, 1.2f, true, 90.0f},
    {"THROTTLE_REVERSE_ARROW_A", 5.5f, -7.0f, 1.5f, 1.0f},
    {"THROTTLEBAR_B", 2.0f, -3.0f, 6.0f, 1.2f, true, 90.0f},
    {"THROTTLE_REVERSE_ARROW_B", 5.5f, -7.0f, 1.5f, 1.0f},
    {"STEERING", -5.0f, -5.0f, 6.0f, 6.0f},
};

} // namespace

void HUDTouchLayout::Build(engine::GameObject& root, const engine::Camera& camera) {
    const float halfHeight = camera.OrthographicSize();
    const float halfWidth = halfHeight * camera.Aspect();
    for (const Place& place : kPlaces) {
        const std::string name = place.name;
        engine::GameObject* parent = engine::GameObject::Create("HUD_" + name);
        parent->GetTransform()->SetParent(root.GetTransform(), false);
        const float x = place.fromEdgeX >= 0.0f ? halfWidth - place.fromEdgeX : -halfWidth - place.fromEdgeX;
        parent->GetTransform()->SetLocalPosition(engine::Vector3(x, place.y, 0.0f));
        parent->GetTransform()->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, place.turnDegrees));

        engine::GameObject* pressed = engine::GameObject::Create(name);
        pressed->GetTransform()->SetParent(parent->GetTransform(), false);
        if (place.progressBar) {
            auto* bar = pressed->AddComponent<engine::ProgressBar>();
            bar->SetSize(place.width, place.height);
            bar->SetAnchor(engine::SpriteAnchor::MiddleCenter);
        } else {
            auto* button = pressed->AddComponent<engine::ToggleButton>();
            button->SetSize(place.width, place.height);
            button->SetAnchor(engine::SpriteAnchor::MiddleCenter);
            button->SetStates({"RELEASED", "PRESSED", "DISABLED"});
        }
    }
}
