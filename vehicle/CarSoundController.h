#pragma once
// The car's sound component, on the car's "AudioSources" child. The car calls the one-shots
// and the mute; the engine sound model and the clips come with the car audio, which is why
// the collision sounds only remember what they were asked to play.

#include "vehicle/eCarDamageSound.h"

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

    /// A collision's one-shot (barrier, car, cone, hay bale).
    void PlayDamage(eCarDamageSound kind) {
        m_lastDamageSound = kind;
        ++m_damageSoundCount;
    }
    /// A sound that lasts while the contact does (the wall scrape), asked for every physics step.
    void PlayStaySound(eCarDamageSound kind) {
        m_lastStaySound = kind;
        ++m_staySoundCount;
    }

    /// The collision sounds asked for so far and the last of each kind of call.
    int DamageSoundCount() const { return m_damageSoundCount; }
    eCarDamageSound LastDamageSound() const { return m_lastDamageSound; }
    int StaySoundCount() const { return m_staySoundCount; }
    eCarDamageSound LastStaySound() const { return m_lastStaySound; }

private:
    bool m_isMute = false;
    int m_damageSoundCount = 0;
    eCarDamageSound m_lastDamageSound = eCarDamageSound::Barrier;
    int m_staySoundCount = 0;
    eCarDamageSound m_lastStaySound = eCarDamageSound::ScrapeBarrier;
};
