#pragma once
// Reverb around the player's car where the device allows it. When created it puts the reverb
// effect template "_SHARED/Prefabs/ReverbEffect" under the car with its reverb zone off.
// Switching the zone at the track's "rev_on" and "rev_off" triggers comes with the race.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ReverbController : public engine::MonoBehaviour {
    ENGINE_CLASS(ReverbController, engine::MonoBehaviour)
public:
    ReverbController() = default;

    static constexpr const char* REVERB_TEMPLATE = "_SHARED/Prefabs/ReverbEffect";

    /// Without the template: a warning, and the car has no reverb.
    void Awake() override;

    /// The effect object under the car; none without the template.
    engine::GameObject* GetReverbEffect() const { return m_effect.Get(); }

private:
    engine::Handle<engine::GameObject> m_effect;
};
