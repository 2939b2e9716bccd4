/*
 * Writes floats with the stream's own precision and flags, changing neither.
 */
#include "engine/math/Vector4.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

} // namespace engine
