// Display cars of the garage and the main menu, head-light flares and the preload routines.

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/cars/CarLayers.h"
#include "content/cars/CarNodes.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/cars/WHEEL_SPECS.h"
#include "content/cars/WINDOW_SPECS.h"
#include "foundation/game/GameUtil.h"
#include "race/dressing/FlareFade.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <memory>

namespace {

using TextureType = QUALITY_SPECS::eCarTextureType;

// Written to _Color of the window and body materials on the main-menu car only; garage cars keep
// the colour of their template.
constexpr engine::Color kMainMenuColor{0.29f, 0.47f, 0.52f, 1.0f};
constexpr const char* kLiveFlare = "Prefabs/InGame/carLensflare";
constexpr const char* kReplayFlare = "_SHARED/Prefabs/carLensflareReplay";
// Given to replay flares only, in AddLensFlares.
constexpr const char* kReplayFlareName = "carLensflareReplay";

// The true asks for the showroom folders, where the race code passes false.
std::string Folder(TextureType type) { return QUALITY_SPECS::GetCarTextureQualityFolder(type, true); }

// Takes null so that the result of a lookup can be passed straight in; a car without that part
// needs no test at the call.
void Deactivate(engine::GameObject* object) {
    if (object) object->SetActive(false);
}

// An unknown shader name leaves the material's present shader in place, without a warning.
void SetShader(engine::Material& material, const std::string& name) {
    if (engine::Shader* shader = engine::Shader::Find(name)) material.SetShader(shader);
}

} // namespace

// Builds a display car from its body template and dresses it by the costume. Returns null only
// when the body template cannot be loaded; other absent parts are skipped. The car comes back
// without being hidden, which Preload does itself. A colorIdx of -1 means no colour override.
engine::GameObject* CAR_SPECS::CreateShowRoomCar(eCarType car, const CarCostume& costume, bool isMainMenu,
                                                 int colorIdx) {
    // 1.
    const std::string templateName = GetTemplateName(car, static_cast<eCarStage>(costume.bodyKit));
    // The body kit has picked the template through its cast to a stage, so it also decides the
    // names of the blend and mask textures further down.
    const std::string templatePath = "Prefabs/InGame/Cars/" + templateName;
    const auto* bodyTemplate = engine::Resources::Load<engine::GameObject>(templatePath);
    if (!bodyTemplate) {
        engine::Log::Error("CAR_SPECS.CreateShowRoomCar: car " + std::string(CarTypeName(car)) +
                           " has no body template \"" + templatePath + "\"; no display car is built.");
        return nullptr;
    }
    // Everything below works on this instance, so hiding or destroying its parts leaves the loaded
    // template as it was for the next car.
    engine::GameObject* d = engine::Object::Instantiate(bodyTemplate);
    // 2.
    auto* bodyRenderer = d->GetComponent<engine::Renderer>();
    // May be null; the body steps are then skipped, while windows, lights, spoiler and wheels are
    // still set up.
    engine::Material* b = bodyRenderer ? bodyRenderer->GetMaterial() : nullptr;
    if (b) SetShader(*b, QUALITY_SPECS::GetShowroomCarShader());
    // 3. - 4.
    engine::GameObject* windows = GameUtil::FindChildByName(d, "windows_mesh");
    auto* windowRenderer = windows ? windows->GetComponent<engine::Renderer>() : nullptr;
    engine::Material* w = windowRenderer ? windowRenderer->GetMaterial() : nullptr;
    // False when the car has no "windows_mesh" or the mesh has no material. The garage branch
    // below tests windows instead, so it adds the collider even without a material.
    if (w) {
        SetShader(*w, QUALITY_SPECS::GetWindowShader(true, eCarDriver::player, car, isMainMenu));
        if (w->HasProperty("_MaskColor")) w->SetColor("_MaskColor", WINDOW_SPECS::GetWindowColor(costume.windowColor));
    }
    if (isMainMenu) {
        // Either pointer may be null here, so each is tested inside the loop.
        for (engine::Material* material : {w, b})
            if (material && material->HasProperty("_Color")) material->SetColor("_Color", kMainMenuColor);
    } else if (windows) {
        // Outside the main menu the glass itself becomes a flare occluder; its layer collides with
        // nothing, so it has no part in the physics.
        windows->AddComponent<engine::MeshCollider>();
        windows->SetLayer(CarLayers::kFlareOccluder);
    }
    if (b) {
        // 5. - 7.
        if (b->HasProperty("_BlendTex"))
            if (engine::Texture* blend = engine::Resources::Load<engine::Texture>(
                    "Textures/Cars/" + Folder(TextureType::blend) + "/" + templateName + "_alpha"))
                b->SetTexture("_BlendTex", blend);
        // As with the blend texture, a failed load keeps the texture already on the material.
        if (b->HasProperty("_ColorMaskTex"))
            if (engine::Texture* mask = engine::Resources::Load<engine::Texture>(
                    "Textures/Cars/" + Folder(TextureType::mask) + "/" + templateName + "_mask"))
                b->SetTexture("_ColorMaskTex", mask);
        if (b->HasProperty("_MaskColor")) {
            // The override counts in the main menu only. With bodyColor 5, a colorIdx of 3 gives 3
            // there and -1 gives 5; in the garage the result is 5 whatever colorIdx holds.
            const int index = isMainMenu && colorIdx != -1 ? colorIdx : costume.bodyColor;
            b->SetColor("_MaskColor", CAR_CUSTOMIZATION::GetCarColor(car, index));
        }
        // 8.
        for (std::string_view name : arBumperNames)
            if (engine::GameObject* bumper = DirectChild(*d, name))
                if (auto* renderer = bumper->GetComponent<engine::Renderer>()) renderer->SetSharedMaterial(b);
    }
    // 9. The collision mesh is not drawn.
    if (engine::GameObject* col = DirectChild(*d, "car_col")) {
        // Any kind of renderer is switched off, and a MeshRenderer is removed along with the mesh
        // filter. A collider on the object is not touched.
        if (auto* renderer = col->GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
        if (auto* renderer = col->GetComponent<engine::MeshRenderer>()) engine::Object::Destroy(renderer);
        if (auto* filter = col->GetComponent<engine::MeshFilter>()) engine::Object::Destroy(filter);
    }
    // 10. - 11.
    Deactivate(DirectChild(*d, "headbeams"));
    Deactivate(DirectChild(*d, "reverselights"));
    if (isMainMenu) {
        // Searched by FindChildByName rather than among the direct children alone, unlike the two
        // parts above. The flares then take over at full brightness, with no occluder collider.
        Deactivate(GameUtil::FindChildByName(d, "brakelights"));
        Deactivate(GameUtil::FindChildByName(d, "headlights"));
        AddLensFlares(*d, 1.0f, false, false);
    } else {
        // Stays null until the first light renderer is met; that one makes the copy which the
        // others then share.
        engine::Material* lights = nullptr;
        for (engine::Renderer* renderer : d->GetComponentsInChildren<engine::Renderer>()) {
            engine::Material* shared = renderer->SharedMaterial();
            // The match is by part of the material's name and is case-sensitive: "car_lights" is
            // taken, "car_Lights" is not.
            if (!shared || shared->GetName().find("lights") == std::string::npos) continue;
            if (!lights) {
                // A copy, so that the shader change below does not reach the shared material of
                // the template. This renderer adopts the copy; the later ones merely refer to it.
                lights = renderer->AdoptMaterial(std::make_unique<engine::Material>(*shared));
                SetShader(*lights, "Tolmek/Lights/NoOffset");
            }
            renderer->SetSharedMaterial(lights);
        }
    }
    // 12.
    if (costume.spoiler > 0) {
        const std::string spoilerPath =
            "Prefabs/Spoilers/" + GetSpoilerTemplateName(car, static_cast<eCarStage>(costume.spoiler));
        const auto* spoilerTemplate = engine::Resources::Load<engine::GameObject>(spoilerPath);
        engine::GameObject* holder = DirectChild(*d, "spoiler_position");
        // Both are needed: without the holder there is no place to mount it, so nothing is
        // instantiated and the warning covers either case.
        if (spoilerTemplate && holder) {
            engine::GameObject* spoiler = engine::Object::Instantiate(spoilerTemplate);
            if (auto* renderer = spoiler->GetComponentInChildren<engine::Renderer>())
                if (engine::Material* material = renderer->GetMaterial())
                    SetShader(*material, QUALITY_SPECS::GetSpoilerShader(true));
            // SetupGraphics looks for a race car's spoiler under this same name.
            spoiler->SetName("spoiler");
            spoiler->GetTransform()->SetParent(holder->GetTransform());
            // Turns the spoiler into line with its holder; its position is not written here.
            spoiler->GetTransform()->SetLocalRotation(engine::Quaternion::identity);
        } else {
            engine::Log::Warning("CAR_SPECS.CreateShowRoomCar: no spoiler template \"" + spoilerPath +
                                 "\" or no \"spoiler_position\" on car " + std::string(CarTypeName(car)) +
                                 "; the car is shown without a spoiler.");
        }
    }
    // 13. - 15.
    CAR_CUSTOMIZATION::CustomizeCarByCostume(*d, costume, "carselect_cubemap", true);
    // The returned wheel material is not needed, since a display car has no light map projection
    // to add it to.
    WHEEL_SPECS::ApplyWheelShader(*d, car, true, costume);
    Deactivate(DirectChild(*d, "headlights"));
    // 16. - 17.
    if (isMainMenu) SetupShadow(*d, car);
    // car_vulture is left out and gets neither interior nor driver from this call.
    if (car != eCarType::car_vulture) SetupInteriorAndDriver(*d, eCarDriver::player, true, isMainMenu);
    return d;
}

// Hangs a flare on each headlight that is found, for display cars and for the replay. isReplay
// decides the template, the name, the fading and how the body's physics are changed, while
// hasCollider adds the occluder.
void CAR_SPECS::AddLensFlares(engine::GameObject& car, float brightness, bool hasCollider, bool isReplay) {
    // 1. The replay passes the race car's root.
    engine::GameObject* body = &car;
    // If neither the object nor a child bears this name, the object passed in is itself taken as
    // the body.
    if (car.GetName() != "car_body")
        if (engine::GameObject* found = GameUtil::FindChildByName(&car, "car_body")) body = found;
    // 2. The race trigger is not wanted on a car that is only looked at.
    if (!isReplay)
        if (auto* trigger = body->GetComponent<engine::BoxCollider>()) engine::Object::Destroy(trigger);
    // The replay drives the car by its records: the body turns kinematic, so the concave
    // occluder mesh may follow it.
    if (isReplay)
        if (auto* rigidbody = body->GetComponentInParent<engine::Rigidbody>()) rigidbody->SetIsKinematic(true);
    // 3.
    if (hasCollider) AddLensFlareCollider(*body);
    // 4.
    const char* templatePath = isReplay ? kReplayFlare : kLiveFlare;
    // Loaded once for both sides; a null is reported per headlight inside the loop.
    const auto* flareTemplate = engine::Resources::Load<engine::GameObject>(templatePath);
    // The sides are independent: a car without "headlight_L" still gets its right flare.
    for (const char* name : {"headlight_L", "headlight_R"}) {
        engine::GameObject* headlight = GameUtil::FindChildByName(body, name);
        if (!headlight) {
            engine::Log::Warning(std::string("Cannot find ") + name);
            continue;
        }
        if (!flareTemplate) {
            engine::Log::Warning(std::string("CAR_SPECS.AddLensFlares: no flare template \"") + templatePath + "\"; " +
                                 name + " gets no flare.");
            continue;
        }
        // The flare starts at the headlight's world position and rotation and becomes its child,
        // so it follows the car.
        const engine::Transform* at = headlight->GetTransform();
        engine::GameObject* flare =
            engine::Object::Instantiate(flareTemplate, at->Position(), at->Rotation(), headlight->GetTransform());
        if (isReplay) flare->SetName(kReplayFlareName);
        if (auto* lensFlare = flare->GetComponentInChildren<engine::LensFlare>(true))
            lensFlare->SetBrightness(brightness);
        // Only replay flares get the fading component; the others keep the brightness set above.
        if (isReplay) flare->AddComponent<FlareFade>();
    }
}

// Uses an object of its own because a layer belongs to a whole object: the body can keep its layer
// while this child sits on the occluder one.
void CAR_SPECS::AddLensFlareCollider(engine::GameObject& body) {
    engine::GameObject* lensCol = engine::GameObject::Create("lens_col");
    lensCol->SetLayer(CarLayers::kFlareOccluder);
    // Parented without keeping its world place, then zeroed, so the collision mesh lies exactly
    // over the drawn body.
    lensCol->GetTransform()->SetParent(body.GetTransform(), false);
    lensCol->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    lensCol->GetTransform()->SetLocalRotation(engine::Quaternion::identity);
    auto* collider = lensCol->AddComponent<engine::MeshCollider>();
    const auto* filter = body.GetComponent<engine::MeshFilter>();
    // The body's own mesh is shared, not copied; a body without a mesh filter leaves the collider
    // with no mesh.
    collider->SetSharedMesh(filter ? filter->SharedMesh() : nullptr);
}

// Returns the smoke's particle system for the caller to control, or null if the template is absent
// or holds no such component.
engine::ParticleSystem* CAR_SPECS::SetupMainMenuParticles(engine::GameObject& car) {
    const std::string path = std::string(c_szParticlePathRoot) + "tireSmoke_mainmenu_shuriken";
    const auto* smokeTemplate = engine::Resources::Load<engine::GameObject>(path);
    if (!smokeTemplate) {
        engine::Log::Warning("CAR_SPECS.SetupMainMenuParticles: no template \"" + path +
                             "\"; the main-menu car has no tire smoke.");
        return nullptr;
    }
    engine::GameObject* smoke = engine::Object::Instantiate(smokeTemplate);
    smoke->SetName("tireSmoke");
    smoke->GetTransform()->SetParent(car.GetTransform());
    // Indices 2 and 3 are the rear wheels, as in SetupInGameWheels.
    const engine::GameObject* left = GameUtil::FindChildByName(&car, arWheelNames[2]);
    const engine::GameObject* right = GameUtil::FindChildByName(&car, arWheelNames[3]);
    // The smoke goes to the midpoint of the two: wheels at x -0.8 and 0.8 put it at x 0. With
    // either wheel absent its position is not set.
    if (left && right)
        smoke->GetTransform()->SetPosition((left->GetTransform()->Position() + right->GetTransform()->Position()) *
                                           0.5f);
    return smoke->GetComponentInChildren<engine::ParticleSystem>(true);
}

// The costume and the message name are taken by value because the routine goes on in later frames,
// when the caller's own may be gone.
engine::Routine CAR_SPECS::PreloadNextCar(eCarType car, CarCostume costume, engine::MonoBehaviour* callBack,
                                          std::string onDone) {
    return Preload(nextCar, car, costume, callBack, std::move(onDone));
}

// Works on a slot of its own, so preloading this side does not destroy the car kept for the other.
engine::Routine CAR_SPECS::PreloadPrevCar(eCarType car, CarCostume costume, engine::MonoBehaviour* callBack,
                                          std::string onDone) {
    return Preload(prevCar, car, costume, callBack, std::move(onDone));
}

// Replaces the car in the slot over several frames. The slot is held by reference and must outlive
// the routine, whereas the receiver is held by handle, so it may disappear while the routine
// waits.
engine::Routine CAR_SPECS::Preload(engine::Handle<engine::GameObject>& slot, eCarType car, CarCostume costume,
                                   engine::Handle<engine::MonoBehaviour> callBack, std::string onDone) {
    co_await engine::NextFrame{};
    // The old car is given up before the new one is built; an empty slot is simply filled.
    if (engine::GameObject* old = slot.Get()) engine::Object::Destroy(old);
    // A garage car in the costume's own colour, since -1 sets no override.
    engine::GameObject* built = CreateShowRoomCar(car, costume, false, -1);
    slot = built;
    // Kept hidden until it is wanted. A failed build has put null in the slot, so there is nothing
    // to hide.
    if (built) built->SetActive(false);
    // The message is sent even after a failed build, so the receiver must check the slot before
    // using the car. An empty name sends nothing.
    if (engine::MonoBehaviour* target = callBack.Get(); target && !onDone.empty())
        target->GetGameObject()->SendMessage(onDone);
    co_await engine::NextFrame{};
}
