#pragma once
// Friction and bounce of a collider's surface.
// File "*.physicmat": {"dynamicFriction": 0.6, "staticFriction": 0.6, "bounciness": 0,
//                      "frictionCombine": "Average", "bounceCombine": "Average"} (all optional).

#include "engine/data/Asset.h"

#include <optional>
#include <string_view>

namespace engine {

/// How the values of two touching surfaces are combined.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// "Average", "Minimum", "Multiply", "Maximum".
std::string_view PhysicMaterialCombineName(PhysicMaterialCombine combine);
/// The combine mode of that name; nullopt for any other text.
std::optional<PhysicMaterialCombine> ParsePhysicMaterialCombine(std::string_view name);

class PhysicMaterial final : public Asset {
    ENGINE_CLASS(PhysicMaterial, Asset)
public:
    /// Friction while sliding, usually 0..1.
    float dynamicFriction = 0.6f;
    /// Friction at rest, usually 0..1.
    float staticFriction = 0.6f;
    /// 0: no bounce, 1: bounces back without losing energy.
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;
};

} // namespace engine
