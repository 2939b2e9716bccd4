/*
 * Streams a ray as labelled text through the Vector3 stream operator.
 */
#include "engine/math/Ray.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Ray& ray) {
    return os << "Origin: " << ray.origin << ", Dir: " << ray.direction;
}

} // namespace engine
