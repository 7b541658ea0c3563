/*
 * Runs submitted jobs on a fixed set of threads that share one locked queue, until Stop drops what
 * is still waiting and joins them.
 */
#include "engine/async/WorkerPool.h"

namespace Korvane::Engine {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    Stop();
}

bool WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // With no threads a job would wait forever, so the caller is told at once.
        if (stopping_ || threads_.empty())
            return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::Stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
        // Swapped out so that the dropped jobs are destroyed after the lock is released.
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    for (auto& t : threads_) {
        if (t.joinable())
            t.join();
    }
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so other workers and Submit can go on meanwhile.
        job();
    }
}

}  // namespace Korvane::Engine
