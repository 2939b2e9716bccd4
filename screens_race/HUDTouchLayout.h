#pragma once
// The touch controls' part of the heads-up display's layout: the named objects the four
// touch driving controls look up below the layout root, at fixed places along the bottom
// of the UI camera's view (the steering wheel at the left; the throttle, pedals and e-brake
// at the right). Each pressed object sits on a parent whose position centres its hit
// rectangle:
//
//   HUD_EBRAKE/EBRAKE                                    toggle button
//   HUD_STEERING/STEERING                                toggle button (HUD_STEERING turns)
//   HUD_THROTTLEBAR_A/THROTTLEBAR_A, ..._B/..._B         progress bars, turned upright
//   HUD_THROTTLE_REVERSE_ARROW_A/THROTTLE_REVERSE_ARROW_A, ..._B   toggle buttons
//   HUD_GASPEDAL/GASPEDAL, HUD_GASPEDAL_REVERSE_ARROW/GASPEDAL_REVERSE_ARROW   toggle buttons
//
// Toggle buttons have the states "RELEASED" (0), "PRESSED" (1) and "DISABLED".

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace HUDTouchLayout {

/// Adds the objects above as children of `root`, placed for `camera`'s view (an
/// orthographic camera at the world origin looking along +z, as the UI camera is).
void Build(engine::GameObject& root, const engine::Camera& camera);

} // namespace HUDTouchLayout
