#pragma once
// The car's sound component, on the car's "AudioSources" child. The car calls the one-shots
// and the mute; the engine sound model comes with the car audio.

#include "engine/core/Component.h"

class CarSoundController : public engine::MonoBehaviour {
    ENGINE_CLASS(CarSoundController, engine::MonoBehaviour)
public:
    CarSoundController() = default;

    void PlayGearUp() {}
    /// A turbo blow-off a moment after a gear change.
    void PlayDelayedTurbo() {}
    void SetMute(bool isMute) { m_isMute = isMute; }
    bool IsMute() const { return m_isMute; }

private:
    bool m_isMute = false;
};
