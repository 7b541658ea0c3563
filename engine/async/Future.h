#pragma once

#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/TaskCore.h"
#include "engine/core/Log.h"

namespace Korvane::Engine {

class GameEngine;

enum class FutureStatus { Pending, Succeeded, Failed };

namespace Detail {

std::weak_ptr<MainThreadQueue> MainThreadQueueOf(GameEngine& engine);

template <class T>
struct FutureState {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::weak_ptr<MainThreadQueue> queue;
    mutable std::mutex mutex;
    FutureStatus status = FutureStatus::Pending;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::shared_ptr<Waiter>> waiters;

    // Any thread. The first completion wins; awaiting coroutines resume on the main thread at the
    // next frame, never inside the call that completed the future.
    bool Complete(std::optional<Stored> v, std::exception_ptr e) {
        std::vector<std::shared_ptr<Waiter>> woken;
        {
            std::lock_guard lock(mutex);
            if (status != FutureStatus::Pending)
                return false;
            if (e) {
                error = std::move(e);
                status = FutureStatus::Failed;
            } else {
                value = std::move(v);
                status = FutureStatus::Succeeded;
            }
            woken.swap(waiters);
        }
        for (auto& w : woken)
            WakeLater(queue, std::move(w), false);
        return true;
    }

    // False when already complete (the caller then resumes at once).
    bool AddWaiter(std::shared_ptr<Waiter> w) {
        std::lock_guard lock(mutex);
        if (status != FutureStatus::Pending)
            return false;
        waiters.push_back(std::move(w));
        return true;
    }
    void RemoveWaiter(const std::shared_ptr<Waiter>& w) {
        std::lock_guard lock(mutex);
        std::erase(waiters, w);
    }
};

}  // namespace Detail

// The shared, awaitable result of an asynchronous operation: of a spawned task, of a Promise,
// of a load. Any number of coroutines may await it; it can also be polled (IsDone, Result).
// Awaiting rethrows the failure of the operation.
template <class T = void>
class Future {
public:
    using State = Detail::FutureState<T>;

    Future() = default;
    explicit Future(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(state_); }
    FutureStatus Status() const {
        if (!state_)
            return FutureStatus::Pending;
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    bool IsDone() const { return Status() != FutureStatus::Pending; }
    bool HasSucceeded() const { return Status() == FutureStatus::Succeeded; }
    bool HasFailed() const { return Status() == FutureStatus::Failed; }
    bool IsCanceled() const {
        const std::exception_ptr e = Error();
        if (!e)
            return false;
        try {
            std::rethrow_exception(e);
        } catch (const OperationCanceledError&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    std::exception_ptr Error() const {
        if (!state_)
            return {};
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    std::string ErrorMessage() const { return HasFailed() ? ExceptionMessage(Error()) : std::string(); }

    // The value of a succeeded future; rethrows the failure of a failed one.
    decltype(auto) Result() const {
        if (!state_)
            throw std::logic_error("Reading an empty future.");
        std::lock_guard lock(state_->mutex);
        if (state_->status == FutureStatus::Pending)
            throw std::logic_error("Reading a future that is not done.");
        if (state_->error)
            std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>)
            return static_cast<const T&>(*state_->value);
    }

    auto operator co_await() const { return Awaiter{state_, {}, {}, {}}; }

    // Awaits the future, or throws OperationCanceledError into the awaiting task when the token
    // fires first. The operation itself goes on; only the wait ends.
    auto WaitAsync(CancellationToken token) const { return Awaiter{state_, std::move(token), {}, {}}; }

private:
    struct Awaiter {
        std::shared_ptr<State> state;
        CancellationToken token;
        std::shared_ptr<Detail::Waiter> waiter;
        CancellationRegistration registration;

        Awaiter(std::shared_ptr<State> s, CancellationToken t, std::shared_ptr<Detail::Waiter> w,
                CancellationRegistration r)
            : state(std::move(s)), token(std::move(t)), waiter(std::move(w)), registration(std::move(r)) {}
        Awaiter(Awaiter&&) noexcept = default;
        ~Awaiter() {
            if (waiter && waiter->armed) {
                // The awaiting coroutine is being destroyed while it waits.
                waiter->armed = false;
                state->RemoveWaiter(waiter);
            }
        }

        bool await_ready() const {
            if (!state)
                throw std::logic_error("Awaiting an empty future.");
            if (token.IsCancellationRequested())
                return true;
            std::lock_guard lock(state->mutex);
            return state->status != FutureStatus::Pending;
        }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            waiter = Detail::MakeWaiter(h);
            if (!state->AddWaiter(waiter)) {
                waiter->armed = false;
                return false;
            }
            if (token.CanBeCanceled()) {
                registration =
                    token.Register([w = waiter, q = state->queue] { Detail::WakeLater(q, w, true); });
            }
            return true;
        }
        decltype(auto) await_resume() {
            registration.Reset();
            const bool canceled = waiter ? waiter->canceled : token.IsCancellationRequested();
            if (canceled) {
                if (waiter)
                    state->RemoveWaiter(waiter);
                throw OperationCanceledError();
            }
            std::lock_guard lock(state->mutex);
            if (state->status == FutureStatus::Pending) {
                // Reached only when the token fired before suspension and the future is pending.
                throw OperationCanceledError();
            }
            if (state->error)
                std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>)
                return T(*state->value);
        }
    };

    std::shared_ptr<State> state_;
};

// The completing side of a Future, for results that come from outside a coroutine: a dialog's
// button, a network answer. Completion is allowed from any thread.
template <class T = void>
class Promise {
public:
    explicit Promise(GameEngine& engine) : Promise(Detail::MainThreadQueueOf(engine)) {}
    explicit Promise(std::weak_ptr<MainThreadQueue> queue)
        : state_(std::make_shared<typename Future<T>::State>()) {
        state_->queue = std::move(queue);
    }

    Future<T> GetFuture() const { return Future<T>(state_); }
    template <class U = T>
    requires(!std::is_void_v<U>) bool SetResult(U value) {
        return state_->Complete(std::optional<typename Future<T>::State::Stored>(std::move(value)), nullptr);
    }
    bool SetResult() requires std::is_void_v<T> { return state_->Complete(std::monostate{}, nullptr); }
    bool SetException(std::exception_ptr error) { return state_->Complete(std::nullopt, std::move(error)); }
    bool SetCanceled() { return SetException(std::make_exception_ptr(OperationCanceledError())); }
    bool IsDone() const { return GetFuture().IsDone(); }

private:
    std::shared_ptr<typename Future<T>::State> state_;
};

}  // namespace Korvane::Engine
