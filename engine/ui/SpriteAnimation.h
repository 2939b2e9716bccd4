#pragma once
// One animation of a packed sprite: frames of its image strip shown at a rate.

#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {

struct SpriteAnimation : Reflected {
    ENGINE_CLASS(SpriteAnimation, Reflected)
public:
    static void Describe(ClassBuilder<SpriteAnimation>& c) {
        c.Field("name", &SpriteAnimation::name);
        c.Field("frames", &SpriteAnimation::frames);
        c.Field("framesPerSecond", &SpriteAnimation::framesPerSecond);
        c.Field("loopCycles", &SpriteAnimation::loopCycles);
    }

    std::string name;
    /// Frame indices of the image strip, in playing order.
    std::vector<int> frames;
    /// Frames shown per second of game time.
    float framesPerSecond = 15.0f;
    /// Times the animation repeats after its first run; -1 repeats for ever.
    int loopCycles = 0;
};

} // namespace engine
