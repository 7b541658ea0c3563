/*
 * Holds the pending battle events and advances the battle one tick at a time. Events enter the
 * list through addEvent, which stamps them with the placement of the item that made them; relayed
 * ones must first pass CheckRelayedEvent. A tick runs the due events through ProcessBattleEvent,
 * reseeds the tick generator, then updates both ships' items and their pirates. The freeze and
 * decharge helpers edit events still waiting in the same list, so a rule can delay or cancel what
 * an earlier one scheduled. The ships must be set before a tick runs in battle.
 */
#include "battle/EventHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/GeneralConfig.h"
#include "battle/LazyRandom.h"
#include "battle/OrderCard.h"

namespace Korvane::CxClient {

namespace {

bool IsSide(Owner o) {
    return o == Owner::ours || o == Owner::theirs;
}

// Anything that is not theirs maps to 0, so a caller must rule out other values with IsSide first.
int SideIndex(Owner o) {
    return o == Owner::theirs ? 1 : 0;
}

// The kinds a decharge cancels and a freeze postpones. An Explode is not among them, so a shot
// already fired still lands.
bool IsShotOrActivation(EventType t) {
    return t == EventType::Shoot || t == EventType::Activate || t == EventType::Deactivate;
}

}  // namespace

// For the kinds answering false the source placement stays 0, which ProcessBattleEvent takes as
// nothing to compare.
bool EventHandler::TiedToSource(const BattleEvent& e) {
    switch (e.t) {
        case EventType::OrderAction:
        case EventType::DestroySelf:
        case EventType::DeployCrew:
        case EventType::AddMana:
        case EventType::StartWar:
        case EventType::MoveCrew:
        case EventType::FireAll:
            return false;
        case EventType::InitPirate:
            return e.gid != 0;  // gid 0: a tie-breaker unit, made by no item
        default:
            return true;
    }
}

std::int32_t EventHandler::TruncateToInt32(double v) {
    // Written as a negated range so that NaN, which fails both comparisons, also takes this
    // branch. The lower bound is one below the smallest int32 because truncation goes toward zero:
    // -2147483648.5 still becomes -2147483648.
    if (!(v > -2147483649.0 && v < 2147483648.0)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(v);
}

// For t = 1000, x is 97000 and the seed is 97000 - 9 * 9971 = 7261.
std::int32_t EventHandler::TickSeed(double t) {
    const double x = t * 97.0;
    // Tick times are whole milliseconds: a whole x below 2^53 takes the integer remainder, the
    // exact value std::fmod gives, at a fraction of its cost (it runs every tick).
    if (x >= 0 && x < 9007199254740992.0 && x == std::floor(x))
        return static_cast<std::int32_t>(static_cast<std::int64_t>(x) % 9971);
    // Fractional, negative and huge products come here. The remainder of a finite x is smaller in
    // size than 9971, so it fits; an infinite or NaN x gives NaN and hence the smallest int32.
    return TruncateToInt32(std::fmod(x, 9971.0));
}

void EventHandler::addEvent(const BattleEvent& e) {
    BattleState& state = State();
    PendingEvent pending{e, 0, 0};
    // Without ships, or with an owner of neither side, the event is still queued, but both
    // placements stay 0 and no staleness check by placement applies to it.
    if (state.ships && IsSide(e.o)) {
        Ship& source = state.ships->of(e.o);
        if (TiedToSource(e) && source.HasItem(e.gid)) {
            pending.sourcePlacement = source.item(e.gid).placementId;
        }
        if (e.t == EventType::EffectEnd) {
            // A freeze always comes from a weapon: its end acts on the other ship.
            Ship& target = state.ships->other(e.o);
            if (target.HasItem(e.tid))
                pending.targetPlacement = target.item(e.tid).placementId;
        }
    }
    state.events.eventList.push_back(pending);
}

const char* EventHandler::CheckRelayedEvent(const BattleEvent& e) {
    const auto type = static_cast<std::int32_t>(e.t);
    // The kind is compared as an integer because a relayed value need not match any enumerator.
    if (type < 0 || type >= BattleEvent::EventTypeCount)
        return "unknown event kind";
    if (!IsSide(e.o))
        return "owner is neither side";
    // This must come before the range tests: NaN compares false with everything and would pass
    // each of them.
    if (!std::isfinite(e.tm))
        return "due time is not finite";
    // The server stamps an order with the time of a tick of this battle: never before 0, and
    // once ticks have come, within the battle's span around them.
    if (e.tm < 0)
        return "due time outside the battle's span";
    const GeneralSettings& general = State().general;
    // A negative firstTick means that no tick has come yet; until then only the lower bound of 0
    // applies.
    if (general.firstTick >= 0 && (e.tm < general.firstTick - GeneralConfig::MaxBattleSpanMs ||
                                   e.tm > general.newestTick + GeneralConfig::MaxBattleSpanMs)) {
        return "due time outside the battle's span";
    }
    if (e.t == EventType::OrderAction)
        return OrderCard::Check(e);
    return nullptr;
}

bool EventHandler::addRelayedEvent(const BattleEvent& e) {
    if (const char* why = CheckRelayedEvent(e)) {
        LogBattle(LogLevel::Error, "EventHandler",
                  std::string("rejected a relayed battle event (") + why +
                      "): t=" + std::to_string(static_cast<int>(e.t)) +
                      " o=" + std::to_string(static_cast<int>(e.o)) + " gid=" + std::to_string(e.gid) +
                      " tid=" + std::to_string(e.tid) + " tm=" + std::to_string(e.tm));
        return false;
    }
    addEvent(e);
    return true;
}

// The destroy sets are cleared with the list. An id left behind would have no DestroySelf to
// remove it, and OrderDestroyItem would ignore that item from then on.
void EventHandler::emptyEventList() {
    EventHandlerState& ev = State().events;
    ev.destroySet[0].clear();
    ev.destroySet[1].clear();
    ev.eventList.clear();
}

void EventHandler::processEventsUntillTimestamp(double t) {
    BattleState& state = State();
    EventHandlerState& ev = state.events;
    // Set before any event runs, because OrderDestroyItem and the mana wait in PlaceOrder measure
    // from it.
    ev.globalCurrentTimestamp = t;
    // Zero stands for no tick yet; taking t here makes the first time step 0 instead of the whole
    // clock value.
    if (ev.lastTimestamp == 0) {
        ev.lastTimestamp = t;
    }
    if (!ev.inBattle) {
        emptyEventList();
        return;
    }

    // Due events in time order; among equal times the one added first. Events added while
    // running are eligible at once when due before t.
    for (;;) {
        // The list is searched afresh for each event because the rule just run may have added,
        // removed or moved others. The strict comparisons keep the first added among equal times
        // and leave an event due exactly at t for a later tick. In a tick at 1000, an event at 900
        // that adds one at 950 sees it run at once, while one at 1000 waits.
        std::size_t chosen = ev.eventList.size();
        double minimum = 1e14;
        for (std::size_t i = 0; i < ev.eventList.size(); ++i) {
            const double tm = ev.eventList[i].event.tm;
            if (tm < t && tm < minimum) {
                minimum = tm;
                chosen = i;
            }
        }
        if (chosen == ev.eventList.size())
            break;
        // Copied and erased before it runs: a rule may append to the vector, and a reallocation
        // would leave a reference into it dangling.
        const PendingEvent pending = ev.eventList[chosen];
        ev.eventList.erase(ev.eventList.begin() + static_cast<std::ptrdiff_t>(chosen));
        ProcessBattleEvent(pending);
    }

    // Reseeding makes the draws of the item updates depend on the tick time alone, not on how many
    // draws earlier ticks took.
    ev.rnd.Reseed(TickSeed(t));
    // Both clients update the ships in the same order, side 0 first, so the shared draws of the
    // tick's generator and the events the updates add fall alike on both.
    ShipConfigs& ships = *state.ships;
    Ship& side0 = ships.of(OwnerOfSide(0));
    Ship& side1 = ships.of(OwnerOfSide(1));
    updateStateAllReadyItems(side0, side1, t, ev.rnd);
    updateStateAllReadyItems(side1, side0, t, ev.rnd);

    // Subtracted as doubles and only then narrowed, since a float could not hold large timestamps
    // to the millisecond.
    const float deltaT = static_cast<float>(t - ev.lastTimestamp);
    std::vector<int> done;
    for (Ship* ship : {&side0, &side1}) {
        done.clear();
        // A unit whose updateState returns false is finished. Its id is only noted here and
        // removed after the loop, so the container does not change while it is being iterated.
        for (auto& [id, unit] : ship->pirates) {
            if (!unit->updateState(deltaT, state.param, &EventHandler::UpdateShipView)) {
                done.push_back(id);
            }
        }
        for (int id : done) {
            ship->pirates.Remove(id);
            state.services.view->removePirate(ship->owner, id, true);
        }
    }
    ev.lastTimestamp = t;
    ev.ticksRun += 1;
}

// Moves each item through its states, then updates towers in whatever state and other items only
// while InAction. Index order matters, because the items share rnd.
void EventHandler::updateStateAllReadyItems(Ship& ship, Ship& otherShip, double t, TickRandom& rnd) {
    BattleState& state = State();
    // The offline bot's own generator, seeded from the clock; made at its first use.
    LazyRandom local([&state] { return state.services.clock->ClockSeed(); });
    for (int i = 0; i < ship.itemCount(); ++i) {
        ItemController& item = ship.item(i);
        item.setStateReadyWithDelayIfNeeded();

        // The draw is the last condition, so the clock-seeded generator is made only when a bot
        // item is ready. The product exceeds 1 for draws above 1 / 1.025, about 0.976, so such an
        // item starts in roughly one tick out of forty.
        if (state.general.isOfflineMode && item.owner == Owner::theirs &&
            item.getItemClass() != ItemClass::Tower && item.itemState == ItemState::ReadyForAction &&
            local().NextDouble() * 1.025 > 1.0) {
            bool go = true;
            if (state.services.tutorial->IsInTutorial()) {
                go = state.services.tutorial->CurrentStepKey() == "W_Fight_End" ||
                     state.services.tutorial->CurrentStepType() == CxShared::StepType::Information;
            }
            if (go) {
                if (item.getItemClass() == ItemClass::TrainingCamp) {
                    // The fewer healthy towers the other ship has, the likelier the camp starts:
                    // with 3 the threshold is 0.33 and about two draws in three pass, with 2 it is
                    // 0 and practically every draw does.
                    const float threshold = (otherShip.numHealthyTower - 2.0f) / 3.0f;
                    if (local().NextDouble() > static_cast<double>(threshold)) {
                        item.itemState = ItemState::InAction;
                    }
                } else {
                    item.itemState = ItemState::InAction;
                }
            }
        }

        const ItemClass cls = item.getItemClass();
        if (cls == ItemClass::System || cls == ItemClass::Weapon || cls == ItemClass::TrainingCamp) {
            // The exact comparisons rely on the rules storing a true 0 when an item is spent, as
            // SpendOne and Discharge do.
            if (item.health == 0 && item.itemState == ItemState::InAction) {
                item.itemState = ItemState::LoadingCargo;
            }
            if (item.health == 1 && item.itemState == ItemState::LoadingCargo) {
                item.itemState = ItemState::ReadyForAction;
            }
        }
        // Tested after the changes above, so an item just found spent is not updated in this tick.
        if (item.getItemClass() == ItemClass::Tower || item.itemState == ItemState::InAction) {
            item.updateState(rnd, t, ship, otherShip);
        }
    }
}

void EventHandler::UpdateShipView(int id, Owner owner, const Point& pos) {
    Views().movePirate(owner, id, pos);
}

void EventHandler::OrderDestroyItem(Owner owner, int id, int delay, float weaponDestroyDelay) {
    if (!IsSide(owner))
        return;
    BattleState& state = State();
    // The set holds the ids whose DestroySelf is still pending, so repeated orders for one item
    // schedule a single event. ProcessBattleEvent takes the id out again.
    auto& pendingSet = state.events.destroySet[SideIndex(owner)];
    if (std::find(pendingSet.begin(), pendingSet.end(), id) != pendingSet.end()) {
        return;
    }
    pendingSet.push_back(id);
    BattleEvent e;
    e.eid = 0;
    e.t = EventType::DestroySelf;
    e.o = owner;
    e.gid = id;
    e.tm = state.events.globalCurrentTimestamp + delay;
    e.v = 0;
    e.tid = 0;
    addEvent(e);
    Ship& ship = state.ships->of(owner);
    if (ship.HasItem(id) && ship.item(id).getItemClass() == ItemClass::Weapon) {
        // The delay comes in milliseconds and the board is given seconds.
        state.services.board->DestroyWeapon(owner, ship.item(id).posIndex, weaponDestroyDelay / 1000.0f, id);
    }
}

std::vector<int> EventHandler::getWeaponsOfClass(const Ship& ship, WeaponClass wClass) {
    std::vector<int> result;
    // The base is item 0 by convention, so its index is returned without looking at the ship.
    if (wClass == WeaponClass::Base) {
        result.push_back(0);
        return result;
    }
    for (int i = 0; i < ship.itemCount(); ++i) {
        const ItemController& item = ship.item(i);
        const ItemClass cls = item.getItemClass();
        const bool tower = cls == ItemClass::Tower && item.weaponType != WeaponType::BaseTower;
        bool add = false;
        switch (wClass) {
            case WeaponClass::Tower:
                add = tower && item.isHealthy();
                break;
            case WeaponClass::DestroyedTowers:
                add = tower && !item.isHealthy();
                break;
            case WeaponClass::NonTowerNonBase:
                add = cls != ItemClass::Tower && item.weaponType != WeaponType::Base;
                break;
            case WeaponClass::SolidShield:
                add = item.weaponType == WeaponType::SolidShield;
                break;
            // Unlike NonTowerNonBase, this also lets towers through, a BaseTower included.
            case WeaponClass::NonBase:
                add = item.weaponType != WeaponType::Base;
                break;
            case WeaponClass::Base:
                break;
        }
        if (add)
            result.push_back(i);
    }
    return result;
}

float EventHandler::distance(const Point& a, const Point& b) {
    return distance(IView::pToV2(a), IView::pToV2(b));
}

// The factor makes the result, divided by a bullet speed, a time in milliseconds for Shoot. Points
// 0.3 and 0.4 apart on the two axes give 0.5 * 1100 = 550, which at speed 1.1 takes 500 ms.
float EventHandler::distance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy) * 1100.0f;
}

// Erasing moves list elements, so no reference into the list may be held across this call.
void EventHandler::handleDechargeEvent(Owner targetOwner, int targetIndex) {
    auto& list = State().events.eventList;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const PendingEvent& p) {
                                  return p.event.o == targetOwner && p.event.gid == targetIndex &&
                                         IsShotOrActivation(p.event.t);
                              }),
               list.end());
}

void EventHandler::handleFreezeEvent(const BattleEvent& e, Owner targetOwner, int targetIndex,
                                     Ship& shooterConfig, Ship& targetConfig) {
    const ItemController& shooter = shooterConfig.item(e.gid);
    // Endurance is in seconds and event times are in milliseconds: 3 becomes 3000, and a shot due
    // at 10200 moves to 13200.
    const double d = static_cast<double>(shooter.getItemConfig().endurance * 1000.0f);
    IView& view = Views();
    for (PendingEvent& p : State().events.eventList) {
        if (p.event.o == targetOwner && p.event.gid == targetIndex && IsShotOrActivation(p.event.t)) {
            if (p.event.t != EventType::Shoot) {
                view.getDecharged(targetConfig.owner, targetIndex);
            }
            p.event.tm += d;
        }
    }
    ItemController& frozen = targetConfig.item(targetIndex);
    frozen.isFreezed = true;
    // Overlapping freezes are counted, and EffectEnd releases the item only when the count is back
    // to 0.
    frozen.freezeStackCount += 1;
    frozen.coolDownTimestamp += d;
    view.getFreezed(targetConfig.owner, targetIndex);
    // The end keeps the shooter as owner and the same target index, from which addEvent records
    // the target's placement. It is added after the loop because appending would invalidate the
    // iteration over the list.
    BattleEvent end = e;
    end.t = EventType::EffectEnd;
    end.tm = e.tm + d;
    addEvent(end);
}

}  // namespace Korvane::CxClient
