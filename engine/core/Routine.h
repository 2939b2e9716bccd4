#pragma once
// Step routines: C++20 coroutines owned by a component and resumed by the
// runtime in later frames.
//
//   engine::Routine Blink() {
//       for (;;) {
//           co_await engine::WaitForSeconds{0.5f};   // game time
//           m_light->SetEnabled(!m_light->IsEnabled());
//       }
//   }
//   ... StartCoroutine(Blink());
//
// A routine stops silently when its component is destroyed or its object is
// deactivated, when StopCoroutine is called, or when it throws (logged).

#include "engine/core/AsyncOperation.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class MonoBehaviour;
class Routine;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Running, Frame, GameSeconds, RealSeconds, FixedStep, EndOfFrame, Condition, Routine, Async };
    Kind kind = Kind::Running;
    std::int64_t untilNs = 0;            // GameSeconds / RealSeconds: clock reading to reach
    std::function<bool()> condition;     // Condition: resume when it returns `resumeWhen`
    bool resumeWhen = true;
    std::uint64_t routineId = 0;         // Routine: the routine waited for
    std::shared_ptr<AsyncOperation> op;  // Async (shared), or
    AsyncOperation* rawOp = nullptr;     // Async (borrowed)
    std::int64_t setFrame = 0;           // frame count when the wait began
    std::int64_t setStep = 0;            // physics step count when the wait began
};

/// Handle to a started routine; await it to wait for the routine to finish.
struct Coroutine {
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    /// Still running or waiting.
    bool IsAlive() const;

    bool await_ready() const noexcept { return !IsAlive(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

template <class P> struct IsAsyncPointer : std::false_type {};
template <class T> struct IsAsyncPointer<std::shared_ptr<T>> : std::is_base_of<AsyncOperation, T> {};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::uint64_t id = 0;           // set when started
        MonoBehaviour* owner = nullptr; // set when started

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        template <class A>
            requires(!IsAsyncPointer<std::remove_cvref_t<A>>::value)
        A&& await_transform(A&& awaitable) noexcept {
            return std::forward<A>(awaitable);
        }
        /// `co_await Other()` starts Other under the same component and waits for it.
        Coroutine await_transform(Routine&& child);
        struct AsyncAwaiter {
            std::shared_ptr<AsyncOperation> shared;
            AsyncOperation* raw;
            bool await_ready() const noexcept;
            void await_suspend(std::coroutine_handle<promise_type> h) const;
            void await_resume() const noexcept {}
        };
        template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
        AsyncAwaiter await_transform(const std::shared_ptr<T>& op) noexcept {
            return {op, op.get()};
        }
        AsyncAwaiter await_transform(AsyncOperation& op) noexcept { return {nullptr, &op}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine frame (the runtime takes it when started).
    Handle Release() { return std::exchange(m_handle, {}); }
    bool IsValid() const { return static_cast<bool>(m_handle); }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// ---- Waits ------------------------------------------------------------------------------

namespace detail {
/// Records the wait on the suspending routine.
void SetWait(std::coroutine_handle<> h, RoutineWait wait);
}

/// Resume in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Resume once this much game (scaled) time has passed; never while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Resume once this much real (unscaled) time has passed.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Resume after the next physics step (after its callbacks and contacts).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Resume at the end of this frame, after rendering and before the GUI pass.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Resume in the first routine pass (from the next frame on) where the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Resume in the first routine pass (from the next frame on) where the condition fails.
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

} // namespace engine
