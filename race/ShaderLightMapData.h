#pragma once
// The track's top-down light map for the cars' fake lighting, on the track object
// "_Script_LMw". It broadcasts the light-map texture and the rectangle it covers to every
// subscribed ShaderLightMapProjection.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/Texture.h"
#include "engine/math/Vector4.h"

#include <string>

class ShaderLightMapData : public engine::MonoBehaviour {
    ENGINE_CLASS(ShaderLightMapData, engine::MonoBehaviour)
public:
    ShaderLightMapData() = default;

    /// The light map as one broadcast hands it out.
    struct Broadcast {
        /// The name of the broadcasting object; projections listen for one name.
        std::string sender;
        /// None when the texture does not load.
        engine::Texture* lightMap = nullptr;
        /// World x and z of the rectangle's start corner (in x, y).
        engine::Vector4 worldPos;
        /// World extent along x and z from that corner (in x, y).
        engine::Vector4 worldSize;
    };

    /// Every projection subscribes here when it is created.
    static engine::Event<const Broadcast&>& ObjectListeners();

    /// Broadcasts the texture "Textures/Tracks/" + the race's light-map quality folder + "/" +
    /// the current track's car light-map name, and the rectangle between the locators
    /// "Loc_LMw_Start" and "Loc_LMw_End" (searched below this object, then in the scene). A
    /// missing locator is a logged warning; its corner is then this object's position.
    void NotifyObjectListeners();

    /// Drops every subscription (tests).
    static void ResetForTesting();
};
