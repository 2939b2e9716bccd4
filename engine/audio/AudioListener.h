#pragma once
// The ears of the scene, usually on the main camera: 3D sounds are heard from its position
// and orientation. Its static settings act on every source: a master volume and a pause that
// holds every source not set to ignore it (the game's pause menu). Main thread only.

#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Behaviour {
    ENGINE_CLASS(AudioListener, Behaviour)
public:
    AudioListener();
    ~AudioListener() override;

    /// 0..1, multiplies every source's volume (default 1). Clamped; not finite is a logged warning.
    static float Volume();
    static void SetVolume(float volume);
    /// While set, sources hold where they are (they still count as playing), except those that
    /// ignore the listener pause. Default false.
    static bool Pause();
    static void SetPause(bool paused);
};

} // namespace engine
