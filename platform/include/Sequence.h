#pragma once
// Sequence: a multi-frame task of a component, written as a C++20 coroutine.
//
//   Sequence GameManager::GenerateHand() {
//       ...
//       co_await Wait(0.1f);    // goes on in the first frame whose time has reached the end
//       co_await NextFrame();   // goes on in the next frame
//   }
//
// Started with Component::StartSequence, which runs it at once up to its first wait, so what it
// sets there is visible to the caller right after the start. Sequences are stepped once per frame
// after the per-frame handlers, in the order they were started. A sequence ends when its body
// returns, when it is stopped through its handle, when its component's object is destroyed and
// when its scene ends. Creating a sequence allocates its coroutine frame; resuming one never allocates.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

class Component;
class SequenceScheduler;

class Sequence {
public:
    struct promise_type {
        enum class WaitKind : std::uint8_t { None, Frame, Seconds };
        WaitKind waitKind = WaitKind::None;
        std::int64_t waitFrame = 0;  // frame in which the wait began
        double waitUntil = 0;        // game time at which a seconds wait ends

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

// Awaitable: go on in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Awaitable: go on in the first frame whose game time has reached now + seconds (at least one
// frame later, even for 0 seconds).
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Returned by Component::StartSequence. Copyable; all copies refer to the same run.
class SequenceHandle {
public:
    SequenceHandle() = default;
    // Whether the sequence is still running (not finished, not stopped).
    bool running() const;
    // Stops the sequence; it never resumes again. Safe on a finished or empty handle, and safe
    // from inside the sequence itself.
    void Stop();
    explicit operator bool() const { return running(); }

private:
    friend class SequenceScheduler;
    struct State;
    explicit SequenceHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};
