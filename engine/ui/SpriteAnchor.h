#pragma once
// Where a sprite or a sprite text sits relative to its object's origin: the anchor point
// of the nine, numbered row by row from the upper left.

#include "engine/math/Vector2.h"

namespace engine {

enum class SpriteAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// The anchor point as shares of the width (0 left, 0.5 centre, 1 right) and of the height
/// (0 bottom, 0.5 middle, 1 top), measured from the lower-left corner. A value outside the
/// nine (from a hand-edited file, say) counts as MiddleCenter.
inline Vector2 AnchorPivot(SpriteAnchor anchor) {
    const int index = static_cast<int>(anchor);
    if (index < 0 || index > 8) return Vector2(0.5f, 0.5f);
    const int column = index % 3;
    const int row = index / 3;
    return Vector2(0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row));
}

} // namespace engine
