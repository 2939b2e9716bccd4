/*
 * Finds the reverb zone that weighs most at the listener's position and turns it into one OpenAL
 * effect in one auxiliary slot. Open must succeed first: it fetches the extension's functions,
 * then creates the effect and the slot; until then Update returns at once. Update compares the
 * zones, has Load write the chosen room into the effect, attaches that to the slot and sets the
 * slot's gain. The last room and gain sent are remembered, so repeated calls with nothing changed
 * send OpenAL nothing.
 */
#include "engine/audio/openal/OpenAlReverb.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <AL/efx-presets.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace engine {

namespace {

// In the order of AudioReverbPreset from Generic to Psychotic.
const std::array<EFXEAXREVERBPROPERTIES, 26> kRooms = {{
    EFX_REVERB_PRESET_GENERIC,       EFX_REVERB_PRESET_PADDEDCELL,  EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM,      EFX_REVERB_PRESET_LIVINGROOM,  EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM,    EFX_REVERB_PRESET_CONCERTHALL, EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA,         EFX_REVERB_PRESET_HANGAR,      EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,       EFX_REVERB_PRESET_STONECORRIDOR, EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST,        EFX_REVERB_PRESET_CITY,        EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,        EFX_REVERB_PRESET_PLAIN,       EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE,     EFX_REVERB_PRESET_UNDERWATER,  EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY,         EFX_REVERB_PRESET_PSYCHOTIC,
}};
// Room subtracts one from the preset to index the table, so the last preset's value must equal the
// number of rooms; adding a preset without its room stops the build here.
static_assert(static_cast<std::size_t>(AudioReverbPreset::Psychotic) == kRooms.size());

// Off has no room in the table and must not be passed; Update calls Load only for other presets.
const EFXEAXREVERBPROPERTIES& Room(AudioReverbPreset preset) {
    // The engine's zones carry no user parameters: a user room sounds like the generic one.
    if (preset == AudioReverbPreset::User) preset = AudioReverbPreset::Generic;
    return kRooms[static_cast<std::size_t>(preset) - 1];
}

// The pointer type comes from the member passed in, so nothing checks that the name belongs to it:
// each pair must be matched by hand.
template <class F> bool Take(F& function, const char* name) {
    function = reinterpret_cast<F>(alGetProcAddress(name));
    return function != nullptr;
}

} // namespace

// The slot goes before the effect it may hold. An id is nonzero only after Open has fetched every
// function, so the delete pointers are set whenever they are used here.
OpenAlReverb::~OpenAlReverb() {
    if (m_slot) m_deleteSlots(1, &m_slot);
    if (m_effect) m_deleteEffects(1, &m_effect);
}

bool OpenAlReverb::Open(ALCdevice* device) {
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) return false;
    const bool all = Take(m_genEffects, "alGenEffects") && Take(m_deleteEffects, "alDeleteEffects") &&
                     Take(m_effecti, "alEffecti") && Take(m_effectf, "alEffectf") && Take(m_effectfv, "alEffectfv") &&
                     Take(m_genSlots, "alGenAuxiliaryEffectSlots") &&
                     Take(m_deleteSlots, "alDeleteAuxiliaryEffectSlots") &&
                     Take(m_sloti, "alAuxiliaryEffectSloti") && Take(m_slotf, "alAuxiliaryEffectSlotf");
    if (!all) return false;
    // Clears an error left by earlier calls, which would otherwise be taken for a failure to make
    // the effect.
    alGetError();
    m_genEffects(1, &m_effect);
    if (alGetError() != AL_NO_ERROR) {
        m_effect = 0;
        return false;
    }
    // The extended reverb takes every parameter of the rooms; the standard one most of them.
    m_effecti(m_effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    // Reading the error also clears it, so a refused extended type does not count against the
    // steps that follow.
    m_eax = alGetError() == AL_NO_ERROR;
    if (!m_eax) m_effecti(m_effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    m_genSlots(1, &m_slot);
    if (alGetError() != AL_NO_ERROR) {
        m_slot = 0;
        m_deleteEffects(1, &m_effect);
        m_effect = 0;
        return false;
    }
    // A new slot starts at full gain. Zero matches the initial m_gain, which Update relies on, as
    // it sends only changes.
    m_slotf(m_slot, AL_EFFECTSLOT_GAIN, 0.0f);
    return true;
}

// With a minimum of 5 and a maximum of 10, a distance of 8 gives (10 - 8) / (10 - 5) = 0.4. When
// both distances are equal, one of the two early returns applies, so the division never sees zero.
float OpenAlReverb::Weight(const AudioReverbZone& zone, const Vector3& listener) {
    const float distance = Vector3::Distance(zone.GetTransform()->Position(), listener);
    const float inner = zone.MinDistance();
    const float outer = zone.MaxDistance();
    if (distance <= inner) return 1.0f;
    if (distance >= outer) return 0.0f;
    return (outer - distance) / (outer - inner);
}

void OpenAlReverb::Update(const Vector3& listener, const std::vector<AudioReverbZone*>& zones) {
    if (!m_slot) return;
    AudioReverbPreset preset = AudioReverbPreset::Off;
    float weight = 0.0f;
    for (const AudioReverbZone* zone : zones) {
        // Skipped before weighing, so a zone set to Off does not mute a weaker one that overlaps
        // it.
        if (zone->ReverbPreset() == AudioReverbPreset::Off || !zone->IsActiveAndEnabled()) continue;
        const float w = Weight(*zone, listener);
        // Strictly greater: of zones with equal weight the first in the list wins, and a zone of
        // weight 0 is not chosen.
        if (w > weight) {
            weight = w;
            preset = zone->ReverbPreset();
        }
    }
    if (weight <= 0.0f) preset = AudioReverbPreset::Off;
    // Moving between two zones with the same preset changes only the gain below. A new room must
    // be loaded before it is attached, since later writes to the effect do not reach the slot.
    if (preset != m_loaded) {
        if (preset != AudioReverbPreset::Off) Load(preset);
        // The slot copies the effect when it is attached; with none attached it costs no mixing.
        m_sloti(m_slot, AL_EFFECTSLOT_EFFECT, preset == AudioReverbPreset::Off ? AL_EFFECT_NULL : m_effect);
        m_loaded = preset;
    }
    if (weight != m_gain) {
        m_slotf(m_slot, AL_EFFECTSLOT_GAIN, weight);
        m_gain = weight;
    }
}

// Writes to the effect object only; nothing is heard until Update attaches it again.
void OpenAlReverb::Load(AudioReverbPreset preset) {
    const EFXEAXREVERBPROPERTIES& r = Room(preset);
    // The two effect types have separate parameter names, so the branch must follow the type Open
    // managed to set.
    if (m_eax) {
        m_effectf(m_effect, AL_EAXREVERB_DENSITY, r.flDensity);
        m_effectf(m_effect, AL_EAXREVERB_DIFFUSION, r.flDiffusion);
        m_effectf(m_effect, AL_EAXREVERB_GAIN, r.flGain);
        m_effectf(m_effect, AL_EAXREVERB_GAINHF, r.flGainHF);
        m_effectf(m_effect, AL_EAXREVERB_GAINLF, r.flGainLF);
        m_effectf(m_effect, AL_EAXREVERB_DECAY_TIME, r.flDecayTime);
        m_effectf(m_effect, AL_EAXREVERB_DECAY_HFRATIO, r.flDecayHFRatio);
        m_effectf(m_effect, AL_EAXREVERB_DECAY_LFRATIO, r.flDecayLFRatio);
        m_effectf(m_effect, AL_EAXREVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
        m_effectf(m_effect, AL_EAXREVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
        m_effectfv(m_effect, AL_EAXREVERB_REFLECTIONS_PAN, r.flReflectionsPan);
        m_effectf(m_effect, AL_EAXREVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
        m_effectf(m_effect, AL_EAXREVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
        m_effectfv(m_effect, AL_EAXREVERB_LATE_REVERB_PAN, r.flLateReverbPan);
        m_effectf(m_effect, AL_EAXREVERB_ECHO_TIME, r.flEchoTime);
        m_effectf(m_effect, AL_EAXREVERB_ECHO_DEPTH, r.flEchoDepth);
        m_effectf(m_effect, AL_EAXREVERB_MODULATION_TIME, r.flModulationTime);
        m_effectf(m_effect, AL_EAXREVERB_MODULATION_DEPTH, r.flModulationDepth);
        m_effectf(m_effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
        m_effectf(m_effect, AL_EAXREVERB_HFREFERENCE, r.flHFReference);
        m_effectf(m_effect, AL_EAXREVERB_LFREFERENCE, r.flLFReference);
        m_effectf(m_effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
        m_effecti(m_effect, AL_EAXREVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
        return;
    }
    // The standard reverb has no low-frequency, panning, echo, modulation or reference-frequency
    // parameters, so those values of the room are dropped.
    m_effectf(m_effect, AL_REVERB_DENSITY, r.flDensity);
    m_effectf(m_effect, AL_REVERB_DIFFUSION, r.flDiffusion);
    m_effectf(m_effect, AL_REVERB_GAIN, r.flGain);
    m_effectf(m_effect, AL_REVERB_GAINHF, r.flGainHF);
    m_effectf(m_effect, AL_REVERB_DECAY_TIME, r.flDecayTime);
    m_effectf(m_effect, AL_REVERB_DECAY_HFRATIO, r.flDecayHFRatio);
    m_effectf(m_effect, AL_REVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
    m_effectf(m_effect, AL_REVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
    m_effectf(m_effect, AL_REVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
    m_effectf(m_effect, AL_REVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
    m_effectf(m_effect, AL_REVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
    m_effectf(m_effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
    m_effecti(m_effect, AL_REVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
}

} // namespace engine
