#pragma once
// Which of the 32 layers collide with which, plus the layer names; project configuration
// read from a data file (see assets/Settings/Physics.json):
//
//   { "layers": { "10": "Ground", "11": "PlayerCar", ... },
//     "collisions": { "PlayerCar": ["Ground", "Wall", 11], ... } }
//
// A layer with a row in "collisions" collides only with the layers listed there (by name
// or number); a layer without a row collides with every layer that allows it. A pair
// collides when neither layer's row leaves the other out.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::physics_detail {

class CollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    /// Every layer collides with every layer; no names.
    CollisionMatrix() { Reset(); }
    void Reset();

    /// True when `a` and `b` (both 0..31) collide.
    bool Collides(int a, int b) const { return (m_rows[a] >> b) & 1u; }
    /// Bit b is set when `layer` collides with layer b.
    std::uint32_t Row(int layer) const { return m_rows[layer]; }
    void Set(int a, int b, bool collide);

    /// Replaces the matrix and the names with the file's. A missing or unreadable file is a
    /// logged warning and leaves the default (everything collides); false then. Entries that
    /// cannot be used are logged warnings and skipped.
    bool Load(const std::string& path);

    /// "" for a layer without a name.
    const std::string& Name(int layer) const { return m_names[layer]; }
    /// The layer of that name, or -1.
    int Find(std::string_view name) const;

private:
    std::array<std::uint32_t, kLayerCount> m_rows{};
    std::array<std::string, kLayerCount> m_names;
};

} // namespace engine::physics_detail
