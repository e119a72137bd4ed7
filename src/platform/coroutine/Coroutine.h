#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

/// What a suspended coroutine waits for; read by the scheduler after each resumption.
struct CoroutineWait {
    enum class Kind { NextFrame, Seconds };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
};

/// A timed sequence: `Coroutine Co_Pop() { co_await WaitForSeconds{0.1f}; ... }`. Nothing runs
/// until it is handed to Component::StartCoroutine, which runs it at once up to its first
/// suspension. Move-only; destroying an unstarted (or finished) one frees its frame.
class [[nodiscard]] Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        std::exception_ptr exception;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    /// Gives up ownership of the frame (to the scheduler).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Coroutine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

/// Suspends until `seconds` of scaled game time have passed: the coroutine resumes in the frame
/// at which the time has elapsed (never the frame it suspended in), and stands still while the
/// time scale is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = {CoroutineWait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

/// Suspends until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().wait = {CoroutineWait::Kind::NextFrame, 0}; }
    void await_resume() const noexcept {}
};

}  // namespace engine
