#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Korvane::Engine {

// The only way into the main thread from other threads: any thread posts an action, the frame
// loop drains the queue once per frame at the start of the frame and runs the actions outside the
// lock, in the order they were posted. An action posted while a batch runs waits for the next
// frame. After Close() (engine shutdown) posts are refused and pending actions are dropped.
class MainThreadQueue {
public:
    using Action = std::function<void()>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    explicit MainThreadQueue(std::thread::id mainThread = std::this_thread::get_id());

    // Any thread. Returns false (and queues nothing) for an empty action or a closed queue.
    bool Post(Action action);
    // Main thread. Runs the actions queued before the call; returns how many ran. An action that
    // throws is reported to the error handler and the rest of the batch still runs, so that one
    // faulty action cannot strand the resumptions queued behind it.
    std::size_t Drain();
    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }
    void Close();
    void Clear();
    bool HasPending() const { return hasPending_.load(std::memory_order_acquire); }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    std::thread::id MainThreadId() const { return mainThread_; }

private:
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<Action> pending_;
    std::vector<Action> batch_;
    std::atomic<bool> hasPending_{false};
    bool closed_ = false;
    ErrorHandler onError_;
};

}  // namespace Korvane::Engine
