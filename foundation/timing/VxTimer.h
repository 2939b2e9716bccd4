#pragma once
// Timers that run an action after a length of game time, once or repeatedly, counting down
// from the length or up to it. A timer is ticked by the shared VxTimerTicker once per frame
// with the frame's game time (after the time scale: twice real time at scale 2, nothing at
// scale 0), or by its owner through ManualTick. Main thread only.
//
//   auto respawn = Vx_Timers::VxTimer<>::Create(3.0f, [this] { Respawn(); });
//   auto limit = Vx_Timers::VxTimer<>::Create(90.0f, [this] { EndGame(); }, 0, false);
//   limit->ManualTick(Time::DeltaTime());              // from the owner's own update
//   auto hit = Vx_Timers::VxTimer<int>::Create(0.5f, [](int id) { Flash(id); }, carId);
//
// Timers are shared objects: Create returns the shared reference, and the ticker holds one
// while a timer is registered, so a started auto-ticked timer runs on without its creator.
//
// VxTimer<> is the timer without arguments; VxTimer<T1> .. VxTimer<T1, T2, T3, T4> bind one
// to four arguments (default-constructible types) that the action receives, each deriving
// from the one with one argument fewer.

#include <functional>
#include <memory>

namespace Vx_Timers {

class VxTimerTicker;

template <class... TArgs>
class VxTimer;

template <>
class VxTimer<> : public std::enable_shared_from_this<VxTimer<>> {
public:
    using Action = std::function<void()>;

    /// A count-down timer of `length` seconds of game time. `loops`: runs after the first
    /// (0 fires once, n fires n + 1 times, negative repeats until stopped). `autoTick` false:
    /// only ManualTick advances it. An empty action is refused with a logged warning; the
    /// timer then runs nothing when it fires.
    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, int loops = 0, bool autoTick = true);
    /// Same, counting up from 0 to the length when `isCountUp` (a count-up timer of length 0
    /// or less never fires and keeps adding up the ticks, as a stopwatch).
    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, bool isCountUp, int loops = 0,
                                           bool autoTick = true);

    virtual ~VxTimer() = default;
    VxTimer(const VxTimer&) = delete;
    VxTimer& operator=(const VxTimer&) = delete;

    /// Unpauses. An auto-ticked timer is made active again and registered with the ticker
    /// (creating the ticker when there is none); a manually ticked one is made active. Leaves
    /// the time and the runs left as they are.
    void Start();
    /// Finished and inactive; an auto-ticked timer is dropped by the ticker at the frame's end.
    void Stop();
    /// Ticks are ignored until Start or Reset.
    void Pause();
    /// Unpauses, restores the full length (for both directions, so a count-up timer fires on
    /// its next tick) and the configured runs, and makes the timer active. Does not register
    /// it: a timer the ticker has dropped needs Reset and then Start.
    void Reset();
    /// Advances a manually ticked timer by `deltaTime` seconds; an auto-ticked timer ignores it.
    void ManualTick(double deltaTime);

    /// Used up its runs, or stopped.
    bool bTimerFinished = false;
    /// Takes part in ticking; false once finished or stopped.
    bool bActive = true;
    bool bIsCountUpTimer = false;
    /// Seconds left (count-down) or elapsed (count-up) in the current run.
    double timeRemaining = 0.0;
    /// Seconds of one run.
    double timerLength = 0.0;
    /// Runs still to come after the current one (keeps falling below 0 for an endless timer).
    int loopsLeft = 0;
    /// Runs after the first, as configured; negative means endless.
    int loopCount = 0;
    /// Ticked by the shared ticker (true) or only through ManualTick (false).
    bool bAutoTick = true;
    bool bPaused = false;

protected:
    /// For derived timers, which bind their own action: a count-down timer without action.
    VxTimer(float length, int loops, bool autoTick);
    VxTimer(float length, int loops, bool autoTick, bool isCountUp);

    /// One step of `gameDeltaTime` seconds: counts, and fires when a run is used up at the
    /// start of the step.
    void Tick(double gameDeltaTime);
    /// Runs the action of this timer's level.
    virtual void ExcecuteTimer();

    /// Finishes a public creation: warns about an empty action, then starts the timer.
    static void Launch(VxTimer& timer, bool hasAction);

private:
    friend class VxTimerTicker;
    Action action;
};

template <class T1>
class VxTimer<T1> : public VxTimer<> {
public:
    using Action = std::function<void(T1)>;

    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, T1 arg1, int loops = 0,
                                           bool autoTick = true) {
        return Bind(std::shared_ptr<VxTimer>(new VxTimer(length, loops, autoTick)), std::move(timerAction),
                    std::move(arg1));
    }
    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, T1 arg1, bool isCountUp,
                                           int loops = 0, bool autoTick = true) {
        return Bind(std::shared_ptr<VxTimer>(new VxTimer(length, loops, autoTick, isCountUp)),
                    std::move(timerAction), std::move(arg1));
    }

    T1 arg1{};

protected:
    VxTimer(float length, int loops, bool autoTick) : VxTimer<>(length, loops, autoTick) {}
    VxTimer(float length, int loops, bool autoTick, bool isCountUp) : VxTimer<>(length, loops, autoTick, isCountUp) {}

    void ExcecuteTimer() override {
        if (action) action(arg1);
    }

private:
    static std::shared_ptr<VxTimer> Bind(std::shared_ptr<VxTimer> timer, Action timerAction, T1 a1) {
        timer->action = std::move(timerAction);
        timer->arg1 = std::move(a1);
        Launch(*timer, static_cast<bool>(timer->action));
        return timer;
    }

    Action action;
};

template <class T1, class T2>
class VxTimer<T1, T2> : public VxTimer<T1> {
public:
    using Action = std::function<void(T1, T2)>;

    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, T1 arg1, T2 arg2, int loops = 0,
                                           bool autoTick = true) {
        return Bind(std::shared_ptr<VxTimer>(new VxTimer(length, loops, autoTick)), std::move(timerAction),
                    std::move(arg1), std::move(arg2));
    }
    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, T1 arg1, T2 arg2, bool isCountUp,
                                           int loops = 0, bool autoTick = true) {
        return Bind(std::shared_ptr<VxTimer>(new VxTimer(length, loops, autoTick, isCountUp)),
                    std::move(timerAction), std::move(arg1), std::move(arg2));
    }

    T2 arg2{};

protected:
    VxTimer(float length, int loops, bool autoTick) : VxTimer<T1>(length, loops, autoTick) {}
    VxTimer(float length, int loops, bool autoTick, bool isCountUp) : VxTimer<T1>(length, loops, autoTick, isCountUp) {}

    void ExcecuteTimer() override {
        if (action) action(this->arg1, arg2);
    }

private:
    static std::shared_ptr<VxTimer> Bind(std::shared_ptr<VxTimer> timer, Action timerAction, T1 a1, T2 a2) {
        timer->action = std::move(timerAction);
        timer->arg1 = std::move(a1);
        timer->arg2 = std::move(a2);
        VxTimer<>::Launch(*timer, static_cast<bool>(timer->action));
        return timer;
    }

    Action action;
};

template <class T1, class T2, class T3>
class VxTimer<T1, T2, T3> : public VxTimer<T1, T2> {
public:
    using Action = std::function<void(T1, T2, T3)>;

    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, T1 arg1, T2 arg2, T3 arg3,
                                           int loops = 0, bool autoTick = true) {
        return Bind(std::shared_ptr<VxTimer>(new VxTimer(length, loops, autoTick)), std::move(timerAction),
                    std::move(arg1), std::move(arg2), std::move(arg3));
    }
    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, T1 arg1, T2 arg2, T3 arg3,
                                           bool isCountUp, int loops = 0, bool autoTick = true) {
        return Bind(std::shared_ptr<VxTimer>(new VxTimer(length, loops, autoTick, isCountUp)),
                    std::move(timerAction), std::move(arg1), std::move(arg2), std::move(arg3));
    }

    T3 arg3{};

protected:
    VxTimer(float length, int loops, bool autoTick) : VxTimer<T1, T2>(length, loops, autoTick) {}
    VxTimer(float length, int loops, bool autoTick, bool isCountUp)
        : VxTimer<T1, T2>(length, loops, autoTick, isCountUp) {}

    void ExcecuteTimer() override {
        if (action) action(this->arg1, this->arg2, arg3);
    }

private:
    static std::shared_ptr<VxTimer> Bind(std::shared_ptr<VxTimer> timer, Action timerAction, T1 a1, T2 a2, T3 a3) {
        timer->action = std::move(timerAction);
        timer->arg1 = std::move(a1);
        timer->arg2 = std::move(a2);
        timer->arg3 = std::move(a3);
        VxTimer<>::Launch(*timer, static_cast<bool>(timer->action));
        return timer;
    }

    Action action;
};

template <class T1, class T2, class T3, class T4>
class VxTimer<T1, T2, T3, T4> : public VxTimer<T1, T2, T3> {
public:
    using Action = std::function<void(T1, T2, T3, T4)>;

    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, T1 arg1, T2 arg2, T3 arg3, T4 arg4,
                                           int loops = 0, bool autoTick = true) {
        return Bind(std::shared_ptr<VxTimer>(new VxTimer(length, loops, autoTick)), std::move(timerAction),
                    std::move(arg1), std::move(arg2), std::move(arg3), std::move(arg4));
    }
    static std::shared_ptr<VxTimer> Create(float length, Action timerAction, T1 arg1, T2 arg2, T3 arg3, T4 arg4,
                                           bool isCountUp, int loops = 0, bool autoTick = true) {
        return Bind(std::shared_ptr<VxTimer>(new VxTimer(length, loops, autoTick, isCountUp)),
                    std::move(timerAction), std::move(arg1), std::move(arg2), std::move(arg3), std::move(arg4));
    }

    T4 arg4{};

protected:
    VxTimer(float length, int loops, bool autoTick) : VxTimer<T1, T2, T3>(length, loops, autoTick) {}
    VxTimer(float length, int loops, bool autoTick, bool isCountUp)
        : VxTimer<T1, T2, T3>(length, loops, autoTick, isCountUp) {}

    void ExcecuteTimer() override {
        if (action) action(this->arg1, this->arg2, this->arg3, arg4);
    }

private:
    static std::shared_ptr<VxTimer> Bind(std::shared_ptr<VxTimer> timer, Action timerAction, T1 a1, T2 a2, T3 a3,
                                         T4 a4) {
        timer->action = std::move(timerAction);
        timer->arg1 = std::move(a1);
        timer->arg2 = std::move(a2);
        timer->arg3 = std::move(a3);
        timer->arg4 = std::move(a4);
        VxTimer<>::Launch(*timer, static_cast<bool>(timer->action));
        return timer;
    }

    Action action;
};

} // namespace Vx_Timers
