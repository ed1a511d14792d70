#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed once per frame.
//
//   platform::Routine Countdown() {
//       co_await platform::WaitForRealSeconds(1.0f);
//       co_await platform::WaitForFrame();
//   }
//   StartCoroutine(Countdown());
//
// Starting one runs it at once up to its first wait. Waiting does not allocate, and frames
// come from a pool, so starting routines in steady play does not touch the heap either.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/core/coroutine_compat.h"

namespace platform {

enum class WaitKind : std::uint8_t { None, Frame, GameSeconds, RealSeconds, Condition, Wake };

// What a suspended routine waits for; the scheduler tests it once per routine phase.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    int frame = 0;       // the frame in which the routine suspended
    double until = 0.0;  // clock value to reach, for the seconds waits; the step for a wake
    const void* predicate = nullptr;
    bool (*test)(const void*) = nullptr;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// The clock values a wait measures against, read when the routine suspends.
struct WaitClock {
    static int Frame();
    static double GameTime();
    static double RealTime();
};

struct WaitForFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Frame, WaitClock::Frame(), 0.0, nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

// N seconds of game time: resumes at the first routine phase where at least N game seconds
// have passed, never in the frame it started waiting.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::GameSeconds, WaitClock::Frame(),
                            WaitClock::GameTime() + seconds, nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

// N seconds of real time: advances while the game-time scale is 0.
struct WaitForRealSeconds {
    float seconds;
    explicit WaitForRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::RealSeconds, WaitClock::Frame(),
                            WaitClock::RealTime() + seconds, nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

// Waits until `predicate()` holds, tested from the next frame on. The predicate lives in the
// coroutine frame while it waits, so nothing is allocated.
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Condition, WaitClock::Frame(), 0.0, &predicate,
                            [](const void* p) { return (*static_cast<const Predicate*>(p))(); }};
    }
    void await_resume() const noexcept {}
};

// Parks the routine: the scheduler passes over it without resuming it until
// Component::WakeCoroutine names it, or until a frame's game step (deltaTime) is longer than
// `deltaTimeAtMost`; never in the frame it parked. For work that is settled for every step up
// to the one it saw, and changes again only when its owner says so.
struct WaitForWake {
    float deltaTimeAtMost;
    explicit WaitForWake(float d) : deltaTimeAtMost(d) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Wake, WaitClock::Frame(), deltaTimeAtMost, nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};
// Names a started routine so that it can be stopped; 0 is no routine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace platform
