/*
 * Turns a co_await on one of the engine's wait types into a RoutineWait record and hands it to the
 * runtime through detail::SetWait. Nothing here resumes the waiting routine: await_suspend returns
 * void, so control goes back to whoever resumed the coroutine once the record is stored. Awaiting
 * another Routine first starts it under the same owner, then waits on the returned id.
 */
#include "engine/core/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <cmath>
#include <exception>

namespace engine {

namespace {
std::int64_t ToNs(float seconds) {
    return seconds > 0.0f ? static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e9)) : 0;
}
void SetKind(std::coroutine_handle<> h, RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    detail::SetWait(h, std::move(w));
}

void SetCondition(std::coroutine_handle<> h, const std::function<bool()>& condition, bool resumeWhen) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Condition;
    w.condition = condition;
    w.resumeWhen = resumeWhen;
    detail::SetWait(h, std::move(w));
}
} // namespace

void detail::SetWait(std::coroutine_handle<> h, RoutineWait wait) { Runtime::Get().SetRoutineWait(h, std::move(wait)); }

// Rethrows the current exception to learn its type. Returning normally then takes the coroutine to
// its final suspend point, so the frame remains until its handle is destroyed.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e, owner);
    } catch (...) {
        Log::Error("Unknown exception in a routine; it was stopped.", owner);
    }
}

// The owner is null until the routine is started; the child is then not started and the result has
// id 0.
Coroutine Routine::promise_type::await_transform(Routine&& child) {
    MonoBehaviour* self = owner;
    if (!self) return {};
    return Runtime::Get().StartRoutine(self, std::move(child));
}

// A null operation counts as finished, so awaiting an empty shared_ptr continues at once.
bool Routine::promise_type::AsyncAwaiter::await_ready() const noexcept { return raw == nullptr || raw->IsDone(); }

void Routine::promise_type::AsyncAwaiter::await_suspend(std::coroutine_handle<promise_type> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Async;
    // Shares ownership for the length of the wait. For an operation awaited by reference this is
    // null, so the caller must keep it alive.
    w.op = shared;
    w.rawOp = raw;
    detail::SetWait(h, std::move(w));
}

bool Coroutine::IsAlive() const { return Runtime::Get().IsRoutineAlive(id); }

void Coroutine::await_suspend(std::coroutine_handle<> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    w.routineId = id;
    detail::SetWait(h, std::move(w));
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const { SetKind(h, RoutineWait::Kind::Frame); }

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::GameSeconds;
    // The deadline is fixed at suspension: at gameNs 2000000000, waiting 0.5f gives 2500000000.
    w.untilNs = Runtime::Get().GetClock().gameNs + ToNs(seconds);
    detail::SetWait(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.untilNs = Runtime::Get().GetClock().realNs + ToNs(seconds);
    detail::SetWait(h, std::move(w));
}

void WaitForFixedUpdate::await_suspend(std::coroutine_handle<> h) const { SetKind(h, RoutineWait::Kind::FixedStep); }

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<> h) const { SetKind(h, RoutineWait::Kind::EndOfFrame); }

void WaitUntil::await_suspend(std::coroutine_handle<> h) const { SetCondition(h, condition, true); }

void WaitWhile::await_suspend(std::coroutine_handle<> h) const { SetCondition(h, condition, false); }

} // namespace engine
