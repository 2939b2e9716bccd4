/*
 * Fills a material from a JSON object, key by key through one shared reader, turning combine modes
 * from names into enum values by their position in a single table.
 */
#include "engine/data/PhysicMaterial.h"

#include "engine/data/JsonAssetFile.h"

#include <array>

namespace engine {

namespace {

// Must follow the enum's declaration order, since position is value: "Multiply" at index 2 is
// PhysicMaterialCombine::Multiply.
constexpr std::array<std::string_view, 4> kCombineNames = {"Average", "Minimum", "Multiply", "Maximum"};

void ReadCombine(JsonAssetFile& file, std::string_view key, PhysicMaterialCombine& value) {
    const Json* json = file.Take(key);
    if (!json) return;
    // The type is checked first because get_ref throws on a non-string; a number such as 2 is thus
    // reported below and the old value stays.
    const std::optional<PhysicMaterialCombine> parsed =
        json->is_string() ? ParsePhysicMaterialCombine(json->get_ref<const std::string&>()) : std::nullopt;
    if (parsed)
        value = *parsed;
    else
        file.Report("key \"" + std::string(key) + "\": expected \"Average\", \"Minimum\", \"Multiply\" or \"Maximum\", got " +
                    WriteJson(*json));
}

} // namespace

std::string_view PhysicMaterialCombineName(PhysicMaterialCombine combine) {
    return kCombineNames[static_cast<std::size_t>(combine)];
}

std::optional<PhysicMaterialCombine> ParsePhysicMaterialCombine(std::string_view name) {
    // The match is exact, so "average" gives nullopt.
    for (std::size_t i = 0; i < kCombineNames.size(); ++i)
        if (kCombineNames[i] == name) return static_cast<PhysicMaterialCombine>(i);
    return std::nullopt;
}

bool PhysicMaterial::Read(std::string_view bytes, std::string_view, const ErrorSink& error) {
    JsonAssetFile file(bytes, error);
    if (!file.IsObject()) return false;
    file.Read("dynamicFriction", dynamicFriction);
    file.Read("staticFriction", staticFriction);
    file.Read("bounciness", bounciness);
    ReadCombine(file, "frictionCombine", frictionCombine);
    ReadCombine(file, "bounceCombine", bounceCombine);
    file.ReportUnknownKeys();
    // A bad combine mode is reported yet still succeeds.
    return true;
}

} // namespace engine
