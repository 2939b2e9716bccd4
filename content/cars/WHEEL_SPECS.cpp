/*
 * Picks wheel textures and colours, mounts the race wheels with their colliders, and gives a car's
 * wheels one common material. A costume's wheel and colour indices are turned into texture names
 * and a mask colour, which the material steps read. SetupInGameWheels regroups the meshes under a
 * new "Wheels" object on the root, so ApplyWheelShader must be given an object that still has the
 * wheels below it. That method copies one wheel's material, sets the shader, fills in the
 * properties the shader has, and shares the result among the wheels. Race and showroom take the
 * same path with different folders and shaders.
 */
#include "content/cars/WHEEL_SPECS.h"

#include "content/cars/CAR_SPECS.h"
#include "content/cars/CarLayers.h"
#include "content/CheckedIndex.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/cars/eCarWheel.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameUtil.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/driving/carWheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <array>
#include <memory>

#include <cstddef>
#include <string_view>

namespace {

// Indices count from 0 and file names from 1, padded to two digits: 0 gives "wheel01", 8 gives
// "wheel09" and 9 gives "wheel10". The operation names the public caller for the index check.
std::string TextureName(int wheel, std::string_view operation) {
    const int checked = CheckedIndex(wheel, WHEEL_SPECS::kWheelCount, operation, "wheel");
    const int number = checked + 1;
    return (number < 10 ? "wheel0" : "wheel") + std::to_string(number);
}

} // namespace

int WHEEL_SPECS::GetWheelColorCount() { return static_cast<int>(arAllWheelColors.size()); }

const std::array<engine::Color, WHEEL_SPECS::kWheelColorCount>& WHEEL_SPECS::GetWheelColors() {
    return arAllWheelColors;
}

// Passes the index through CheckedIndex, while GetWheelMaskColor answers a bad index with an empty
// result.
engine::Color WHEEL_SPECS::GetWheelColor(int index) {
    return arAllWheelColors[static_cast<std::size_t>(
        CheckedIndex(index, GetWheelColorCount(), "WHEEL_SPECS.GetWheelColor", "wheel colour"))];
}

std::optional<engine::Color> WHEEL_SPECS::GetWheelMaskColor(int wheelColor) {
    // A negative index gets the same treatment as one past the end: the template's colour stays.
    if (wheelColor >= 0 && wheelColor < GetWheelColorCount())
        return arAllWheelColors[static_cast<std::size_t>(wheelColor)];
    engine::Log::Warning("Wheel color index [" + std::to_string(wheelColor) +
                         "] > length:" + std::to_string(GetWheelColorCount()));
    return std::nullopt;
}

std::string WHEEL_SPECS::GetWheelTextureName(int wheel) {
    return TextureName(wheel, "WHEEL_SPECS.GetWheelTextureName");
}

// The plain texture name with a suffix: index 4 gives "wheel05_mask".
std::string WHEEL_SPECS::GetWheelMaskTextureName(int wheel) {
    return TextureName(wheel, "WHEEL_SPECS.GetWheelMaskTextureName") + "_mask";
}

// ---- Race and showroom wheels ----

float WHEEL_SPECS::GetWheelColliderRadius(eCarType car, eCarWheel wheel, float templateRadius) {
    // Only the rear wheels of car_vulture have a radius of their own; the other combinations
    // return the template's value unchanged.
    const bool isRear = wheel == eCarWheel::wheel_rl || wheel == eCarWheel::wheel_rr;
    return isRear && car == eCarType::car_vulture ? kVultureRearWheelRadius : templateRadius;
}

// Takes no wheel, and asks for a rear one, so car_vulture gets its special rear radius here and
// other cars get the template's.
float WHEEL_SPECS::GetWheelRayRadius(eCarType car, float templateRadius) {
    return GetWheelColliderRadius(car, eCarWheel::wheel_rr, templateRadius);
}

// Moves the wheel meshes from the body to a new object under the root and, where wheel colliders
// are in use, adds a collider for each. A wheel without a mesh gets no collider either.
engine::GameObject* WHEEL_SPECS::SetupInGameWheels(engine::GameObject& root, engine::GameObject& body, eCarType car) {
    engine::GameObject* wheels = engine::GameObject::Create("Wheels");
    wheels->GetTransform()->SetParent(root.GetTransform(), false);
    CarData& data = CarData::Instance();
    for (std::size_t i = 0; i < CAR_SPECS::arWheelNames.size(); ++i) {
        engine::Transform* mesh = body.GetTransform()->Find(CAR_SPECS::arWheelNames[i]);
        if (!mesh) continue;
        mesh->GetGameObject()->SetLayer(CarLayers::kPlayer);
        // From here on the mesh is no longer below the body, which is why wheel lookups on a race
        // car start at the root.
        mesh->SetParent(wheels->GetTransform());
        // Without wheel colliders the regrouping above is all there is to do.
        if (!CONST::USE_WHEEL_COLLIDERS) continue;

        // The names run front left, front right, then the rear pair, so 0 and 1 take the front
        // template and 2 and 3 the rear one.
        const bool isRear = i >= 2;
        const engine::GameObject* colliderTemplate =
            isRear ? data.rearWheelCollider.Get() : data.frontWheelCollider.Get();
        if (!colliderTemplate) continue;
        engine::GameObject* collider = engine::Object::Instantiate(colliderTemplate);
        collider->SetName(CAR_SPECS::GetWheelColliderName(static_cast<eCarWheel>(i)));
        // A carWheel component is given the mesh and attaches itself; without one, the collider is
        // placed by hand beside the mesh, at its position but unrotated.
        if (auto* wheel = collider->GetComponentInChildren<carWheel>(true)) {
            wheel->SetParent(mesh);
        } else {
            collider->GetTransform()->SetParent(mesh->GetParent());
            collider->GetTransform()->SetPositionAndRotation(mesh->Position(), engine::Quaternion::identity);
        }
        auto* wheelCollider = collider->GetComponentInChildren<engine::WheelCollider>(true);
        if (!wheelCollider) continue;
        // Asked for after the collider was parented, since the attached body is found through the
        // hierarchy. Several wheels may write the same zero to the same rigidbody, which changes
        // nothing more.
        if (engine::Rigidbody* rigidbody = wheelCollider->AttachedRigidbody())
            rigidbody->SetCenterOfMass(engine::Vector3::zero);
        const float radius = GetWheelColliderRadius(car, static_cast<eCarWheel>(i), wheelCollider->Radius());
        // Written only when it differs, so in practice just for the rear wheels of car_vulture.
        if (radius != wheelCollider->Radius()) wheelCollider->SetRadius(radius);
    }
    return wheels;
}

namespace {

// The five property steps of the wheel material; each acts only where the shader has its property.
void ApplyMainTex(engine::Material& m, const CarCostume& costume, bool isShowroom) {
    if (!m.HasProperty("_MainTex")) return;
    m.SetMainTexture(engine::Resources::Load<engine::Texture>(
        "Textures/Wheels/" +
        QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::wheels, isShowroom) + "/" +
        WHEEL_SPECS::GetWheelTextureName(costume.wheel)));
}

void ApplyColorMaskTex(engine::Material& m, const CarCostume& costume, bool isShowroom) {
    // The mask colour below depends on this test too: a shader without a mask texture gets no
    // colour.
    if (!m.HasProperty("_ColorMaskTex")) return;
    m.SetTexture("_ColorMaskTex",
                 engine::Resources::Load<engine::Texture>(
                     "Textures/Wheels/" +
                     QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::wheelsmask, isShowroom) +
                     "/" + WHEEL_SPECS::GetWheelMaskTextureName(costume.wheel)));
    // Empty for an index out of range, and the material then keeps the mask colour it was copied
    // with.
    if (const std::optional<engine::Color> color = WHEEL_SPECS::GetWheelMaskColor(costume.wheelColor))
        m.SetColor("_MaskColor", *color);
}

void ApplyEnvMap(engine::Material& m) {
    if (!m.HasProperty("_EnvMap")) return;
    // The race's folder and the current track, in the showroom too.
    const std::string path =
        "Textures/Tracks/" +
        QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::spheremap, false) + "/" +
        TRACKS::GetCarSphereMapName(eTrack::current);
    engine::Texture* sphereMap = engine::Resources::Load<engine::Texture>(path);
    // The body's shader name, not the wheel's, decides whether an absent map is worth a warning.
    if (!sphereMap && QUALITY_SPECS::GetCarShader().find("EnvMap") != std::string::npos)
        engine::Log::Warning("Invalid sphereMap path :" + path);
    // Written even when null, so a track without a sphere map clears the template's, as on the
    // body.
    m.SetTexture("_EnvMap", sphereMap);
}

void ApplyCubeTex(engine::Material& m, bool isShowroom) {
    if (!m.HasProperty("_Cube")) return;
    // The showroom has one fixed cube map, while the race uses that of the current track.
    const std::string folder =
        QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::cubemap, isShowroom);
    const std::string path = isShowroom
                                 ? "Textures/CubeMaps/" + folder + "/carselect_cubemap"
                                 : "Textures/Tracks/" + folder + "/" + TRACKS::GetCarCubeMapName(eTrack::current);
    // Unlike the sphere map, a cube map that fails to load leaves the old one in place.
    if (engine::Cubemap* cube = engine::Resources::Load<engine::Cubemap>(path))
        m.SetTexture("_Cube", cube);
    else
        engine::Log::Warning("Invalid cubemapTexture");
}

// The current track's colour is used in the showroom as well.
void ApplyAmbColor(engine::Material& m) {
    if (m.HasProperty("_AmbColor")) m.SetColor("_AmbColor", TRACKS::GetTrackSpec(eTrack::current).m_ambiantColor);
}

} // namespace

// Returns the common wheel material so that the race code can add it to the light map projection,
// or null if no wheel has a material to start from.
engine::Material* WHEEL_SPECS::ApplyWheelShader(engine::GameObject& root, eCarType car, bool isShowroom,
                                                const CarCostume& costume) {
    std::array<engine::Renderer*, 4> wheels{};
    engine::Renderer* first = nullptr;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::GameObject* wheel = GameUtil::FindChildByName(&root, CAR_SPECS::arWheelNames[i]);
        wheels[i] = wheel ? wheel->GetComponent<engine::Renderer>() : nullptr;
        // The first wheel with a material serves as the model: if wheel 0 has no renderer, wheel 1
        // is tried next.
        if (!first && wheels[i] && wheels[i]->SharedMaterial()) first = wheels[i];
    }
    if (!first) {
        engine::Log::Warning("WHEEL_SPECS.ApplyWheelShader: " + root.GetName() + " of car " +
                             std::string(CarTypeName(car)) +
                             " has no wheel mesh with a material; the wheels keep their look.");
        return nullptr;
    }
    // Copied so that the changes below stay off the template's shared material. The first renderer
    // adopts the copy, and the returned pointer refers to that same object.
    engine::Material* m = first->AdoptMaterial(std::make_unique<engine::Material>(*first->SharedMaterial()));
    const std::string shaderName = QUALITY_SPECS::GetWheelShader(isShowroom);
    if (engine::Shader* shader = engine::Shader::Find(shaderName))
        m->SetShader(shader);
    else
        engine::Log::Warning("WHEEL_SPECS.ApplyWheelShader: no shader \"" + shaderName +
                             "\" in the shader list; the wheels keep the template's shader.");
    // The steps come after the shader change because each asks the material which properties it
    // has.
    ApplyMainTex(*m, costume, isShowroom);
    ApplyColorMaskTex(*m, costume, isShowroom);
    ApplyEnvMap(*m);
    ApplyCubeTex(*m, isShowroom);
    ApplyAmbColor(*m);
    // Covers wheels that had a renderer but no material of their own; the first wheel is simply
    // given its own material again.
    for (engine::Renderer* wheel : wheels)
        if (wheel) wheel->SetSharedMaterial(m);
    return m;
}
