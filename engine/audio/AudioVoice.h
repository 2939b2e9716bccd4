#pragma once
// One sound that a source is playing: its main clip, or one PlayOneShot. The source owns the
// record and refreshes its settings before every back-end call; the back-end plays it and
// moves `time` on. Back-ends read the 3D settings (position, distances, roll-off, spatial
// blend, Doppler level) and the bypass flags from `source`.

#include "engine/core/Handle.h"
#include "engine/data/AudioClip.h"

#include <cstdint>

namespace engine {

class AudioSource;

struct AudioVoice {
    /// Unique for the life of the process; a back-end keys its device state on it.
    std::uint64_t id = 0;
    const AudioSource* source = nullptr;
    Handle<AudioClip> clip;
    /// Seconds into the clip. The back-end advances it while the voice sounds.
    double time = 0.0;
    /// Real seconds left before the voice starts sounding (PlayDelayed); the back-end counts it down.
    double delay = 0.0;
    /// Source volume x one-shot scale x listener volume; 0 while the source is muted.
    float gain = 1.0f;
    /// Playback speed: 1 normal, 2 twice as fast and an octave up, negative backwards.
    float pitch = 1.0f;
    /// Wrap around at the clip's end (the main clip of a looping source).
    bool loop = false;
    /// Paused by the source, the listener pause or the application pause: silent, no progress.
    bool paused = false;
    /// Set by the back-end once a voice that does not loop has played to the end of its clip.
    bool finished = false;
};

} // namespace engine
