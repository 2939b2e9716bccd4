/*
 * Streams a rectangle's stored corner and size, not its derived far edges.
 */
#include "engine/math/Rect.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}

} // namespace engine
