#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace Korvane::Engine {

class MainThreadQueue;
class TaskScheduler;

namespace Detail {

// One spawned task chain: the root task and everything it awaits. Every resumption of a frame
// of the chain goes through its scheduler, which counts it, so that a chain stopped from inside
// itself is destroyed only once nothing of it runs any more.
struct TaskContext {
    TaskScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    int running = 0;
    bool stopRequested = false;
    bool finished = false;
};

// A suspended coroutine waiting for one event. Whoever fires the event wakes the waiter; a waiter
// that was already woken, or whose coroutine was destroyed meanwhile (disarmed), ignores it.
// Main thread only.
struct Waiter {
    std::coroutine_handle<> handle;
    std::shared_ptr<TaskContext> context;
    bool armed = false;
    bool canceled = false;
};

template <class P>
std::shared_ptr<Waiter> MakeWaiter(std::coroutine_handle<P> h) {
    auto w = std::make_shared<Waiter>();
    w->handle = h;
    if constexpr (requires { h.promise().context; })
        w->context = h.promise().context;
    w->armed = true;
    return w;
}

// Main thread: resumes the waiter now.
void Wake(const std::shared_ptr<Waiter>& waiter, bool canceled);
// Any thread: resumes the waiter on the main thread at the next drain of its queue.
void WakeLater(const std::weak_ptr<MainThreadQueue>& queue, std::shared_ptr<Waiter> waiter, bool canceled);

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    std::shared_ptr<TaskContext> context;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto& p = h.promise();
            if (p.continuation)
                return p.continuation;
            if (p.context)
                p.context->finished = true;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

}  // namespace Detail
}  // namespace Korvane::Engine
