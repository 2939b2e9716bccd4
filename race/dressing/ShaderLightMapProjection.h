#pragma once
// Projects the track's light map onto a race car's materials (fake lighting). The graphics
// set-up adds it to the car's body, fills arMaterials and names the object to listen to. Once
// the track's announcement is taken, the light map's offset, scale and "_Rotation" follow the
// car while its renderer is visible, updateFrameRate times a second of game time.

#include "race/dressing/ShaderLMDataStructure.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

#include <string>
#include <vector>

class ShaderLightMapProjection : public engine::MonoBehaviour {
    ENGINE_CLASS(ShaderLightMapProjection, engine::MonoBehaviour)
public:
    ShaderLightMapProjection() = default;
    static void Describe(engine::ClassBuilder<ShaderLightMapProjection>& c);

    static constexpr const char* WORLD_POS = "_WorldPos";
    static constexpr const char* WORLD_SIZE = "_WorldSize";
    static constexpr const char* LIGHT_TEX = "_LightTex";
    static constexpr const char* ROTATION = "_Rotation";

    /// Only announcements from an object of exactly this name are taken.
    std::string listenForObjectNamed;
    /// Size of the car's projection quad in the car's own x and z units.
    engine::Vector2 lightmapProjectionSize{1.0f, 1.0f};
    /// Refreshes per second of game time while visible (above 0).
    float updateFrameRate = 30.0f;
    /// An announcement has been taken.
    bool didGetInitialized = false;
    /// World (x, z) of the light map's start corner and its world size (x, z), read back from
    /// the first material.
    engine::Vector2 lightmapPosition;
    engine::Vector2 lightmapSize;
    /// The car materials that receive the projection.
    std::vector<engine::Handle<engine::Material>> arMaterials;
    /// This component's object, set when an announcement is taken.
    engine::Handle<engine::Transform> thisTransform;
    /// The last projection matrix.
    engine::Matrix4x4 matrix;

    /// Subscribes to the track's announcement, once for the component's life.
    void Awake() override;
    /// Unsubscribes for good and stops the refresh.
    void OnDisable() override;
    void OnDestroy() override;
    /// Starts the refresh after a random first delay of 0.01 to 1 s of game time, once an
    /// announcement has been taken; stops it while no camera sees the car.
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    /// The subscriber: an announcement from listenForObjectNamed sets "_LightTex", "_WorldPos"
    /// and "_WorldSize" on every listed material that is still alive.
    void OnShaderDataReceived(engine::GameObject* sender, const ShaderLMDataStructure& data);

    /// The periodic refresh, called by name: texture offset and scale of "_LightTex" and the
    /// matrix "_Rotation" from the car's place, heading and scale.
    void UpdateShader();

    /// Maps the car's unit projection quad into light-map coordinates (acting on column
    /// vectors): centred on 0, scaled from car units into light-map units with both axes
    /// mirrored, turned by the yaw of `tr` and moved to its place in the light map.
    static engine::Matrix4x4 GetProjectionMatrix(const engine::Vector2& lmProjSize, const engine::Vector2& lmPos,
                                                 const engine::Vector2& lmSize, const engine::Transform& tr);

private:
    void Unsubscribe();
    bool m_subscribed = false;
};
