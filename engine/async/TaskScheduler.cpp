/*
 * Drives coroutine tasks on the main thread. SpawnRoot stores a root task under a new id and runs
 * it until its first wait; from then on each wait resumes through Wake and RunSlice, fed either by
 * the hub's lists in Update or by callbacks posted to the main-thread queue. A context shared by
 * the task's waiters and its entry carries the running count and the stop request. Reap is the one
 * place where an entry leaves the map, whether its task completed or was stopped.
 */
#include "engine/async/TaskScheduler.h"

#include <algorithm>

#include "engine/async/WorkerPool.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace Korvane::Engine {

namespace Detail {

// Resumes a waiter at most once. Two sources can hold the same waiter, such as a delay and its
// cancellation token, and whichever comes first disarms it, so the second call returns early. A
// chain that has been asked to stop is not resumed, because its frames are about to be destroyed.
void Wake(const std::shared_ptr<Waiter>& waiter, bool canceled) {
    if (!waiter || !waiter->armed)
        return;
    const std::shared_ptr<TaskContext> context = waiter->context;
    if (context && context->stopRequested)
        return;
    // Disarm before resuming: the resumed code may destroy the awaiter or trigger another wake of
    // this waiter.
    waiter->armed = false;
    waiter->canceled = canceled;
    if (context && context->scheduler) {
        context->scheduler->RunSlice(context, waiter->handle);
    } else {
        waiter->handle.resume();
    }
}

// Moves the wake onto the main-thread queue, so worker threads can call it. If the queue is
// already gone, the wake is dropped.
void WakeLater(const std::weak_ptr<MainThreadQueue>& queue, std::shared_ptr<Waiter> waiter, bool canceled) {
    if (auto q = queue.lock())
        q->Post([w = std::move(waiter), canceled] { Wake(w, canceled); });
}

double TimerHub::Now() const {
    return clock->MonotonicSeconds();
}

void TimerHub::AddDelay(double seconds, std::shared_ptr<Waiter> waiter) {
    delays.push_back({Now() + seconds, std::move(waiter)});
}

// A negative time-out becomes 0 and falls due at the next Update. The list keeps only a weak
// reference, so a pending time-out does not keep its cancellation state alive.
void TimerHub::AddDeadline(std::shared_ptr<CancellationState> state, double seconds) {
    deadlines.push_back({Now() + std::max(0.0, seconds), std::move(state)});
}

void TimerHub::AddNextFrame(std::shared_ptr<Waiter> waiter) {
    // Records the frame in which the wait began; Update compares it with the current serial.
    nextFrame.push_back({time->FrameSerial(), std::move(waiter)});
}

bool SubmitBackground(TaskScheduler& scheduler, std::function<void()> job) {
    return scheduler.Workers().Submit(std::move(job));
}

}  // namespace Detail

TaskScheduler::TaskScheduler(const IClock& clock, const FrameTime& time, EngineLog& log,
                             std::weak_ptr<MainThreadQueue> queue, WorkerPool& workers)
    : clock_(clock),
      log_(log),
      queue_(std::move(queue)),
      workers_(workers),
      hub_(std::make_shared<Detail::TimerHub>()) {
    // The hub keeps plain pointers, so the clock and frame time must outlive this scheduler.
    hub_->clock = &clock_;
    hub_->time = &time;
}

TaskScheduler::~TaskScheduler() {
    Shutdown();
}

std::uint64_t TaskScheduler::SpawnRoot(Task<void> root, ObjectId owner,
                                       std::function<void(std::exception_ptr)> fail,
                                       std::function<std::exception_ptr()> failure) {
    const std::uint64_t id = nextId_++;
    auto context = std::make_shared<Detail::TaskContext>();
    context->scheduler = this;
    context->id = id;
    // The context must be in the promise before the first resume, since the task may wait or
    // finish during that slice.
    root.RawHandle().promise().context = context;
    const auto handle = root.RawHandle();
    // Stored before running: a task that finishes in its first slice is reaped inside RunSlice,
    // which has to find the entry. The handle was taken earlier because root is moved from here.
    entries_.emplace(id, Entry{std::move(root), context, owner, std::move(fail), std::move(failure)});
    RunSlice(context, handle);
    return id;
}

// Slices of one chain can nest, so running is a count and only the outermost slice may reap.
// Reaping earlier would destroy a frame that is still executing. A task that finished in the same
// slice in which it was asked to stop counts as completed.
void TaskScheduler::RunSlice(const std::shared_ptr<Detail::TaskContext>& context,
                             std::coroutine_handle<> handle) {
    ++context->running;
    handle.resume();
    --context->running;
    if (context->running == 0 && (context->finished || context->stopRequested)) {
        Reap(context->id, context->stopRequested && !context->finished);
    }
}

void TaskScheduler::Reap(std::uint64_t id, bool stopped) {
    auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    // Taken out of the map first, because destroying frames or running callbacks can reenter the
    // scheduler and change entries_.
    Entry entry = std::move(it->second);
    entries_.erase(it);
    if (!stopped) {
        // Completed: the future holds the outcome. A failure nobody may be watching is logged;
        // a cancellation is an outcome, not a fault.
        if (entry.failure) {
            if (std::exception_ptr e = entry.failure()) {
                try {
                    std::rethrow_exception(e);
                } catch (const OperationCanceledError&) {
                } catch (...) {
                    log_.Exception(e, "A task failed");
                }
            }
        }
        return;
    }
    // Destroying the root destroys every frame it awaits; their waits disarm themselves.
    entry.root = Task<void>();
    if (entry.fail)
        entry.fail(std::make_exception_ptr(OperationCanceledError("The task was stopped.")));
}

void TaskScheduler::StopOwnedBy(ObjectId owner) {
    if (!owner.IsValid())
        return;
    // Ids are collected first and looked up again below, since reaping one task can run code that
    // removes others or rehashes the map.
    std::vector<std::uint64_t> owned;
    for (auto& [id, entry] : entries_) {
        if (entry.owner == owner)
            owned.push_back(id);
    }
    for (std::uint64_t id : owned) {
        auto it = entries_.find(id);
        if (it == entries_.end())
            continue;
        auto context = it->second.context;
        context->stopRequested = true;
        if (context->running == 0)
            Reap(id, true);
        // Otherwise the chain is running right now (it destroyed its own owner); the slice that
        // runs it reaps it as soon as it suspends.
    }
}

// Each pass moves its due items to a local list before acting on them, because woken code may add
// new waits to the hub's vectors. A delay added while the delays are being woken is therefore
// looked at in the next Update at the earliest.
void TaskScheduler::Update() {
    const double now = clock_.MonotonicSeconds();
    auto& hub = *hub_;

    if (!hub.deadlines.empty()) {
        std::vector<std::shared_ptr<Detail::CancellationState>> due;
        std::erase_if(hub.deadlines, [&](const Detail::TimerHub::Deadline& d) {
            auto s = d.state.lock();
            // Expired or already canceled states leave the list whatever their due time.
            if (!s || s->canceled.load())
                return true;
            if (d.due > now)
                return false;
            due.push_back(std::move(s));
            return true;
        });
        for (auto& s : due)
            s->Cancel();
    }

    if (!hub.delays.empty()) {
        std::vector<Detail::TimerHub::Timed> due;
        std::erase_if(hub.delays, [&](const Detail::TimerHub::Timed& t) {
            if (!t.waiter->armed)
                return true;
            if (t.due > now)
                return false;
            due.push_back(t);
            return true;
        });
        // Earlier deadlines first, so that tasks waking in one frame keep their order.
        std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
        // An earlier wake in this loop may disarm a later waiter; Wake checks for that again.
        for (auto& t : due)
            Detail::Wake(t.waiter, false);
    }

    if (!hub.nextFrame.empty()) {
        const std::int64_t frame = hub.time->FrameSerial();
        std::vector<std::shared_ptr<Detail::Waiter>> due;
        std::erase_if(hub.nextFrame, [&](const Detail::TimerHub::FrameWait& f) {
            if (!f.waiter->armed)
                return true;
            // A wait begun in frame 7 stays while the serial is 7 and is released at 8, so a task
            // woken above that awaits the next frame does not resume twice in one frame.
            if (f.frame >= frame)
                return false;
            due.push_back(f.waiter);
            return true;
        });
        for (auto& w : due)
            Detail::Wake(w, false);
    }
}

void TaskScheduler::Shutdown() {
    // Starts again from begin() each time, as destroying a task can add or remove entries.
    while (!entries_.empty()) {
        auto it = entries_.begin();
        it->second.context->stopRequested = true;
        Reap(it->first, true);
    }
    hub_->delays.clear();
    hub_->nextFrame.clear();
    hub_->deadlines.clear();
}

}  // namespace Korvane::Engine
