#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Korvane::Engine {

// A few threads for work that must not block the main thread (file reads, decoding). Jobs
// report back through the main-thread queue; they never touch scene objects. Stopping joins the
// threads; jobs that have not started by then are dropped.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    bool Submit(std::function<void()> job);
    void Stop();
    int ThreadCount() const { return static_cast<int>(threads_.size()); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace Korvane::Engine
