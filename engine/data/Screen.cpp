/*
 * Keeps the display's size, density and sleep timeout in one process-wide state behind static
 * functions. Each setter checks its input first and keeps the old value when it refuses. Only
 * SetResolution tells others: it raises an event whose handlers live in a separate engine system,
 * so a runtime reset drops the handlers while the display values stay.
 */
#include "engine/data/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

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

// Handlers belong to the game that bound them: a reset game binds afresh.
struct SizeNotice final : EngineSystem {
    Event<> changed;
    void OnRuntimeReset() override { changed.Clear(); }
};

SizeNotice& Notice() {
    // Never freed, like the runtime it registers with.
    static SizeNotice* notice = [] {
        auto* n = new SizeNotice();
        // Registered on first use of the event; from then on a runtime reset reaches
        // OnRuntimeReset.
        Runtime::Get().AddSystem(n);
        return n;
    }();
    return *notice;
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
    // A handler that sets the same size again ends here instead of raising the event once more.
    if (width == State().width && height == State().height) return;
    State().width = width;
    State().height = height;
    // Raised after both fields are stored, so handlers read the new width and height together.
    Notice().changed.Raise();
}

Event<>& Screen::SizeChanged() { return Notice().changed; }

float Screen::Dpi() { return State().dpi; }

void Screen::SetDpi(float dpi) {
    // NaN fails every comparison, so the range check alone would let it through.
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

void Screen::ResetForTesting() {
    State() = ScreenState{};
    Notice().changed.Clear();
}

} // namespace engine
