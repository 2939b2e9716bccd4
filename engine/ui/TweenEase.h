#pragma once
// Easing curves of the tween helper: how the share of a tween's time that has passed
// maps to the share of the way it has gone. Both run from 0 at the start to 1 at the end.

namespace engine {

enum class Ease {
    /// Constant speed.
    Linear,
    /// Slow start and slow end along half a cosine wave.
    InOutSine,
};

/// The eased share of the way for the share `t` of the time; `t` is clamped to [0, 1].
float EaseProgress(Ease ease, float t);

} // namespace engine
