/*
 * Feeds one walk over the battle state to three consumers: a hash, a readable dump and a list of
 * omitted members. VisitState makes the state current, then StateMembers names the values in a
 * fixed order and hands pending events and ships on to their own member lists. Since the three
 * results share that walk, a member added to it reaches the hash and the dump together. Owners are
 * translated to the fixed frame on the way.
 */
#include "battle/BattleStateHash.h"

#include "battle/BattleFrame.h"

namespace Korvane::CxClient {

namespace {

// A pending event's members, the owner in the fixed frame.
struct EventRecord {
    // Refers to the event inside the list instead of copying it, so the record must not outlive
    // the visit or a change to the list.
    const PendingEvent& p;
    template <class V>
    void Members(V& v) const {
        const BattleEvent& e = p.event;
        v("eid", e.eid), v("t", e.t), v("o", Frame(e.o)), v("gid", e.gid), v("tm", e.tm), v("v", e.v);
        v("tid", e.tid), v("sourcePlacement", p.sourcePlacement), v("targetPlacement", p.targetPlacement);
    }
};

// The order of the calls is part of the result: moving a member changes the hash even when the
// state is the same.
template <class V>
void StateMembers(const BattleState& state, V& v) {
    const EventHandlerState& ev = state.events;
    v("inBattle", ev.inBattle), v("globalCurrentTimestamp", ev.globalCurrentTimestamp);
    v("lastTimestamp", ev.lastTimestamp), v("currentTime", state.currentTime);
    // The count goes in ahead of the elements, so the visitor knows how many follow. Events are
    // visited in list order, not sorted by time.
    v.Count("eventList", ev.eventList.size());
    for (std::size_t i = 0; i < ev.eventList.size(); ++i) {
        const EventRecord event{ev.eventList[i]};
        v.Record("eventList", i, CxShared::ByMembers<EventRecord>{event});
    }
    for (int side = 0; side < 2; ++side) {
        // The array is indexed by model owner, the loop by side. On the client playing side 1,
        // side 0 is theirs and reads index 1; on the other client it reads index 0, so both visit
        // the same ship's set first.
        const auto& pendingSet = ev.destroySet[OwnerOfSide(side) == Owner::theirs ? 1 : 0];
        v.Count(side == 0 ? "destroySet.side0" : "destroySet.side1", pendingSet.size());
        for (int id : pendingSet)
            v("destroySet.id", id);
    }
    // The generator is a function of its seed and its draws since the seeding.
    v("rnd.seed", ev.rnd.Seed()), v("rnd.live", ev.rnd.Live());
    // The draw count is read only from a live generator; before seeding, the two values above
    // stand alone.
    if (ev.rnd.Live())
        v("rnd.draws", ev.rnd.Generator().Draws());
    const NetCtrlBattleState& d = state.driver;
    v("timePace", d.timePace), v("lastT", d.lastT), v("crewSpawnCnt", d.crewSpawnCnt);
    v("firstTimestampOfGame", d.firstTimestampOfGame), v("inTieBraker", d.inTieBraker);
    v("timePaceIndex", d.timePaceIndex);
    v("outcome.ended", state.outcome.ended), v("outcome.loser", Frame(state.outcome.loser));
    // A state whose ships are not yet created contributes no ship records.
    if (state.ships) {
        v.Record("ships", 0, CxShared::ByMembers<Ship>{state.ships->of(OwnerOfSide(0))});
        v.Record("ships", 1, CxShared::ByMembers<Ship>{state.ships->of(OwnerOfSide(1))});
    }
    v.Skip("events.inBattleAndConnected", "the link's state, not the battle's");
    v.Skip("events.latestProcessedIndex", "counts the server's messages, which differ per client");
    v.Skip("events.ticksRun", "ticks observed, for observers only");
    v.Skip("events.rnd.state", "a function of rnd.seed and rnd.draws");
    v.Skip("driver.lastTimestamp", "wall clock");
    v.Skip("driver.firstTimeFlag", "wall-clock pacing");
    v.Skip("driver.lastActiveTimestampOfflineMode", "wall clock");
    v.Skip("driver.itemQueues", "the view's queue numbers, read by no rule");
    v.Skip("driver.doublePaceShown", "whether the view has shown the double pace");
    v.Skip("outcome.explosion", "the end's presentation");
    v.Skip("outcome.time", "follows from currentTime at the end");
}

template <class V>
void VisitState(const BattleState& state, V& visitor) {
    // Owners and ships in the fixed frame, so the two clients of one battle hash alike. The
    // items read the frame of the current state.
    BattleScope scope(const_cast<BattleState&>(state));
    // Frame reads the side of the current state, so without the scope above it would throw or use
    // another battle's side. The const_cast serves the scope's pointer; the walk itself takes the
    // state as const.
    StateMembers(state, visitor);
}

}  // namespace

std::uint64_t HashBattleState(const BattleState& state) {
    CxShared::StateHasher h;
    CxShared::HashVisitor v{h};
    VisitState(state, v);
    return h.Value();
}

std::string DumpBattleState(const BattleState& state) {
    CxShared::StateDump dump;
    CxShared::DescribeVisitor v{dump};
    VisitState(state, v);
    return dump.Text();
}

// Needs a real state because omissions are collected from the Skip calls met during the walk;
// without ships, their records are not visited.
std::vector<std::string> LeftOutBattleMembers(const BattleState& state) {
    CxShared::LeftOutMembers out;
    CxShared::DescribeVisitor v{out};
    VisitState(state, v);
    return out.List();
}

}  // namespace Korvane::CxClient
