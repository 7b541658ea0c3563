/*
 * Carries a cancellation from its source to the registered callbacks. Cancel raises a shared flag
 * and has the callbacks drained, on the main thread while its queue exists; registrations withdraw
 * callbacks by id, and time-outs are handed to the timer hub.
 */
#include "engine/async/Cancellation.h"

#include "engine/async/TaskScheduler.h"
#include "engine/core/GameEngine.h"
#include "engine/core/MainThreadQueue.h"

namespace Korvane::Engine {

namespace Detail {

void CancellationState::Cancel() {
    // The exchange lets only the first caller continue.
    if (canceled.exchange(true, std::memory_order_acq_rel))
        return;
    auto q = queue.lock();
    if (!q || q->IsMainThread()) {
        RunCallbacks();
        return;
    }
    // The captured shared pointer keeps the state alive until the posted call runs.
    q->Post([self = shared_from_this()] { self->RunCallbacks(); });
}

// Each callback is removed under the lock but called outside it, so it may reset another
// registration without deadlock, and that callback then never runs.
void CancellationState::RunCallbacks() {
    for (;;) {
        std::function<void()> callback;
        {
            std::lock_guard lock(mutex);
            if (callbacks.empty())
                return;
            callback = std::move(callbacks.front().second);
            callbacks.erase(callbacks.begin());
        }
        if (callback)
            callback();
    }
}

}  // namespace Detail

// Ids start at 1, so 0 marks an empty registration.
void CancellationRegistration::Reset() {
    if (auto s = state_.lock(); s && id_ != 0) {
        std::lock_guard lock(s->mutex);
        std::erase_if(s->callbacks, [this](const auto& entry) { return entry.first == id_; });
    }
    state_.reset();
    id_ = 0;
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback)
        return {};
    if (IsCancellationRequested()) {
        callback();
        return {};
    }
    std::uint64_t id;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        state_->callbacks.emplace_back(id, std::move(callback));
    }
    return CancellationRegistration(state_, id);
}

CancellationSource::CancellationSource(GameEngine& engine)
    : state_(std::make_shared<Detail::CancellationState>()), hub_(engine.Tasks().Hub()) {
    state_->queue = engine.MainThreadShared();
}

CancellationSource::CancellationSource(GameEngine& engine, double timeoutSeconds)
    : CancellationSource(engine) {
    CancelAfter(timeoutSeconds);
}

void CancellationSource::CancelAfter(double seconds) {
    if (auto hub = hub_.lock())
        hub->AddDeadline(state_, seconds);
}

}  // namespace Korvane::Engine
