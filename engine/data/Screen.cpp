#include "engine/data/Screen.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    int sleepTimeout = engine::SleepTimeout::SystemSetting;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

} // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screen resolution " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not a valid size; keeping " + std::to_string(State().width) + "x" +
                   std::to_string(State().height) + ".");
        return;
    }
    State().width = width;
    State().height = height;
}

float Screen::Dpi() { return State().dpi; }

void Screen::SetDpi(float dpi) {
    if (!std::isfinite(dpi) || dpi <= 0.0f) {
        Log::Error("Screen DPI " + std::to_string(dpi) + " is not valid; keeping " + std::to_string(State().dpi) + ".");
        return;
    }
    State().dpi = dpi;
}

// Inside Screen the bare name means the member function, hence engine::SleepTimeout.
int Screen::SleepTimeout() { return State().sleepTimeout; }

void Screen::SetSleepTimeout(int timeout) {
    if (timeout <= 0 && timeout != engine::SleepTimeout::NeverSleep && timeout != engine::SleepTimeout::SystemSetting) {
        Log::Warning("Sleep timeout " + std::to_string(timeout) +
                     " is neither NeverSleep, SystemSetting nor a number of seconds; keeping the current one.");
        return;
    }
    State().sleepTimeout = timeout;
}

void Screen::ResetForTesting() { State() = ScreenState{}; }

} // namespace engine
