// The in-race look of a built car: CAR_SPECS::SetupGraphics.

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/cars/CarLayers.h"
#include "content/cars/CarNodes.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/cars/WHEEL_SPECS.h"
#include "content/cars/WINDOW_SPECS.h"
#include "foundation/game/GameUtil.h"
#include "race/dressing/ShaderLightMapData.h"
#include "race/dressing/ShaderLightMapProjection.h"
#include "vehicle/driving/carBase.h"
#include "vehicle/driving/carBumper.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace {

using TextureType = QUALITY_SPECS::eCarTextureType;

// The false asks for the race folders; the showroom code passes true to the same call.
std::string Folder(TextureType type) { return QUALITY_SPECS::GetCarTextureQualityFolder(type, false); }

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The track's maps and ambient colour, shared by the body, window and spoiler materials.
struct TrackMaps {
    // Null when the load failed; SetMaps then leaves the material's own cube map in place.
    engine::Cubemap* cube = nullptr;
    engine::Texture* sphere = nullptr;
    // Filled after the shader check in SetupGraphics, so SetMaps must not run before that step.
    engine::Color ambient;
};

// Each property is set only where the material's shader has it.
void SetColor(engine::Material& m, std::string_view property, const engine::Color& color) {
    if (m.HasProperty(property)) m.SetColor(property, color);
}

// A null map is skipped here, so windows and spoiler keep the sphere map of their template on a
// track without one. The body is treated differently: its _EnvMap is overwritten even with null.
void SetMaps(engine::Material& m, const TrackMaps& maps) {
    if (maps.cube && m.HasProperty("_Cube")) m.SetTexture("_Cube", maps.cube);
    if (maps.sphere && m.HasProperty("_EnvMap")) m.SetTexture("_EnvMap", maps.sphere);
    SetColor(m, "_AmbColor", maps.ambient);
}

// Accepts null on both sides, so callers need not ask whether fake lighting is on or whether a
// part came back with a material.
void AddTo(ShaderLightMapProjection* projection, engine::Material* material) {
    if (projection && material) projection->arMaterials.emplace_back(material);
}

// A fresh material for an object's renderer, in the shader of that name.
engine::Material* OwnMaterial(engine::GameObject& object, const std::string& shaderName) {
    auto* renderer = object.GetComponent<engine::Renderer>();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    // Null means there is no renderer or no material. An unknown shader name is no failure: the
    // material comes back with the shader it already had, and the caller still sets maps and
    // colours on it.
    if (!material) return nullptr;
    if (engine::Shader* shader = engine::Shader::Find(shaderName)) material->SetShader(shader);
    return material;
}

// Builds one bumper holder and moves the mesh and its two nodes from the body into it. A part the
// body lacks is skipped, so the caller still gets a holder to attach. The holder is not yet a
// child of the body on return; SetupGraphics does that.
engine::GameObject* MakeBumperHolder(const char* name, bool isBack, carBase* car, engine::GameObject& body,
                                     eCarBumper bumper, eCarBumperNode left, eCarBumperNode right) {
    engine::GameObject* holder = engine::GameObject::Create(name);
    holder->SetLayer(CarLayers::kBumper);
    auto* component = holder->AddComponent<carBumper>();
    component->m_isBackBumper = isBack;
    component->m_car = car;
    // Recorded before the move: the rest position is the mesh's place on the body.
    if (engine::GameObject* mesh = DirectChild(body, CAR_SPECS::arBumperNames[static_cast<std::size_t>(bumper)])) {
        component->SetBumperMesh(mesh);
        mesh->GetTransform()->SetParent(holder->GetTransform());
    }
    // The nodes follow the same order as the mesh: handed to the component first, then moved under
    // the holder.
    if (engine::GameObject* node = DirectChild(body, CAR_SPECS::arBumperNodeNames[static_cast<std::size_t>(left)])) {
        component->SetLeftNode(node->GetTransform());
        node->GetTransform()->SetParent(holder->GetTransform());
    }
    if (engine::GameObject* node = DirectChild(body, CAR_SPECS::arBumperNodeNames[static_cast<std::size_t>(right)])) {
        component->SetRightNode(node->GetTransform());
        node->GetTransform()->SetParent(holder->GetTransform());
    }
    return holder;
}

} // namespace

// Dresses the race car from the body outwards: body material, wheels, windows, spoiler, bumpers,
// then the light map. The order matters, because later steps reuse the body material, the filled
// TrackMaps and the projection created on the way.
void CAR_SPECS::SetupGraphics(engine::GameObject& root, engine::GameObject& body, eCarType car, eCarStage stage,
                              eCarDriver driver, const CarCostume& costume) {
    // 1. The body's own material.
    auto* bodyRenderer = body.GetComponent<engine::Renderer>();
    engine::Material* m = bodyRenderer ? bodyRenderer->GetMaterial() : nullptr;
    if (!m) {
        engine::Log::Warning("CAR_SPECS.SetupGraphics: car_body of car " + std::string(CarTypeName(car)) +
                             " has no renderer with a material; the car keeps its template look.");
        // Leaving here also skips wheels, windows, spoiler and bumpers, not just the body.
        return;
    }
    // 2. - 5.
    const std::string shaderName = QUALITY_SPECS::GetCarShader();
    // Looked up early but tested only after the loads below, so bad texture paths are reported
    // even when the shader is not found either.
    engine::Shader* shader = engine::Shader::Find(shaderName);
    TrackMaps maps;
    const std::string cubePath =
        "Textures/Tracks/" + Folder(TextureType::cubemap) + "/" + TRACKS::GetCarCubeMapName(eTrack::current);
    maps.cube = engine::Resources::Load<engine::Cubemap>(cubePath);
    // A track without a cube map is worth a warning only if the body shader's name says it uses
    // one; with a name lacking "Cube" the null passes silently. The sphere map below follows the
    // same rule with "EnvMap".
    if (!maps.cube && Contains(shaderName, "Cube")) engine::Log::Warning("Invalid cubemapTexture path :" + cubePath);
    const std::string spherePath =
        "Textures/Tracks/" + Folder(TextureType::spheremap) + "/" + TRACKS::GetCarSphereMapName(eTrack::current);
    maps.sphere = engine::Resources::Load<engine::Texture>(spherePath);
    if (!maps.sphere && Contains(shaderName, "EnvMap")) engine::Log::Warning("Invalid sphereMap path :" + spherePath);
    // Car and stage together pick the name, and both body textures derive from it: a template "x"
    // loads "x_alpha" for blending and "x_mask" for the colour mask.
    const std::string templateName = GetTemplateName(car, stage);
    engine::Texture* blend = engine::Resources::Load<engine::Texture>("Textures/Cars/" + Folder(TextureType::blend) +
                                                                      "/" + templateName + "_alpha");
    if (!blend) engine::Log::Warning("Invalid blend texture!");
    // 6.
    if (!shader) {
        engine::Log::Warning("Invalid shader:" + shaderName);
        // No shader, property or texture has been written up to here, so the car keeps its
        // template look as a whole.
        return;
    }
    // 7.
    if (m->GetShader() != shader) m->SetShader(shader);
    // 8. Fake lighting: the track's light map projected onto the car's materials.
    ShaderLightMapProjection* projection = nullptr;
    // Asked after the shader was set, since the properties a material has depend on its shader.
    // When either test fails, projection stays null, the AddTo calls do nothing and step 19 is
    // skipped.
    if (m->HasProperty("_LightTex") && QUALITY_SPECS::HasFakeLighting()) {
        projection = body.AddComponent<ShaderLightMapProjection>();
        AddTo(projection, m);
    }
    // 9. - 14.
    if (blend && m->HasProperty("_BlendTex")) m->SetTexture("_BlendTex", blend);
    // A mask that fails to load is passed over without a warning, and the texture already on the
    // material stays.
    if (m->HasProperty("_ColorMaskTex"))
        if (engine::Texture* mask = engine::Resources::Load<engine::Texture>(
                "Textures/Cars/" + Folder(TextureType::mask) + "/" + templateName + "_mask"))
            m->SetTexture("_ColorMaskTex", mask);
    // Stored in maps as well as used for the body, because the window and spoiler steps read it
    // through SetMaps.
    maps.ambient = TRACKS::GetTrackSpec(eTrack::current).m_ambiantColor;
    SetColor(*m, "_AmbColor", maps.ambient);
    if (m->HasProperty("_MaskColor")) m->SetColor("_MaskColor", CAR_CUSTOMIZATION::GetCarColor(car, costume.bodyColor));
    if (maps.cube && m->HasProperty("_Cube")) m->SetTexture("_Cube", maps.cube);
    // The body alone loses its sphere map when the track has none.
    if (m->HasProperty("_EnvMap")) m->SetTexture("_EnvMap", maps.sphere);
    // 15.
    AddTo(projection, WHEEL_SPECS::ApplyWheelShader(root, car, false, costume));
    // 16.
    if (engine::GameObject* windows = GameUtil::FindChildByName(&body, "windows_mesh")) {
        // The driver goes into the choice of shader, so the windows of different drivers can
        // differ on the same car.
        if (engine::Material* w = OwnMaterial(*windows, QUALITY_SPECS::GetWindowShader(false, driver, car, false))) {
            SetMaps(*w, maps);
            SetColor(*w, "_MaskColor", WINDOW_SPECS::GetWindowColor(costume.windowColor));
            AddTo(projection, w);
        }
    } else {
        engine::Log::Warning("Cannot find windows in car_body");
    }
    // 17. The costume may have no spoiler.
    if (engine::GameObject* spoiler = GameUtil::FindChildByName(&body, "spoiler")) {
        // The spoiler gets the track's maps and ambient colour, but no mask colour is set on it
        // here.
        if (engine::Material* s = OwnMaterial(*spoiler, QUALITY_SPECS::GetSpoilerShader(false))) {
            SetMaps(*s, maps);
            AddTo(projection, s);
        }
    }
    // 18. Bumpers wear the body's material; dynamic ones get holders of their own.
    for (std::string_view name : arBumperNames)
        if (engine::GameObject* bumper = DirectChild(body, name))
            if (auto* renderer = bumper->GetComponent<engine::Renderer>()) renderer->SetSharedMaterial(m);
    // Must come after the loop above: MakeBumperHolder moves the meshes out of the body's direct
    // children, where DirectChild would no longer find them to give them the body's material.
    if (QUALITY_SPECS::HasDynamicBumpers()) {
        carBase* driving = root.GetComponent<carBase>();
        engine::GameObject* front =
            MakeBumperHolder(carBumper::FRONTBUMPERNAME, false, driving, body, eCarBumper::bumper_front,
                             eCarBumperNode::bumpernode_fl, eCarBumperNode::bumpernode_fr);
        engine::GameObject* rear =
            MakeBumperHolder(carBumper::REARBUMPERNAME, true, driving, body, eCarBumper::bumper_rear,
                             eCarBumperNode::bumpernode_rl, eCarBumperNode::bumpernode_rr);
        // Attached only now that both holders are filled, so the lookups for the rear bumper still
        // search the body without any holder in it.
        front->GetTransform()->SetParent(body.GetTransform());
        rear->GetTransform()->SetParent(body.GetTransform());
    }
    // 19. Cars built after the track's own broadcast get the light map at once.
    if (projection) {
        // The listener and the lookup below depend on the same object name; change both together.
        projection->listenForObjectNamed = "_Script_LMw";
        engine::GameObject* lightMapObject = engine::GameObject::Find("_Script_LMw");
        // Null both when the object is absent and when it lacks the component; either case ends in
        // the warning below, and the car keeps its other settings.
        ShaderLightMapData* data = lightMapObject ? lightMapObject->GetComponent<ShaderLightMapData>() : nullptr;
        if (data)
            data->NotifyObjectListeners();
        else
            engine::Log::Warning("MISSING LIGHTMAP DATA NAMED _Script_LMw IN MAP");
    }
}
