/*
 * Picks and plays cards for one side of a battle, at most one order per call of UpdateBot. Each
 * call passes a chain of tests and gives up at the first that fails; the card is drawn midway, so
 * a rejected card simply gives way to a fresh draw on a later call. An accepted card becomes an
 * OrderAction for the order sink or the local event list. Deck indexes held in lastBotItems are
 * not played again until their wall-clock release.
 */
#include "battle/OfflineBot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Battle.h"
#include "battle/EventHandler.h"
#include "battle/LazyRandom.h"
#include "battle/OrderCard.h"
#include "battle/TimeModule.h"

namespace Korvane::CxClient {

// Grows with the number of units and with the logarithm of their summed health. Three units with
// 20 health in total give ln(21) * 3 / 15, about 0.61; no units give 0.
float OfflineBot::Pressure(const Ship& opponent, const GameParam& param) {
    float sum = 0;
    for (const auto& [id, unit] : opponent.pirates) {
        sum += unit->getHealth(param, 1.1f);
    }
    const float n = static_cast<float>(opponent.pirates.size());
    const float ln = static_cast<float>(std::log(static_cast<double>(1.0f + sum)));
    return std::min(1.0f, ln * n / 15.0f);
}

void OfflineBot::PopDueItems(double now) {
    // EnqueueItem fills both queues together, so their fronts belong to the same card. Only the
    // front is tested: a card queued later with the shorter wait stays behind an earlier one not
    // yet due.
    while (!popDue_.empty() && popDue_.front() <= now) {
        popDue_.pop_front();
        if (!lastBotItems.empty())
            lastBotItems.pop_front();
    }
}

void OfflineBot::EnqueueItem(int deckIndex) {
    BattleState& s = State();
    lastBotItems.push_back(deckIndex);
    std::string joined;
    for (int item : lastBotItems) {
        if (!joined.empty())
            joined += ", ";
        joined += std::to_string(item);
    }
    LogBattle(LogLevel::Log, "Board", joined);
    const double wait = s.driver.doublePaceShown ? 15000.0 : 30000.0;
    popDue_.push_back(s.services.clock->Now() + wait);
}

void OfflineBot::UpdateBot() {
    BattleState& s = State();
    if ((!s.general.isOfflineMode && !orderSink) || lockBotActionInTutorial || !s.ships)
        return;
    IWallClock& clock = *s.services.clock;
    const double now = clock.Now();
    PopDueItems(now);
    // lastBotUpdate moves only when an order goes out, so this is a pause between orders; a call
    // that gives up further down may try again on the next frame.
    if (now - lastBotUpdate < 1000)
        return;

    // The generator is made at the first step that draws; nothing before it draws.
    LazyRandom rnd([&] { return seedSource ? seedSource() : clock.ClockSeed(); });
    // The tutorial's restraints hold the enemy back; a bot playing ours stands in for the player.
    const bool tutorial = side_ == Owner::theirs && s.services.tutorial->IsInTutorial();
    if (tutorial && !(rnd().NextDouble() <= 0.01))
        return;

    Ship& own = Battle::ship(side_);
    Ship& opponent = Battle::otherShip(side_);
    const auto* deck = OrderCard::Deck(OrderCard::ProfileOf(side_));
    if (deck == nullptr || deck->empty() || !s.param.items)
        return;
    const auto& items = *s.param.items;
    auto configOf = [&](WeaponType kind) -> const ItemConfig* {
        const int k = static_cast<int>(kind);
        return k >= 0 && k < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(k)] : nullptr;
    };

    // Normally the bot saves up to 14 mana before it draws. After a TrainingCamp order it may draw
    // with less, until it plays another class or draws a TrainingCamp card it cannot afford, which
    // resets the class below.
    if (own.mana <= 13 && lastBotActionType != ItemClass::TrainingCamp)
        return;
    const int index = rnd().Next(0, static_cast<std::int32_t>(deck->size()));
    if (std::find(lastBotItems.begin(), lastBotItems.end(), index) != lastBotItems.end())
        return;
    const ItemConfig* config = configOf((*deck)[static_cast<std::size_t>(index)]);
    if (config == nullptr)
        return;
    if (own.mana < config->mana) {
        if (config->itemClass == ItemClass::TrainingCamp)
            lastBotActionType = ItemClass::None;
        return;
    }
    // Counted only past the cheap returns above, which most calls take (the counts draw nothing).
    int deckTowers = 0;
    for (WeaponType kind : *deck) {
        const ItemConfig* c = configOf(kind);
        if (kind != WeaponType::BaseTower && c != nullptr && c->itemClass == ItemClass::Tower) {
            ++deckTowers;
        }
    }
    int botTowers = 0;
    for (const auto& item : own.items) {
        if (item->getItemClass() == ItemClass::Tower && item->weaponType != WeaponType::BaseTower) {
            ++botTowers;
        }
    }

    // Settled once, at the first call that gets this far: two such towers in the deck give 2, five
    // give 3.
    if (botLeastTower == -1)
        botLeastTower = std::min(deckTowers, 3);

    // OrderCard::Check reads this coding back: posIndex 1 gives 300, and 300 / 100 - 2 is slot 1.
    auto socketOf = [](const ItemController& tower) { return tower.posIndex * 100 + 200; };
    int tid = -1;
    if (config->itemClass == ItemClass::Tower) {
        if (botTowers > 0 && tutorial)
            return;
        tid = TowerTargetFakeIds[static_cast<std::size_t>(rnd().Next(0, 3))];
    } else {
        const float pressure = Pressure(opponent, s.param);
        // Cards other than towers wait until enough towers stand. At pressure 0.5 the bound is
        // 1.5, so with botLeastTower at 3 one tower holds the card back and two let it through.
        if (static_cast<float>(botTowers) < 3 * pressure && botTowers < botLeastTower && !tutorial) {
            return;
        }
        if (config->itemClass == ItemClass::TrainingCamp) {
            tid = index;
        } else if (config->itemClass == ItemClass::System) {
            for (const auto& item : own.items) {
                if (item->getItemClass() == ItemClass::Tower && item->weaponType != WeaponType::BaseTower) {
                    tid = socketOf(*item);
                    break;
                }
            }
        } else if (config->itemClass == ItemClass::Weapon) {
            for (const auto& item : opponent.items) {
                if (item->getItemClass() == ItemClass::Tower && item->weaponType != WeaponType::BaseTower &&
                    static_cast<double>(item->health) > 0.4) {
                    tid = socketOf(*item);
                    break;
                }
            }
        }
        // Without a target the draw is dropped and the pause does not start.
        if (tid == -1)
            return;
    }

    lastBotUpdate = clock.Now();
    BattleEvent order;
    order.eid = 0;
    order.t = EventType::OrderAction;
    order.o = side_;
    order.gid = index;
    order.tm = TimeModule::currentTime();
    order.v = 0;
    order.tid = tid;
    if (orderSink) {
        orderSink(order);
    } else {
        EventHandler::addEvent(order);
    }
    // The rules remember the enemy bot's cards when they run its order; a bot playing our side
    // remembers its own at once.
    if (side_ == Owner::ours)
        EnqueueItem(index);
    lastBotActionType = config->itemClass;
}

}  // namespace Korvane::CxClient
