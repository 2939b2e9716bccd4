#pragma once
// The engine clocks. Game time is scaled by the time scale (the game runs at 2,
// pause sets 0); real time is not. Inside a physics step, GameTime() is that
// step's time and DeltaTime() is the fixed step. All values in seconds.

#include <cstdint>

namespace engine {

struct Time {
    /// Game (scaled) time at the start of this frame, or of the current physics step.
    static float GameTime();
    static double GameTimeAsDouble();
    /// Game time the frame advanced (exactly 0 at time scale 0); the fixed step inside a physics step.
    static float DeltaTime() { return s_deltaTime; }
    /// Real time at the start of this frame, and the real time the frame advanced.
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    /// Real seconds since the runtime started (on the virtual clock: as of the current frame).
    static float RealtimeSinceStartup();
    /// Frames begun since start (the first frame is 1).
    static std::int64_t FrameCount();
    /// Physics steps run since start.
    static std::int64_t FixedStepCount();
    /// Game time of the last physics step.
    static float FixedTime();
    static float TimeScale();
    /// Negative values are refused with a logged error.
    static void SetTimeScale(float scale);
    /// Game seconds per physics step (default 0.02).
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Most game time one frame may advance (default 1/3 s); caps physics catch-up.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// Frames per second the windowed driver aims for; -1 means as fast as possible.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// True while the runtime runs physics-step callbacks.
    static bool InFixedStep();

private:
    friend class Runtime;
    // Many behaviours read DeltaTime() every frame and step, so the runtime converts it when
    // the clock moves and the read is one load.
    static inline float s_deltaTime = 0.0f;
};

} // namespace engine
