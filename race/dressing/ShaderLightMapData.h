#pragma once
// The track's top-down light map for the cars' fake lighting, on the track object
// "_Script_LMw". At start it loads the texture, measures the rectangle between its two
// locators and announces both, once, to every subscribed ShaderLightMapProjection.

#include "race/dressing/LightMapShaderEventHandler.h"
#include "race/dressing/ShaderLMDataStructure.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Texture.h"
#include "engine/math/Vector4.h"

#include <string>

class ShaderLightMapData : public engine::MonoBehaviour {
    ENGINE_CLASS(ShaderLightMapData, engine::MonoBehaviour)
public:
    ShaderLightMapData() = default;
    static void Describe(engine::ClassBuilder<ShaderLightMapData>& c);

    /// The object marking the rectangle's start corner; "Loc_LMw_Start" when left empty.
    std::string locatorStartName;
    /// The object marking the end corner; "Loc_LMw_End" when left empty.
    std::string locatorEndName;
    /// Resource path of the light map; when left empty, at start: "Textures/Tracks/" + the
    /// in-game light-map quality folder + "/" + the current track's car light-map name.
    std::string texturePath;
    /// Seconds of game time from start to the announcement; 0 or less announces at once.
    float eventSendDelay = 0.0f;

    /// Computed at start: lmWorldPos and lmWorldSize of the record (world units).
    engine::Vector4 lmShaderWorldPosition;
    engine::Vector4 lmShaderWorldSize;
    /// The loaded light map (none when it did not load).
    engine::Handle<engine::Texture> texture;

    /// Every projection subscribes here at its creation.
    static LightMapShaderEvent& OnLightMapShaderInitialized();

    void Awake() override;
    void Start() override;

    /// Raises the announcement with this object as sender; nothing without subscribers or when a
    /// locator is missing. Called by name after eventSendDelay, and by the car set-up for cars
    /// built after the track's own announcement (measuring first when start has not run yet).
    void NotifyObjectListeners();

    /// Drops every subscription (tests).
    static void ResetForTesting();

private:
    void ApplyLocatorDefaults();
    // The locator names' defaults and the texture path's.
    void ApplyDefaults();
    // Loads and measures once; false when a locator is missing (warned about once).
    bool Prepare();

    bool m_prepared = false;
    bool m_hasRectangle = false;
};
