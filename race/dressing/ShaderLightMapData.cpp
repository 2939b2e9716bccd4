#include "race/dressing/ShaderLightMapData.h"

#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "foundation/game/GameUtil.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"

#include <cmath>

namespace {

// The track's own locator first: a scene may hold other objects of the same name.
engine::GameObject* FindLocator(const ShaderLightMapData& data, const std::string& name) {
    if (engine::GameObject* own = GameUtil::FindChildByName(data.GetGameObject(), name)) return own;
    return engine::GameObject::Find(name);
}

} // namespace

void ShaderLightMapData::Describe(engine::ClassBuilder<ShaderLightMapData>& c) {
    c.Field("locatorStartName", &ShaderLightMapData::locatorStartName);
    c.Field("locatorEndName", &ShaderLightMapData::locatorEndName);
    c.Field("texturePath", &ShaderLightMapData::texturePath);
    c.Field("eventSendDelay", &ShaderLightMapData::eventSendDelay);
    c.Method("NotifyObjectListeners", &ShaderLightMapData::NotifyObjectListeners);
}

LightMapShaderEvent& ShaderLightMapData::OnLightMapShaderInitialized() {
    static LightMapShaderEvent listeners;
    return listeners;
}

void ShaderLightMapData::Awake() { ApplyLocatorDefaults(); }

void ShaderLightMapData::ApplyLocatorDefaults() {
    if (locatorStartName.empty()) locatorStartName = "Loc_LMw_Start";
    if (locatorEndName.empty()) locatorEndName = "Loc_LMw_End";
}

void ShaderLightMapData::ApplyDefaults() {
    ApplyLocatorDefaults(); // also for an object that has not woken up yet
    // Resolved at start rather than at creation: a track scene is written by the content
    // generator with its objects awake, and must not keep the generator's quality folder.
    if (texturePath.empty())
        texturePath = "Textures/Tracks/" +
                      QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::lightmap, true) +
                      "/" + TRACKS::GetCarLightMapName(eTrack::current);
}

void ShaderLightMapData::Start() {
    if (!Prepare()) return;
    if (eventSendDelay > 0.0f)
        Invoke("NotifyObjectListeners", eventSendDelay);
    else
        NotifyObjectListeners();
}

bool ShaderLightMapData::Prepare() {
    if (m_prepared) return m_hasRectangle;
    m_prepared = true;
    ApplyDefaults();
    texture = engine::Resources::Load<engine::Texture>(texturePath);
    const engine::GameObject* start = FindLocator(*this, locatorStartName);
    if (!start) {
        engine::Log::Warning("Cannot find " + locatorStartName + " !", this);
        return false;
    }
    // Without the end corner the rectangle has no size: announcing it would project the light
    // map from a point, so the car materials keep their template values instead.
    const engine::GameObject* end = FindLocator(*this, locatorEndName);
    if (!end) {
        engine::Log::Warning("Cannot find " + locatorEndName + " !", this);
        return false;
    }
    const engine::Vector3 s = start->GetTransform()->Position();
    const engine::Vector3 e = end->GetTransform()->Position();
    lmShaderWorldPosition = engine::Vector4(s.x, 0.0f, s.z, 0.0f);
    lmShaderWorldSize = engine::Vector4(std::abs(s.x) + std::abs(e.x), 0.0f, std::abs(s.z) + std::abs(e.z), 0.0f);
    m_hasRectangle = true;
    return true;
}

void ShaderLightMapData::NotifyObjectListeners() {
    if (!Prepare()) return;
    LightMapShaderEvent& listeners = OnLightMapShaderInitialized();
    if (listeners.IsEmpty()) return;
    ShaderLMDataStructure data;
    data.lmWorldPos = lmShaderWorldPosition;
    data.lmWorldSize = lmShaderWorldSize;
    data.lightmapTexture = texture.Get();
    listeners.Raise(GetGameObject(), data);
}

void ShaderLightMapData::ResetForTesting() { OnLightMapShaderInitialized().Clear(); }
