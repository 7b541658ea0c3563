/*
 * Connects a retry-login source to an event bus and checks that it passes on a single message
 * kind, with the sender turned into a name by a function the caller supplies. Each subscription
 * returns an id, which is the handle for removing it.
 */
#include <gtest/gtest.h>

#include "client/app/RetryLoginSource.h"

namespace Korvane::CxClient::Testing {
namespace {

enum class StateMessage { Disconnected = 0, WeakConnection = 1, RetryLogin = 2 };
struct NoArgs {};

TEST(RetryLoginSourceTest, ListensToRetryLoginOnlyAndNamesTheSender) {
    KSystem::Events::EventController<StateMessage, NoArgs> bus;
    const char* connection = "the connection";
    EventBusRetryLoginSource<StateMessage, NoArgs> source(
        bus, StateMessage::RetryLogin, [&](KSystem::Events::EventSender s) {
            return s == connection ? std::string("NetCtrl") : std::string("unknown");
        });
    std::vector<std::string> heard;
    const std::uint64_t first =
        source.SubscribeRetryLogin([&](std::string_view name) { heard.push_back("a " + std::string(name)); });
    source.SubscribeRetryLogin([&](std::string_view name) { heard.push_back("b " + std::string(name)); });
    bus.Notify(connection, StateMessage::Disconnected, {});
    // Subscribers are called inside Notify, in the order they subscribed, so no frame has to pass
    // before the check.
    bus.Notify(connection, StateMessage::RetryLogin, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"a NetCtrl", "b NetCtrl"}));

    source.UnsubscribeRetryLogin(first);
    heard.clear();
    // A null sender still goes through the naming function, which answers "unknown".
    bus.Notify(nullptr, StateMessage::RetryLogin, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"b unknown"})) << "only the removed subscription goes";
    source.UnsubscribeRetryLogin(first);  // twice: nothing
    // Two subscriptions minus one leaves one; the repeated removal did not take the other listener
    // with it.
    EXPECT_EQ(bus.ListenerCount(StateMessage::RetryLogin), 1u);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
