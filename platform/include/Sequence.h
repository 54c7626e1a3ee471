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
// when its scene ends. Coroutine frames come from a pool kept for the whole process, so starting
// and resuming sequences does not touch the heap once the pool holds enough frames of that size.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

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
        // From the frame pool; the sized delete tells the pool which size class a frame came from.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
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
    // A slot of the scheduler's run table and the generation of the run that held it: a handle
    // of an ended run sees a newer generation there and reads as not running.
    SequenceHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: never started
};
