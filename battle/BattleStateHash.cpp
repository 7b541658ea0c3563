#include "battle/BattleStateHash.h"

#include "battle/BattleFrame.h"

namespace Korvane::CxClient {

namespace {

void AppendShip(CxShared::StateHasher& h, const Ship& ship) {
    h.Add(Frame(ship.owner)).Add(ship.mana).Add(ship.energy).Add(ship.hullHealth).Add(ship.xpLevel);
    h.Add(ship.piratesCount).Add(ship.numHealthyTower).Add(ship.lastDeployedTieBrakerUnitTime);
    h.Add(ship.deployTimeSegment).Add(ship.placementCounter).Add(ship.phase3Reported);
    h.Add(ship.shieldGunIds.size());
    for (const auto& [id, active] : ship.shieldGunIds)
        h.Add(id).Add(active);
    h.Add(ship.items.size());
    for (const auto& item : ship.items)
        item->AppendState(h);
    h.Add(ship.pirates.size());
    for (const auto& [id, unit] : ship.pirates) {
        h.Add(id);
        unit->AppendState(h);
    }
}

}  // namespace

std::uint64_t HashBattleState(const BattleState& state) {
    // Owners and ships in the fixed frame, so the two clients of one battle hash alike. The
    // items read the frame of the current state.
    BattleScope scope(const_cast<BattleState&>(state));
    CxShared::StateHasher h;
    const EventHandlerState& ev = state.events;
    h.Add(ev.inBattle).Add(ev.globalCurrentTimestamp).Add(ev.lastTimestamp).Add(state.currentTime);
    h.Add(ev.eventList.size());
    for (const PendingEvent& p : ev.eventList) {
        const BattleEvent& e = p.event;
        h.Add(e.eid).Add(e.t).Add(Frame(e.o)).Add(e.gid).Add(e.tm).Add(e.v).Add(e.tid);
        h.Add(p.sourcePlacement).Add(p.targetPlacement);
    }
    for (int side = 0; side < 2; ++side) {
        const auto& pendingSet = ev.destroySet[OwnerOfSide(side) == Owner::theirs ? 1 : 0];
        h.Add(pendingSet.size());
        for (int id : pendingSet)
            h.Add(id);
    }
    h.Add(ev.rnd.Seed()).Add(ev.rnd.Live());
    if (ev.rnd.Live()) {
        const auto& generator = ev.rnd.Generator();
        h.Add(generator.Inext()).Add(generator.Inextp());
        for (std::int32_t v : generator.GetState())
            h.Add(v);
    }
    const NetCtrlBattleState& d = state.driver;
    h.Add(d.timePace).Add(d.lastT).Add(d.crewSpawnCnt).Add(d.firstTimestampOfGame);
    h.Add(d.inTieBraker).Add(d.timePaceIndex);
    h.Add(state.outcome.ended).Add(Frame(state.outcome.loser));
    if (state.ships) {
        AppendShip(h, state.ships->of(OwnerOfSide(0)));
        AppendShip(h, state.ships->of(OwnerOfSide(1)));
    }
    return h.Value();
}

}  // namespace Korvane::CxClient
