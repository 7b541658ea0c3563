/*
 * Passes actions from other threads to the bound engine's main-thread queue, working on a copy of
 * the binding taken under the mutex. Each action carries the generation read at hand-over, which
 * is compared again when the queue runs it.
 */
#include "client/net/ThreadManager.h"

namespace Korvane::CxClient {

using Korvane::Engine::GameEngine;

ThreadManager::Binding ThreadManager::Current() {
    std::lock_guard lock(bindingMutex_);
    return binding_;
}

void ThreadManager::Bind(GameEngine& engine) {
    std::lock_guard lock(bindingMutex_);
    binding_.queue = engine.MainThreadShared();
    binding_.engine = &engine;
}

void ThreadManager::Unbind(const GameEngine& engine) {
    std::lock_guard lock(bindingMutex_);
    // Another engine's late Unbind must not clear a newer binding.
    if (binding_.engine == &engine)
        binding_ = {};
}

void ThreadManager::ExecuteOnMainThread(Action action) {
    const Binding binding = Current();
    auto queue = binding.queue.lock();
    if (!queue)
        return;
    if (!action) {
        // Logged from the main thread, where the bound engine is known to be alive.
        GameEngine* engine = binding.engine;
        queue->Post([engine] { engine->Log().Log("No action to execute on main thread!"); });
        return;
    }
    const std::uint64_t generation = generation_.load(std::memory_order_acquire);
    queue->Post([generation, action = std::move(action)] {
        // An action queued at generation 0 is skipped once Shutdown has raised the counter to 1.
        if (generation_.load(std::memory_order_acquire) == generation)
            action();
    });
}

Engine::Task<void> ThreadManager::Run() {
    co_return;
}

void ThreadManager::Shutdown() {
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace Korvane::CxClient
