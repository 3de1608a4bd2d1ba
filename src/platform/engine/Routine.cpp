/*
 * Implements how routines suspend, nest and hand back control. Each wait type records its
 * condition and the waiting coroutine in the RoutineWait shared by a chain of nested routines, so
 * the scheduler can resume the innermost one directly. A nested routine that ends passes control
 * to its parent through the stored continuation.
 */
#include "platform/engine/Routine.h"

#include <utility>

#include "platform/engine/Time.h"

namespace engine {
namespace {

// Records what the chain of `routine` waits for; false (run on) when it is not hosted.
bool Suspend(Routine::Handle routine, detail::WaitKind kind, double resumeAt = 0,
             std::function<bool()> until = {}) {
    detail::RoutineWait* wait = routine.promise().wait;
    if (wait == nullptr) return false;
    wait->kind = kind;
    wait->startFrame = Time::frameCount();
    wait->resumeAt = resumeAt;
    wait->until = std::move(until);
    wait->leaf = routine;
    return true;
}

}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    std::coroutine_handle<> continuation = finished.promise().continuation;
    if (continuation) return continuation;
    // The outermost routine has no parent; the no-op handle returns control to whoever called
    // resume().
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    // Without the shared wait, a co_await inside the child would find null and run on instead of
    // pausing.
    child.promise().wait = parent.promise().wait;
    child.promise().continuation = parent;
    // The child has stood at its initial suspend since it was created; returning its handle starts
    // it now.
    return child;
}

void Routine::NestedAwaiter::await_resume() const {
    // Rethrown inside the parent, which may catch it; otherwise it ends the parent too and moves
    // one level up.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame owned so far must be destroyed first, or overwriting the handle would leak it.
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() noexcept {
    return std::exchange(handle_, {});
}

bool NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    return Suspend(routine, detail::WaitKind::NextFrame);
}

bool Seconds::await_suspend(Routine::Handle routine) const noexcept {
    return Suspend(routine, detail::WaitKind::Seconds, Time::time() + seconds);
}

bool SecondsRealtime::await_suspend(Routine::Handle routine) const noexcept {
    return Suspend(routine, detail::WaitKind::SecondsRealtime, Time::unscaledTime() + seconds);
}

bool EndOfFrame::await_suspend(Routine::Handle routine) const noexcept {
    return Suspend(routine, detail::WaitKind::EndOfFrame);
}

bool Until::await_suspend(Routine::Handle routine) const {
    return Suspend(routine, detail::WaitKind::Until, 0, predicate);
}

}  // namespace engine
