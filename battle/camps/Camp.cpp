/*
 * While available, a camp raises its fire stack count and queues an AttackOrder event under its
 * own index, timed one charge time after the given timestamp.
 */
#include "battle/camps/Camp.h"

#include "battle/EventHandler.h"
#include "battle/Ship.h"

namespace Korvane::CxClient {

void Camp::updateState(TickRandom&, double currentTimestamp, Ship& ship, Ship&) {
    if (!isAvailable())
        return;
    increaseFireStackCount();
    BattleEvent e;
    e.eid = 0;
    e.t = EventType::AttackOrder;
    e.o = ship.owner;
    e.gid = index;
    e.tm = static_cast<double>(getChargeTime()) + currentTimestamp;
    e.v = 0;
    e.tid = 0;
    EventHandler::addEvent(e);
}

}  // namespace Korvane::CxClient
