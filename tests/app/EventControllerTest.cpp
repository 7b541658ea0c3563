/*
 * Pins down the delivery rules of EventController, which passes a message and its argument to two
 * kinds of listener: those for one message and those for all messages. The to-all list runs first,
 * and each list has its own priority order. Listeners are delegates compared by function and
 * target, which is how an unsubscribe finds them. The later tests change or destroy the bus from
 * inside a listener, where additions wait for the next Notify but removals count at once. Most
 * listeners write to a shared journal, so the order of calls can be compared as a list of texts.
 */
#include "client/app/EventController.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvane::KSystem::Events {
namespace {

enum class Msg { A, B };
using Bus = EventController<Msg, int>;

// A plain function has no object to reach the journal through, so FreeListener uses this pointer.
// SetUp aims it at the journal of the running test.
std::vector<std::string>* gJournal = nullptr;
void FreeListener(EventSender, const int& arg) {
    gJournal->push_back("free" + std::to_string(arg));
}

// A listener with an identity of its own: two Screens share the same member functions, so only the
// bound object tells their delegates apart.
class Screen {
public:
    explicit Screen(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void OnValue(EventSender, const int& arg) { journal_.push_back(name_ + std::to_string(arg)); }
    // Writes name, message and argument, for example "sB7", while OnValue writes "s7", so a
    // journal entry shows which kind of listener ran.
    void OnAny(EventSender, const Msg& msg, const int& arg) {
        journal_.push_back(name_ + (msg == Msg::A ? "A" : "B") + std::to_string(arg));
    }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

class EventControllerTest : public ::testing::Test {
protected:
    void SetUp() override { gJournal = &journal_; }
    // A listener that writes its name; its identity is (owner, lambda type), so make each from one place.
    Bus::Action Named(const void* owner, std::string name) {
        return Bus::Action(owner, [this, name](EventSender, const int&) { journal_.push_back(name); });
    }
    // The to-all twin of Named, with the same rule: different owners make different listeners,
    // whatever their names.
    Bus::ActionToAll NamedToAll(const void* owner, std::string name) {
        return Bus::ActionToAll(
            owner, [this, name](EventSender, const Msg&, const int&) { journal_.push_back(name); });
    }

    std::vector<std::string> journal_;
    Bus bus_;
    // Only the addresses are used, as distinct owners; the values are not read.
    int owners_[8] = {};
};

TEST_F(EventControllerTest, ToAllListenersRunFirstWhateverTheirPriorities) {
    // Subscribed first and with the same priority, yet it runs second: neither the order of
    // subscribing nor the priority crosses from one list to the other.
    bus_.Subscribe(Msg::A, Named(&owners_[0], "one"), -100);
    bus_.SubscribeToAll(NamedToAll(&owners_[1], "all"), -100);
    bus_.Notify(nullptr, Msg::A, 0);
    EXPECT_EQ(journal_, (std::vector<std::string>{"all", "one"}));
}

TEST_F(EventControllerTest, PerMessageListsRunAscendingAndToAllDescendingStableForTies) {
    // The priorities arrive unsorted, so the order in the journal cannot be that of subscribing.
    // The two extra listeners repeat priority 3 and must follow the earlier ones of that priority
    // in both lists.
    for (int p : {5, 1, 3}) {
        bus_.Subscribe(Msg::A, Named(&owners_[p], "m" + std::to_string(p)), p);
        bus_.SubscribeToAll(NamedToAll(&owners_[p], "t" + std::to_string(p)), p);
    }
    bus_.Subscribe(Msg::A, Named(&owners_[6], "m3b"), 3);
    bus_.SubscribeToAll(NamedToAll(&owners_[6], "t3b"), 3);
    bus_.Notify(nullptr, Msg::A, 0);
    EXPECT_EQ(journal_, (std::vector<std::string>{"t5", "t3", "t3b", "t1", "m1", "m3", "m3b", "m5"}));
}

TEST_F(EventControllerTest, ArgumentsSenderAndMessageReachTheListeners) {
    Screen screen(journal_, "s");
    int sender = 0;
    EventSender seen = nullptr;
    bus_.Subscribe(Msg::B, Bus::Action::Bind<&Screen::OnValue>(&screen));
    bus_.SubscribeToAll(Bus::ActionToAll::Bind<&Screen::OnAny>(&screen));
    bus_.Subscribe(Msg::B, Bus::Action(&sender, [&](EventSender s, const int&) { seen = s; }));
    bus_.Notify(&sender, Msg::B, 7);
    // One Notify reaches the same Screen twice, through the to-all list and then through the list
    // for B.
    EXPECT_EQ(journal_, (std::vector<std::string>{"sB7", "s7"}));
    EXPECT_EQ(seen, &sender);
}

// Duplicates are not merged on subscribing, but an unsubscribe removes every equal entry, so
// subscribing twice does not need two removals. The listener of the other Screen is untouched.
TEST_F(EventControllerTest, TwiceSubscribedRunsTwiceAndOneUnsubscribeRemovesBoth) {
    bus_.Subscribe(Msg::A, &FreeListener);
    bus_.Subscribe(Msg::A, &FreeListener);
    Screen other(journal_, "o");
    bus_.Subscribe(Msg::A, Bus::Action::Bind<&Screen::OnValue>(&other));
    bus_.Notify(nullptr, Msg::A, 1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"free1", "free1", "o1"}));
    bus_.Unsubscribe(Msg::A, &FreeListener);
    journal_.clear();
    bus_.Notify(nullptr, Msg::A, 2);
    EXPECT_EQ(journal_, std::vector<std::string>{"o2"});
}

// An unsubscribe need not keep the delegate it subscribed with; one newly bound to the same
// function and object is equal. The same function on another object is not.
TEST_F(EventControllerTest, DelegateIdentityIsFunctionAndTarget) {
    Screen first(journal_, "f"), second(journal_, "g");
    bus_.Subscribe(Msg::A, Bus::Action::Bind<&Screen::OnValue>(&first));
    bus_.Subscribe(Msg::A, Bus::Action::Bind<&Screen::OnValue>(&second));
    bus_.Unsubscribe(Msg::A, Bus::Action::Bind<&Screen::OnValue>(&first));  // a fresh delegate, equal
    bus_.Notify(nullptr, Msg::A, 3);
    EXPECT_EQ(journal_, std::vector<std::string>{"g3"});

    // The same lambda type for two owners gives two listeners; a copy equals its original.
    const Bus::Action a = Named(&owners_[0], "x"), b = Named(&owners_[1], "x");
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == Bus::Action(a));
    EXPECT_FALSE(Bus::Action(&FreeListener) == a);
    bus_.SubscribeToAll(Bus::ActionToAll::Bind<&Screen::OnAny>(&first));
    bus_.SubscribeToAll(Bus::ActionToAll::Bind<&Screen::OnAny>(&second));
    bus_.UnsubscribeFromAll(Bus::ActionToAll::Bind<&Screen::OnAny>(&second));
    journal_.clear();
    bus_.Notify(nullptr, Msg::B, 4);
    EXPECT_EQ(journal_, std::vector<std::string>{"fB4"});
}

// An unsubscribe throws when the message has no entry. An entry emptied by Unsubscribe still
// exists, so a second call passes quietly, whereas RemoveSubsriptions deletes the entry itself and
// brings the exception back.
TEST_F(EventControllerTest, AnEmptiedEntryStaysAndAMissingKeyFailsOnUnsubscribe) {
    EXPECT_THROW(bus_.Unsubscribe(Msg::A, &FreeListener), std::out_of_range);
    bus_.Subscribe(Msg::A, &FreeListener);
    bus_.Unsubscribe(Msg::A, &FreeListener);
    EXPECT_TRUE(bus_.HasEntry(Msg::A));
    EXPECT_NO_THROW(bus_.Unsubscribe(Msg::A, &FreeListener));
    bus_.Subscribe(Msg::A, &FreeListener);
    EXPECT_EQ(bus_.ListenerCount(Msg::A), 1u);
    bus_.RemoveSubsriptions(Msg::A);
    bus_.RemoveSubsriptions(Msg::B);  // none: nothing happens
    EXPECT_FALSE(bus_.HasEntry(Msg::A));
    EXPECT_THROW(bus_.Unsubscribe(Msg::A, &FreeListener), std::out_of_range);
}

// Notifying a message nobody subscribed to is no error, unlike unsubscribing from it.
TEST_F(EventControllerTest, MessageWithoutEntryReachesOnlyToAllAndRemoveAllEmptiesBoth) {
    bus_.Subscribe(Msg::A, Named(&owners_[0], "a"));
    bus_.SubscribeToAll(NamedToAll(&owners_[1], "all"));
    bus_.Notify(nullptr, Msg::B, 0);
    EXPECT_EQ(journal_, std::vector<std::string>{"all"});
    bus_.RemoveAllSubsriptions();
    bus_.Notify(nullptr, Msg::A, 0);
    EXPECT_EQ(journal_, std::vector<std::string>{"all"});
    EXPECT_EQ(bus_.ListenerToAllCount(), 0u);
}

// The exception is not caught by Notify, so it reaches the caller, and the listener with the later
// priority 1 is not run.
TEST_F(EventControllerTest, AThrowingListenerStopsTheDelivery) {
    bus_.Subscribe(Msg::A,
                   Bus::Action(&owners_[0], [](EventSender, const int&) { throw std::runtime_error("x"); }));
    bus_.Subscribe(Msg::A, Named(&owners_[1], "later"), 1);
    EXPECT_THROW(bus_.Notify(nullptr, Msg::A, 0), std::runtime_error);
    EXPECT_TRUE(journal_.empty());
}

TEST_F(EventControllerTest, ChangesDuringADeliveryTakeEffectFromTheNextNotification) {
    const Bus::Action late = Named(&owners_[2], "late");
    Bus::Action self;
    // The lambda captures self by reference and reads it during the call. A copy would have been
    // taken before this assignment and be empty, and the unsubscribe would not match.
    self = Bus::Action(&owners_[0], [&](EventSender, const int&) {
        journal_.push_back("self");
        bus_.Unsubscribe(Msg::A, self);
        bus_.Subscribe(Msg::A, late);
    });
    bus_.Subscribe(Msg::A, self);
    bus_.Subscribe(Msg::A, Named(&owners_[1], "next"));
    bus_.Notify(nullptr, Msg::A, 0);
    // The first delivery still goes on to "next" after the list has changed, and "late" has to
    // wait for the second one.
    EXPECT_EQ(journal_, (std::vector<std::string>{"self", "next"}));
    journal_.clear();
    bus_.Notify(nullptr, Msg::A, 0);
    EXPECT_EQ(journal_, (std::vector<std::string>{"next", "late"}));
}

// A screen closed by an earlier listener of the same delivery unsubscribes and is freed; its
// listener must not run on the freed object (a use-after-free the sanitizers report).
TEST_F(EventControllerTest, AListenerRemovedDuringADeliveryIsNotCalled) {
    for (int toAll = 0; toAll < 2; ++toAll) {
        SCOPED_TRACE(toAll ? "to all" : "per message");
        Bus bus;
        journal_.clear();
        auto closed = std::make_unique<Screen>(journal_, "closed");
        auto closer = [&] {
            // The unsubscribe has to come before the reset, because the delegate is built from the
            // pointer that the reset clears.
            if (toAll)
                bus.UnsubscribeFromAll(Bus::ActionToAll::Bind<&Screen::OnAny>(closed.get()));
            else
                bus.Unsubscribe(Msg::A, Bus::Action::Bind<&Screen::OnValue>(closed.get()));
            closed.reset();
            journal_.push_back("closer");
        };
        if (toAll) {
            bus.SubscribeToAll(
                Bus::ActionToAll(&owners_[0], [&](EventSender, const Msg&, const int&) { closer(); }));
            bus.SubscribeToAll(Bus::ActionToAll::Bind<&Screen::OnAny>(closed.get()));
        } else {
            bus.Subscribe(Msg::A, Bus::Action(&owners_[0], [&](EventSender, const int&) { closer(); }));
            bus.Subscribe(Msg::A, Bus::Action::Bind<&Screen::OnValue>(closed.get()));
        }
        // Runs in both rounds and shows that dropping one listener does not cut off those behind
        // it.
        bus.Subscribe(Msg::A, Named(&owners_[1], "after"));
        bus.Notify(nullptr, Msg::A, 1);
        EXPECT_EQ(journal_, (std::vector<std::string>{"closer", "after"}));
    }
}

// The first half removes one message's entry from within its own list. The second removes
// everything from within the to-all list, which must stop both the rest of that list and the list
// for B that would follow.
TEST_F(EventControllerTest, RemovingAWholeKeyOrEverythingDuringADeliveryStopsItsListeners) {
    bus_.Subscribe(Msg::A, Bus::Action(&owners_[0], [&](EventSender, const int&) {
                       journal_.push_back("first");
                       bus_.RemoveSubsriptions(Msg::A);
                   }));
    bus_.Subscribe(Msg::A, Named(&owners_[1], "second"));
    bus_.Notify(nullptr, Msg::A, 0);
    EXPECT_EQ(journal_, std::vector<std::string>{"first"});

    journal_.clear();
    bus_.SubscribeToAll(Bus::ActionToAll(&owners_[2], [&](EventSender, const Msg&, const int&) {
        journal_.push_back("all");
        bus_.RemoveAllSubsriptions();
    }));
    bus_.SubscribeToAll(NamedToAll(&owners_[3], "all2"));
    bus_.Subscribe(Msg::B, Named(&owners_[4], "b"));
    bus_.Notify(nullptr, Msg::B, 0);
    EXPECT_EQ(journal_, std::vector<std::string>{"all"});
}

// Notify is still running when the listener frees the bus, so it has to learn that the bus is gone
// without reading it, and then stop before "later".
TEST_F(EventControllerTest, ABusDestroyedByItsListenerStopsTheDelivery) {
    auto bus = std::make_unique<Bus>();
    bus->Subscribe(Msg::A, Bus::Action(&owners_[0], [&](EventSender, const int&) {
                       journal_.push_back("owner gone");
                       // The last act of the lambda, after the journal entry, so nothing in it
                       // runs once the bus is gone.
                       bus.reset();
                   }));
    bus->Subscribe(Msg::A, Named(&owners_[1], "later"));
    bus->Notify(nullptr, Msg::A, 0);
    EXPECT_EQ(journal_, std::vector<std::string>{"owner gone"});
}

// The message type need not be an enum; text keys are matched by value, and "Other", which has no
// entry, reaches no listener.
TEST_F(EventControllerTest, StringKeysWork) {
    EventController<std::string, int> steps;
    steps.Subscribe("Intro",
                    EventController<std::string, int>::Action(&owners_[0], [&](EventSender, const int& v) {
                        journal_.push_back("intro" + std::to_string(v));
                    }));
    steps.Notify(nullptr, "Intro", 9);
    steps.Notify(nullptr, "Other", 1);
    EXPECT_EQ(journal_, std::vector<std::string>{"intro9"});
}

}  // namespace
}  // namespace Korvane::KSystem::Events
