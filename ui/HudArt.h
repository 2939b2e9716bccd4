#pragma once
// The race display's and the touch controls' images: frames of the generated UI atlas
// (devtools/art), lent to a sprite by a renderer whose material holds the atlas, with the
// sprite's texture coordinates on the frame. A sprite without them draws a plain quad.

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

#include <string>
#include <string_view>

namespace engine {
class Sprite;
}

namespace HudArt {

/// The atlas's material, its frames table and the track map's mask (resource paths).
inline constexpr const char* kAtlasMaterial = "Materials/UI/HUD_ATLAS";
inline constexpr const char* kFrames = "Textures/UI/HUD_ATLAS_FRAMES";
inline constexpr const char* kMapMask = "Textures/UI/HUD_MAP_MASK";

/// The frames, named after their drawings.
inline constexpr const char* kSteering = "steering";
inline constexpr const char* kGasPedal = "gas_pedal";
inline constexpr const char* kEBrake = "ebrake";
inline constexpr const char* kReverse = "reverse";
inline constexpr const char* kThrottleBar = "throttle_bar";
inline constexpr const char* kThrottleReverse = "throttle_reverse";
inline constexpr const char* kDamageBar = "damage_bar";
inline constexpr const char* kMapFrame = "map_frame";
inline constexpr const char* kMapPlayer = "map_player";
inline constexpr const char* kMapOpponent = "map_opponent";
inline constexpr const char* kDriftCombo = "drift_combo";
inline constexpr const char* kCountDown = "count_down";
inline constexpr const char* kGo = "go";

/// The texture coordinates of `frame` in the atlas (0..1, v up from the image's bottom row,
/// half a texel in from each edge). False with a logged warning for an unknown frame or a
/// missing or broken table.
bool FrameUv(std::string_view frame, engine::Rect& uv);

/// Gives `sprite` the image of `frame`: the atlas material on a renderer of the sprite's
/// object (added when it has none) and the frame's texture coordinates. False with a logged
/// warning when the frame or the atlas is missing; the sprite is then left as it was.
bool Dress(engine::Sprite& sprite, std::string_view frame);

} // namespace HudArt

/// A template's sprite that shows a frame of the atlas: the template names the frame, and the
/// sprite on the same object is dressed with it when the copy wakes. A copy without a sprite
/// is a logged warning.
class HudImage : public engine::MonoBehaviour {
    ENGINE_CLASS(HudImage, engine::MonoBehaviour)
public:
    HudImage() = default;
    static void Describe(engine::ClassBuilder<HudImage>& c);
    void Awake() override;

    std::string frame;
};
