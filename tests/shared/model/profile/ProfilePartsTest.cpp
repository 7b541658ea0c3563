// The small operations of the player record's parts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/model/profile/ProfileDailyTaskData.h"
#include "shared/model/profile/ProfileOffers.h"
#include "shared/model/profile/RewardEntry.h"
#include "shared/model/profile/RewardItem.h"
#include "shared/model/profile/Tournament.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/model/ModelTestSupport.h"

namespace Korvane::CxShared {
namespace {

using ModelTest::FixedClock;
using ModelTest::kMarch2024Ticks;
using Serialization::Serializer;

// The source is built with true as its last member and the copy must read false, so a clone
// carries the reward over but not its new mark.
TEST(RewardItem, CloneCopiesEverythingButIsNew) {
    const RewardItem card{RewardType::Card, static_cast<int>(WeaponType::Gatling), 4, true};
    const RewardItem copy = card.Clone();
    EXPECT_EQ(copy.rewardType, RewardType::Card);
    // 36 is the number behind WeaponType::Gatling, written out here so that renumbering the enum
    // fails this check.
    EXPECT_EQ(copy.id, 36);
    EXPECT_EQ(copy.amount, 4);
    EXPECT_FALSE(copy.isNew);
}

TEST(RewardEntry, IsCurrencyForCoinAndGemOnly) {
    const struct {
        RewardType type;
        bool currency;
    } cases[] = {{RewardType::Coin, true},       {RewardType::Gem, true},   {RewardType::Card, false},
                 {RewardType::Chest, false},     {RewardType::Part, false}, {RewardType::Key, false},
                 {RewardType::BattlePass, false}};
    for (const auto& c : cases) {
        RewardEntry entry;
        entry.RewardType = c.type;
        EXPECT_EQ(entry.IsCurrency(), c.currency) << static_cast<int>(c.type);
    }
}

TEST(RewardEntry, FreshEntryHoldsTheZeroValues) {
    // A const object without an initialiser compiles only while the type supplies its own
    // defaults.
    const RewardEntry entry;
    EXPECT_EQ(entry.Reason, RewardReason::Chest);
    EXPECT_EQ(entry.CardType, WeaponType::Shutgun);
    EXPECT_EQ(entry.ChestType, ChestType::Bronze);
}

TEST(ProfileDailyTaskData, CloneDoesNotShareThePrize) {
    ProfileDailyTaskData task;
    task.state = DailyTaskState::Claimable;
    task.taskType = DailyTaskType::CraftItem;
    task.reward = Prize{RewardType::Gem, "5"};
    ProfileDailyTaskData copy = task.Clone();
    // Writing through the copy and then reading the source tells a real copy from a shared prize:
    // with shared storage the source would read 6 as well.
    copy.reward->Value = "6";
    EXPECT_EQ(copy.state, DailyTaskState::Claimable);
    EXPECT_EQ(copy.taskType, DailyTaskType::CraftItem);
    EXPECT_EQ(task.reward->Value, "5");

    // A task without a reward clones to one without a reward, so Clone has to cope with the
    // missing prize.
    EXPECT_FALSE(ProfileDailyTaskData{}.Clone().reward);
}

// One task in TaskNotCompleted is enough to make the panel incomplete. A Claimable task already
// counts as done, and a missing or empty list leaves nothing to do.
TEST(ProfileDailyTaskPanelData, AllTasksCompleteWhenNoneIsLeftToDo) {
    using S = DailyTaskState;
    const struct {
        const char* name;
        std::optional<std::vector<S>> states;
        bool complete;
    } cases[] = {
        {"no list", std::nullopt, true},
        {"empty list", std::vector<S>{}, true},
        {"claimable and claimed", std::vector<S>{S::Claimable, S::Claimed}, true},
        {"one not completed", std::vector<S>{S::Claimed, S::TaskNotCompleted, S::Claimable}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileDailyTaskPanelData panel;
        if (c.states) {
            // Creates the list even when the row holds no states, which keeps "empty list" apart
            // from "no list", where dailyTasks stays unset.
            panel.dailyTasks.emplace();
            for (S state : *c.states) {
                ProfileDailyTaskData task;
                task.state = state;
                panel.dailyTasks->push_back(task);
            }
        }
        EXPECT_EQ(panel.allTasksComplete(), c.complete);
    }
}

TEST(ProfileOfferData, SetSeenStampsTheFirstTimeOnly) {
    FixedClock clock(kMarch2024Ticks);
    ProfileOfferData offer;
    // A leftover value that differs from the clock, so the first SetSeen must overwrite it to
    // pass.
    offer.GivenTime = 12;
    offer.SetSeen();
    EXPECT_TRUE(offer.Seen);
    // The clock stands still, so this reading equals the one SetSeen stored and can be compared
    // exactly.
    const double first = clock.Now();
    EXPECT_EQ(offer.GivenTime, first);

    // A tick is 100 ns. If the clock stayed put, a second stamp would equal the first and go
    // unnoticed.
    clock.Set(kMarch2024Ticks + 50'000'000);  // five seconds later
    offer.SetSeen();
    EXPECT_EQ(offer.GivenTime, first);
}

TEST(Tournament, TimeRangeExcludesBothBounds) {
    FixedClock clock(kMarch2024Ticks);
    const double now = clock.Now();
    const double inf = std::numeric_limits<double>::infinity();
    // The doubles next to now on either side form the narrowest window that still contains it. A
    // bound equal to now already shuts it out.
    const struct {
        const char* name;
        double start;
        double end;
        bool inRange;
    } cases[] = {
        {"inside", std::nextafter(now, -inf), std::nextafter(now, inf), true},
        {"at the start", now, now + 1000, false},
        {"at the end", now - 1000, now, false},
        {"ahead", now + 1, now + 1000, false},
        {"past", now - 1000, now - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tournament tournament;
        tournament.startTimestamp = c.start;
        tournament.endTimestamp = c.end;
        EXPECT_EQ(tournament.IsInTournamentTimeRange(), c.inRange);
    }
}

TEST(ProfileDailyTaskPanelData, DateTravelsAsUtcText) {
    ProfileDailyTaskPanelData panel;
    panel.givenTimeDailyReward = DateTime(2024, 3, 1, 10, 15, 30, 500, DateTimeKind::Utc);
    // The text is compared whole, so key order counts. The 500 milliseconds shrink to .5, the Utc
    // kind gives the closing Z, and the derived allTasksComplete has no key.
    EXPECT_EQ(Serializer::ToJson(panel),
              R"({"dailyTasks":null,"dailyTaskStreak":0,"dailyRewardIsClaimed":false,)"
              R"("weeklyRewardIsClaimed":false,"givenTimeDailyReward":"2024-03-01T10:15:30.5Z"})");
}

}  // namespace
}  // namespace Korvane::CxShared
