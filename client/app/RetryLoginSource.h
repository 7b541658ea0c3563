#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "client/app/EventController.h"
#include "client/app/GameController.h"

namespace Korvane::CxClient {

// The root object's RetryLogin subscription on a network-state bus: the bus publishes a bare
// sender address, so the owner of the bus says how a sender is named (a scene object's name, a
// type's name).
template <class TMsg, class TArg>
class EventBusRetryLoginSource final : public IRetryLoginSource {
public:
    using Bus = KSystem::Events::EventController<TMsg, TArg>;
    using SenderName = std::function<std::string(KSystem::Events::EventSender)>;

    EventBusRetryLoginSource(Bus& bus, TMsg retryLogin, SenderName senderName)
        : bus_(bus), retryLogin_(retryLogin), senderName_(std::move(senderName)) {}

    std::uint64_t SubscribeRetryLogin(Listener listener) override {
        const std::uint64_t token = ++next_;
        // Each subscription has its own owner object, so its delegate is told apart on removal.
        auto owner = std::make_unique<char>();
        typename Bus::Action action(owner.get(), [this, listener = std::move(listener)](
                                                     KSystem::Events::EventSender sender, const TArg&) {
            listener(senderName_(sender));
        });
        bus_.Subscribe(retryLogin_, action, 0);
        subscriptions_.emplace(token, Subscription{std::move(owner), std::move(action)});
        return token;
    }

    void UnsubscribeRetryLogin(std::uint64_t token) override {
        auto it = subscriptions_.find(token);
        if (it == subscriptions_.end())
            return;
        bus_.Unsubscribe(retryLogin_, it->second.action);
        subscriptions_.erase(it);
    }

private:
    struct Subscription {
        std::unique_ptr<char> owner;
        typename Bus::Action action;
    };
    Bus& bus_;
    TMsg retryLogin_;
    SenderName senderName_;
    std::map<std::uint64_t, Subscription> subscriptions_;
    std::uint64_t next_ = 0;
};

}  // namespace Korvane::CxClient
