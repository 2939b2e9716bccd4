/*
 * Passes a light-map broadcast on to the listed materials. The subscription lasts from Awake to
 * OnDestroy, and the sender's name decides whether a broadcast is used.
 */
#include "race/ShaderLightMapProjection.h"

void ShaderLightMapProjection::Describe(engine::ClassBuilder<ShaderLightMapProjection>& c) {
    c.Field("arMaterials", &ShaderLightMapProjection::arMaterials);
    c.Field("listenForObjectNamed", &ShaderLightMapProjection::listenForObjectNamed);
}

void ShaderLightMapProjection::Awake() {
    ShaderLightMapData::ObjectListeners().Bind(this, &ShaderLightMapProjection::OnLightMap);
}

void ShaderLightMapProjection::OnDestroy() {
    // Must name the same object and method as the Bind in Awake, so that the static event does not
    // keep a subscription to a destroyed component.
    ShaderLightMapData::ObjectListeners().Unbind(this, &ShaderLightMapProjection::OnLightMap);
}

void ShaderLightMapProjection::OnLightMap(const ShaderLightMapData::Broadcast& broadcast) {
    if (broadcast.sender != listenForObjectNamed) return;
    for (const engine::Handle<engine::Material>& handle : arMaterials) {
        engine::Material* material = handle.Get();
        if (!material) continue;
        // The texture may be null when it failed to load; it is still assigned, along with the
        // rectangle.
        material->SetTexture("_LightTex", broadcast.lightMap);
        material->SetVector("_WorldPos", broadcast.worldPos);
        material->SetVector("_WorldSize", broadcast.worldSize);
    }
}
