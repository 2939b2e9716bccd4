#pragma once
// A sphere of reverberation around its object: full effect inside the minimum distance,
// fading out to none at the maximum distance (world units). Switch it on and off with
// SetEnabled. Sources that bypass reverb zones are not affected. Main thread only.

#include "engine/core/Component.h"

namespace engine {

/// Room character of a reverb zone.
enum class AudioReverbPreset {
    Off,
    Generic,
    PaddedCell,
    Room,
    Bathroom,
    Livingroom,
    Stoneroom,
    Auditorium,
    Concerthall,
    Cave,
    Arena,
    Hangar,
    CarpetedHallway,
    Hallway,
    StoneCorridor,
    Alley,
    Forest,
    City,
    Mountains,
    Quarry,
    Plain,
    ParkingLot,
    SewerPipe,
    Underwater,
    Drugged,
    Dizzy,
    Psychotic,
    User,
};

class AudioReverbZone final : public Behaviour {
    ENGINE_CLASS(AudioReverbZone, Behaviour)
public:
    static void Describe(ClassBuilder<AudioReverbZone>& c);

    AudioReverbZone();
    ~AudioReverbZone() override;

    /// Full effect within this distance (default 10; 0 or more; not finite is a logged warning).
    float MinDistance() const { return m_minDistance; }
    void SetMinDistance(float distance);
    /// No effect beyond this distance (default 15).
    float MaxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float distance);
    /// Default Generic.
    AudioReverbPreset ReverbPreset() const { return m_preset; }
    void SetReverbPreset(AudioReverbPreset preset) { m_preset = preset; }

private:
    float m_minDistance = 10.0f;
    float m_maxDistance = 15.0f;
    AudioReverbPreset m_preset = AudioReverbPreset::Generic;
};

} // namespace engine
