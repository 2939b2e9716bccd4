#pragma once
// Reverb zones on OpenAL's effects extension (ALC_EXT_EFX): one reverb in one auxiliary effect
// slot, which every source that does not bypass reverb zones sends to. The zone that holds the
// listener most chooses the room and its weight the slot's level. Part of OpenAlAudio; needs
// the device's context current.

#include "engine/audio/AudioReverbZone.h"
#include "engine/math/Vector3.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <vector>

namespace engine {

class OpenAlReverb {
public:
    OpenAlReverb() = default;
    ~OpenAlReverb();
    OpenAlReverb(const OpenAlReverb&) = delete;
    OpenAlReverb& operator=(const OpenAlReverb&) = delete;

    /// Takes the extension's functions and makes the effect and its slot; false, with nothing
    /// made, when the device lacks the extension or the reverb.
    bool Open(ALCdevice* device);
    bool IsOpen() const { return m_slot != 0; }
    /// What sources send to: the slot, or AL_EFFECTSLOT_NULL when closed.
    ALuint Slot() const { return m_slot; }

    /// Sets the reverb of the zone that holds a listener at `listener` (world units) most.
    void Update(const Vector3& listener, const std::vector<AudioReverbZone*>& zones);

    /// How much `zone` holds a listener at `listener`: 1 within its minimum distance of the
    /// zone's object, 0 beyond its maximum, in a straight line between.
    static float Weight(const AudioReverbZone& zone, const Vector3& listener);

private:
    void Load(AudioReverbPreset preset);

    LPALGENEFFECTS m_genEffects = nullptr;
    LPALDELETEEFFECTS m_deleteEffects = nullptr;
    LPALEFFECTI m_effecti = nullptr;
    LPALEFFECTF m_effectf = nullptr;
    LPALEFFECTFV m_effectfv = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS m_genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS m_deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI m_sloti = nullptr;
    LPALAUXILIARYEFFECTSLOTF m_slotf = nullptr;

    ALuint m_effect = 0;
    ALuint m_slot = 0;
    bool m_eax = false; // the extended reverb (EAX parameters) rather than the standard one
    AudioReverbPreset m_loaded = AudioReverbPreset::Off;
    float m_gain = 0.0f;
};

} // namespace engine
