#pragma once
// One battle order or internal battle event. On the wire (the event route, both directions) it is
// the JSON object {eid, t, o, gid, tm, v, tid} with enum values as integers.

#include <cstdint>

#include "shared/model/Owner.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxClient {

using Korvane::CxShared::Owner;

struct BattleEvent {
    enum class EventType : std::int32_t {
        Aim = 0,
        Shoot = 1,
        Explode = 2,
        EffectEnd = 3,
        AddMana = 4,
        StartWar = 5,
        RequestActivate = 6,
        Activate = 7,
        Deactivate = 8,
        MoveCrew = 9,
        DeployCrew = 10,
        FireAll = 11,
        AttackOrder = 12,
        InitPirate = 13,
        ShootEffect = 14,
        Heal = 15,
        OrderAction = 16,
        DestroySelf = 17,
    };
    static constexpr std::int32_t EventTypeCount = 18;

    std::int32_t eid = 0;  // copied into follow-up events, read by no rule
    EventType t = EventType::Aim;
    Owner o = Owner::ours;  // the side whose ship holds the source item
    std::int32_t gid = 0;   // source item index; for OrderAction the card's deck index
    double tm = 0;          // battle time (ms) at which the event is due
    float v = 0;            // kind-dependent value
    std::int32_t tid = 0;   // target item index; for OrderAction a target code

    friend bool operator==(const BattleEvent&, const BattleEvent&) = default;

    CX_RECORD(BattleEvent, eid, t, o, gid, tm, v, tid)
};
CX_ENUM(BattleEvent::EventType, Aim, Shoot, Explode, EffectEnd, AddMana, StartWar, RequestActivate, Activate,
        Deactivate, MoveCrew, DeployCrew, FireAll, AttackOrder, InitPirate, ShootEffect, Heal, OrderAction,
        DestroySelf)

using EventType = BattleEvent::EventType;

// Selector of EventHandler::getWeaponsOfClass.
enum class WeaponClass : std::int32_t {
    Base = 0,
    NonBase = 1,
    Tower = 2,
    NonTowerNonBase = 3,
    SolidShield = 4,
    DestroyedTowers = 5,
};

// Target codes of an OrderAction: tower sockets 0, 1, 2 are 200, 300, 400; 100 is the unit target.
inline constexpr std::int32_t UnitTargetFakeId = 100;
inline constexpr std::int32_t TowerTargetCode(int slot) {
    return 200 + 100 * slot;
}

}  // namespace Korvane::CxClient
