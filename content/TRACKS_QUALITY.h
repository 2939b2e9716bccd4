#pragma once
// Per-device track texture quality. The race controller applies it to the track's root on
// device classes of normal track quality; the textures it swaps come with the track texture
// item, so for now it changes nothing.

#include "content/eDeviceClassQvn.h"

namespace engine {
class GameObject;
}

struct TRACKS_QUALITY {
    /// `trackIndex` is the track's number minus one.
    static void ApplyTrackQuality(engine::GameObject* /*root*/, eDeviceClassQvn /*deviceClass*/, int /*trackIndex*/) {}
};
