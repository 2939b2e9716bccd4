#pragma once
// An effect sound's volume from the settings: when created, the audio source on its object
// plays at the effects volume x 0.6. Main thread only.

#include "engine/core/Component.h"

class setVolumeEffect : public engine::MonoBehaviour {
    ENGINE_CLASS(setVolumeEffect, engine::MonoBehaviour)
public:
    setVolumeEffect() = default;

    /// Effect sounds sit this far below the other sounds.
    static constexpr float kVolumeFactor = 0.6f;

    /// Without an audio source on its object: a warning, and nothing is changed.
    void Awake() override;
};
