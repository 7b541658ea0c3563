// The tick driver: online pacing, offline ticks, time segments, mana grants, the tie-breaker and
// sudden death, and battle start.

#include "battle/BoardModel.h"
#include "battle/GeneralConfig.h"
#include "battle/NetCtrlBattle.h"
#include "battle/TickWatch.h"
#include "battle/TimeModule.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::TimePaceSegment;

TEST(OnlinePace, TheWaitShrinksAsTheQueueGrows) {
    struct Case {
        int queued;
        float offset;
    };
    const Case cases[] = {{0, 6}, {1, 4}, {2, 0}, {3, 0}, {4, 0}, {5, -2}, {6, -3}, {8, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        EXPECT_EQ(NetCtrlBattle::OnlinePaceOffset(c.queued), c.offset);
    }
    EXPECT_FALSE(NetCtrlBattle::ShouldReleaseOnline(1000, 0));
    EXPECT_FALSE(NetCtrlBattle::ShouldReleaseOnline(123, 1));
    EXPECT_TRUE(NetCtrlBattle::ShouldReleaseOnline(124, 1));
    EXPECT_TRUE(NetCtrlBattle::ShouldReleaseOnline(120, 3));
    EXPECT_FALSE(NetCtrlBattle::ShouldReleaseOnline(116, 6));
    EXPECT_TRUE(NetCtrlBattle::ShouldReleaseOnline(117, 6));
    EXPECT_TRUE(NetCtrlBattle::ShouldReleaseOnline(0, 7));  // every frame from 7 on
}

TEST(TimeSegments, TheSegmentIsTheLastOneStarted) {
    const std::vector<TimePaceSegment> segments{
        {2000, 0, "1"}, {1000, 60000, "2"}, {1000, 165000, "2"}, {700, 180000, "2"}};
    EXPECT_EQ(NetCtrlBattle::SegmentIndex(segments, 59990), 0);
    EXPECT_EQ(NetCtrlBattle::SegmentIndex(segments, 60000), 1);
    EXPECT_EQ(NetCtrlBattle::SegmentIndex(segments, 165000), 2);
    EXPECT_EQ(NetCtrlBattle::SegmentIndex(segments, 200000), 3);
    EXPECT_EQ(NetCtrlBattle::SegmentIndex(segments, -5), 0);
}

TEST(PlayerLevel, IsTheFirstThresholdAboveTheExperienceOrTheTableLength) {
    const std::vector<int> table{0, 10, 50};
    EXPECT_EQ(NetCtrlBattle::LevelFromXp(table, 0), 1);
    EXPECT_EQ(NetCtrlBattle::LevelFromXp(table, 49), 2);
    EXPECT_EQ(NetCtrlBattle::LevelFromXp(table, 50), 3);
    EXPECT_EQ(NetCtrlBattle::LevelFromXp(table, 1000), 3);
}

TEST(BoardCoordinates, ConvertLocationsOfBothSides) {
    const Point ours = BoardModel::locToCoordinate(Owner::ours, 24.3f, 3.85f);
    EXPECT_FLOAT_EQ(ours.x, 5);
    EXPECT_FLOAT_EQ(ours.y, 1);
    const Point theirs = BoardModel::locToCoordinate(Owner::theirs, 15.7f, 0.85f);
    EXPECT_FLOAT_EQ(theirs.x, 10);
    EXPECT_FLOAT_EQ(theirs.y, 9);
    EXPECT_EQ(BoardModel::coordinateToLoc(Point(1, 18.5f / 4)).owner, Owner::ours);
    EXPECT_EQ(BoardModel::coordinateToLoc(Point(1, 5)).owner, Owner::theirs);
    const auto mirrored = BoardModel::MirrorRoute({Point(2, 3)});
    EXPECT_FLOAT_EQ(mirrored[0].x, 12.85f - 2);
    EXPECT_FLOAT_EQ(mirrored[0].y, 9.25f - 3);
}

class Driver : public BattleFixture {
protected:
    explicit Driver(bool offline = false) : BattleFixture(offline) {}
    // Delivers one server tick and runs frames until it has been applied.
    void ServerTick(double t) {
        NetCtrlBattle::OnTimeReceived(t);
        while (!GeneralConfig::timestampQ().empty()) {
            clock.Advance(10);
            NetCtrlBattle::Update();
        }
    }
};

class OfflineDriver : public Driver {
protected:
    OfflineDriver() : Driver(true) {}
};

TEST_F(Driver, QueuedTicksAreReleasedOnePerFrameAtTheirPace) {
    for (int i = 0; i < 8; ++i)
        NetCtrlBattle::OnTimeReceived(120.0 * (i + 1));
    EXPECT_EQ(GeneralConfig::qCount(), 8);
    EXPECT_EQ(EventHandler::latestProcessedIndex(), 8);
    NetCtrlBattle::Update();  // 8 queued: released at once
    NetCtrlBattle::Update();  // 7 queued: again
    EXPECT_EQ(GeneralConfig::timestampQ().size(), 6u);
    NetCtrlBattle::Update();  // 6 queued: waits 117 ms
    EXPECT_EQ(GeneralConfig::timestampQ().size(), 6u);
    clock.Advance(117);
    NetCtrlBattle::Update();
    EXPECT_EQ(GeneralConfig::timestampQ().size(), 5u);
    EXPECT_EQ(TimeModule::currentTime(), 360);
}

TEST_F(Driver, TheCatchUpFactorIsOneHundredWhileTenTicksWait) {
    for (int i = 0; i < 11; ++i)
        NetCtrlBattle::OnTimeReceived(120.0 * (i + 1));
    NetCtrlBattle::Update();
    EXPECT_EQ(state.speedBoostForSessionRecovery, 100);
    NetCtrlBattle::Update();  // 10 were queued
    EXPECT_EQ(state.speedBoostForSessionRecovery, 100);
    NetCtrlBattle::Update();
    EXPECT_EQ(state.speedBoostForSessionRecovery, 1);
}

// A client far behind (its link back after seconds away) releases several ticks a frame until
// fewer than twenty wait, then goes on at the paced rule: the same ticks in the same order. A tick
// watcher sees each of them once, its state complete, also when a frame runs several.
TEST_F(Driver, FarBehindSeveralTicksAreReleasedAFrame) {
    std::vector<double> watched;
    WatchOnlineTicks([&] { watched.push_back(TimeModule::currentTime()); });
    for (int i = 0; i < 40; ++i)
        NetCtrlBattle::OnTimeReceived(120.0 * (i + 1));
    const std::vector<std::size_t> left{31, 22, 18, 17, 16};  // 8 and the paced one; then one a frame
    for (std::size_t expected : left) {
        NetCtrlBattle::Update();
        EXPECT_EQ(GeneralConfig::timestampQ().size(), expected);
    }
    WatchOnlineTicks({});
    EXPECT_EQ(TimeModule::currentTime(), 120.0 * 24);
    EXPECT_EQ(state.speedBoostForSessionRecovery, 100);
    ASSERT_EQ(watched.size(), 24u);
    for (std::size_t i = 0; i < watched.size(); ++i)
        EXPECT_EQ(watched[i], 120.0 * static_cast<double>(i + 1));
}

TEST_F(Driver, ManaIsGrantedByBattleTimeAtTheSegmentsPace) {
    const double start = 50000;
    std::vector<double> grants;
    int mana = ours().mana;
    for (double t = start; t < start + 6000; t += 120) {
        ServerTick(t);
        if (ours().mana != mana)
            grants.push_back(t);
        mana = ours().mana;
    }
    // lastT starts at 0: the first grant is ordered at the first tick (t >= 2000) and delivered on
    // the next tick (150 ms later), then every 2000 ms of battle time.
    ASSERT_GE(grants.size(), 3u);
    EXPECT_EQ(grants[0], start + 240);
    EXPECT_EQ(grants[1] - grants[0], 2040);
}

TEST_F(Driver, TheTieBreakerConcludesAtOnceWhenThePhasesDiffer) {
    ServerTick(1000);
    theirs().hullHealth = 0.5f;  // phase 1 against our 0
    ServerTick(1000 + 165000 - 120);
    EXPECT_TRUE(EventHandler::inBattle());
    ServerTick(1000 + 165000);
    EXPECT_FALSE(EventHandler::inBattle());
    ASSERT_EQ(board.endReports.size(), 1u);
    EXPECT_EQ(board.endReports[0].owner, Owner::theirs);
    EXPECT_EQ(board.endReports[0].value, 0);  // no explosion
}

TEST_F(Driver, SuddenDeathDecidesWhenThePhasesComeApartLater) {
    ServerTick(1000);
    ServerTick(1000 + 165000);
    EXPECT_TRUE(EventHandler::inBattle());  // equal phases: the battle goes on
    ServerTick(1000 + 165120);
    ours().hullHealth = 0.2f;
    ServerTick(1000 + 165240);
    EXPECT_FALSE(EventHandler::inBattle());
    ASSERT_EQ(board.endReports.size(), 1u);
    EXPECT_EQ(board.endReports[0].owner, Owner::ours);
    EXPECT_EQ(board.endReports[0].value, 1);  // with the explosion
}

TEST_F(Driver, TieBreakerUnitsSpawnForBothShipsAndTheOlderPlayerWaitsLonger) {
    param.extraConfigs->isSuddenDeathActivated = false;
    ServerTick(0);
    for (double t = 165000; t <= 165000 + 4200; t += 120)
        ServerTick(t);
    // Equal experience; our last login is earlier, so the enemy's units come 500 ms later.
    EXPECT_EQ(ours().piratesCount, 1);
    EXPECT_EQ(theirs().piratesCount, 0);
    for (double t = 165000 + 4320; t <= 165000 + 4800; t += 120)
        ServerTick(t);
    EXPECT_EQ(theirs().piratesCount, 1);
}

TEST_F(OfflineDriver, OfflineTicksStartTwelveSecondsAfterBattleStartAndStepBy120) {
    const double first = state.driver.lastActiveTimestampOfflineMode;
    clock.Advance(11999);
    NetCtrlBattle::Update();
    EXPECT_EQ(state.events.ticksRun, 0);
    clock.Advance(1);
    NetCtrlBattle::Update();
    EXPECT_EQ(state.events.ticksRun, 1);
    EXPECT_EQ(TimeModule::currentTime(), first);
    clock.Advance(116);
    NetCtrlBattle::Update();
    EXPECT_EQ(state.events.ticksRun, 1);
    clock.Advance(1);
    NetCtrlBattle::Update();
    EXPECT_EQ(TimeModule::currentTime(), first + 120);
    board.frozen = true;  // the tutorial's frozen time holds the offline clock
    clock.Advance(500);
    NetCtrlBattle::Update();
    EXPECT_EQ(state.events.ticksRun, 2);
}

TEST_F(OfflineDriver, TheBotsBaseItemsBecomeReadySixSecondsAfterTheFirstTick) {
    clock.Advance(12000);
    NetCtrlBattle::Update();
    EXPECT_EQ(theirs().item(0).itemState, ItemState::Discharged);
    for (int i = 0; i < 49; ++i) {
        clock.Advance(120);
        NetCtrlBattle::Update();
    }
    EXPECT_EQ(theirs().item(0).itemState, ItemState::Discharged);
    clock.Advance(120);
    NetCtrlBattle::Update();
    EXPECT_EQ(theirs().item(0).itemState, ItemState::ReadyForAction);
}

// Mend: the battle clock starts afresh with every battle, so an order given before the first
// tick is not stamped with the previous battle's time.
TEST_F(OfflineDriver, AnEarlyOrderOfALaterBattleRunsInItsFirstTicks) {
    for (int i = 0; i < 200; ++i) {
        clock.Advance(120);
        NetCtrlBattle::Update();
    }
    EventHandler::inBattle() = false;  // the first battle ends
    ASSERT_GT(TimeModule::currentTime(), 10000);
    CxShared::StartBattleResponse start;
    start.yourProfile = TestProfile(Owner::ours);
    start.theirProfile = TestProfile(Owner::theirs);
    start.mode = CxShared::GameMode::PVE;
    NetCtrlBattle::startBattleFromServer(start);
    EXPECT_EQ(TimeModule::currentTime(), state.driver.lastActiveTimestampOfflineMode);
    BattleEvent order;
    order.t = EventType::OrderAction;
    order.o = Owner::ours;
    order.gid = 0;  // DefenceTower
    order.tm = TimeModule::currentTime();
    order.tid = 200;
    EventHandler::addEvent(order);
    for (int i = 0; i < 102; ++i) {
        clock.Advance(120);
        NetCtrlBattle::Update();
    }
    EXPECT_EQ(ours().itemCount(), 4);
}

// The tutorial's battles run on the client's clock like battles against the bot, so a frozen
// tutorial dialog holds them; only battles between players follow the server's ticks.
TEST_F(Driver, TheBotsAndTheTutorialsBattlesRunOfflineAndFreezeWithTheTutorial) {
    using CxShared::GameMode;
    const struct {
        GameMode mode;
        bool offline;
    } cases[] = {
        {GameMode::PVP, false},       {GameMode::Tournament, false}, {GameMode::PVE, true},
        {GameMode::Tutorial_1, true}, {GameMode::Tutorial_2, true},  {GameMode::Tutorial_3, true},
        {GameMode::Tutorial_4, true},
    };
    for (const auto& c : cases) {
        CxShared::StartBattleResponse start;
        start.yourProfile = TestProfile(Owner::ours);
        start.theirProfile = TestProfile(Owner::theirs);
        start.mode = c.mode;
        NetCtrlBattle::startBattleFromServer(start);
        EXPECT_EQ(GeneralConfig::isOfflineMode(), c.offline) << static_cast<int>(c.mode);
        // Frozen for a minute: no tick, online or offline, however long the wait.
        board.frozen = true;
        const int before = state.events.ticksRun;
        for (int i = 0; i < 600; ++i) {
            clock.Advance(100);
            NetCtrlBattle::Update();
        }
        if (c.offline) {
            EXPECT_EQ(state.events.ticksRun, before) << static_cast<int>(c.mode);
        }
        board.frozen = false;
        clock.Advance(200);
        NetCtrlBattle::Update();
        if (c.offline) {
            EXPECT_EQ(state.events.ticksRun, before + 1) << static_cast<int>(c.mode);
        }
        EventHandler::inBattle() = false;
    }
}

TEST_F(Driver, BattleStartBuildsBothShipsFromTheProfiles) {
    EXPECT_TRUE(EventHandler::inBattle());
    EXPECT_EQ(ours().itemCount(), 3);
    EXPECT_EQ(theirs().item(0).weaponType, WeaponType::Base);
    EXPECT_EQ(theirs().item(2).weaponType, WeaponType::BaseTower);
    EXPECT_EQ(ours().item(2).posIndex, 2);
    EXPECT_EQ(ours().mana, 10);
    EXPECT_EQ(ours().xpLevel, 1);
    EXPECT_FALSE(GeneralConfig::isOfflineMode());
    EXPECT_EQ(state.driver.timePace, 2000);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
