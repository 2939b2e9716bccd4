/*
 * Builds one broadcast of the track's light map, from a quality-dependent texture path and two
 * locator objects, and raises it on a static event shared by all instances.
 */
#include "race/ShaderLightMapData.h"

#include "content/QUALITY_SPECS.h"
#include "content/TRACKS.h"
#include "foundation/GameUtil.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"

namespace {

engine::Vector3 LocatorPosition(const ShaderLightMapData& data, const char* name) {
    engine::GameObject* locator = GameUtil::FindChildByName(data.GetGameObject(), name);
    // The search below this object comes first, so its own locator wins over one of the same name
    // elsewhere in the scene.
    if (!locator) locator = engine::GameObject::Find(name);
    if (locator) return locator->GetTransform()->Position();
    engine::Log::Warning(std::string("ShaderLightMapData.NotifyObjectListeners: no locator \"") + name +
                             "\" in the track; using the position of " + data.GetName() + ".",
                         &data);
    return data.GetTransform()->Position();
}

} // namespace

engine::Event<const ShaderLightMapData::Broadcast&>& ShaderLightMapData::ObjectListeners() {
    // A function-local static is built on first use, so subscribing does not depend on static
    // initialisation order.
    static engine::Event<const Broadcast&> listeners;
    return listeners;
}

void ShaderLightMapData::NotifyObjectListeners() {
    const std::string path =
        "Textures/Tracks/" +
        QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::lightmap, false) + "/" +
        TRACKS::GetCarLightMapName(eTrack::current);
    const engine::Vector3 start = LocatorPosition(*this, "Loc_LMw_Start");
    const engine::Vector3 end = LocatorPosition(*this, "Loc_LMw_End");
    Broadcast broadcast;
    broadcast.sender = GetName();
    broadcast.lightMap = engine::Resources::Load<engine::Texture>(path);
    broadcast.worldPos = engine::Vector4(start.x, start.z, 0.0f, 0.0f);
    // The extent is signed: start (-100, -50) and end (300, 150) in x and z give 400 and 200, and
    // swapped locators give negatives. With both locators missing it is zero.
    broadcast.worldSize = engine::Vector4(end.x - start.x, end.z - start.z, 0.0f, 0.0f);
    ObjectListeners().Raise(broadcast);
}

void ShaderLightMapData::ResetForTesting() { ObjectListeners().Clear(); }
