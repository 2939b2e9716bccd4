#pragma once
// Hooks a race car's materials up to the track's light map (fake lighting). The graphics
// set-up adds it to the car's body, fills arMaterials and names the object to listen to.
// Keeping the light map's offset, scale and "_Rotation" in step with the moving car comes
// with the race.

#include "race/ShaderLightMapData.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Material.h"

#include <string>
#include <vector>

class ShaderLightMapProjection : public engine::MonoBehaviour {
    ENGINE_CLASS(ShaderLightMapProjection, engine::MonoBehaviour)
public:
    ShaderLightMapProjection() = default;
    static void Describe(engine::ClassBuilder<ShaderLightMapProjection>& c);

    /// The materials that receive the light map.
    std::vector<engine::Handle<engine::Material>> arMaterials;
    /// Only broadcasts from an object of this name are taken.
    std::string listenForObjectNamed;

    /// Subscribes to the light-map broadcast.
    void Awake() override;
    void OnDestroy() override;

    /// Sets "_LightTex", "_WorldPos" and "_WorldSize" on every listed material that is still
    /// alive, when the broadcast comes from listenForObjectNamed.
    void OnLightMap(const ShaderLightMapData::Broadcast& broadcast);
};
