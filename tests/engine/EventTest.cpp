/*
 * Pins what happens when events, their owners and their subscriptions end or move in an awkward
 * order. Listeners write to a local list or counter, so each test can see exactly who was called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Korvane::Engine::Testing {
namespace {

struct Owner {
    Event<int> changed;
};

TEST(EventLifetime, AListenerThatDestroysTheEventsOwnerEndsTheCall) {
    auto owner = std::make_unique<Owner>();
    std::vector<std::string> calls;
    owner->changed.Subscribe([&](int) {
        calls.push_back("first");
        // Destroys the event while its Invoke is still running; Invoke must then stop without
        // calling the second listener.
        owner.reset();
    });
    owner->changed.Subscribe([&](int) { calls.push_back("second"); });
    owner->changed.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(EventLifetime, AScopedSubscriptionMayOutliveItsEvent) {
    int calls = 0;
    ScopedSubscription<int> kept;
    {
        auto event = std::make_unique<Event<int>>();
        kept = ScopedSubscription<int>(*event, [&](int) { ++calls; });
        event->Invoke(1);
    }
    kept.Reset();  // the event is gone: nothing to remove, nothing touched
    // Declared outside the block so that its destructor, not Reset, is what runs after the event
    // has gone.
    ScopedSubscription<int> destroyedLater;
    {
        auto event = std::make_unique<Event<int>>();
        destroyedLater = ScopedSubscription<int>(*event, [&](int) { ++calls; });
    }
    EXPECT_EQ(calls, 1);
}

TEST(EventLifetime, SubscriptionsFollowAMovedEventAndCopiesListApart) {
    std::vector<std::string> calls;
    Event<int> original;
    ScopedSubscription<int> scoped(original, [&](int v) { calls.push_back("scoped" + std::to_string(v)); });
    original.Subscribe([&](int v) { calls.push_back("plain" + std::to_string(v)); });

    // The copy takes both listeners, but the scoped subscription stays tied to the original and
    // follows it into moved.
    Event<int> copy = original;
    Event<int> moved = std::move(original);
    EXPECT_EQ(moved.ListenerCount(), 2u);
    EXPECT_EQ(copy.ListenerCount(), 2u);

    scoped.Reset();  // removes its listener from the moved event, not from the copy
    moved.Invoke(1);
    copy.Invoke(2);
    // The copy still calls the scoped listener, hence "scoped2" with no "scoped1".
    EXPECT_EQ(calls, (std::vector<std::string>{"plain1", "scoped2", "plain2"}));

    original = copy;  // a moved-from event takes listeners again
    original.Invoke(3);
    // The copy's two listeners were assigned back, so two calls join the three above.
    EXPECT_EQ(calls.size(), 5u);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
