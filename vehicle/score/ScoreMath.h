#pragma once
// Sums of stored point and second counts. A count read from the store may have been edited
// to any value, so a sum must not overflow.

#include <cstdint>
#include <limits>

/// a + b, clamped to the 64-bit range.
inline std::int64_t AddClamped(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
