// What each battle event does to the two ships (EventHandler::ProcessBattleEvent).

#include <cmath>
#include <numbers>
#include <string>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/BoardModel.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/OrderCard.h"
#include "battle/TimeModule.h"

namespace Korvane::CxClient {

namespace {

// What a rule needs for one event. It holds references, so it must not outlive the
// ProcessBattleEvent call that built it. For an order, gid and tid are the indices PlaceOrder
// found, not those in e.
struct Context {
    const BattleEvent& e;
    Ship& S;  // the ship of e.o
    Ship& T;  // the ship the event acts on
    Owner targetOwner;
    int gid;  // source index
    int tid;  // target index
    IView& view;
    IBoard& board;

    ItemController& source() const { return S.item(gid); }
    ItemController& target() const { return T.item(tid); }
};

// Owner, source and target carry over from e, so the follow-up acts between the same two items;
// addEvent then stamps it with the source's current placement.
BattleEvent Follow(const BattleEvent& e, EventType t, double tm, float v) {
    BattleEvent f = e;
    f.t = t;
    f.tm = tm;
    f.v = v;
    return f;
}

// Takes back one of the counts Aim added for each scheduled shot; the view shows the item as idle
// only when none is left.
void FireStackDown(const Context& c) {
    if (c.source().decreaseFireStackCount() == 0) {
        c.view.getDecharged(c.S.owner, c.gid);
    }
}

// Cancels the item's remaining shots and empties it. With health at exactly 0, an item in action
// goes to LoadingCargo at the next pass of updateStateAllReadyItems.
void Discharge(const Context& c) {
    ItemController& source = c.source();
    EventHandler::handleDechargeEvent(c.S.owner, c.gid);
    source.isSelected = false;
    source.fireStackCount = 0;
    source.isReserved = 0;
    source.health = 0;
    source.OnDestroy();
    c.view.updateHealth(c.S.owner, c.gid, 0, true);
    c.view.getDecharged(c.S.owner, c.gid);
}

// One 1/n of a weapon's ammunition or a camp's charge; at (nearly) nothing the item is spent.
void SpendOne(const Context& c) {
    ItemController& source = c.source();
    // With 4 shots, health goes 1, 0.75, 0.5, 0.25, 0.
    source.health += -1.0f / static_cast<float>(source.numShotsPerCargo());
    // The tolerance absorbs float rounding, for instance after three steps of 1/3. Storing an
    // exact 0 matters because the tick compares health with 0 to start the reload.
    if (static_cast<double>(source.health) < 0.01) {
        source.isReserved = 0;
        source.health = 0;
        source.OnDestroy();
    }
    c.view.updateHealth(c.S.owner, c.gid, source.health, true);
}

// Turns the weapon and schedules its whole salvo up front. Each Shoot added here raises the fire
// stack by one, and each one that fires lowers it again, so the two must stay paired.
void Aim(const Context& c) {
    ItemController& source = c.source();
    const ItemController& target = c.target();
    const double dy = static_cast<double>(target.realPosition.y - source.realPosition.y);
    const double dx = static_cast<double>(target.realPosition.x - source.realPosition.x);
    const float degrees = static_cast<float>(std::atan2(dy, dx) * 180.0 / std::numbers::pi);
    c.view.aimAtTarget(c.S.owner, c.gid, degrees);
    float charge = source.getChargeTime();
    // The effect is due 300 ms before the first shot by the charge time read so far: aimed at
    // 10000 with a charge of 2000, it comes at 11700.
    EventHandler::addEvent(
        Follow(c.e, EventType::ShootEffect, c.e.tm + static_cast<double>(charge) - 300, c.e.v));
    source.increaseFireStackCount();
    // Read again on purpose after the stack has risen: the shots and the rotation speed use this
    // value, the effect above the earlier one. Moving either read changes which stack count
    // getChargeTime sees.
    charge = source.getChargeTime();
    c.view.setRotationSpeed(c.S.owner, c.gid, charge);
    const double base = c.e.tm + static_cast<double>(charge);
    EventHandler::addEvent(Follow(c.e, EventType::Shoot, base, c.e.v));
    // The first shot is already queued, so the loop starts at 1. With a base of 12000 and an
    // additional charge time of 200, the next shots come at 12200 and 12400.
    for (int i = 1; i < c.S.item(c.gid).numShotsPerCargo(); ++i) {
        source.increaseFireStackCount();
        const float spacing = source.additionalChargeTime() * static_cast<float>(i);
        EventHandler::addEvent(Follow(c.e, EventType::Shoot, base + static_cast<double>(spacing), c.e.v));
    }
}

void Shoot(const Context& c) {
    ItemController& source = c.source();
    ItemController& target = c.target();
    // A full weapon still fires at a destroyed target, but one that has begun its salvo stops.
    // With 4 shots and the target lost after the first, health is 0.75 and the other three are
    // cancelled.
    if (source.health < GeneralConfig::CriticalWeaponHealthThreshold ||
        (!target.isHealthy() && source.health < 1)) {
        Discharge(c);
        return;
    }
    FireStackDown(c);
    SpendOne(c);
    // Rocket weapons schedule their own explosions in addExplodeEvent, so the single Explode and
    // the fire view below are skipped.
    if (source.weaponType == WeaponType::RainRocket || source.weaponType == WeaponType::RocketLauncher) {
        source.addExplodeEvent(c.e, c.T, target);
        return;
    }
    const double travel = static_cast<double>(
        EventHandler::distance(source.realPosition, target.realPosition) / source.getBulletSpeed());
    // The flight time is fixed at firing. The Explode stays bound to this weapon's placement, so
    // it is dropped if the slot is emptied before it is due.
    EventHandler::addEvent(Follow(c.e, EventType::Explode, c.e.tm + travel, 1.0f));
    c.view.fire(c.S.owner, c.gid, target.realPosition, true);
}

void Explode(const Context& c) {
    ItemController& source = c.source();
    const float d = source.getDeviceDamage(0);
    // A hit the shield takes ends here: no damage, and no decharge or freeze either.
    if (c.T.defendByBubbleShield(source.weaponType, c.e.v, c.tid, d)) {
        return;
    }
    // The event's value scales the device damage: 40 at a value of 0.5 does 20.
    c.T.damageWeapon(source.getDeviceDamage(0) * c.e.v, c.tid);
    // Item 0 is the ship's base, so hitting it also costs the ship itself health.
    if (c.tid == 0) {
        c.T.decreaseHealth(source.getHullDamage(c.T));
    }
    // Only the target's pending shots and activations are lost; unlike Discharge, this leaves its
    // health as it is.
    if (source.weaponType == WeaponType::Decharger) {
        EventHandler::handleDechargeEvent(c.targetOwner, c.tid);
        ItemController& target = c.target();
        target.isSelected = false;
        target.fireStackCount = 0;
        c.view.getDecharged(c.T.owner, c.tid);
    } else if (source.weaponType == WeaponType::FastFreeze || source.weaponType == WeaponType::HeavyFreeze) {
        EventHandler::handleFreezeEvent(c.e, c.targetOwner, c.tid, c.S, c.T);
    }
}

// The effect itself is left to Explode, due at the same time and therefore run within the same
// tick. A target that is no longer healthy cancels the rest of the charge.
void Heal(const Context& c) {
    if (!c.target().isHealthy()) {
        Discharge(c);
        return;
    }
    FireStackDown(c);
    EventHandler::addEvent(Follow(c.e, EventType::Explode, c.e.tm, 1.0f));
}

void EffectEnd(const Context& c) {
    ItemController& x = c.target();
    // A stale end (its frozen item was replaced) never pushes the count below zero.
    if (x.freezeStackCount > 0) {
        x.freezeStackCount -= 1;
        if (x.freezeStackCount == 0) {
            x.isFreezed = false;
            c.view.unFreeze(c.T.owner, c.tid);
        }
    }
    // A system that still holds a fire stack gets its active look back, since the freeze had
    // changed its view.
    const WeaponType kind = x.weaponType;
    if ((kind == WeaponType::BubbleShield || kind == WeaponType::Booster || kind == WeaponType::Tesla) &&
        x.fireStackCount >= 1) {
        c.view.setSystemActive(c.T.owner, c.tid);
    } else if (kind == WeaponType::AntiMissile && x.fireStackCount >= 1) {
        c.view.setAntiMissileActive(c.T.owner, c.tid);
    }
}

// Activation is delayed by the charge time, given in seconds: 2 makes the Activate due 2000 ms
// later. Until then a decharge can cancel it and a freeze can postpone it.
void RequestActivate(const Context& c) {
    ItemController& source = c.source();
    c.view.startActivatingSystem(c.S.owner, c.gid);
    source.selectedTargetWId = c.e.tid;
    const double delay = static_cast<double>(source.getItemConfig().chargeTime * 1000.0f);
    EventHandler::addEvent(Follow(c.e, EventType::Activate, c.e.tm + delay, c.e.v));
}

void Activate(const Context& c) {
    ItemController& source = c.source();
    if (source.getItemClass() != ItemClass::System)
        return;
    if (source.weaponType == WeaponType::BubbleShield) {
        c.S.activateShield(c.gid);
    }
    c.S.activateSystem(c.gid);
    c.view.setSystemActive(c.S.owner, c.gid);
}

void Deactivate(const Context& c) {
    ItemController& source = c.source();
    c.view.getDecharged(c.S.owner, c.gid);
    // Removes activations and deactivations still pending for this item, so none of them acts on
    // it after it has been switched off.
    EventHandler::handleDechargeEvent(c.S.owner, c.gid);
    source.isSelected = false;
    source.fireStackCount = 0;
    source.health = 0;
    if (source.weaponType == WeaponType::BubbleShield) {
        c.S.deactivateShield(c.gid);
    }
    // -1 means no target, since item indices start at 0.
    source.selectedTargetWId = -1;
}

void DeployCrew(const Context& c) {
    // Mana grows by one up to a ceiling of 20: at 19 it becomes 20, at 20 the event does nothing.
    // Only the local player's mana is displayed.
    if (c.S.mana <= 19) {
        c.S.mana += 1;
        if (c.S.owner == Owner::ours)
            c.board.UpdateMana(c.S.mana, -1);
    }
}

// Schedules one InitPirate per unit, the first at once. With 3 units and an additional charge time
// of 500 they are due 0, 500 and 1000 ms after the order.
void AttackOrder(const Context& c) {
    ItemController& source = c.source();
    source.decreaseFireStackCount();
    for (int i = 0; i < source.numShotsPerCargo(); ++i) {
        // Takes the camp just below full health at once. With 4 units it goes from 1 to 0.96 here,
        // and each InitPirate then takes another 0.25.
        source.health += -0.01f;
        c.view.playSpawnSFX(c.S.owner, c.gid);
        BattleEvent unit =
            Follow(c.e, EventType::InitPirate,
                   c.e.tm + static_cast<double>(source.additionalChargeTime() * static_cast<float>(i)), 0);
        unit.eid = 0;
        EventHandler::addEvent(unit);
    }
}

void InitPirate(const Context& c) {
    const Point spawn = c.target().realPosition;
    if (c.gid != 0) {
        SpendOne(c);
        ItemController& source = c.source();
        c.S.initPirate(spawn, source.getPirateType(), source.level, 1.0f);
        return;
    }
    // A tie-breaker unit: its level is drawn from a generator seeded with the event's value.
    CxShared::Random r(EventHandler::TruncateToInt32(static_cast<double>(c.e.v)));
    // Next(11) gives 0 to 10, so the level runs from 3 to 13 and the last argument below from 0.7
    // to 1.7. Seeding from the event's value makes both clients draw the same level.
    const int level = r.Next(11) + 3;
    c.S.initPirate(spawn, PirateType::TieHead, level, 0.4f + static_cast<float>(level) * 0.1f);
}

// Placement of an ordered card. Gives the new item's index and its target index, or false when
// the order ends here (waiting for mana, dropped).
bool PlaceOrder(const BattleEvent& e, Ship& S, Ship& enemy, int& g, int& k) {
    std::optional<ItemController> card = OrderCard::Make(e);
    if (!card) {
        LogBattle(LogLevel::Error, "EventHandler",
                  std::string("dropped an order (") + OrderCard::Check(e) + ")");
        return false;
    }
    BattleState& state = State();
    const int cost = card->getItemConfig().mana;
    // An order that can't be paid yet is queued again 100 ms later. In a tick at 1000, one stamped
    // 750 is tried at 750, 850 and 950, then waits at 1050 for a later tick. Nothing has been
    // placed or paid by then, so trying again repeats no effect.
    if (cost > S.mana) {
        BattleEvent retry = e;
        retry.tm = e.tm + 100;
        // The wait walks forward 100 ms at a time within a tick; an order stamped further back
        // than any battle lasts would walk without end, so it is dropped.
        if (state.events.globalCurrentTimestamp - retry.tm > GeneralConfig::MaxBattleSpanMs) {
            LogBattle(LogLevel::Error, "EventHandler",
                      "dropped an order waiting for mana since " + std::to_string(e.tm) +
                          " ms at battle time " + std::to_string(state.events.globalCurrentTimestamp));
            return false;
        }
        EventHandler::addEvent(retry);
        return false;
    }
    static const CxShared::ShipSlotMap noSlots{};
    const auto& map = state.param.shipSlotMap ? *state.param.shipSlotMap : noSlots;
    const ItemClass cls = card->getItemClass();
    // The hundreds of tid name a tower socket: 200 gives 0, 300 gives 1 and 400 gives 2.
    const int slot = e.tid / 100 - 2;
    // Gives the item index of the tower in a socket, or -1 if there is none. Health is not looked
    // at, so a destroyed tower holds its socket until DestroySelf empties the slot.
    auto firstTowerAt = [](const Ship& ship, int socket) {
        for (int i = 0; i < ship.itemCount(); ++i) {
            const ItemController& item = ship.item(i);
            if (item.getItemClass() == ItemClass::Tower && item.weaponType != WeaponType::BaseTower &&
                item.posIndex == socket) {
                return i;
            }
        }
        return -1;
    };
    if (cls == ItemClass::Tower || cls == ItemClass::TrainingCamp) {
        if (cls == ItemClass::Tower && firstTowerAt(S, slot) >= 0) {
            return false;  // the socket already holds a tower
        }
        Point position(100, 100);
        if (e.tid >= 101) {
            const Point& p = (*map.towers)[static_cast<std::size_t>(slot)];
            position = BoardModel::locToCoordinate(Frame(e.o), p.x, p.y);
        }
        g = BoardModel::InstantiateItem(*card, e.o, position, slot);
        // A tid of 100 or more names a socket rather than an item, so the new item becomes its own
        // target; it does so too when tid equals gid. Other values are taken as an item index.
        k = (e.tid == e.gid || e.tid >= 100) ? g : e.tid;
    } else if (cls == ItemClass::System) {
        g = BoardModel::InstantiateItem(*card, e.o, Point(-10, 0), 0);
        // A system supports one of its own ship's towers, while a weapon below looks up its target
        // on the enemy ship.
        k = firstTowerAt(S, slot);
        if (S.owner == Owner::ours && slot >= 0 && slot < 3) {
            state.services.board->PlayTowerTargetAnimation(Owner::ours, slot);
        }
    } else {  // Weapon
        const int capacity = state.param.deckConfig ? state.param.deckConfig->deckCapacity : 0;
        const int socketCount = map.weaponsAndSystems ? static_cast<int>(map.weaponsAndSystems->size()) : 0;
        int free = -1;
        // Takes the lowest socket no weapon occupies, within both the deck capacity and the
        // sockets of the map: with weapons in 0 and 2 it is 1. The inner search starts at 1
        // because item 0 is the base.
        for (int i = 0; i < capacity && i < socketCount && free < 0; ++i) {
            bool taken = false;
            for (int j = 1; j < S.itemCount() && !taken; ++j) {
                const ItemController& item = S.item(j);
                taken = item.getItemClass() == ItemClass::Weapon && item.posIndex == i;
            }
            if (!taken)
                free = i;
        }
        if (free < 0) {
            LogBattle(LogLevel::Warning, "EventHandler", "dropped a weapon order: no free socket");
            return false;
        }
        const Point& p = (*map.weaponsAndSystems)[static_cast<std::size_t>(free)];
        g = BoardModel::InstantiateItem(*card, e.o, BoardModel::locToCoordinate(Frame(e.o), p.x, p.y), free);
        k = firstTowerAt(enemy, slot);
        if (S.owner == Owner::ours && slot >= 0 && slot < 3) {
            state.services.board->PlayTowerTargetAnimation(Owner::theirs, slot);
        }
    }
    // Reached only once the card is placed, so an order still waiting for mana does not enqueue it
    // on each retry.
    if (state.general.isOfflineMode && e.o == Owner::theirs) {
        state.services.board->EnqueueItem(e.gid);
    }
    return true;
}

}  // namespace

// Resolves source, target and the ship acted on, drops events whose items are gone, then hands
// over to the rule for the kind. DestroySelf is settled first, as it needs no target.
void EventHandler::ProcessBattleEvent(const PendingEvent& pending) {
    const BattleEvent& e = pending.event;
    if (e.o != Owner::ours && e.o != Owner::theirs) {
        LogBattle(LogLevel::Error, "EventHandler", "dropped an event of no side");
        return;
    }
    BattleState& state = State();
    ShipConfigs& ships = *state.ships;
    Ship& S = ships.of(e.o);
    IView& view = *state.services.view;
    IBoard& board = *state.services.board;

    if (e.t == EventType::DestroySelf) {
        auto& pendingSet = state.events.destroySet[e.o == Owner::theirs ? 1 : 0];
        // The id leaves the set even if the item turns out healthy, so a later OrderDestroyItem
        // for it works again.
        std::erase(pendingSet, e.gid);
        if (!S.HasItem(e.gid) || S.item(e.gid).isHealthy()) {
            return;  // healed in the meantime: the item stays
        }
        // The emptied slot still belongs to its ship (the state hash names its side).
        auto empty = std::make_unique<ItemController>();
        // The slot is replaced by an empty item and not erased, because pending events and targets
        // refer to items by index and erasing would shift every later one.
        empty->owner = S.owner;
        empty->index = e.gid;
        S.items[static_cast<std::size_t>(e.gid)] = std::move(empty);
        board.UpdateHighlights();
        view.DestroyMe(e.o, e.gid);
        view.resetItemView(e.o, e.gid);
        return;
    }

    int g = e.gid;
    int k = e.tid;
    Ship* T = nullptr;
    if (e.t == EventType::OrderAction) {
        if (!PlaceOrder(e, S, ships.other(e.o), g, k))
            return;
        // The target ship can be chosen only now, since the class of the item just placed decides
        // it.
        T = S.item(g).getItemClass() == ItemClass::Weapon ? &ships.other(e.o) : &S;
    } else {
        if (!S.HasItem(g))
            return;
        const ItemController& source = S.item(g);
        // A recorded placement of 0 means none was taken, so only a nonzero one can prove the slot
        // was reused.
        const bool stale = pending.sourcePlacement != 0 && source.placementId != pending.sourcePlacement;
        if (e.t == EventType::EffectEnd) {
            // The end of a freeze unfreezes its target even when the freezing weapon is gone.
            T = &ships.other(e.o);
            // The target's placement is compared here so that a replacement item in the same slot
            // is not unfrozen by its predecessor's freeze.
            if (!T->HasItem(k) ||
                (pending.targetPlacement != 0 && T->item(k).placementId != pending.targetPlacement)) {
                return;
            }
        } else {
            if (stale || (EventHandler::TiedToSource(e) && !source.HasConfig())) {
                // The event outlived its item: the slot was emptied (and maybe reused).
                return;
            }
            T = source.getItemClass() == ItemClass::Weapon ? &ships.other(e.o) : &S;
        }
    }
    // The rules look up their target by this index without a check of their own, so it has to be
    // within the target ship's items.
    if (k < 0 || k >= T->itemCount())
        return;

    const Owner targetOwner = T->owner;
    const Context c{e, S, *T, targetOwner, g, k, view, board};
    switch (e.t) {
        case EventType::OrderAction: {
            ItemController& source = c.source();
            // The new item starts fully charged and is paid for here; PlaceOrder has already made
            // sure the cost does not exceed the mana, so it can't go negative. As events run
            // before the item updates, an item set to InAction is updated within the same tick.
            source.health = 1;
            S.mana -= source.getItemConfig().mana;
            if (S.owner == Owner::ours)
                board.UpdateMana(S.mana, -1);
            source.itemState = ItemState::InAction;
            source.selectedTargetWId = k;
            break;
        }
        case EventType::Aim:
            Aim(c);
            break;
        case EventType::ShootEffect:
            view.shootEffect(S.owner, g);
            break;
        case EventType::Shoot:
            Shoot(c);
            break;
        case EventType::Explode:
            Explode(c);
            break;
        case EventType::Heal:
            Heal(c);
            break;
        case EventType::EffectEnd:
            EffectEnd(c);
            break;
        case EventType::RequestActivate:
            RequestActivate(c);
            break;
        case EventType::Activate:
            Activate(c);
            break;
        case EventType::Deactivate:
            Deactivate(c);
            break;
        case EventType::DeployCrew:
            DeployCrew(c);
            break;
        case EventType::AttackOrder:
            AttackOrder(c);
            break;
        case EventType::InitPirate:
            InitPirate(c);
            break;
        default:
            break;  // AddMana, StartWar, MoveCrew, FireAll: no effect
    }
}

}  // namespace Korvane::CxClient
