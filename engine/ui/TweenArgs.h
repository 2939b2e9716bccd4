#pragma once
// The definition record of one tween: what to reach, how long it takes and whom to call.
// Fill only the fields the call needs; the rest keep their defaults:
//
//   Tween::MoveTo(bar, TweenArgs{.y = 0.0f, .time = 1.0f, .space = Space::Self});
//   Tween::MoveTo(panel, TweenArgs{.position = shownPosition, .time = 0.5f, .easing = Ease::InOutSine,
//                                  .onComplete = "OnShown", .onCompleteTarget = screen});
//   Tween::ValueTo(cover, Color(1, 1, 1, 1), Color(1, 1, 1, 0),
//                  TweenArgs{.time = 3.0f, .easing = Ease::InOutSine, .onUpdate = "updateFromValueColor"});

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/math/Vector3.h"
#include "engine/ui/TweenEase.h"

#include <optional>
#include <string>

namespace engine {

class GameObject;

struct TweenArgs {
    // Every member has an initializer, so designated initializers may leave any of them out.
    /// MoveTo: the position to reach; MoveBy: the offset to travel.
    std::optional<Vector3> position{};
    /// ScaleTo: the local scale to reach.
    std::optional<Vector3> scale{};
    /// RotateTo: the rotation to reach, as Euler angles in degrees.
    std::optional<Vector3> rotation{};
    /// Single axes of the animated property; each overrides that component of the vector
    /// above. A move or scale writes only the axes given (other code may move the rest while
    /// it runs); a rotation keeps the start angles of the axes not given.
    std::optional<float> x{};
    std::optional<float> y{};
    std::optional<float> z{};

    /// Duration in seconds of game time.
    float time = 1.0f;
    /// Seconds of game time before the tween starts; its start values are taken then.
    float delay = 0.0f;
    Ease easing = Ease::Linear;
    /// Moves and rotations: World works in scene space, Self in the parent's (local) space.
    /// Scales are always local.
    Space space = Space::World;

    /// Value tweens: method called by name with each new value (a float, Color or Vector3),
    /// the last call with the end value exactly.
    std::string onUpdate{};
    /// Object that receives onUpdate (every component of it that has the method); none: the
    /// tweened object.
    Handle<GameObject> onUpdateTarget{};

    /// Method called by name once when the tween reaches its end (not when it is stopped or
    /// replaced); empty: no call.
    std::string onComplete{};
    /// Object that receives onComplete; none: the tweened object.
    Handle<GameObject> onCompleteTarget{};
    /// Argument of the onComplete call; none: a call without argument.
    Value onCompleteArg{};
};

} // namespace engine
