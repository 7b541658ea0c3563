#pragma once
// The battle event queue and the tick. Pending events are kept in the order they were added and
// chosen by due time at each tick; each event's effect is the battle rules (EventRules.cpp).

#include <vector>

#include "battle/BattleState.h"

namespace Korvane::CxClient {

class EventHandler {
public:
    static bool& inBattle() { return State().events.inBattle; }
    static bool& inBattleAndConnected() { return State().events.inBattleAndConnected; }
    static double& globalCurrentTimestamp() { return State().events.globalCurrentTimestamp; }
    static std::int32_t& latestProcessedIndex() { return State().events.latestProcessedIndex; }
    static double& lastTimestamp() { return State().events.lastTimestamp; }
    static TickRandom& rnd() { return State().events.rnd; }
    static const std::vector<PendingEvent>& eventList() { return State().events.eventList; }

    // Appends e to the pending list. An event of the simulation remembers the placement of its
    // source item (and a freeze's end that of its target).
    static void addEvent(const BattleEvent& e);
    // An event relayed by the server (or the local player's offline order): checked first; a
    // malformed one is logged and rejected. Returns whether it was added.
    static bool addRelayedEvent(const BattleEvent& e);
    static int EventListCount() { return static_cast<int>(State().events.eventList.size()); }
    static void emptyEventList();

    // One tick of the simulation.
    static void processEventsUntillTimestamp(double t);
    static void ProcessBattleEvent(const PendingEvent& pending);
    static void updateStateAllReadyItems(Ship& ship, Ship& otherShip, double t, TickRandom& rnd);
    static void UpdateShipView(int id, Owner owner, const Point& pos);

    static void OrderDestroyItem(Owner owner, int id, int delay, float weaponDestroyDelay);
    static std::vector<int> getWeaponsOfClass(const Ship& ship, WeaponClass wClass);
    static float distance(const Point& a, const Point& b);
    static float distance(Vector2 a, Vector2 b);

    static void handleDechargeEvent(Owner targetOwner, int targetIndex);
    static void handleFreezeEvent(const BattleEvent& e, Owner targetOwner, int targetIndex,
                                  Ship& shooterConfig, Ship& targetConfig);

    // The seed of the tick generator for tick time t.
    static std::int32_t TickSeed(double t);
    // Truncates a double toward zero to int32; a value out of range (or not a number) gives
    // -2147483648, as the conversion of the original platform does.
    static std::int32_t TruncateToInt32(double v);

    // Whether an event's rule acts with its source item, so that it belongs to the placement
    // that made it.
    static bool TiedToSource(const BattleEvent& e);

    // Why a relayed event is refused, or null when it is acceptable.
    static const char* CheckRelayedEvent(const BattleEvent& e);
};

}  // namespace Korvane::CxClient
