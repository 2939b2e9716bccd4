#pragma once
// The game's window or display: its size in pixels, its pixel density, and whether the
// display may dim while the game runs. Main thread only.

#include "engine/core/Event.h"

namespace engine {

/// Special values of Screen::SleepTimeout(); positive values are seconds without input.
struct SleepTimeout {
    /// The display never dims while the game runs.
    static constexpr int NeverSleep = -1;
    /// The display follows the user's system setting.
    static constexpr int SystemSetting = -2;
};

struct Screen {
    /// Current size in pixels (default 1280 x 720).
    static int Width();
    static int Height();
    /// Changes the size at run time (the windowed driver calls it when the window is resized).
    /// Sizes below one pixel are a logged error and change nothing.
    static void SetResolution(int width, int height);
    /// Raised by SetResolution after the size changed (not for the same size again). Its
    /// handlers are dropped by the runtime's reset and by ResetForTesting.
    static Event<>& SizeChanged();

    /// Dots per inch of the display (default 96).
    static float Dpi();
    /// Values that are not finite and above zero are a logged error and change nothing.
    static void SetDpi(float dpi);

    /// SleepTimeout::NeverSleep, SleepTimeout::SystemSetting (default) or seconds without
    /// input before the display dims.
    static int SleepTimeout();
    /// Other negative values and zero are a logged warning and change nothing.
    static void SetSleepTimeout(int timeout);

    /// Restores every default.
    static void ResetForTesting();
};

} // namespace engine
