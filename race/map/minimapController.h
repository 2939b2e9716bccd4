#pragma once
// A fixed track map on the race display: the toggle sprite "HUD_MINI_MAP" shows one picture
// per track (its state index is the track), and the player's and the opponent's markers
// ("HUD_MINIMAP_POSITION_MARKER", "HUD_MINIMAP_OPPONENT_MARKER") are placed on it from the
// cars' world positions between the scene's locators and turned to their headings. No code
// adds it; it works where a layout carries it. Set-up at Start, markers in the late pass.
// Main thread only.

#include "race/map/MapLocators.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Sprite;
class ToggleButton;
class Transform;
} // namespace engine

class minimapController : public engine::MonoBehaviour {
    ENGINE_CLASS(minimapController, engine::MonoBehaviour)
public:
    minimapController() = default;
    static void Describe(engine::ClassBuilder<minimapController>& c);

    /// Finds the map below this object (depth first); without it the error "Cannot find
    /// minimap in scene!" and the component stays inert. A missing marker is one error
    /// naming it; that marker is skipped.
    void Start() override;
    /// Places the markers of the cars known, looks up those not yet known.
    void LateUpdate() override;

    /// Places `marker` for `car` at `depth` (world z): hidden in the replay and the ending,
    /// shown otherwise; turned to the car's heading; moved by the locators when both exist.
    void UpdateMarker(engine::Sprite& marker, const engine::Transform& car, float depth);

    engine::Handle<engine::ToggleButton> miniMap;
    engine::Handle<engine::Sprite> positionMarker;
    engine::Handle<engine::Sprite> opponentMarker;
    MapLocators locators;
    engine::Handle<engine::Transform> carTransform;
    engine::Handle<engine::Transform> opponentTransform;

private:
    bool m_ready = false;
};
