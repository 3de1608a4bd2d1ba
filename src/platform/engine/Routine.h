#pragma once

#include <coroutine>
#include <exception>
#include <functional>

namespace engine {

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

// What a started routine is waiting for; shared by the routine and the routines it awaits.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    int startFrame = 0;
    double resumeAt = 0;
    std::function<bool()> until;
    std::coroutine_handle<> leaf;  // the innermost suspended routine, resumed when the wait is over
};

}  // namespace detail

// A frame-stepped routine (C++20 coroutine), started with Component::StartRoutine. Inside, wait with
//   co_await NextFrame{};            the next frame
//   co_await Seconds{t};             t seconds of scaled game time (Time::time)
//   co_await SecondsRealtime{t};     t seconds of unscaled time (Time::unscaledTime)
//   co_await EndOfFrame{};           the end of the next frame, after rendering
//   co_await Until{predicate};       the first later frame where predicate() is true
//   co_await OtherRoutine(...);      a nested routine, run to its end (its exception reaches the caller)
// A wait started in a frame never resumes in that frame. NextFrame, Seconds, SecondsRealtime and Until
// resume after OnFrame; EndOfFrame at the end of the frame. An exception leaving the routine is logged
// as an error and ends it. Write routines as member or free functions taking inputs by value: the
// frame of a capturing lambda coroutine dangles. A Routine is move-only and runs only once started.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineWait* wait = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    NestedAwaiter operator co_await() const noexcept { return NestedAwaiter{handle_}; }
    // Hands the coroutine to its new owner (the routine scheduler); this Routine becomes empty.
    Handle Release() noexcept;

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct SecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct Until {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
