#pragma once
// Timed routines on C++20 coroutines.
//
// A routine is a member function of a component returning `Routine`. It is started with
// Component::start_routine, runs at once until its first wait, and is then owned by the scene's
// scheduler, which resumes it when its wait is over. A routine belongs to the component that
// started it: it is destroyed, never resumed, when that component's object stops being active
// in hierarchy or when the component or object is destroyed. Disabling only the component
// leaves it running.
//
// House rules (g++ 12): routines are member functions taking parameters by value; never
// co_await inside a larger expression; no coroutine lambdas with captures.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace fps {

enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, NextFixedStep, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    ~Routine() { reset(); }

    // Hands the coroutine frame to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first frame whose scaled clock has reached now + seconds (frozen at time scale 0).
inline detail::WaitAwaiter wait_seconds(float seconds) {
    return {WaitRequest{WaitKind::ScaledSeconds, seconds, {}}};
}
// Like wait_seconds, on the unscaled clock.
inline detail::WaitAwaiter wait_real_seconds(float seconds) {
    return {WaitRequest{WaitKind::RealSeconds, seconds, {}}};
}
// Resumes in the next frame's routine phase.
inline detail::WaitAwaiter next_frame() {
    return {WaitRequest{WaitKind::NextFrame, 0, {}}};
}
// Resumes in the next fixed step, after fixed_update.
inline detail::WaitAwaiter next_fixed_step() {
    return {WaitRequest{WaitKind::NextFixedStep, 0, {}}};
}
// Resumes in the first routine phase (from the next frame on) in which the predicate holds.
// Build the predicate in its own statement before the co_await.
inline detail::WaitAwaiter wait_until(std::function<bool()> predicate) {
    return {WaitRequest{WaitKind::Until, 0, std::move(predicate)}};
}

// Identifies a started routine; 0 is "none".
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace fps
