#include "engine/core/MainThreadQueue.h"

namespace Korvane::Engine {

MainThreadQueue::MainThreadQueue(std::thread::id mainThread) : mainThread_(mainThread) {}

bool MainThreadQueue::Post(Action action) {
    if (!action)
        return false;
    std::lock_guard lock(mutex_);
    if (closed_)
        return false;
    pending_.push_back(std::move(action));
    hasPending_.store(true, std::memory_order_release);
    return true;
}

std::size_t MainThreadQueue::Drain() {
    if (!hasPending_.load(std::memory_order_acquire))
        return 0;
    batch_.clear();
    {
        std::lock_guard lock(mutex_);
        batch_.swap(pending_);
        hasPending_.store(false, std::memory_order_release);
    }
    // The batch is moved out first: an action may post again, or drain re-entrantly through a
    // blocking call, without touching the list being walked.
    std::vector<Action> running;
    running.swap(batch_);
    for (auto& action : running) {
        try {
            action();
        } catch (...) {
            if (onError_)
                onError_(std::current_exception());
        }
    }
    const std::size_t count = running.size();
    running.clear();
    if (batch_.empty())
        batch_.swap(running);  // keep the capacity for the next frame
    return count;
}

void MainThreadQueue::Close() {
    std::vector<Action> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(pending_);
        hasPending_.store(false, std::memory_order_release);
    }
}

void MainThreadQueue::Clear() {
    std::vector<Action> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(pending_);
    hasPending_.store(false, std::memory_order_release);
}

}  // namespace Korvane::Engine
