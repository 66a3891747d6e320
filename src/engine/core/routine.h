#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// Reference to a routine slot in the world's scheduler; stale once the routine ended.
struct TaskRef {
    uint32_t slot = UINT32_MAX;
    uint32_t gen = 0;
    bool operator==(const TaskRef&) const = default;
};

// A resumable routine owned by a component: a C++20 coroutine returning Routine.
//   Routine Blink() { co_await WaitSeconds(0.5f); ... }
// Started with Component::StartCoroutine; awaiting another Routine runs it as a child and resumes
// when it ends.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        TaskRef task;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Awaiting a routine runs it at once as a child of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

  private:
    Handle h_;
};

// A running routine, as StartCoroutine returns it.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(TaskRef ref) : ref_(ref) {}
    bool IsRunning() const;
    TaskRef Ref() const { return ref_; }
    explicit operator bool() const { return IsRunning(); }

  private:
    TaskRef ref_;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };

namespace detail {
void SuspendTask(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()>* pred);
}

// Resumes in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::SuspendTask(h, WaitKind::NextFrame, 0, nullptr);
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after LateUpdate; in the order the routines began waiting.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::SuspendTask(h, WaitKind::EndOfFrame, 0, nullptr);
    }
    void await_resume() const noexcept {}
};

// Game time, stretched by the time scale; 0 or less waits one frame.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::SuspendTask(h, seconds > 0 ? WaitKind::GameTime : WaitKind::NextFrame, seconds,
                            nullptr);
    }
    void await_resume() const noexcept {}
};

// Real time, unaffected by the time scale.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::SuspendTask(h, seconds > 0 ? WaitKind::RealTime : WaitKind::NextFrame, seconds,
                            nullptr);
    }
    void await_resume() const noexcept {}
};

// Polled in every routine pass from the next frame on until it answers true.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SuspendTask(h, WaitKind::Until, 0, &pred); }
    void await_resume() const noexcept {}
};

}  // namespace engine
