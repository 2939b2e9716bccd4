#pragma once
// The combo labels' and the track map's part of the heads-up display's layout, built in code
// below the layout root and placed for the UI camera's view:
//
//   LEFT_TEXT_GROUP, RIGHT_TEXT_GROUP (left and right middle of the view), each with
//     HUD_SPEEDBONUS, HUD_STYLEBONUS, HUD_ZONEBONUS      bonus labels, on one spot
//     TEXT_MULTIPLIERTEXT                                 multiplier caption
//     TEXT_MULTIPLIER                                     multiplier value, after the caption
//                                                         (AlignAfterLabel)
//   HUD_MESSAGESDRIFT, HUD_MESSAGESRED                    drift and penalty messages
//   TEXT_CURRENT_SCORE, TEXT_CURRENT_SCORE_PTS            pending sum and its caption
//   TEXT_TOTAL_SCORE                                      banked total
//   HUD_DRIFT_COMBO                                       tire-mark icon (a sprite)
//   TEXT_TIME                                             the race clock: not built here, but
//                                                         a scene's bare sprite text of that
//                                                         name is fitted as the labels are
//   HUD_MINIMAP (top right) with MM_CONTAINER (frame), MM_MASK (the map, drawn through its
//     material), MM_PLAYER and MM_OPPONENT (markers)
//
// Every label is a sprite text with a box one line high and as wide as its place on the view
// (a group's width, or the middle between the damage bar and the track map), a text mesh that
// draws it, a text controller that wraps and shrinks the text into the box, and a renderer
// whose material is its own, so that colouring one label colours no other. An object the root already holds (a
// display authored in its scene) is kept and not built again.

namespace engine {
class Camera;
class GameObject;
} // namespace engine
class ComboController;

namespace HUDComboLayout {

/// Builds the objects above below `root` for `camera`'s view (an orthographic camera at the
/// world origin looking along +z, as the UI camera is), hands the root to `combo` (its
/// labels and sliders; none: no scorer) and adds the track map (maskMapController) to the
/// root unless it has one.
void Build(engine::GameObject& root, const engine::Camera& camera, ComboController* combo);

/// What a layout is placed for: half the view's width (world units) and the screen's width
/// ratio (CONST::WIDTH_RATIO), which the text controllers widen the label boxes by.
struct View {
    float halfWidth = 0.0f;
    float widthRatio = 1.0f;
};
/// `camera`'s view now, with the current width ratio.
View ViewOf(const engine::Camera& camera);

/// The display below `root`, placed for `from`, follows `camera`'s view now: the objects placed
/// against the view's left edge (the damage bar, "LEFT_TEXT_GROUP") or right edge
/// ("RIGHT_TEXT_GROUP", "HUD_MINIMAP") keep their distance to it, the middle labels stay
/// where they are, the labels' boxes keep their world width at the new width ratio, and
/// `combo`'s sliders follow their groups (none: no scorer). Returns the view it is placed for now.
View FollowView(engine::GameObject& root, const engine::Camera& camera, const View& from, ComboController* combo);

} // namespace HUDComboLayout
