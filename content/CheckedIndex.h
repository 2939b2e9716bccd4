#pragma once
// Range check of a table index that may come from saved or received data.

#include "engine/core/Log.h"

#include <string>
#include <string_view>

/// `index` when it lies in 0..count-1. Otherwise 0, after the warning
/// "<operation>: <what> <index> is out of range 0..<count-1>; using 0." (for example
/// "UPGRADES.GetUpgradeValue: stage 7 is out of range 0..4; using 0.").
inline int CheckedIndex(int index, int count, std::string_view operation, std::string_view what) {
    if (index >= 0 && index < count) return index;
    engine::Log::Warning(std::string(operation) + ": " + std::string(what) + " " + std::to_string(index) +
                         " is out of range 0.." + std::to_string(count - 1) + "; using 0.");
    return 0;
}

/// The same check for an enumeration value; gives the checked value back as its index.
template <typename Enum>
int CheckedIndex(Enum value, int count, std::string_view operation, std::string_view what) {
    return CheckedIndex(static_cast<int>(value), count, operation, what);
}

/// Whether `index` lies in 0..count-1; otherwise false, after the warning
/// "<operation>: <what> <index> is out of range 0..<count-1>; nothing is changed." Setters
/// use it, so a bad index never overwrites the entry of index 0.
inline bool IsIndexInRange(int index, int count, std::string_view operation, std::string_view what) {
    if (index >= 0 && index < count) return true;
    engine::Log::Warning(std::string(operation) + ": " + std::string(what) + " " + std::to_string(index) +
                         " is out of range 0.." + std::to_string(count - 1) + "; nothing is changed.");
    return false;
}
