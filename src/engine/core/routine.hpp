#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/time.hpp"

namespace tharvos {

using RoutineId = uint64_t;

// A routine: a coroutine owned by a behaviour that waits between its steps, in scaled seconds
// (`wait`) or, for what must go on during a pause, in unscaled ones (`wait_unscaled`).
//     Routine GameManager::ShowFail() { TouchPanel->hide(); co_await wait(2.0); ... }
// It does nothing until started (Behaviour::start), which runs it at once up to its first wait.
class Routine {
public:
    struct promise_type {
        // Time asked for by the pending wait; the scheduler turns it into a wake-up time.
        double wait_seconds = 0.0;
        TimeBase wait_base = TimeBase::Scaled;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    TimeBase base;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait_seconds = seconds;
        h.promise().wait_base = base;
    }
    void await_resume() const noexcept {}
};
// `co_await wait(2.0)`: resume once two seconds of scaled time have passed.
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds, TimeBase::Scaled}; }
// `co_await wait_unscaled(2.0)`: the same in unscaled time, so it runs on at time scale 0.
inline WaitSeconds wait_unscaled(double seconds) { return WaitSeconds{seconds, TimeBase::Unscaled}; }

}  // namespace tharvos
