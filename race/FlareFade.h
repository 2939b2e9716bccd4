#pragma once
// Dims a replay head-light flare with its distance in front of the main camera and blacks it
// out while it faces away. Added to the replay flares by AddLensFlares; the car model calls
// UpdateFlareColor on the flares it finds by the name "carLensflareReplay".

#include "engine/core/Component.h"

class FlareFade : public engine::MonoBehaviour {
    ENGINE_CLASS(FlareFade, engine::MonoBehaviour)
public:
    FlareFade() = default;
    static void Describe(engine::ClassBuilder<FlareFade>& c);

    /// The distance (world units) up to which the flare shows at full strength.
    float strength = 10.0f;

    /// Sets the colour of the lens flare on this object: the grey level
    /// clamp01(strength / distance from the main camera along the camera's forward axis)
    /// while the flare faces the camera, black otherwise. Without a main camera or a lens
    /// flare nothing changes.
    void UpdateFlareColor();
};
