// The server's replay of a battle between two players, from each player's packets.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "battle/BattleEvent.h"
#include "server/ServerLog.h"
#include "server/battle/BattleReferee.h"
#include "shared/net/Frames.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

// A configuration whose tie-breaker begins after two seconds, so a battle without orders ends soon.
GameParam ShortBattle() {
    GameParam param = SourceContent().param;
    param.timePace =
        std::vector<TimePaceSegment>{{2000, 0, "1"}, {1000, 1000, "2"}, {1000, 2000, "2"}, {667, 3000, "3"}};
    return param;
}

std::vector<std::vector<std::uint8_t>> Ticks(int count) {
    std::vector<std::vector<std::uint8_t>> packets;
    for (int i = 1; i <= count; ++i)
        packets.push_back(BuildTimeFrame(ResStatusCode::Successfull, 120.0 * i, 0));
    return packets;
}

class RefereeTest : public ::testing::Test {
protected:
    RefereeTest() {
        anne.hid = "ANNE22222";
        bart.hid = "BART33333";
        anne.lastLogin = 1000;
        bart.lastLogin = 2000;
    }
    GameParam param = ShortBattle();
    PlayerProfile anne = SourceContent().newPlayer;
    PlayerProfile bart = SourceContent().newPlayer;
};

TEST_F(RefereeTest, BothSidesOfAFinishedBattleAgreeOnTheLoser) {
    const auto packets = Ticks(1500);
    const auto verdict =
        BattleReferee::Judge(param, GameMode::PVP, {{anne, bart, &packets, 0}, {bart, anne, &packets, 1}});
    ASSERT_TRUE(verdict);
    ASSERT_EQ(verdict->size(), 2u);
    EXPECT_NE((*verdict)[0].result, (*verdict)[1].result);
    for (const RefereeOutcome& outcome : *verdict) {
        EXPECT_TRUE(outcome.result == BattleResult::Win || outcome.result == BattleResult::Lose);
    }
    EXPECT_EQ((*verdict)[0].gainedCrowns, (*verdict)[1].lostCrowns);
    EXPECT_EQ((*verdict)[0].lostCrowns, (*verdict)[1].gainedCrowns);
    EXPECT_EQ((*verdict)[0].ourHull, (*verdict)[1].theirHull);
}

// Two streams that are one battle give equal hashes on every tick; a stream that lost a tick is
// found at the tick it lost, and the battle is not decided from it.
TEST_F(RefereeTest, TheFirstTickWhereTheTwoStreamsDifferIsFound) {
    const auto packets = Ticks(1500);
    std::int64_t divergent = 99;
    ASSERT_TRUE(BattleReferee::Judge(param, GameMode::PVP,
                                     {{anne, bart, &packets, 0}, {bart, anne, &packets, 1}}, &divergent));
    EXPECT_EQ(divergent, -1);
    auto lossy = packets;
    lossy.erase(lossy.begin() + 40);  // the tick of 4920 ms
    for (std::size_t i = 40; i < lossy.size(); ++i) {
        lossy[i] = BuildTimeFrame(ResStatusCode::Successfull, 120.0 * static_cast<double>(i + 2), 0);
    }
    std::vector<std::string> lines;
    ServerLog::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    BattleReferee::Judge(param, GameMode::PVP, {{anne, bart, &packets, 0}, {bart, anne, &lossy, 1}},
                         &divergent);
    ServerLog::SetSink({});
    EXPECT_EQ(divergent, 40);
    // The log names what the two sides differ in at that tick: the battle clock, one tick apart.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("At tick 40 the sides differ in currentTime: 4920 (") != std::string::npos &&
               line.find(" | 5040 (") != std::string::npos;
    })) << ::testing::PrintToString(lines);
}

TEST_F(RefereeTest, NoVerdictForABattleThatHasNotEndedOrSidesThatDoNotMatch) {
    const auto shortStream = Ticks(5);
    EXPECT_FALSE(BattleReferee::Judge(param, GameMode::PVP,
                                      {{anne, bart, &shortStream, 0}, {bart, anne, &shortStream, 1}}));
    const auto packets = Ticks(1500);
    // The same side twice: both views see the same owner lose.
    EXPECT_FALSE(
        BattleReferee::Judge(param, GameMode::PVP, {{anne, bart, &packets}, {anne, bart, &packets}}));
    // A stream that is not battle packets.
    const std::vector<std::vector<std::uint8_t>> garbage{{1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_FALSE(
        BattleReferee::Judge(param, GameMode::PVP, {{anne, bart, &garbage, 0}, {bart, anne, &garbage, 1}}));
}

TEST(RefereeOverTheWire, PlayersWhoBothClaimTheWinAreSettledByTheReplay) {
    TempFolder folder;
    ServerOptions options = FastOptions(folder.Path());
    options.matchWait = 10s;
    options.tickInterval = 1ms;
    GameContent content = SourceContent();
    content.param = ShortBattle();
    ServerHarness server(options, content);
    TestClient a(server.Port());
    TestClient b(server.Port());
    a.RegisterAndLogin("Anne", "dev-a");
    b.RegisterAndLogin("Bart", "dev-b");
    StartBattleRequest request;
    request.mode = GameMode::PVP;
    a.SendRecord(ServerRoutes::StartBattle, request);
    b.SendRecord(ServerRoutes::StartBattle, request);
    a.Expect(ServerRoutes::StartBattle);
    b.Expect(ServerRoutes::StartBattle);
    // Well past the end of the short battle (about 24 s of battle time).
    double last = 0;
    while (last < 40000) {
        const std::optional<PacketRes> tick = a.Next();
        ASSERT_TRUE(tick);
        if (tick->PacketType == ServerRoutes::TimePacket)
            last = tick->Time;
    }
    BattleEndRequest claim;
    claim.result = BattleResult::Win;
    claim.gainedCrowns = 3;
    a.SendRecord(ServerRoutes::BattleEnd, claim);
    b.SendRecord(ServerRoutes::BattleEnd, claim);
    a.Expect(ServerRoutes::ValidateBattleResult);
    b.Expect(ServerRoutes::ValidateBattleResult);
    const auto endA = a.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd);
    const auto endB = b.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd);
    EXPECT_NE(endA.battleResult, BattleResult::Desynch);
    EXPECT_NE(endA.battleResult, endB.battleResult);
    const PlayerProfile anne = a.Profile();
    const PlayerProfile bart = b.Profile();
    EXPECT_EQ(anne.trophy + bart.trophy, 30);
    // Crowns are the replay's, not the claimed three.
    EXPECT_LE(anne.battlePassData->Crown + bart.battlePassData->Crown, 2);
}

TEST(RefereeOverTheWire, ABattleBothPlayersLeaveIsStillSettledByTheReplay) {
    TempFolder folder;
    ServerOptions options = FastOptions(folder.Path());
    options.matchWait = 10s;
    options.tickInterval = 1ms;
    options.abandonTicks = 400;  // past the end of the short battle
    GameContent content = SourceContent();
    content.param = ShortBattle();
    ServerHarness server(options, content);
    Identity anne, bart;
    {
        TestClient a(server.Port());
        TestClient b(server.Port());
        anne = a.RegisterAndLogin("Anne", "dev-a");
        bart = b.RegisterAndLogin("Bart", "dev-b");
        StartBattleRequest request;
        request.mode = GameMode::PVP;
        a.SendRecord(ServerRoutes::StartBattle, request);
        b.SendRecord(ServerRoutes::StartBattle, request);
        a.Expect(ServerRoutes::StartBattle);
        b.Expect(ServerRoutes::StartBattle);
    }  // both connections close at once
    // The room ticks on alone until it gives up, then settles from the packets.
    TestClient watcher(server.Port());
    watcher.ReadWelcome();
    int trophies = -1;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (trophies != 30 && std::chrono::steady_clock::now() < deadline) {
        watcher.RoundTrip();  // lets the server run; no fixed sleep
        server.OnServer([&](GameServer& game) {
            trophies = game.Accounts().FindByUserId(anne.userId)->profile->trophy +
                       game.Accounts().FindByUserId(bart.userId)->profile->trophy;
            if (game.Battles().RoomCount() != 0)
                trophies = -1;
        });
    }
    EXPECT_EQ(trophies, 30);
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
