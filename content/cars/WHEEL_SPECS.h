#pragma once
// The 23 wheel colours of the customization (a costume's wheelColor indexes them) and the
// names of the wheel textures, the wheel material of race and showroom cars and the in-race
// wheel hierarchy with its wheel colliders. Static class; the tables never change. Main
// thread only.

#include "content/cars/eCarType.h"
#include "content/cars/eCarWheel.h"
#include "vehicle/driving/CarCostume.h"

#include "engine/math/Color.h"

#include <array>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Material;
} // namespace engine

class WHEEL_SPECS final {
public:
    WHEEL_SPECS() = delete;

    static constexpr int kWheelColorCount = 23;
    /// Wheels with textures: costume wheel n (0-based) uses "wheel01".."wheel42".
    static constexpr int kWheelCount = 42;

    /// The wheel colours (RGBA, opaque), by costume wheelColor.
    static constexpr std::array<engine::Color, kWheelColorCount> arAllWheelColors = {{
        {0.5f, 0.5f, 0.5f, 1.0f},    // 0
        {0.9f, 0.9f, 0.9f, 1.0f},    // 1
        {0.4f, 0.16f, 0.7f, 1.0f},   // 2
        {0.21f, 0.09f, 0.38f, 1.0f}, // 3
        {0.8f, 0.27f, 0.66f, 1.0f},  // 4
        {0.71f, 0.09f, 0.55f, 1.0f}, // 5
        {0.6f, 0.03f, 0.03f, 1.0f},  // 6
        {0.3f, 0.03f, 0.03f, 1.0f},  // 7
        {0.94f, 0.36f, 0.09f, 1.0f}, // 8
        {0.55f, 0.17f, 0.0f, 1.0f},  // 9
        {0.92f, 0.53f, 0.04f, 1.0f}, // 10
        {0.4f, 0.59f, 0.0f, 1.0f},   // 11
        {0.11f, 0.59f, 0.08f, 1.0f}, // 12
        {0.07f, 0.38f, 0.07f, 1.0f}, // 13
        {0.04f, 0.19f, 0.04f, 1.0f}, // 14
        {0.0f, 0.51f, 0.47f, 1.0f},  // 15
        {0.1f, 0.52f, 0.63f, 1.0f},  // 16
        {0.0f, 0.45f, 0.71f, 1.0f},  // 17
        {0.0f, 0.27f, 0.5f, 1.0f},   // 18
        {0.03f, 0.17f, 0.36f, 1.0f}, // 19
        {0.06f, 0.06f, 0.06f, 1.0f}, // 20
        {0.2f, 0.2f, 0.2f, 1.0f},    // 21
        {0.35f, 0.35f, 0.35f, 1.0f}, // 22
    }};

    /// 23.
    static int GetWheelColorCount();
    static const std::array<engine::Color, kWheelColorCount>& GetWheelColors();
    /// The colour at a stored or received index; outside 0..22 colour 0, with a warning.
    static engine::Color GetWheelColor(int index);
    /// The mask colour the wheel material gets for a costume's wheelColor: none for an index
    /// outside 0..22, after the warning "Wheel color index [" + index + "] > length:23"; the
    /// material then keeps the mask colour of its template.
    static std::optional<engine::Color> GetWheelMaskColor(int wheelColor);

    /// "wheel01" for costume wheel 0 .. "wheel42" for wheel 41; a wheel outside 0..41 names
    /// wheel 0's texture, with a warning.
    static std::string GetWheelTextureName(int wheel);
    /// The same name + "_mask".
    static std::string GetWheelMaskTextureName(int wheel);

    /// Rear wheel-collider radius of car_vulture, in metres.
    static constexpr float kVultureRearWheelRadius = 0.75f;

    /// The radius, in metres, of a car's wheel collider made from a template of radius
    /// `templateRadius`: kVultureRearWheelRadius for car_vulture's rear wheels, the template's
    /// for every other wheel.
    static float GetWheelColliderRadius(eCarType car, eCarWheel wheel, float templateRadius);
    /// The radius the car model's wheel rays stand each of the car's four wheels by, above the
    /// ground under its collider: that of the rear-right collider (GetWheelColliderRadius).
    static float GetWheelRayRadius(eCarType car, float templateRadius);

    /// Creates "Wheels" under the root and moves the body's four wheel meshes (its direct
    /// children named by CAR_SPECS::arWheelNames) there on layer 11. With
    /// CONST::USE_WHEEL_COLLIDERS it adds beside each mesh a copy of CarData's front or rear
    /// wheel-collider template named CAR_SPECS::GetWheelColliderName, and each resets the
    /// root body's centre of mass to the origin. A missing mesh or template skips that wheel's
    /// part (CAR_SPECS::CreateCarObject reports them). Returns "Wheels".
    static engine::GameObject* SetupInGameWheels(engine::GameObject& root, engine::GameObject& body, eCarType car);

    /// Builds one new wheel material from the first wheel's shared material and gives it to
    /// the four wheel meshes found anywhere below `root`: the wheel shader of the device
    /// (showroom or race), then, where the shader has them, "_MainTex" (wheel texture),
    /// "_ColorMaskTex" with "_MaskColor" (GetWheelMaskColor's rule), "_EnvMap" (the current
    /// track's sphere map), "_Cube" (the showroom's or the current track's cube map) and
    /// "_AmbColor" (the current track's ambient colour). Missing textures leave the property
    /// empty, with the warnings "Invalid sphereMap path :<path>" (when the car shader uses a
    /// sphere map) and "Invalid cubemapTexture". The material belongs to the first wheel's
    /// renderer. nullptr (with a warning) when no wheel with a material is found.
    static engine::Material* ApplyWheelShader(engine::GameObject& root, eCarType car, bool isShowroom,
                                              const CarCostume& costume);
};
