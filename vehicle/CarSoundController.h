#pragma once
// The car's sound component, on the car's "AudioSources" child. The car initialises it, sets
// its roll-off distances and calls the one-shots and the mute, the race controller the fades
// and the replay's distances; the engine sound model and the clips come with the car audio,
// which is why the set-up, the collision sounds, fades and distances only remember what they
// were asked for.

#include "vehicle/eCarDamageSound.h"

#include "engine/core/Component.h"

class CarSoundController : public engine::MonoBehaviour {
    ENGINE_CLASS(CarSoundController, engine::MonoBehaviour)
public:
    CarSoundController() = default;

    /// The set-up from the car's start-up set-up.
    void Init() { m_isInit = true; }
    bool IsInit() const { return m_isInit; }

    void PlayGearUp() {}
    /// A turbo blow-off a moment after a gear change.
    void PlayDelayedTurbo() {}
    void SetMute(bool isMute) { m_isMute = isMute; }
    bool IsMute() const { return m_isMute; }
    /// A mute that lasts (the tutorial, pause and quit screens), then SetMute.
    void ForceMute(bool isMute) {
        m_forceMute = isMute;
        SetMute(isMute);
    }
    bool IsForceMute() const { return m_forceMute; }

    /// Whether the car's sounds fade in (the replay starts) or out (the race or the replay ends).
    enum class eFadeState : int { None = 0, In = 1, Out = 2 };
    void SetFadeState(eFadeState state) { m_fadeState = state; }
    eFadeState FadeState() const { return m_fadeState; }
    /// The 3D roll-off distances of the car's sources, metres (the replay hears cars from further).
    void SetMinDistance(float distance) { m_minDistance = distance; }
    void SetMaxDistance(float distance) { m_maxDistance = distance; }
    float MinDistance() const { return m_minDistance; }
    float MaxDistance() const { return m_maxDistance; }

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
    bool m_isInit = false;
    bool m_isMute = false;
    bool m_forceMute = false;
    eFadeState m_fadeState = eFadeState::None;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    int m_damageSoundCount = 0;
    eCarDamageSound m_lastDamageSound = eCarDamageSound::Barrier;
    int m_staySoundCount = 0;
    eCarDamageSound m_lastStaySound = eCarDamageSound::ScrapeBarrier;
};
