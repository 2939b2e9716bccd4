/*
 * Keeps a symmetric 32 x 32 table of colliding layers as one bit mask per layer, and fills it from
 * a JSON file. Load resets everything, reads the names, gathers the collision rows into local
 * masks, and only then merges both directions of each pair through Set. The names must come first
 * because LayerOf looks them up when it resolves the rows. Bad entries cost only themselves, not
 * the rest of the file.
 */
#include "engine/physics/internal/CollisionMatrix.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"

#include <optional>
#include <vector>

namespace engine::physics_detail {

namespace {

constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

// A layer given by number (JSON number or numeric text) or by name.
std::optional<int> LayerOf(const Json& value, const CollisionMatrix& matrix) {
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= 0 && n < CollisionMatrix::kLayerCount) return static_cast<int>(n);
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    // Names win over numbers: if some layer is named "7", the text "7" means that layer and not
    // layer 7.
    const int named = matrix.Find(text);
    if (named >= 0) return named;
    // At most two digits reach std::stoi, so it can neither throw nor overflow. "07" gives 7,
    // while "32" passes here and fails the range check below.
    if (!text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos) {
        const int n = std::stoi(text);
        if (n < CollisionMatrix::kLayerCount) return n;
    }
    return std::nullopt;
}

} // namespace

void CollisionMatrix::Reset() {
    m_rows.fill(kAllBits);
    for (std::string& name : m_names) name.clear();
}

// Writes both mirrored bits, so that Collides(a, b) and Collides(b, a) agree. Both layers must be
// in 0..31, as neither the shift nor the array index is checked.
void CollisionMatrix::Set(int a, int b, bool collide) {
    if (collide) {
        m_rows[a] |= 1u << b;
        m_rows[b] |= 1u << a;
    } else {
        m_rows[a] &= ~(1u << b);
        m_rows[b] &= ~(1u << a);
    }
}

int CollisionMatrix::Find(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (m_names[i] == name) return i;
    return -1;
}

bool CollisionMatrix::Load(const std::string& path) {
    // Resetting before the file is read means that a failed load leaves the default and not the
    // previous settings.
    Reset();
    const std::string fallback = "; every layer collides with every layer.";
    const std::optional<std::string> text = File::ReadAllText(path);
    if (!text) {
        Log::Warning("Physics settings \"" + path + "\" not found" + fallback);
        return false;
    }
    const JsonParseResult parsed = ParseJson(*text);
    if (!parsed || !parsed.value.is_object()) {
        Log::Warning("Physics settings \"" + path + "\": " + (parsed ? "expected an object" : parsed.error) + fallback);
        return false;
    }
    const Json& root = parsed.value;
    auto warn = [&](const std::string& what) { Log::Warning("Physics settings \"" + path + "\": " + what); };

    if (const auto layers = root.find("layers"); layers != root.end()) {
        if (!layers->is_object()) {
            warn("\"layers\" must be an object of layer numbers to names");
        } else {
            for (auto it = layers->begin(); it != layers->end(); ++it) {
                const std::optional<int> layer = LayerOf(Json(it.key()), *this);
                if (!layer || !it.value().is_string()) {
                    warn("layer entry \"" + it.key() + "\" skipped (needs a number 0..31 and a name)");
                    continue;
                }
                m_names[*layer] = it.value().get<std::string>();
            }
        }
    }

    // Rows first, then the pairs on which two rows disagree.
    std::array<bool, kLayerCount> hasRow{};
    // Layers without a row keep all bits set, which leaves the decision to the other layer of the
    // pair.
    std::array<std::uint32_t, kLayerCount> rows{};
    rows.fill(kAllBits);
    if (const auto collisions = root.find("collisions"); collisions != root.end()) {
        if (!collisions->is_object()) {
            warn("\"collisions\" must be an object of layer rows");
        } else {
            for (auto it = collisions->begin(); it != collisions->end(); ++it) {
                const std::optional<int> layer = LayerOf(Json(it.key()), *this);
                if (!layer || !it.value().is_array()) {
                    warn("collision row \"" + it.key() + "\" skipped (needs a known layer and a list)");
                    continue;
                }
                // Starts from no layers, so an empty list, or one with only unknown layers,
                // collides with nothing. A list of 10 and 11 gives 0xC00.
                std::uint32_t row = 0;
                for (const Json& other : it.value()) {
                    const std::optional<int> target = LayerOf(other, *this);
                    if (!target) {
                        warn("collision row \"" + it.key() + "\": unknown layer " + WriteJson(other) + " skipped");
                        continue;
                    }
                    row |= 1u << *target;
                }
                hasRow[*layer] = true;
                // Assigned, not merged: if a layer appears once by name and once by number, the
                // row visited later replaces the earlier one.
                rows[*layer] = row;
            }
        }
    }
    for (int a = 0; a < kLayerCount; ++a) {
        // Starting at b = a visits each pair once, and includes a layer's collisions with itself:
        // a row that omits its own layer turns those off.
        for (int b = a; b < kLayerCount; ++b) {
            const bool aAllows = (rows[a] >> b) & 1u;
            const bool bAllows = (rows[b] >> a) & 1u;
            // Warns only if both layers have rows. If layer 11 lists only 10 and layer 0 has no
            // row, 0 and 11 stop colliding without a warning.
            if (hasRow[a] && hasRow[b] && aAllows != bAllows)
                warn("layers " + std::to_string(a) + " and " + std::to_string(b) +
                     " disagree; they do not collide");
            Set(a, b, aAllows && bAllows);
        }
    }
    return true;
}

} // namespace engine::physics_detail
