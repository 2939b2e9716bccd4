// Race-car assembly of CAR_SPECS: the three builders, the shared assembly line and its steps.

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/cars/CarLayers.h"
#include "content/cars/CarNodes.h"
#include "content/CheckedIndex.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/cars/WHEEL_SPECS.h"
#include "content/cars/WINDOW_SPECS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/game/GameUtil.h"
#include "multiplayer/ConnectionManager.h"
#include "race/replay/Recorder.h"
#include "race/dressing/ShadowControl.h"
#include "vehicle/ghost/AICar.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/driving/DriverController.h"
#include "vehicle/audio/ReverbController.h"
#include "vehicle/driving/carController.h"
#include "vehicle/driving/carRemote.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/PhysicMaterial.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <memory>

namespace {

using TextureType = QUALITY_SPECS::eCarTextureType;

constexpr const char* kLightShader = "Tolmek/Lights/NoOffset";
constexpr const char* kIceMaterial = "Physics Materials/Ice";

// Everyone but the player counts as an opponent, so the ghost and the remote car get the same
// answer from the QUALITY_SPECS queries that take this flag.
bool IsOpponent(eCarDriver driver) { return driver != eCarDriver::player; }

// The Rigidbody is added here, before any driving component, so CreateRemoteCarObject can fetch it
// without a null check and SetupRigidBody finds it instead of adding one.
engine::GameObject* CreateRoot(const char* name, const char* tag, int layer) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::Rigidbody>();
    root->SetTag(tag);
    root->SetLayer(layer);
    return root;
}

// The developer overrides: each field on its own, so that a half-set pair never indexes with -1.
struct Overrides {
    // car_current and stage_current mean "no override" for these two fields.
    eCarType car;
    eCarStage stage;
    // For these three, -1 means "keep what the costume says".
    int window, spoiler, wheel;
};

// Sets the car type, builds the car with the developer overrides applied and adds the
// recorder: the part the player's and the ghost's builders share.
void BuildWithOverrides(engine::GameObject& root, carBase& driving, eCarDriver driver, eCarType defaultCar,
                        CarCostume costume, const Overrides& o) {
    driving.carType = defaultCar;
    // The costume is a by-value copy, so the overrides change this one build and leave the
    // caller's costume alone. That matters for the ghost, whose costume is kept in
    // CONST::AI_CAR_COSTUME between builds.
    if (o.window != -1) costume.windowColor = o.window;
    if (o.spoiler != -1) costume.spoiler = o.spoiler;
    // An override of 3 selects wheel index 2.
    if (o.wheel != -1) costume.wheel = o.wheel - 1; // the override counts wheels from 1
    const eCarType car = o.car != eCarType::car_current ? o.car : defaultCar;
    // Without a stage override the body kit number is cast straight to a stage, so body kit 2
    // becomes the stage whose value is 2. The numbering of the kits and of eCarStage therefore has
    // to stay in step.
    const eCarStage stage = o.stage != eCarStage::stage_current ? o.stage : static_cast<eCarStage>(costume.bodyKit);
    CAR_SPECS::CreateCarObject(root, driver, car, stage, costume);
    driving.recRef = root.AddComponent<Recorder>();
}

// Gives log messages a readable car: the type's name, or its number as text when CarTypeName
// returns an empty name, so a nameless type 7 is reported as "7".
std::string CarLabel(eCarType car) {
    const std::string_view name = CarTypeName(car);
    return name.empty() ? std::to_string(static_cast<int>(car)) : std::string(name);
}

engine::Texture* LoadTexture(const std::string& path) { return engine::Resources::Load<engine::Texture>(path); }

// Works on a fresh copy, so the loaded template keeps its own name and parent. The new name is
// what later lookups by name will see.
engine::GameObject* InstantiateUnder(const engine::GameObject& original, engine::GameObject& parent, std::string name) {
    engine::GameObject* copy = engine::Object::Instantiate(&original);
    copy->SetName(std::move(name));
    copy->GetTransform()->SetParent(parent.GetTransform());
    return copy;
}

} // namespace

// ---- Builders ----

engine::GameObject* CAR_SPECS::CreatePlayerCarObject() {
    engine::GameObject* root = CreateRoot(CARNAME_PLAYER, "player", CarLayers::kPlayer);
    // The driving component has to exist before BuildWithOverrides runs, which writes the car type
    // and the recorder reference into it.
    auto* car = root->AddComponent<carController>();

    CarCostume costume;
    // The tutorial writes its car into the global CONST::CAR_TYPE, so the choice outlives this
    // call. The assignment comes before the build because the build below reads the same global as
    // its default car.
    if (GameManager::Instance().PlayMode() == ePlayMode::playmode_tutorial) {
        CONST::CAR_TYPE = CONST::TUTORIAL_CAR;
        costume = CAR_CUSTOMIZATION::GetTutorialCostume();
    } else {
        costume = CAR_CUSTOMIZATION::GetCarCostume(CONST::CAR_TYPE);
    }
    BuildWithOverrides(
        *root, *car, eCarDriver::player, CONST::CAR_TYPE, costume,
        {CHEATS::s_car, CHEATS::s_carStage, CHEATS::s_carWindow, CHEATS::s_carSpoiler, CHEATS::s_carWheel});
    return root;
}

// Builds the ghost's car like the player's, but with its own set of overrides and a random costume
// that is drawn once and then reused, so a rebuilt ghost looks the same as before.
engine::GameObject* CAR_SPECS::CreateAICarObject() {
    engine::GameObject* root = CreateRoot(CARNAME_AI, "aiCar", CarLayers::kOpponent);
    // The opponent keeps one look until the flag is cleared (tournament entry, results).
    if (!CONST::AI_HAS_COSTUME) {
        CONST::AI_CAR_COSTUME = CAR_CUSTOMIZATION::GetRandomCostume(CONST::AICAR_TYPE);
        CONST::AI_HAS_COSTUME = true;
    }
    auto* car = root->AddComponent<AICar>();
    BuildWithOverrides(
        *root, *car, eCarDriver::ai, CONST::AICAR_TYPE, CONST::AI_CAR_COSTUME,
        {CHEATS::s_aiCar, CHEATS::s_aiCarStage, CHEATS::s_aiWindow, CHEATS::s_aiSpoiler, CHEATS::s_aiWheel});
    // BuildWithOverrides has already added a Recorder and stored it in recRef; this second one is
    // kept apart in m_replayer.
    car->m_replayer = root->AddComponent<Recorder>();
    return root;
}

// Takes the car and costume from the caller and applies no developer overrides. Both parameters
// are by-value copies, so the checked values replace the received ones here without touching the
// caller's data. All the checks come before the first object is created.
engine::GameObject* CAR_SPECS::CreateRemoteCarObject(eCarType carType, CarCostume costume) {
    // Received data: checked here once, so the catalogue's own checks never warn again.
    constexpr std::string_view op = "CAR_SPECS.CreateRemoteCarObject";
    carType = static_cast<eCarType>(CheckedIndex(carType, kCarCount, op, "car"));
    costume.bodyKit = CheckedIndex(costume.bodyKit, CAR_CUSTOMIZATION::kBodyKitCount, op, "body kit");
    costume.wheel = CheckedIndex(costume.wheel, WHEEL_SPECS::kWheelCount, op, "wheel");
    costume.windowColor = CheckedIndex(costume.windowColor, WINDOW_SPECS::kWindowColorCount, op, "window tint");
    costume.spoiler = CheckedIndex(costume.spoiler, CAR_CUSTOMIZATION::kSpoilerCount, op, "spoiler");

    engine::GameObject* root = CreateRoot(CARNAME_REMOTE, "player", CarLayers::kOpponent);
    // A kinematic body is not moved by forces or gravity. SetupRigidBody later sets gravity, mass
    // and drag but leaves this flag alone, so it still holds once the car is assembled.
    root->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* car = root->AddComponent<carRemote>();
    car->carType = carType;
    // The body kit doubles as the stage here too, which is why it has to be in range before this
    // cast.
    CreateCarObject(*root, eCarDriver::remote, carType, static_cast<eCarStage>(costume.bodyKit), costume);
    car->recRef = root->AddComponent<Recorder>();
    return root;
}

// ---- The assembly line ----

void CAR_SPECS::CreateCarObject(engine::GameObject& root, eCarDriver driver, eCarType car, eCarStage stage,
                                const CarCostume& costume) {
    // The order of the steps matters. The body is a loose object until SetupCollider hangs it
    // under the root, and the skidmark step finds the wheels from the root, so it has to come
    // later. Required parts are looked up before that, while they are still direct children of the
    // body.
    constexpr std::string_view op = "CAR_SPECS.CreateCarObject";
    // 1. The body template.
    const std::string templatePath = "Prefabs/InGame/Cars/" + GetTemplateName(car, stage);
    // 2.
    SetupRigidBody(root);
    // 3.
    const auto* bodyTemplate = engine::Resources::Load<engine::GameObject>(templatePath);
    if (!bodyTemplate) {
        engine::Log::Error(std::string(op) + ": car " + CarLabel(car) + " has no body template \"" + templatePath +
                           "\"; the car is built without a body.");
        // The rigid body is already set up at this point, and the builders carry on after this
        // return. They add their recorder and hand back a root without a body, so callers get a
        // valid pointer even when the template is missing.
        return;
    }
    engine::GameObject* body = engine::Object::Instantiate(bodyTemplate);
    body->SetName("car_body");

    // The required parts, reported together; the steps that need a missing one skip it.
    engine::GameObject* col = DirectChild(*body, "car_col");
    // Queried here because it decides whether "headbeams" is required: with a cone light,
    // SetupHeadbeams returns before it looks for that child, so its absence is not worth
    // reporting.
    const bool hasConeLight = QUALITY_SPECS::HasVolumetricConeLight(IsOpponent(driver));
    std::vector<std::string> missing;
    if (!col) missing.emplace_back("car_col");
    for (std::string_view wheel : arWheelNames)
        if (!DirectChild(*body, wheel)) missing.emplace_back(wheel);
    if (!hasConeLight && !DirectChild(*body, "headbeams")) missing.emplace_back("headbeams");
    // The wheel collider templates count as required parts only when wheel colliders are in use.
    if (CONST::USE_WHEEL_COLLIDERS) {
        const CarData& data = CarData::Instance();
        if (!data.frontWheelCollider.Get()) missing.emplace_back("CarData.frontWheelCollider");
        if (!data.rearWheelCollider.Get()) missing.emplace_back("CarData.rearWheelCollider");
    }
    // Missing parts do not stop the assembly. They are gathered into one message, for example
    // "car_col, headbeams", instead of one error per part.
    if (!missing.empty()) {
        std::string list;
        for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + name;
        engine::Log::Error(std::string(op) + ": car " + CarLabel(car) + " (\"" + templatePath + "\") lacks " + list +
                           "; the steps that need them are skipped.");
    }

    // 4.
    CAR_CUSTOMIZATION::CustomizeCar(*body, car, eCarStage::stage_default, costume, false);
    // 5.
    SetupCollider(root, *body, col, driver);
    // 6. The root still stands at the origin without rotation: world and root space agree.
    const engine::Transform* bodyTransform = body->GetTransform();
    // The offset runs along the body's forward axis. A body at (0, 0, 0) facing (0, 0, 1) with a
    // weight distribution of 0.2 gives a centre of mass of (0, 0, 0.2); a negative value would put
    // it behind the body's origin.
    root.GetComponent<engine::Rigidbody>()->SetCenterOfMass(bodyTransform->Position() +
                                                            bodyTransform->Forward() * GetWeigthDistribution(car));
    // 7. Each wheel collider puts the centre of mass back to the origin.
    WHEEL_SPECS::SetupInGameWheels(root, *body, car);
    // 8. - 13.
    SetupHeadbeams(root, *body, car, driver);
    SetupSound(root, driver);
    SetupSkidmarks(root, driver);
    SetupParticles(root, driver);
    SetupShadow(root, car);
    SetupGraphics(root, *body, car, stage, driver, costume);
    // 14. The vulture keeps its template's interior and driver.
    if (car != eCarType::car_vulture) SetupInteriorAndDriver(*body, driver, false, false);
}

// Can be called on a root with or without a Rigidbody. The values are the same for each driver and
// car type; interpolation smooths the visible movement between physics steps.
void CAR_SPECS::SetupRigidBody(engine::GameObject& root) {
    auto* body = root.GetComponent<engine::Rigidbody>();
    if (!body) body = root.AddComponent<engine::Rigidbody>();
    body->SetUseGravity(true);
    body->SetMass(2000.0f);
    body->SetDrag(5.0f);
    body->SetAngularDrag(500.0f);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
}

// Turns the template's collision part into the car's physical shape and rebuilds the hierarchy.
// The template has car_col below the body; afterwards the order is root, car_col, body. Without a
// col the body goes directly under the root and has just its trigger box.
void CAR_SPECS::SetupCollider(engine::GameObject& root, engine::GameObject& body, engine::GameObject* col,
                              eCarDriver driver) {
    if (col) {
        engine::Mesh* mesh = nullptr;
        // Destroy takes effect at the end of the frame, so the renderer is switched off first to
        // keep the collision mesh from showing until then.
        if (auto* renderer = col->GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
        if (auto* renderer = col->GetComponent<engine::MeshRenderer>()) engine::Object::Destroy(renderer);
        if (auto* filter = col->GetComponent<engine::MeshFilter>()) {
            mesh = filter->SharedMesh();
            // Removed at the end of the frame; the collider gets the mesh at once below.
            engine::Object::Destroy(filter);
        }
        // A remote car in loop-back mode gets no solid collider. Its col is still given a layer
        // and its place in the hierarchy, and the body still gets its trigger box.
        if (!(driver == eCarDriver::remote && ConnectionManager::USE_LOOP_BACK)) {
            auto* collider = col->AddComponent<engine::MeshCollider>();
            collider->SetConvex(true);
            collider->SetSharedMesh(mesh);
            collider->SetSharedMaterial(engine::Resources::Load<engine::PhysicMaterial>(kIceMaterial));
        }
        if (driver != eCarDriver::player)
            col->SetLayer(CarLayers::kOpponent);
        else
            col->SetLayer(CHEATS::s_clipThroughWalls ? CarLayers::kClipThroughWalls : CarLayers::kPlayer);
        // The col has to leave the body before the body is hung below it. The other way round, the
        // body would become a child of its own child.
        col->GetTransform()->SetParent(root.GetTransform());
        body.GetTransform()->SetParent(col->GetTransform());
    } else {
        body.GetTransform()->SetParent(root.GetTransform());
    }
    // The box is a trigger, so it reports overlaps without pushing anything. It sits on separate
    // layers from the solid collider, which lets the two be told apart.
    body.AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    body.SetLayer(driver == eCarDriver::player ? CarLayers::kPlayerBodyTrigger : CarLayers::kOpponentBodyTrigger);
}

// Takes one of two routes. With a volumetric cone light, a cone template is copied under the root
// and the method returns. Otherwise the body's light renderers are switched to one common material
// at the right texture quality, and the "headbeams" child moves to the root.
void CAR_SPECS::SetupHeadbeams(engine::GameObject& root, engine::GameObject& body, eCarType car, eCarDriver driver) {
    const std::string quality = QUALITY_SPECS::GetCarTextureQualityFolder(TextureType::lights, false);
    if (QUALITY_SPECS::HasVolumetricConeLight(IsOpponent(driver))) {
        const std::string templatePath = GetVolumetricConeLightName(car);
        const auto* coneTemplate = engine::Resources::Load<engine::GameObject>(templatePath);
        if (!coneTemplate) {
            engine::Log::Warning("CAR_SPECS.SetupHeadbeams: no cone-light template \"" + templatePath + "\" for car " +
                                 CarLabel(car) + "; the car has no cone light.");
            return;
        }
        engine::GameObject* cone = InstantiateUnder(*coneTemplate, root, "lightcone");
        cone->GetTransform()->SetLocalRotation(engine::Quaternion::identity);
        if (auto* renderer = cone->GetComponentInChildren<engine::Renderer>()) {
            const std::string path = "Textures/Cars/" + quality + "/Cone_light";
            if (engine::Texture* texture = LoadTexture(path)) {
                // If the quality texture cannot be loaded, the cone stays on the car with the
                // texture from its template.
                if (engine::Material* material = renderer->GetMaterial()) material->SetMainTexture(texture);
            } else {
                engine::Log::Warning("Cannot find cone light quality texture : " + path);
            }
        }
        // The body's light materials stay as they are and "headbeams" stays on the body.
        return;
    }

    engine::Material* light = nullptr;
    for (engine::Renderer* renderer : body.GetComponentsInChildren<engine::Renderer>()) {
        engine::Material* shared = renderer->SharedMaterial();
        const engine::Texture* texture = shared ? shared->GetMainTexture() : nullptr;
        // A renderer is recognised as a light by the text "lights" in its main texture's name, in
        // lower case. Renderers with no material, no texture or another texture name are logged
        // and keep their material.
        if (!texture || texture->GetName().find("lights") == std::string::npos) {
            engine::Log::Warning("Renderer problem..." + renderer->GetName());
            continue;
        }
        if (!light) {
            // The first matching renderer supplies the material for all of them. The texture and
            // shader changes go to a copy, so the material it came with stays as it was. Ownership
            // of the copy is handed over with the unique_ptr; light is a plain pointer that must
            // not be deleted here.
            light = renderer->AdoptMaterial(std::make_unique<engine::Material>(*shared));
            // The quality version has the same file name in another folder: a texture "car_lights"
            // with the quality folder "High" gives "Textures/Cars/High/car_lights". If it is not
            // found, the copy keeps the original texture.
            const std::string path = "Textures/Cars/" + quality + "/" + texture->GetName();
            if (engine::Texture* qualityTexture = LoadTexture(path))
                light->SetMainTexture(qualityTexture);
            else
                engine::Log::Warning("Cannot find headbeam quality texture : " + path);
            if (engine::Shader* shader = engine::Shader::Find(kLightShader)) light->SetShader(shader);
        }
        renderer->SetSharedMaterial(light);
    }
    // Moved after the loop on purpose: the loop searches below the body, so renderers under
    // "headbeams" would be passed over if it had already gone to the root.
    if (engine::GameObject* headbeams = DirectChild(body, "headbeams"))
        headbeams->GetTransform()->SetParent(root.GetTransform());
}

// Each car gets a sound controller on its own "AudioSources" child, while the reverb goes on the
// root, for the player alone and if the device's quality settings allow it.
CarSoundController* CAR_SPECS::SetupSound(engine::GameObject& root, eCarDriver driver) {
    engine::GameObject* sources = engine::GameObject::Create("AudioSources");
    sources->GetTransform()->SetParent(root.GetTransform(), false);
    if (driver == eCarDriver::player && QUALITY_SPECS::HasReverbSound()) root.AddComponent<ReverbController>();
    return sources->AddComponent<CarSoundController>();
}

// Creates one marker per wheel at a fixed height just above zero. arSkidmarkNames is read with the
// index of arWheelNames, so both lists need the same order and the names list must be at least as
// long.
void CAR_SPECS::SetupSkidmarks(engine::GameObject& root, eCarDriver driver) {
    if (!QUALITY_SPECS::HasSkidMarks(IsOpponent(driver))) return;
    engine::GameObject* skidmarks = engine::GameObject::Create("Skidmarks");
    for (std::size_t i = 0; i < arWheelNames.size(); ++i) {
        const engine::GameObject* wheel = GameUtil::FindChildByName(&root, arWheelNames[i]);
        // A wheel that is not found costs only its own marker; the others are still made.
        if (!wheel) continue;
        const engine::Vector3 at = wheel->GetTransform()->Position();
        engine::GameObject* marker = engine::GameObject::Create(std::string(arSkidmarkNames[i]));
        marker->GetTransform()->SetParent(skidmarks->GetTransform());
        // The x and z come from the wheel and the height is replaced: a wheel at (0.8, 0.35, 1.3)
        // gives a marker at (0.8, 0.05, 1.3).
        marker->GetTransform()->SetPosition(engine::Vector3(at.x, 0.05f, at.z));
    }
    skidmarks->GetTransform()->SetParent(root.GetTransform());
}

void CAR_SPECS::SetupParticles(engine::GameObject& root, eCarDriver driver) {
    const bool opponent = IsOpponent(driver);
    // Each effect stands alone: a missing template is logged and skips that one emitter, and the
    // calls after it still run.
    const auto emit = [&root](const std::string& templateName, const char* name) {
        const std::string path = c_szParticlePathRoot + templateName;
        const auto* emitter = engine::Resources::Load<engine::GameObject>(path);
        if (!emitter) {
            engine::Log::Warning("CAR_SPECS.SetupParticles: no particle template \"" + path + "\"; the car has no " +
                                 name + ".");
            return;
        }
        InstantiateUnder(*emitter, root, name);
    };
    if (QUALITY_SPECS::HasTireSmoke(opponent)) emit(QUALITY_SPECS::GetTiresmokeTemplateName(), "tireSmoke");
    if (QUALITY_SPECS::HasDirtParticles(opponent)) {
        emit(QUALITY_SPECS::GetTiresmokeOfftrackTemplateName(), "tireSmoke_offtrack");
        const std::string snow = QUALITY_SPECS::GetTiresmokeSnowTemplateName();
        // An empty template name means no snow effect. Otherwise the same template is copied twice
        // under two different names, so the two emitters can be looked up separately. Both depend
        // on the dirt particle setting as well.
        if (!snow.empty()) {
            emit(snow, "tireSnow_offtrack");
            emit(snow, "tireSnow2_offtrack");
        }
    }
    // Sparks are the one effect here whose setting does not distinguish between player and
    // opponent.
    if (QUALITY_SPECS::HasSparks()) emit("sparks_shuriken", "sparks_shuriken");
}

void CAR_SPECS::SetupShadow(engine::GameObject& root, eCarType car) {
    constexpr const char* shadowPath = "Prefabs/InGame/CarShadow";
    // The template's shadow control is created by name; naming its class here keeps it in
    // programs that link the game library only in part.
    engine::ClassRegistry::Info<ShadowControl>();
    const auto* shadowTemplate = engine::Resources::Load<engine::GameObject>(shadowPath);
    if (!shadowTemplate) {
        engine::Log::Warning(std::string("CAR_SPECS.SetupShadow: no template \"") + shadowPath + "\"; car " +
                             CarLabel(car) + " has no shadow.");
        return;
    }
    engine::GameObject* shadow = engine::Object::Instantiate(shadowTemplate);
    shadow->SetName("car_shadow");
    const std::string path = GetShadowName(car);
    // The shadow template is common to all cars and the texture gives it the car's outline. If the
    // texture is missing, the shadow is still attached, with the look of its template.
    if (engine::Texture* texture = LoadTexture(path)) {
        auto* renderer = shadow->GetComponentInChildren<engine::SkinnedMeshRenderer>();
        if (engine::Material* material = renderer ? renderer->GetMaterial() : nullptr)
            material->SetMainTexture(texture);
    } else {
        engine::Log::Warning("Can't find shadow texture : " + path);
    }
    shadow->GetTransform()->SetParent(root.GetTransform());
}

// Chooses between three outcomes from the two flags and the device's settings. The race assembly
// passes false for both flags, so it ends in case 2 or 3. With isMainMenu set, the garage case is
// skipped even if isShowroom is true.
void CAR_SPECS::SetupInteriorAndDriver(engine::GameObject& body, eCarDriver driver, bool isShowroom, bool isMainMenu) {
    engine::GameObject* interior = GameUtil::FindChildByName(&body, "car_interior");
    const std::string texturePath = "Textures/Cars/" +
                                    QUALITY_SPECS::GetCarTextureQualityFolder(TextureType::interior, isShowroom) +
                                    "/carinterior";
    // Loads the texture before checking for the interior and returns it either way, so in case 3
    // the driver figure can still be textured when the interior is missing.
    const auto textureInterior = [&] {
        engine::Texture* texture = LoadTexture(texturePath);
        if (!interior) {
            engine::Log::Error("car_interior not found");
            return texture;
        }
        if (auto* renderer = interior->GetComponent<engine::Renderer>())
            if (engine::Material* material = renderer->SharedMaterial()) material->SetMainTexture(texture);
        return texture;
    };

    // 1. The garage: no driver, a textured interior.
    if (isShowroom && !isMainMenu) {
        RemoveDriver(body);
        textureInterior();
        return;
    }
    engine::GameObject* figure = GameUtil::FindChildByName(&body, "driver_driver");
    // 2. A race without a driver figure on this device.
    if (!QUALITY_SPECS::GetHasDriver(driver, eCarType::car_mizuchi_srz, isMainMenu)) {
        // Both parts are handled separately, so one missing part is logged while the other is
        // still removed. The return that follows also means no interior texture is loaded and no
        // DriverController is added.
        if (interior)
            engine::Object::Destroy(interior);
        else
            engine::Log::Error("car_interior not found");
        if (figure)
            engine::Object::Destroy(figure);
        else
            engine::Log::Error("car_driver not found");
        return;
    }
    // 3. Interior and driver share the interior texture; in a race the driver steers.
    engine::Texture* texture = textureInterior();
    if (figure) {
        if (auto* renderer = figure->GetComponent<engine::Renderer>())
            if (engine::Material* material = renderer->SharedMaterial()) material->SetMainTexture(texture);
    } else {
        engine::Log::Error("car_driver not found");
    }
    // Reached in case 3 alone: the garage and the cars without a driver have returned by now, and
    // the main menu shows a driver who does not steer.
    if (!isMainMenu) body.AddComponent<DriverController>();
}

// Used for the garage. A body without the figure is logged as an error and otherwise left as it
// is.
void CAR_SPECS::RemoveDriver(engine::GameObject& body) {
    if (engine::GameObject* figure = GameUtil::FindChildByName(&body, "driver_driver"))
        engine::Object::Destroy(figure);
    else
        engine::Log::Error("car_driver not found");
}

std::vector<engine::GameObject*> CAR_SPECS::FindChildrenByName(const engine::GameObject* parent, std::string_view name,
                                                               bool includeInactive) {
    return GameUtil::FindChildrenByName(parent, name, includeInactive);
}
