// The battle state's one member list: every member it lists moves the hash and shows in the
// dump under its own path; the members left out move neither.

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "battle/BattleStateHash.h"
#include "battle/towers/TowerKinds.h"
#include "battle/units/UnitKinds.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::PirateType;

// Collects the lines of a dump for lookup by content; order and repeats are lost.
std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

// The paths whose values two dumps differ in.
std::set<std::string> ChangedPaths(const std::string& before, const std::string& after) {
    // A difference reads "path: old | new", so the text before the first ": " is the path. Several
    // differences under one path count once.
    std::set<std::string> paths;
    for (const std::string& difference : CxShared::CompareStateDumps(before, after))
        paths.insert(difference.substr(0, difference.find(": ")));
    return paths;
}

// Sets up a battle with a flame tower, an enemy FlyGirl, a pending event and a used generator, so
// the cases have members of each sort to change.
class StateMembers : public BattleFixture {
protected:
    StateMembers() {
        flame = Place(Owner::ours, WeaponType::FlameTower, 0, Point(5, 3));
        girl = Spawn(Owner::theirs, PirateType::FlyGirl, Point(6, 3));
        // Due at 5000, far past the tick at 120, so it is still queued when a case changes
        // eventList[0].
        Add(EventType::DeployCrew, Owner::ours, 0, 5000, -1);
        state.currentTime = 120;
        Tick(120);
        state.events.rnd.Next(10);  // the generator live
    }
    // The casts to references throw std::bad_cast if the unit or item is of another kind, so a
    // wrong setup fails at once.
    FlameTower& Flame() { return dynamic_cast<FlameTower&>(ours().item(flame)); }
    FlyGirl& Girl() { return dynamic_cast<FlyGirl&>(Unit(Owner::theirs, girl)); }
    // Our ship is side 0 here, so ships[0].
    std::string FlamePath(const std::string& name) {
        return "ships[0].items[" + std::to_string(flame) + "]." + name;
    }
    // The dump numbers units by their place in the enumeration, not by id. The girl is taken to be
    // the last one, so a test that spawns another unit after her would get the wrong path.
    std::string GirlPath(const std::string& name) {
        return "ships[1].pirates[" + std::to_string(theirs().pirates.size() - 1) + "]." + name;
    }

    int flame = 0;
    int girl = 0;
};

TEST_F(StateMembers, EachListedMemberMovesTheHashAndShowsInTheDumpUnderItsPath) {
    struct Case {
        std::string path;
        std::function<void()> change;
    };
    // The changes are as small as the type allows or close to it, to catch a hash or dump that
    // rounds. Near 6, neighbouring floats are about 4.8e-7 apart, so adding 1e-6 to a position
    // still registers.
    const std::vector<Case> cases = {
        {"currentTime", [&] { state.currentTime += 1; }},
        {"eventList[0].tm", [&] { state.events.eventList.at(0).event.tm += 0.5; }},
        {"rnd.draws", [&] { state.events.rnd.Next(10); }},
        {"timePace", [&] { state.driver.timePace *= 2; }},
        {"ships[0].mana", [&] { ours().mana += 1; }},
        {"ships[1].hullHealth", [&] { theirs().hullHealth = std::nextafter(theirs().hullHealth, 0.0f); }},
        {FlamePath("health"), [&] { Flame().health = std::nextafter(Flame().health, 0.0f); }},
        {FlamePath("_counter"), [&] { Flame()._counter += 1; }},
        {FlamePath("_temprature"), [&] { Flame()._temprature += 1; }},
        {FlamePath("_fired"), [&] { Flame()._fired = !Flame()._fired; }},
        {GirlPath("position.x"), [&] { Girl().position.x += 1e-6f; }},
        {GirlPath("_speedDecreased"), [&] { Girl()._speedDecreased = !Girl()._speedDecreased; }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, because the changes pile up on one state and are not undone.
        const std::uint64_t hash = HashBattleState(state);
        const std::string dump = DumpBattleState(state);
        c.change();
        EXPECT_NE(HashBattleState(state), hash) << c.path;
        // Comparing the whole set also fails when a change shows under a second path, not just
        // when its own path is missing.
        EXPECT_EQ(ChangedPaths(dump, DumpBattleState(state)), std::set<std::string>{c.path});
    }
}

TEST_F(StateMembers, TheMembersLeftOutMoveNeitherHashNorDumpAndAreListedWithAReason) {
    struct Case {
        std::string listed;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"ships.items.noCargo: ", [&] { Flame().noCargo = !Flame().noCargo; }},
        {"ships.antiMissileGunIds: ", [&] { ours().antiMissileGunIds.Add(flame, true); }},
        {"events.ticksRun: ", [&] { state.events.ticksRun += 7; }},
        {"events.latestProcessedIndex: ", [&] { state.events.latestProcessedIndex += 3; }},
        {"driver.lastTimestamp: ", [&] { state.driver.lastTimestamp += 1000; }},
    };
    // Each entry reads "member: reason". The length check below rejects an entry whose reason is
    // empty.
    const std::vector<std::string> leftOut = LeftOutBattleMembers(state);
    for (const Case& c : cases) {
        const std::uint64_t hash = HashBattleState(state);
        const std::string dump = DumpBattleState(state);
        c.change();
        EXPECT_EQ(HashBattleState(state), hash) << c.listed;
        EXPECT_EQ(DumpBattleState(state), dump) << c.listed;
        EXPECT_TRUE(std::any_of(leftOut.begin(), leftOut.end(), [&](const std::string& line) {
            return line.starts_with(c.listed) && line.size() > c.listed.size();
        })) << c.listed;
    }
}

TEST_F(StateMembers, TheDumpWritesFloatsExactlyAndOwnersInTheFixedFrame) {
    // The float and the double both print as 0.1 but have different bits, so the hex part shows
    // the exact value and its width.
    Girl().position.x = 0.1f;
    state.currentTime = 0.1;
    const std::set<std::string> lines = Lines(DumpBattleState(state));
    EXPECT_TRUE(lines.contains(GirlPath("position.x") + " = 0.1 (0x3dcccccd)"));
    EXPECT_TRUE(lines.contains("currentTime = 0.1 (0x3fb999999999999a)"));
    EXPECT_TRUE(lines.contains("ships[0].owner = 0"));
    EXPECT_TRUE(lines.contains("ships[1].owner = 1"));
}

// Repeated paths are paired by occurrence: the first list.id is 4 in both dumps and the second
// differs, giving "5 | 6". A path found in one dump only shows "(none)" for the other.
TEST(StateDumps, AreComparedByPathAndOccurrence) {
    const std::string first = "a = 1\nlist.id = 4\nlist.id = 5\nb = 2\n";
    EXPECT_EQ(CxShared::CompareStateDumps(first, first), std::vector<std::string>{});
    EXPECT_EQ(CxShared::CompareStateDumps(first, "a = 1\nlist.id = 4\nlist.id = 6\nb = 3\nc = 0\n"),
              (std::vector<std::string>{"list.id: 5 | 6", "b: 2 | 3", "c: (none) | 0"}));
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
