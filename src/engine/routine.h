#pragma once
// Frame routines: member functions that wait across frames, written as C++ coroutines.
//
//   Routine ShowAndHide() {
//       panel->SetActive(true);
//       co_await WaitForSeconds(3);      // scaled time: stands still at time scale 0
//       panel->SetActive(false);
//   }
//   StartRoutine(ShowAndHide());
//
// A routine runs at once up to its first wait. The engine resumes it after Update in the frame its wait is
// over, and destroys it when its owner's object is deactivated or destroyed, or the scene unloads. Write
// routines as member functions (their `this` lives as long as the routine can run), never as capturing
// lambdas.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace citydrive {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, Until };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;    ///< delay asked by the current wait
        float resumeAt = 0.0f;   ///< clock value at which a timed wait is over (set by the engine)
        bool scheduled = false;  ///< the engine has turned `seconds` into `resumeAt`
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    /// Hands the coroutine over (the engine keeps it from here on).
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0.0f;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = kind;
        p.seconds = seconds;
        p.scheduled = false;
        p.until = std::move(until);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled time.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
/// Waits `seconds` of real time (runs while the time scale is 0).
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
/// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0f, {}};
}
/// Resumes in the first frame where `condition` holds (tested once per frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0.0f, std::move(condition)};
}

}  // namespace citydrive
