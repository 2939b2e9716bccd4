#pragma once
// The touch controls' part of the heads-up display's layout: the named objects the four
// touch driving controls and the layout editor look up below the layout root. Each control
// has a root object, the one the editor positions (placed here at the editor's defaults for
// the device's UI type, so a layout without the editor is usable too):
//
//   HUD_EBRAKE/EBRAKE                                        toggle button
//   HUD_GASPEDAL/GASPEDAL                                    toggle button
//   HUD_GASPEDAL_REVERSE_ARROW/GASPEDAL_REVERSE_ARROW        toggle button
//   HUD_THROTTLEBAR_A/THROTTLEBAR_ROOT/THROTTLEBAR_A         progress bar, turned upright
//   HUD_THROTTLEBAR_A/THROTTLE_REVERSE_ARROW/THROTTLE_REVERSE_ARROW_A   toggle button
//   HUD_THROTTLEBAR_B/...                                    the same with _B
//   HUD_STEERING/STEERING                                    toggle button (HUD_STEERING turns)
//
// A throttle's bar sits above the root's centre and its arrow below. Toggle buttons have the
// states "RELEASED" (0), "PRESSED" (1) and "DISABLED".

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace HUDTouchLayout {

/// Adds the objects above as children of `root`, their sprites drawn by `camera` (an
/// orthographic camera looking along +z, as the UI camera is).
void Build(engine::GameObject& root, engine::Camera& camera);

} // namespace HUDTouchLayout
