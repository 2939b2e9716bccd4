#pragma once
// Reverb around the player's car where the device allows it, for the track's tunnels. When
// created it puts the reverb effect template "_SHARED/Prefabs/ReverbEffect" under the car with
// its reverb zone off; the track's reverb triggers (physics layer 19) switch it: "rev_on" on,
// "rev_off" off. The car resets it with its effects, and the race end before the replay
// ("OnGameEnd" to the car object) switches it off too. Sits on the car's root, which hears
// the triggers of the car's body. Main thread only.

#include "race/events/QvEvent.h"

#include "engine/audio/AudioReverbZone.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Collider;
}

class ReverbController : public engine::MonoBehaviour {
    ENGINE_CLASS(ReverbController, engine::MonoBehaviour)
public:
    ReverbController() = default;
    static void Describe(engine::ClassBuilder<ReverbController>& c);

    static constexpr const char* REVERB_TEMPLATE = "_SHARED/Prefabs/ReverbEffect";
    /// The track's reverb triggers are on this physics layer.
    static constexpr int REVERB_LAYER = 19;

    /// Without the template or its reverb zone: one error naming the car, and the car has
    /// no reverb.
    void Awake() override;
    /// A reverb trigger: "rev_on" switches the zone on, "rev_off" off; any other name or
    /// layer changes nothing.
    void OnTriggerEnter(engine::Collider* other) override;

    /// Switches the zone off.
    void Reset();
    /// The race end before the replay: the zone off.
    void OnGameEnd(const QvEvent& evt);

    /// The reverb zone under the car; none without the template.
    engine::AudioReverbZone* ReverbZone() const { return m_reverbZone.Get(); }

private:
    engine::Handle<engine::AudioReverbZone> m_reverbZone;
};
