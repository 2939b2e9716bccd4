#pragma once
// Placeholder for a byte-array form of records: no record has one, so both conversions
// give none for any input.

#include "foundation/serialization/VxSerializableBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace VxPlugin {

class VxSerializableBinary : public VxSerializableBase {
    ENGINE_CLASS(VxSerializableBinary, VxSerializableBase)
public:
    /// Always none.
    template <class T>
    static std::optional<std::vector<std::uint8_t>> Serialize(const T& /*aValue*/) {
        return std::nullopt;
    }

    /// Always nullptr.
    template <class T>
    static std::unique_ptr<T> FromSerialization(const std::optional<std::vector<std::uint8_t>>& /*aSerialization*/) {
        return nullptr;
    }
};

} // namespace VxPlugin
