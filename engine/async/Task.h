#pragma once

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/TaskCore.h"

namespace Korvane::Engine {

// An asynchronous operation on the main thread, written as a C++20 coroutine. A task starts when
// it is awaited (`co_await LoadThing()`) or handed to the engine (`engine.Spawn(...)`,
// `component.StartTask(...)`), and the awaiting code continues when it completes. A failure
// thrown inside propagates to whoever awaits it. The task object owns its coroutine: destroying
// an unfinished task stops it and everything it awaits.
template <class T = void>
class [[nodiscard]] Task;

namespace Detail {
template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};
template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object();
    void return_void() noexcept {}
};
}  // namespace Detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Task() {
        if (handle_)
            handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return handle_ && handle_.done(); }
    Handle RawHandle() const { return handle_; }

    class Awaiter {
    public:
        explicit Awaiter(Handle h) : h_(h) {}
        bool await_ready() const {
            if (!h_)
                throw std::logic_error("Awaiting an empty task.");
            return h_.done();
        }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            h_.promise().continuation = awaiting;
            if constexpr (requires { awaiting.promise().context; })
                h_.promise().context = awaiting.promise().context;
            return h_;
        }
        T await_resume() {
            auto& p = h_.promise();
            if (p.error)
                std::rethrow_exception(p.error);
            if constexpr (!std::is_void_v<T>)
                return std::move(*p.value);
        }

    private:
        Handle h_;
    };
    Awaiter operator co_await() && { return Awaiter(handle_); }

private:
    Handle handle_;
};

namespace Detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace Detail

// A task that has already completed with a value (for services whose start is immediate).
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}
inline Task<void> CompletedTask() {
    co_return;
}

}  // namespace Korvane::Engine
