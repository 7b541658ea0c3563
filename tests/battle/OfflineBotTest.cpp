// The offline bot's decisions: mana threshold, affordability, tower minimum, pressure, memory.

#include <cmath>

#include "battle/OfflineBot.h"
#include "battle/TimeModule.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

// Drives the offline bot one decision at a time on the enemy side and reads its choices from the
// event queue. A test fills the enemy deck with chosen cards, sets the mana, calls UpdateBot and
// then inspects the queued order; eight equal cards make the picked kind certain whatever the
// draw. The deck and mana must be set before the call. The fixture is built with true for an
// offline battle, while the last test uses the default fixture to show that the bot stays idle
// online.
class Bot : public BattleFixture {
protected:
    Bot() : BattleFixture(true) {
        // A constant seed makes the bot's draws repeat from run to run.
        bot.seedSource = [] { return 12345; };
    }
    void Deck(std::vector<WeaponType> cards) {
        (*state.enemyProfile.decks)[static_cast<std::size_t>(state.enemyProfile.selectedDeck)] =
            std::move(cards);
    }
    int Orders() const {
        int n = 0;
        for (const auto& p : state.events.eventList)
            n += p.event.t == EventType::OrderAction ? 1 : 0;
        return n;
    }
    // Returns the last event of whatever type and needs a non-empty list, so the tests first
    // assert that Orders() is 1. The reference is only good until the list changes.
    const BattleEvent& LastOrder() const { return state.events.eventList.back().event; }

    OfflineBot bot{Owner::theirs};
};

TEST_F(Bot, WaitsForMoreThanThirteenManaUnlessItJustPlayedACamp) {
    Deck(std::vector<WeaponType>(8, WeaponType::BaseCommonMinion));
    theirs().mana = 13;
    bot.UpdateBot();
    EXPECT_EQ(Orders(), 0);
    // The mana is still 13, so the camp as last action is the only thing that lets this second
    // call order.
    bot.lastBotActionType = ItemClass::TrainingCamp;
    bot.UpdateBot();
    ASSERT_EQ(Orders(), 1);
    EXPECT_EQ(LastOrder().o, Owner::theirs);
    EXPECT_EQ(LastOrder().tid, LastOrder().gid);  // a camp targets itself
    EXPECT_EQ(LastOrder().tm, TimeModule::currentTime());
    EXPECT_EQ(bot.lastBotUpdate, clock.Now());
}

TEST_F(Bot, AnUnaffordableCampPickResetsTheLastAction) {
    Deck(std::vector<WeaponType>(8, WeaponType::BaseCommonGiant));
    bot.lastBotActionType = ItemClass::TrainingCamp;
    // The camp as last action lifts the wait for mana, but 2 cannot pay for the card. The reset to
    // None keeps the next decision from counting as one that follows a camp.
    theirs().mana = 2;
    bot.UpdateBot();
    EXPECT_EQ(Orders(), 0);
    EXPECT_EQ(bot.lastBotActionType, ItemClass::None);
}

TEST_F(Bot, FixesItsTowerMinimumAtTheFirstDecision) {
    struct Case {
        int towers;
        int minimum;
    };
    // Four towers give a minimum of 3, so the value is not simply the number of towers in the
    // deck.
    for (const Case c : {Case{1, 1}, Case{4, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.towers);
        std::vector<WeaponType> deck(8, WeaponType::BaseCommonMinion);
        for (int i = 0; i < c.towers; ++i)
            deck[static_cast<std::size_t>(i)] = WeaponType::DefenceTower;
        Deck(deck);
        // The minimum is fixed at a bot's first decision, so each deck needs a new bot.
        OfflineBot fresh(Owner::theirs);
        fresh.seedSource = [] { return 7; };
        theirs().mana = 20;
        fresh.UpdateBot();
        EXPECT_EQ(fresh.botLeastTower, c.minimum);
    }
}

TEST_F(Bot, PressureGrowsWithTheOpponentsUnits) {
    EXPECT_EQ(OfflineBot::Pressure(ours(), param), 0);
    Spawn(Owner::ours, CxShared::PirateType::Sawman, Point(1, 1));
    Spawn(Owner::ours, CxShared::PirateType::Sawman, Point(1, 1));
    // The expected value is ln(1 + total health) times the unit count over 15, capped at 1. With
    // two units, a total of 100 would give about 0.62, and the cap takes hold near 1807.
    const float s = 2 * unitConfig(CxShared::PirateType::Sawman).health;
    EXPECT_FLOAT_EQ(OfflineBot::Pressure(ours(), param),
                    std::min(1.0f, static_cast<float>(std::log(1.0 + s)) * 2 / 15));
}

TEST_F(Bot, ATowerOrderNamesATowerSocket) {
    Deck(std::vector<WeaponType>(8, WeaponType::DefenceTower));
    theirs().mana = 20;
    bot.UpdateBot();
    ASSERT_EQ(Orders(), 1);
    EXPECT_TRUE(LastOrder().tid == 200 || LastOrder().tid == 300 || LastOrder().tid == 400);
}

TEST_F(Bot, AWeaponOrderAimsAtTheFirstSoundEnemyTower) {
    Deck(std::vector<WeaponType>(8, WeaponType::Cannon));
    const int weak = Place(Owner::ours, WeaponType::DefenceTower, 0, Point(3.8f, 1.7f), -1, false);
    // Just under the 0.4 limit, so this tower is passed over although its socket comes first.
    ours().item(weak).health = 0.39f;
    Place(Owner::ours, WeaponType::SniperTower, 2, Point(9, 1.7f), -1, false);
    theirs().mana = 20;
    bot.botLeastTower = 0;  // no tower minimum to wait for
    bot.UpdateBot();
    ASSERT_EQ(Orders(), 1);
    EXPECT_EQ(LastOrder().tid, 400);  // socket 2: the first tower above 0.4 health
}

TEST_F(Bot, ARememberedCardIsBlockedForThirtySecondsOrFifteenUnderDoublePace) {
    for (bool doublePace : {false, true}) {
        SCOPED_TRACE(doublePace);
        OfflineBot fresh(Owner::theirs);
        fresh.seedSource = [] { return 7; };
        state.driver.doublePaceShown = doublePace;
        fresh.lastBotUpdate = clock.Now() + 1e9;  // keep it from deciding
        fresh.EnqueueItem(3);
        const double wait = doublePace ? 15000 : 30000;
        // One millisecond short of the wait the card is still held; at exactly 30000 or 15000 it
        // is released. UpdateBot drops it even while the bot is kept from deciding.
        clock.Advance(wait - 1);
        fresh.UpdateBot();
        EXPECT_EQ(fresh.lastBotItems.size(), 1u);
        clock.Advance(1);
        fresh.UpdateBot();
        EXPECT_TRUE(fresh.lastBotItems.empty());
    }
}

TEST_F(Bot, TheRulesRememberTheBotsExecutedOrders) {
    board.enemyBot = &bot;
    BattleEvent order;
    order.t = EventType::OrderAction;
    order.o = Owner::theirs;
    order.gid = 3;  // their deck 1: BaseCommonMinion
    order.tm = 10;
    order.tid = 3;
    // The order is queued by hand and not chosen by the bot, so the remembered card must come from
    // its execution. Tick(120) carries the battle past its time of 10.
    EventHandler::addEvent(order);
    Tick(120);
    ASSERT_EQ(bot.lastBotItems.size(), 1u);
    EXPECT_EQ(bot.lastBotItems.front(), 3);
}

class OnlineBot : public BattleFixture {};

TEST_F(OnlineBot, DoesNothingInAnOnlineBattle) {
    OfflineBot bot(Owner::theirs);
    // Well above the 13 that holds the bot back offline, so a lack of mana cannot explain the
    // empty queue.
    theirs().mana = 20;
    bot.UpdateBot();
    EXPECT_EQ(EventHandler::EventListCount(), 0);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
