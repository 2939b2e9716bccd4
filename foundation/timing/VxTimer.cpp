/*
 * Counts game time for a timer and runs its action when a run is used up. Create builds the timer
 * and passes it to Launch, which calls Start; Start either marks it active for ManualTick or also
 * registers it with the shared ticker. Both routes end in Tick, which counts, fires through the
 * virtual ExcecuteTimer, then begins the next run or finishes. Stop only sets flags, and the
 * ticker drops the timer after its pass.
 */
#include "foundation/timing/VxTimer.h"

#include "engine/core/Log.h"
#include "foundation/timing/VxTimerTicker.h"

#include <limits>

namespace Vx_Timers {

VxTimer<>::VxTimer(float length, int loops, bool autoTick) : VxTimer(length, loops, autoTick, false) {}

VxTimer<>::VxTimer(float length, int loops, bool autoTick, bool isCountUp)
    : bIsCountUpTimer(isCountUp),
      timeRemaining(isCountUp ? 0.0 : static_cast<double>(length)),
      timerLength(length),
      loopsLeft(loops),
      loopCount(loops),
      bAutoTick(autoTick) {}

std::shared_ptr<VxTimer<>> VxTimer<>::Create(float length, Action timerAction, int loops, bool autoTick) {
    // Plain new, because std::make_shared cannot reach the protected constructor. The shared_ptr
    // must exist before Launch, since Start obtains its own reference through weak_from_this.
    std::shared_ptr<VxTimer> timer(new VxTimer(length, loops, autoTick));
    timer->action = std::move(timerAction);
    Launch(*timer, static_cast<bool>(timer->action));
    return timer;
}

std::shared_ptr<VxTimer<>> VxTimer<>::Create(float length, Action timerAction, bool isCountUp, int loops,
                                             bool autoTick) {
    std::shared_ptr<VxTimer> timer(new VxTimer(length, loops, autoTick, isCountUp));
    timer->action = std::move(timerAction);
    Launch(*timer, static_cast<bool>(timer->action));
    return timer;
}

void VxTimer<>::Launch(VxTimer& timer, bool hasAction) {
    if (!hasAction) engine::Log::Warning("VxTimer: empty action refused; the timer runs nothing when it fires");
    timer.Start();
}

void VxTimer<>::Start() {
    bPaused = false;
    // Returns before Instance, so a manually ticked timer never creates the ticker.
    if (!bAutoTick) {
        bTimerFinished = false;
        bActive = true;
        return;
    }
    VxTimerTicker* ticker = VxTimerTicker::Instance();
    if (!ticker) return;
    // Registration needs the shared reference that Create made; a derived timer built
    // without one cannot be kept by the ticker.
    std::shared_ptr<VxTimer> self = weak_from_this().lock();
    if (!self) {
        engine::Log::Warning("VxTimer.Start: a timer not made by Create cannot be registered with the ticker");
        return;
    }
    // Time and runs are kept, so a timer that has used up its runs fires once more on its next
    // tick unless Reset is called first.
    bTimerFinished = false;
    bActive = true;
    ticker->AddTimer(std::move(self));
}

void VxTimer<>::Stop() {
    bTimerFinished = true;
    bActive = false;
}

void VxTimer<>::Pause() { bPaused = true; }

void VxTimer<>::Reset() {
    bPaused = false;
    timeRemaining = timerLength;
    loopsLeft = loopCount;
    bTimerFinished = false;
    bActive = true;
}

void VxTimer<>::ManualTick(double deltaTime) {
    if (!bAutoTick) Tick(deltaTime);
}

void VxTimer<>::Tick(double gameDeltaTime) {
    if (bTimerFinished || !bActive || bPaused) return;
    // The action may drop the owner's last reference to this timer.
    const std::shared_ptr<VxTimer> keepAlive = weak_from_this().lock();

    if (bIsCountUpTimer) {
        if (timerLength <= 0.0) {
            timeRemaining += gameDeltaTime;
            return;
        }
        if (timeRemaining < timerLength) {
            timeRemaining += gameDeltaTime;
            return;
        }
    } else {
        // Firing waits for the tick after the time runs out: with length 1.0 and steps of 0.5,
        // ticks one and two count to 0 and tick three fires. Any overshoot is discarded, not
        // carried into the next run.
        if (timeRemaining > 0.0) {
            timeRemaining -= gameDeltaTime;
            return;
        }
        timeRemaining = 0.0;
    }

    // Runs before the counters change. If the action calls Stop while runs remain, the branch
    // below leaves those flags alone and the timer stays stopped.
    ExcecuteTimer();
    if (loopsLeft > 0 || loopCount < 0) {
        if (loopsLeft > std::numeric_limits<int>::min()) --loopsLeft; // an endless timer never wraps
        timeRemaining = bIsCountUpTimer ? 0.0 : timerLength;
    } else {
        bTimerFinished = true;
        bActive = false;
    }
}

void VxTimer<>::ExcecuteTimer() {
    if (action) action();
}

} // namespace Vx_Timers
