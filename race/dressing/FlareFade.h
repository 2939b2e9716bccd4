#pragma once
// Dims a replay head-light flare with its depth in front of the main camera and blacks it out
// while it faces away. Added to the replay flares by AddLensFlares; the car model calls
// UpdateFlareColor on the flares it finds by the name "carLensflareReplay".

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/LensFlare.h"

class FlareFade : public engine::MonoBehaviour {
    ENGINE_CLASS(FlareFade, engine::MonoBehaviour)
public:
    FlareFade() = default;
    static void Describe(engine::ClassBuilder<FlareFade>& c);

    /// The depth (world units) up to which the flare shows at full strength.
    float strength = 10.0f;
    /// The lens flare of this object, taken at start (or at the first recolour before that).
    engine::Handle<engine::LensFlare> m_lensFlare;

    void Start() override;

    /// While the flare faces the main camera (their forward axes point against each other):
    /// the grey level clamp01(strength / depth), with depth the flare's distance along the
    /// camera's forward axis, so full at depth 0 and black behind the camera. Black while it
    /// faces away. Without a main camera or a lens flare nothing changes.
    void UpdateFlareColor();
};
