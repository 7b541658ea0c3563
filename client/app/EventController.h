#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/app/Delegate.h"

namespace Korvane::KSystem::Events {

// The sender of a notification, as the publisher gives it (usually its own address, may be null).
using EventSender = const void*;

// A typed publish-subscribe bus: listeners of one message key, and listeners of every message.
// Per-message lists run lowest priority first, the to-all list highest priority first; equal
// priorities keep their subscription order. Listeners are removed by delegate equality (see
// Delegate). A notification delivers to the lists as they were when it began, less what is removed
// meanwhile: a listener added during a delivery runs from the next notification, one removed
// during it (or the whole bus destroyed) is not called again, since its object may be gone.
// Main thread only.
template <class TMsg, class TArg>
class EventController {
public:
    using Action = Delegate<void(EventSender, const TArg&)>;
    using ActionToAll = Delegate<void(EventSender, const TMsg&, const TArg&)>;

    // Holds either Action or ActionToAll.
    struct Listerner {
        Listerner(typename EventController::Action action, int priority)
            : Action(std::move(action)), Priority(priority) {}
        Listerner(typename EventController::ActionToAll action, int priority)
            : Priority(priority), ActionToAll(std::move(action)) {}

        typename EventController::Action Action;
        int Priority = 0;
        typename EventController::ActionToAll ActionToAll;
        // Shared with the snapshots of running deliveries; cleared when the entry is removed.
        std::shared_ptr<bool> Live = std::make_shared<bool>(true);
    };

    EventController() = default;
    EventController(const EventController&) = delete;
    EventController& operator=(const EventController&) = delete;
    ~EventController() {
        *_alive = false;
        RemoveAllSubsriptions();
    }

    void Subscribe(const TMsg& message, Action listener, int priority = 0) {
        auto& list = _listeners[message];
        list.emplace_back(std::move(listener), priority);
        std::stable_sort(list.begin(), list.end(),
                         [](const Listerner& a, const Listerner& b) { return a.Priority < b.Priority; });
    }

    // Removes every entry of the message equal to the listener; the key keeps its (maybe empty)
    // list. Throws std::out_of_range for a key that never had a list.
    void Unsubscribe(const TMsg& message, const Action& listener) {
        auto& list = _listeners.at(message);
        std::erase_if(list, [&](const Listerner& l) { return l.Action == listener && Retire(l); });
    }

    void SubscribeToAll(ActionToAll listener, int priority = 0) {
        _listenersToAll.emplace_back(std::move(listener), priority);
        std::stable_sort(_listenersToAll.begin(), _listenersToAll.end(),
                         [](const Listerner& a, const Listerner& b) { return a.Priority > b.Priority; });
    }

    void UnsubscribeFromAll(const ActionToAll& listener) {
        std::erase_if(_listenersToAll,
                      [&](const Listerner& l) { return l.ActionToAll == listener && Retire(l); });
    }

    void RemoveSubsriptions(const TMsg& message) {
        auto it = _listeners.find(message);
        if (it == _listeners.end())
            return;
        for (const auto& l : it->second)
            Retire(l);
        _listeners.erase(it);
    }

    void RemoveAllSubsriptions() {
        for (const auto& [key, list] : _listeners)
            for (const auto& l : list)
                Retire(l);
        for (const auto& l : _listenersToAll)
            Retire(l);
        _listeners.clear();
        _listenersToAll.clear();
    }

    // The to-all listeners first, then those of the message. A throwing listener stops the delivery
    // and the error reaches the caller.
    void Notify(EventSender sender, const TMsg& message, const TArg& arg) {
        const std::shared_ptr<bool> alive = _alive;  // this bus may be destroyed by a listener
        if (!_listenersToAll.empty()) {
            const std::vector<Listerner> toAll = _listenersToAll;
            for (const auto& l : toAll) {
                if (!*alive)
                    return;
                if (l.ActionToAll && *l.Live)
                    l.ActionToAll(sender, message, arg);
            }
        }
        if (!*alive)
            return;
        auto it = _listeners.find(message);
        if (it == _listeners.end() || it->second.empty())
            return;
        const std::vector<Listerner> list = it->second;
        for (const auto& l : list) {
            if (!*alive)
                return;
            if (l.Action && *l.Live)
                l.Action(sender, arg);
        }
    }

    // For tests and diagnostics.
    bool HasEntry(const TMsg& message) const { return _listeners.contains(message); }
    std::size_t ListenerCount(const TMsg& message) const {
        auto it = _listeners.find(message);
        return it == _listeners.end() ? 0 : it->second.size();
    }
    std::size_t ListenerToAllCount() const { return _listenersToAll.size(); }

private:
    static bool Retire(const Listerner& l) {
        *l.Live = false;
        return true;
    }

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::vector<Listerner> _listenersToAll;
    std::unordered_map<TMsg, std::vector<Listerner>> _listeners;
};

}  // namespace Korvane::KSystem::Events
