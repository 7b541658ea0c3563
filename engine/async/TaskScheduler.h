#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Future.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCore.h"
#include "engine/core/ObjectTable.h"

namespace Korvane::Engine {

class IClock;
class EngineLog;
class FrameTime;
class WorkerPool;

namespace Detail {

// The timed waits of tasks and the time-outs of cancellation sources, checked once per frame
// against the engine's clock. Main thread only.
struct TimerHub {
    const IClock* clock = nullptr;
    const FrameTime* time = nullptr;
    struct Timed {
        double due;
        std::shared_ptr<Waiter> waiter;
    };
    struct Deadline {
        double due;
        std::weak_ptr<CancellationState> state;
    };
    struct FrameWait {
        std::int64_t frame;
        std::shared_ptr<Waiter> waiter;
    };
    std::vector<Timed> delays;
    std::vector<Deadline> deadlines;
    std::vector<FrameWait> nextFrame;

    double Now() const;
    void AddDelay(double seconds, std::shared_ptr<Waiter> waiter);
    void AddDeadline(std::shared_ptr<CancellationState> state, double seconds);
    void AddNextFrame(std::shared_ptr<Waiter> waiter);
};

template <class T>
Task<void> RunToFuture(Task<T> task, std::shared_ptr<FutureState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->Complete(std::monostate{}, nullptr);
        } else {
            T value = co_await std::move(task);
            state->Complete(std::move(value), nullptr);
        }
    } catch (...) {
        state->Complete(std::nullopt, std::current_exception());
    }
}

}  // namespace Detail

// Runs the engine's spawned tasks: owns each root task until it completes or is stopped, resumes
// task waits (delays, next frame, cancellation time-outs) once per frame, and hands blocking work
// to the worker threads.
class TaskScheduler {
public:
    TaskScheduler(const IClock& clock, const FrameTime& time, EngineLog& log,
                  std::weak_ptr<MainThreadQueue> queue, WorkerPool& workers);
    ~TaskScheduler();

    // Starts the task now (it runs up to its first wait) and returns its result. `owner` names a
    // component whose destruction stops the task; its future then fails as canceled. A failure
    // other than a cancellation is also written to the engine's log.
    template <class T>
    Future<T> Spawn(Task<T> task, ObjectId owner = {});

    // Stops every task owned by the object (main thread).
    void StopOwnedBy(ObjectId owner);
    std::size_t RunningCount() const { return entries_.size(); }

    // Frame step: time-outs, due delays, next-frame waits.
    void Update();
    // Engine shutdown: destroys every task still running.
    void Shutdown();

    const std::shared_ptr<Detail::TimerHub>& Hub() const { return hub_; }
    const std::weak_ptr<MainThreadQueue>& Queue() const { return queue_; }
    WorkerPool& Workers() { return workers_; }

    // Resumes one frame of a chain, counting it as running (used by wakers).
    void RunSlice(const std::shared_ptr<Detail::TaskContext>& context, std::coroutine_handle<> handle);

private:
    struct Entry {
        Task<void> root;
        std::shared_ptr<Detail::TaskContext> context;
        ObjectId owner;
        std::function<void(std::exception_ptr)> fail;  // completes the future when stopped
        std::function<std::exception_ptr()> failure;   // the future's failure once completed
    };
    std::uint64_t SpawnRoot(Task<void> root, ObjectId owner, std::function<void(std::exception_ptr)> fail,
                            std::function<std::exception_ptr()> failure);
    void Reap(std::uint64_t id, bool stopped);

    const IClock& clock_;
    EngineLog& log_;
    std::weak_ptr<MainThreadQueue> queue_;
    WorkerPool& workers_;
    std::shared_ptr<Detail::TimerHub> hub_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t nextId_ = 1;
};

template <class T>
Future<T> TaskScheduler::Spawn(Task<T> task, ObjectId owner) {
    auto state = std::make_shared<Detail::FutureState<T>>();
    state->queue = queue_;
    Future<T> future(state);
    std::weak_ptr<Detail::FutureState<T>> weak = state;
    Task<void> root = Detail::RunToFuture<T>(std::move(task), std::move(state));
    SpawnRoot(
        std::move(root), owner,
        [weak](std::exception_ptr e) {
            if (auto s = weak.lock())
                s->Complete(std::nullopt, std::move(e));
        },
        [weak]() -> std::exception_ptr {
            auto s = weak.lock();
            if (!s)
                return {};
            std::lock_guard lock(s->mutex);
            return s->error;
        });
    return future;
}

// Awaitable in a task: resumes after `seconds` of real time on the engine clock, or throws
// OperationCanceledError when the token fires first.
class DelayAwaiter {
public:
    DelayAwaiter(std::weak_ptr<Detail::TimerHub> hub, std::weak_ptr<MainThreadQueue> queue, double seconds,
                 CancellationToken token)
        : hub_(std::move(hub)), queue_(std::move(queue)), seconds_(seconds), token_(std::move(token)) {}
    DelayAwaiter(DelayAwaiter&&) noexcept = default;
    ~DelayAwaiter() {
        if (waiter_)
            waiter_->armed = false;
    }
    bool await_ready() const { return token_.IsCancellationRequested() || seconds_ <= 0.0; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        auto hub = hub_.lock();
        if (!hub)
            return false;
        waiter_ = Detail::MakeWaiter(h);
        hub->AddDelay(seconds_, waiter_);
        if (token_.CanBeCanceled()) {
            registration_ = token_.Register([w = waiter_, q = queue_] { Detail::WakeLater(q, w, true); });
        }
        return true;
    }
    void await_resume() {
        registration_.Reset();
        if (waiter_ ? waiter_->canceled : token_.IsCancellationRequested())
            throw OperationCanceledError();
    }

private:
    std::weak_ptr<Detail::TimerHub> hub_;
    std::weak_ptr<MainThreadQueue> queue_;
    double seconds_;
    CancellationToken token_;
    std::shared_ptr<Detail::Waiter> waiter_;
    CancellationRegistration registration_;
};

// Awaitable in a task: resumes at the start of the next frame.
class NextFrameAwaiter {
public:
    explicit NextFrameAwaiter(std::weak_ptr<Detail::TimerHub> hub) : hub_(std::move(hub)) {}
    NextFrameAwaiter(NextFrameAwaiter&&) noexcept = default;
    ~NextFrameAwaiter() {
        if (waiter_)
            waiter_->armed = false;
    }
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        auto hub = hub_.lock();
        if (!hub)
            return false;
        waiter_ = Detail::MakeWaiter(h);
        hub->AddNextFrame(waiter_);
        return true;
    }
    void await_resume() const noexcept {}

private:
    std::weak_ptr<Detail::TimerHub> hub_;
    std::shared_ptr<Detail::Waiter> waiter_;
};

namespace Detail {
bool SubmitBackground(TaskScheduler& scheduler, std::function<void()> job);

template <class R>
struct BackgroundJob {
    std::function<R()> work;
    std::optional<std::conditional_t<std::is_void_v<R>, std::monostate, R>> value;
    std::exception_ptr error;
    std::shared_ptr<Waiter> waiter;
};

template <class R>
class BackgroundAwaiter {
public:
    BackgroundAwaiter(TaskScheduler& scheduler, std::function<R()> work)
        : scheduler_(scheduler), job_(std::make_shared<BackgroundJob<R>>()) {
        job_->work = std::move(work);
    }
    BackgroundAwaiter(BackgroundAwaiter&&) noexcept = default;
    ~BackgroundAwaiter() {
        if (job_ && job_->waiter)
            job_->waiter->armed = false;
    }
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        job_->waiter = MakeWaiter(h);
        auto queue = scheduler_.Queue();
        const bool queued = SubmitBackground(scheduler_, [job = job_, queue] {
            try {
                if constexpr (std::is_void_v<R>) {
                    job->work();
                    job->value.emplace();
                } else {
                    job->value.emplace(job->work());
                }
            } catch (...) {
                job->error = std::current_exception();
            }
            // The queue's lock orders these writes before the main thread reads them.
            WakeLater(queue, job->waiter, false);
        });
        if (!queued) {
            job_->error = std::make_exception_ptr(OperationCanceledError("The engine is shutting down."));
            WakeLater(queue, job_->waiter, false);
        }
    }
    R await_resume() {
        if (job_->error)
            std::rethrow_exception(job_->error);
        if constexpr (!std::is_void_v<R>)
            return std::move(*job_->value);
    }

private:
    TaskScheduler& scheduler_;
    std::shared_ptr<BackgroundJob<R>> job_;
};
}  // namespace Detail

}  // namespace Korvane::Engine
