#pragma once
// Generates the cars' content below an assets root: for the 21 cars the four body templates
// (every name the car builders, the car model and its effects look for), spoilers, cone
// lights, camera nodes, the shared car templates (shadow with its four shape clips, lens
// flares, particles, skid marks, reverb, wheel colliders), their meshes and materials, and
// placeholder textures at each path the car builders load on the desktop device class.
// Deterministic: the same output on every run. Needs the engine runtime (the templates are
// built as objects and written through the scene writer); leaves Resources' root and the
// device class as it found them.

#include "content/cars/eCarType.h"
#include "content/device/eDeviceClassQvn.h"

#include <set>
#include <string>
#include <vector>

namespace drift::content {

/// Writes the cars' content below `assetsRoot` (the folder that mirrors assets/).
void GenerateCarContent(const std::string& assetsRoot);

struct CarContent {
    /// The class the start-up gives a desktop machine: the textures are those it loads.
    static constexpr eDeviceClassQvn kDesktopClass = eDeviceClassQvn::AndroidFastLargeDevice;
    /// The wheel-collider templates' radius and suspension travel, metres. Each wheel mesh
    /// stands its collider's radius (WHEEL_SPECS::GetWheelColliderRadius) above the car's
    /// origin, so the car rests level on its wheels, and is drawn with the radius the wheel
    /// rays stand it by (WHEEL_SPECS::GetWheelRayRadius).
    static constexpr float kWheelRadius = 0.33f;
    static constexpr float kSuspensionDistance = 0.3f;
    /// The one car whose brake lights are spelled "Brakelights" (the car model falls back to it).
    static constexpr eCarType kCapitalBrakelightsCar = eCarType::car_vulture;
    /// Every particle template a car asks for on any device class and track, by name.
    static std::set<std::string> ParticleTemplateNames();
    /// Folders (below the assets root) that hold nothing but this generator's output.
    static std::vector<std::string> OwnedFolders();
    /// Single files (below the assets root) of this generator outside those folders.
    static std::vector<std::string> OwnedFiles();
};

} // namespace drift::content
