#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Korvane::Engine {

using SubscriptionId = std::uint64_t;

// A list of listeners called in the order they subscribed. Listeners may subscribe or
// unsubscribe (themselves or others) while the event is raised: a listener removed during a
// raise is not called afterwards, one added during a raise is first called by the next raise.
// A listener may also destroy the event (or its owner) while it is raised: no further listener
// is called then. A copy gets its own list with the same listeners.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& o) { CopyListeners(o); }
    Event& operator=(const Event& o) {
        if (this != &o) {
            Clear();
            CopyListeners(o);
        }
        return *this;
    }
    // A move hands the listeners over (scoped subscriptions follow them); the source is left empty.
    Event(Event&& o) noexcept : state_(std::move(o.state_)) {}
    Event& operator=(Event&& o) noexcept {
        if (this != &o) {
            Clear();
            state_ = std::move(o.state_);
        }
        return *this;
    }
    ~Event() { Clear(); }

    SubscriptionId Subscribe(Listener listener) {
        if (!state_)
            state_ = std::make_shared<State>();
        auto entry = std::make_shared<Entry>(Entry{state_->nextId++, std::move(listener), true});
        state_->entries.push_back(entry);
        return entry->id;
    }

    bool Unsubscribe(SubscriptionId id) { return state_ && state_->Unsubscribe(id); }

    void Clear() {
        if (!state_)
            return;
        for (auto& e : state_->entries)
            e->subscribed = false;
        state_->entries.clear();
    }

    std::size_t ListenerCount() const { return state_ ? state_->entries.size() : 0; }
    bool HasListeners() const { return ListenerCount() != 0; }

    // Touches nothing of the event after a listener returns: the snapshot keeps the entries, and
    // a destroyed event has marked each of them unsubscribed.
    void Invoke(Args... args) {
        if (!HasListeners())
            return;
        const auto snapshot = state_->entries;
        for (const auto& e : snapshot) {
            if (e->subscribed)
                e->listener(args...);
        }
    }

private:
    template <class...>
    friend class ScopedSubscription;

    struct Entry {
        SubscriptionId id;
        Listener listener;
        bool subscribed;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        SubscriptionId nextId = 1;
        bool Unsubscribe(SubscriptionId id) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->subscribed = false;
                    entries.erase(it);
                    return true;
                }
            }
            return false;
        }
    };

    void CopyListeners(const Event& o) {
        if (!o.state_)
            return;
        for (const auto& e : o.state_->entries)
            Subscribe(e->listener);
    }

    std::shared_ptr<State> state_;  // made by the first subscription
};

// Unsubscribes on destruction; for listeners whose lifetime is a scope or a member. It may
// outlive its event: it holds the event's listener list weakly, and then has nothing to remove.
template <class... Args>
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Listener listener)
        : id_(event.Subscribe(std::move(listener))), state_(event.state_) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : id_(o.id_), state_(std::exchange(o.state_, {})) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            id_ = o.id_;
            state_ = std::exchange(o.state_, {});
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset() {
        if (auto state = state_.lock())
            state->Unsubscribe(id_);
        state_.reset();
    }

private:
    SubscriptionId id_ = 0;
    std::weak_ptr<typename Event<Args...>::State> state_;
};

}  // namespace Korvane::Engine
