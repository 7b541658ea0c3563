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
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    SubscriptionId Subscribe(Listener listener) {
        auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(listener), true});
        entries_.push_back(entry);
        return entry->id;
    }

    bool Unsubscribe(SubscriptionId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->subscribed = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries_)
            e->subscribed = false;
        entries_.clear();
    }

    std::size_t ListenerCount() const { return entries_.size(); }
    bool HasListeners() const { return !entries_.empty(); }

    void Invoke(Args... args) {
        if (entries_.empty())
            return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->subscribed)
                e->listener(args...);
        }
    }

private:
    struct Entry {
        SubscriptionId id;
        Listener listener;
        bool subscribed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    SubscriptionId nextId_ = 1;
};

// Unsubscribes on destruction; for listeners whose lifetime is a scope or a member.
template <class... Args>
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Listener listener)
        : event_(&event), id_(event.Subscribe(std::move(listener))) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept
        : event_(std::exchange(o.event_, nullptr)), id_(o.id_) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            event_ = std::exchange(o.event_, nullptr);
            id_ = o.id_;
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset() {
        if (event_)
            event_->Unsubscribe(id_);
        event_ = nullptr;
    }

private:
    Event<Args...>* event_ = nullptr;
    SubscriptionId id_ = 0;
};

}  // namespace Korvane::Engine
