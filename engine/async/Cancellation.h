#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Korvane::Engine {

class GameEngine;
class MainThreadQueue;

// Thrown into an awaiting task when its cancellation token fires, and stored in a future whose
// task was stopped before it finished.
class OperationCanceledError : public std::runtime_error {
public:
    OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
    using std::runtime_error::runtime_error;
};

namespace Detail {
struct TimerHub;

struct CancellationState : std::enable_shared_from_this<CancellationState> {
    std::atomic<bool> canceled{false};
    std::weak_ptr<MainThreadQueue> queue;
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    std::uint64_t nextId = 1;

    // Any thread: raises the flag at once; the callbacks run on the main thread (right away when
    // called there, else at the next frame), each exactly once.
    void Cancel();
    void RunCallbacks();
};
}  // namespace Detail

// Removes its callback from the token when destroyed or reset.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    CancellationRegistration(CancellationRegistration&& o) noexcept
        : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
    CancellationRegistration& operator=(CancellationRegistration&& o) noexcept {
        if (this != &o) {
            Reset();
            state_ = std::move(o.state_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    ~CancellationRegistration() { Reset(); }
    void Reset();

private:
    std::weak_ptr<Detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// The read side of a cancellation: a token is passed to the operations that should stop when
// asked. A default token never cancels.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : state_(std::move(state)) {}

    bool CanBeCanceled() const { return static_cast<bool>(state_); }
    bool IsCancellationRequested() const {
        return state_ && state_->canceled.load(std::memory_order_acquire);
    }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested())
            throw OperationCanceledError();
    }
    // The callback runs on the main thread when the token is canceled (at once if it already is).
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

// The write side: cancels its tokens by hand, or by itself after a time-out measured on the
// engine's clock (so a virtual clock makes time-outs deterministic).
class CancellationSource {
public:
    explicit CancellationSource(GameEngine& engine);
    CancellationSource(GameEngine& engine, double timeoutSeconds);

    CancellationToken Token() const { return CancellationToken(state_); }
    // Any thread.
    void Cancel() { state_->Cancel(); }
    // Main thread. Cancels once `seconds` of real time have passed; a later call replaces an
    // earlier deadline only when it is sooner.
    void CancelAfter(double seconds);
    bool IsCancellationRequested() const { return state_->canceled.load(std::memory_order_acquire); }

private:
    std::shared_ptr<Detail::CancellationState> state_;
    std::weak_ptr<Detail::TimerHub> hub_;
};

}  // namespace Korvane::Engine
