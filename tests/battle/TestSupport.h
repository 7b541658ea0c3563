#pragma once
// Test configuration and a battle fixture. The configuration is test data: every card kind, the
// eleven units, slot map, route and a three-minute time pace, in tests/battle/data/.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "battle/EventHandler.h"
#include "battle/headless/HeadlessServices.h"

namespace Korvane::CxClient::Testing {

std::string TestDataPath(const std::string& name);
// The test configuration (enemy route mirrored from ours), read once.
const GameParam& TestGameParam();
const PlayerProfile& TestProfile(Owner owner);

// A view that counts what the model reported.
class CountingView : public IView {
public:
    void removePirate(Owner, int id, bool) override { removedPirates.push_back(id); }
    void fire(Owner, int, const Point&, bool) override { ++fires; }
    void setPirateFreezed(Owner, int id, bool frozen) override { freezes.push_back({id, frozen}); }
    void getFreezed(Owner, int slot) override { frozenItems.push_back(slot); }
    void unFreeze(Owner, int slot) override { unfrozenItems.push_back(slot); }
    void SwitchShellTowerShell(Owner, int, bool a, bool) override { shells.push_back(a); }
    void addPirate(Owner, int id, const CxShared::Pirate&, float scale) override {
        added.push_back({id, scale});
    }

    struct Freeze {
        int id;
        bool frozen;
    };
    struct Added {
        int id;
        float scale;
    };
    std::vector<int> removedPirates;
    int fires = 0;
    std::vector<Freeze> freezes;
    std::vector<int> frozenItems, unfrozenItems;
    std::vector<bool> shells;
    std::vector<Added> added;
};

// A battle started from the test profiles (online unless offline is asked for), current for the
// fixture's lifetime. Times are battle times in ms.
class BattleFixture : public ::testing::Test {
protected:
    explicit BattleFixture(bool offline = false);

    Ship& ours() { return Battle::ships().ourShip; }
    Ship& theirs() { return Battle::ships().theirShip; }
    Ship& ship(Owner o) { return Battle::ship(o); }

    // Places a card of a kind on a ship like an executed order (through the board's placement)
    // and charges it (health 1, InAction) with the given target; returns its index.
    int Place(Owner owner, WeaponType kind, int posIndex, Point at, int target = -1, bool charge = true);
    // A unit of a kind on a ship's table at a position and route index; returns its id.
    int Spawn(Owner owner, CxShared::PirateType type, Point at, int positionInRoute = 0);
    Pirate& Unit(Owner owner, int id) { return **ship(owner).pirates.Find(id); }

    void Tick(double t) { EventHandler::processEventsUntillTimestamp(t); }
    static BattleEvent Event(EventType type, Owner o, int gid, double tm, int tid, float v = 0);
    // A player's order: the card at a deck index played at a time on a target.
    static BattleEvent Order(Owner o, int deckIndex, double tm, int tid) {
        return Event(EventType::OrderAction, o, deckIndex, tm, tid);
    }
    void Add(EventType type, Owner o, int gid, double tm, int tid, float v = 0) {
        EventHandler::addEvent(Event(type, o, gid, tm, tid, v));
    }
    int Count(EventType type) const;

    GameParam param = TestGameParam();  // a copy a test may adjust
    ItemConfig& config(WeaponType kind) { return (*param.items)[static_cast<std::size_t>(kind)]; }
    CxShared::PirateConfig& unitConfig(CxShared::PirateType type) {
        return (*param.pirates)[static_cast<std::size_t>(type)];
    }

    CountingView view;
    HeadlessBoard board;
    CollectingLog log;
    VirtualClock clock{1e12, 7};
    BattleState state;
    BattleScope scope;
};

}  // namespace Korvane::CxClient::Testing
