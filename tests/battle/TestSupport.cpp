/*
 * Loads the test configuration and profiles from JSON and builds a running battle on top of them.
 * The fixture wires its own view, board, log and clock into the battle state, then starts the
 * battle through the regular server-start path. Tests then put cards and units straight onto the
 * ships and read the queued events back.
 */
#include "tests/battle/TestSupport.h"

#include "battle/BoardModel.h"
#include "battle/NetCtrlBattle.h"
#include "battle/OrderCard.h"
#include "battle/headless/BattleRunner.h"
#include "battle/units/UnitKinds.h"

namespace Korvane::CxClient::Testing {

std::string TestDataPath(const std::string& name) {
    return std::string(CX_SOURCE_DIR) + "/tests/battle/data/" + name;
}

const GameParam& TestGameParam() {
    static const GameParam param = [] {
        GameParam p = ReadJsonFile<GameParam>(TestDataPath("test_game_param.json"));
        // Must follow the read, since the enemy route is computed from ours.
        p.pirateRoutePointsTheirs = BoardModel::MirrorRoute(*p.pirateRoutePointsOurs);
        return p;
    }();
    return param;
}

const PlayerProfile& TestProfile(Owner owner) {
    // Both profiles are read on the first call, whichever owner is asked for.
    static const PlayerProfile ours = ReadJsonFile<PlayerProfile>(TestDataPath("test_profile_ours.json"));
    static const PlayerProfile theirs = ReadJsonFile<PlayerProfile>(TestDataPath("test_profile_theirs.json"));
    return owner == Owner::theirs ? theirs : ours;
}

namespace {

BattleServices FixtureServices(CountingView& view, HeadlessBoard& board, CollectingLog& log,
                               VirtualClock& clock) {
    BattleServices s;
    s.view = &view;
    s.board = &board;
    s.log = &log;
    s.clock = &clock;
    return s;
}

}  // namespace

BattleFixture::BattleFixture(bool offline)
    : state(param, FixtureServices(view, board, log, clock)), scope(state) {
    CxShared::StartBattleResponse start;
    start.yourProfile = TestProfile(Owner::ours);
    start.theirProfile = TestProfile(Owner::theirs);
    start.mode = offline ? CxShared::GameMode::PVE : CxShared::GameMode::PVP;
    NetCtrlBattle::startBattleFromServer(start);
}

int BattleFixture::Place(Owner owner, WeaponType kind, int posIndex, Point at, int target, bool charge) {
    CxShared::Item card;
    card.weaponType = kind;
    card.level = 1;
    card.owner = owner;
    const ItemController reference(card);
    const int index = BoardModel::InstantiateItem(reference, owner, at, posIndex);
    ItemController& item = ship(owner).item(index);
    // Without charging, the item stays as the board created it.
    if (charge) {
        item.health = 1;
        item.itemState = ItemState::InAction;
        item.selectedTargetWId = target;
    }
    return index;
}

int BattleFixture::Spawn(Owner owner, CxShared::PirateType type, Point at, int positionInRoute) {
    Ship& s = ship(owner);
    const int id = s.piratesCount++;
    auto unit = CreatePirate(id, owner, at, type, 1);
    // Set after creation, so the unit stands at the given point whatever start its kind would
    // choose.
    unit->position = at;
    unit->positionInRoute = positionInRoute;
    s.pirates[id] = std::move(unit);
    return id;
}

BattleEvent BattleFixture::Event(EventType type, Owner o, int gid, double tm, int tid, float v) {
    BattleEvent e;
    e.t = type;
    e.o = o;
    e.gid = gid;
    e.tm = tm;
    e.tid = tid;
    e.v = v;
    return e;
}

int BattleFixture::Count(EventType type) const {
    int n = 0;
    for (const auto& p : state.events.eventList)
        n += p.event.t == type ? 1 : 0;
    return n;
}

}  // namespace Korvane::CxClient::Testing
