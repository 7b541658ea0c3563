// Tournaments over the wire: the content's weekly tournament runs on the server's clock and
// repeats, tournament battles count on the run, the tournament route answers the standings with
// the seeded rivals, and the end of an occurrence pays every player who took part by rank, once.

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "server/features/TournamentBook.h"
#include "shared/net/records/ProfileRecords.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/time/TimeModule.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

constexpr double kDayMs = 86'400'000.0;

// The cast comes before the multiplication, so a fraction of a millisecond is dropped and the
// ticks are worked out in whole numbers.
std::int64_t TicksAt(double ms) {
    return static_cast<std::int64_t>(ms) * TimeModule::TicksPerMillisecond;
}

TEST(TournamentBookTest, TheScheduleRepeatsBackToBackAndNamesEachOccurrence) {
    // One weekly entry that starts at 1000 is enough: later occurrences are derived from its
    // length, and the id gets "#" and the count of whole lengths since the first start.
    Tournament first;
    first.tournamentId = "cup";
    first.startTimestamp = 1000;
    first.endTimestamp = 1000 + 7 * kDayMs;
    const std::vector<Tournament> schedule{first};
    struct Case {
        double now;
        const char* id;
        double start;
    };
    // A time before the first start still answers occurrence 0. The end is exclusive: one
    // millisecond before 1000 + 7 days is still "cup#0", and that very moment is the start of
    // "cup#1". At 1000 + 30 days, 30 / 7 gives 4 whole weeks, so "cup#4" began at 1000 + 28 days.
    for (const Case& c :
         {Case{0, "cup#0", 1000}, Case{1000, "cup#0", 1000}, Case{1000 + 7 * kDayMs - 1, "cup#0", 1000},
          Case{1000 + 7 * kDayMs, "cup#1", 1000 + 7 * kDayMs},
          Case{1000 + 30 * kDayMs, "cup#4", 1000 + 28 * kDayMs}}) {
        const auto running = TournamentBook::Running(schedule, c.now);
        ASSERT_TRUE(running) << c.now;
        EXPECT_EQ(running->tournamentId, c.id) << c.now;
        EXPECT_EQ(running->startTimestamp, c.start) << c.now;
        EXPECT_EQ(running->endTimestamp - running->startTimestamp, 7 * kDayMs);
    }
    // An empty schedule gives no tournament instead of an error.
    EXPECT_FALSE(TournamentBook::Running({}, 0));
    // The content's own tournament is running at any time after its first start.
    const auto& content = SourceContent().tournaments;
    ASSERT_FALSE(content.empty());
    // One moment just after the first start and one 400 days later, with an odd remainder that
    // keeps it off a boundary. Both must lie strictly inside the occurrence that is returned.
    for (double now : {content[0].startTimestamp + 1, content[0].startTimestamp + 400 * kDayMs + 12345}) {
        const auto running = TournamentBook::Running(content, now);
        ASSERT_TRUE(running);
        EXPECT_LT(running->startTimestamp, now);
        EXPECT_GT(running->endTimestamp, now);
        EXPECT_TRUE(running->prizes && !running->prizes->empty());
    }
}

TEST(TournamentBookTest, RivalsPlayByThePlayersRulesAndHaveFinishedBeforeTheEnd) {
    Tournament occurrence;
    occurrence.tournamentId = "cup#3";
    occurrence.startTimestamp = 1000;
    occurrence.endTimestamp = 1000 + 7 * kDayMs;
    const std::vector<std::string> names{"A", "B", "C", "D", "E", "F", "G", "H"};
    // The same rivals at three moments: the first millisecond, the last one, and long after the
    // end. The results depend on the moment passed in, not on a clock, so no time source has to be
    // set here.
    const auto start = TournamentBook::Rivals(occurrence, names, occurrence.startTimestamp);
    const auto last = TournamentBook::Rivals(occurrence, names, occurrence.endTimestamp - 1);
    const auto after = TournamentBook::Rivals(occurrence, names, occurrence.endTimestamp + 30 * kDayMs);
    ASSERT_EQ(last.size(), names.size());
    std::set<std::string> hids;
    for (std::size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(start[k].wins + start[k].losses, 0) << "no battle at the start";
        EXPECT_EQ(last[k].wins, after[k].wins) << "every battle is played before the end";
        EXPECT_EQ(last[k].losses, after[k].losses);
        const int played = last[k].wins + last[k].losses;
        // A run can stop early through losses, so the least number of battles is the smaller of
        // the two limits: a rival that loses every battle is out after kMaxLosses of them.
        EXPECT_GE(played, std::min(TournamentBook::kRivalMinBattles, TournamentBook::kMaxLosses));
        EXPECT_LE(played, TournamentBook::kRivalMaxBattles);
        EXPECT_LE(last[k].losses, TournamentBook::kMaxLosses);
        EXPECT_LE(last[k].recordHigh, last[k].wins);
        EXPECT_EQ(last[k].username, names[k]);
        EXPECT_EQ(last[k].hid.front(), 'R');
        hids.insert(last[k].hid);
        // The board at any moment of the week is its own: the same inputs give the same lines.
        const auto again = TournamentBook::Rivals(occurrence, names, occurrence.endTimestamp - 1);
        EXPECT_EQ(again[k].hid, last[k].hid);
        EXPECT_EQ(again[k].recordHigh, last[k].recordHigh);
    }
    EXPECT_EQ(hids.size(), names.size());
    Tournament next = occurrence;
    // Only the id changes while the start and end stay the same, so any difference in the rivals
    // comes from the id alone.
    next.tournamentId = "cup#4";
    const auto other = TournamentBook::Rivals(next, names, next.endTimestamp);
    bool differs = false;
    for (std::size_t k = 0; k < names.size(); ++k)
        differs = differs || other[k].hid != last[k].hid;
    // One changed hid among the eight is enough, as the check does not ask for every rival to be
    // new.
    EXPECT_TRUE(differs) << "each occurrence draws its own rivals";
}

// Two players on one real server whose clock the test holds still. The member order matters: the
// folder must exist before the server that is given its path, and the server before the clients
// that connect to its port. They are destroyed in reverse, so the clients go first and the folder
// last.
class TournamentTest : public ::testing::Test {
protected:
    TournamentTest() : server(FastOptions(folder.Path())), first(server.Port()), second(server.Port()) {}

    void SetUp() override {
        // A day into the content's tournament, some weeks after its first start.
        const Tournament& cup = SourceContent().tournaments.at(0);
        length = cup.endTimestamp - cup.startTimestamp;
        // Five whole lengths after the first start is the start of occurrence 5, which is why the
        // tests expect "#5" here and "#6" a week later.
        occurrenceStart = cup.startTimestamp + 5 * length;
        // The clock is set before the players register, so their profiles are made inside this
        // occurrence and not at the machine's real date.
        SetClock(occurrenceStart + kDayMs);
        firstId = first.RegisterAndLogin("First", "device-1");
        second.RegisterAndLogin("Second", "device-2");
    }
    // The time source is set through static functions, so it would outlive this fixture and hold
    // the clock still for later tests in the same process. The server member still exists here,
    // because TearDown runs before the members are destroyed.
    void TearDown() override {
        server.OnServer([](GameServer&) { TimeModule::ResetSource(); });
    }
    // The source gives the same moment on every read, so time stands still between requests until
    // the next call. The value is captured by copy, since the source is used long after this
    // method has returned.
    void SetClock(double ms) {
        server.OnServer([=](GameServer&) { TimeModule::SetSource([=] { return TicksAt(ms); }); });
    }
    // Plays one whole battle and waits for both replies, so its result is recorded before the next
    // request goes out. A failed assertion here leaves only this method, not the test that called
    // it.
    static void Play(TestClient& client, GameMode mode, BattleResult result) {
        StartBattleRequest start;
        start.mode = mode;
        client.SendRecord(ServerRoutes::StartBattle, start);
        ASSERT_EQ(client.ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle).status,
                  ResponseCode::Successfull);
        BattleEndRequest end;
        end.result = result;
        // The end always says PVP, even for a tournament battle. The tests still see those battles
        // counted, so it is the mode given at the start that decides.
        end.gameMode = GameMode::PVP;
        client.SendRecord(ServerRoutes::BattleEnd, end);
        client.Expect(ServerRoutes::BattleEnd);
    }
    static GetLeaderboardResponse Standings(TestClient& client) {
        client.SendRecord(ServerRoutes::GetActiveTournamentLeaderboard, GetLeaderboardRequest{});
        // The request goes out on the tournament route, but the answer arrives on the general
        // leaderboard route.
        return client.ExpectRecord<GetLeaderboardResponse>(ServerRoutes::GetLeaderBoard);
    }
    static std::vector<std::string> Names(const GetLeaderboardResponse& board) {
        std::vector<std::string> names;
        // A line without a name is kept as an empty string, so an index into this list is also the
        // index of the line on the board.
        for (const LeaderboardItem& line : *board.LeaderboardItems)
            names.push_back(line.username.value_or(""));
        return names;
    }
    // The rank of a player's line on the board.
    static int RankOf(const GetLeaderboardResponse& board, const std::string& name) {
        for (const LeaderboardItem& line : *board.LeaderboardItems)
            if (line.username == name)
                return line.rank;
        // Ranks start at 1, so 0 means that the name is not on the board.
        return 0;
    }
    static std::vector<RewardEntry> TournamentRewards(const PlayerProfile& profile) {
        std::vector<RewardEntry> rewards;
        // A profile without a reward list counts as one with an empty list.
        for (const RewardEntry& entry : profile.unconsumedRewards.value_or(std::vector<RewardEntry>{})) {
            if (entry.Reason == RewardReason::Tournament)
                rewards.push_back(entry);
        }
        return rewards;
    }

    TempFolder folder;
    ServerHarness server;
    TestClient first;
    TestClient second;
    Identity firstId;
    double length = 0;
    double occurrenceStart = 0;
};

TEST_F(TournamentTest, BattlesCountOnTheRunAndTheTournamentRouteAnswersTheStandings) {
    const PlayerProfile profile = first.Profile();
    ASSERT_TRUE(profile.tournamentStatus && profile.tournamentStatus->activeTournament);
    const Tournament& active = *profile.tournamentStatus->activeTournament;
    EXPECT_EQ(active.tournamentId, SourceContent().tournaments[0].tournamentId.value() + "#5");
    EXPECT_EQ(active.startTimestamp, occurrenceStart);
    EXPECT_EQ(active.endTimestamp, occurrenceStart + length);
    // Before any player's battle: the seeded rivals and the player asking, every rank in order.
    const std::size_t rivals = SourceContent().tournamentRivals.size();
    ASSERT_GE(rivals, 5u);
    const GetLeaderboardResponse before = Standings(first);
    // The one extra line is the asking player, who is listed even before a battle. The second
    // player has neither asked nor fought and is not there yet.
    ASSERT_EQ(before.LeaderboardItems->size(), rivals + 1);
    ASSERT_TRUE(before.CurrentPlayerPosition);
    EXPECT_EQ(before.CurrentPlayerPosition->username, "First");
    EXPECT_EQ(before.CurrentPlayerPosition->trophy, 0);
    for (std::size_t i = 0; i < before.LeaderboardItems->size(); ++i)
        EXPECT_EQ(before.LeaderboardItems->at(i).rank, static_cast<int>(i) + 1);
    EXPECT_EQ(Names(Standings(first)), Names(before)) << "the same board at the same moment";

    Play(first, GameMode::Tournament, BattleResult::Win);
    Play(first, GameMode::Tournament, BattleResult::Win);
    Play(first, GameMode::Tournament, BattleResult::Lose);
    Play(first, GameMode::PVP, BattleResult::Win);  // not a tournament battle
    Play(second, GameMode::Tournament, BattleResult::Win);

    // The PVP win is left out: with it, currentWin would be 3. Four battles by the first player
    // still make one participation.
    TournamentStatus status = *first.Profile().tournamentStatus;
    EXPECT_EQ(status.currentWin, 2);
    EXPECT_EQ(status.currentLoose, 1);
    EXPECT_EQ(status.recordHigh, 2);
    EXPECT_EQ(status.numParticipations, 1);

    const GetLeaderboardResponse board = Standings(second);
    // Both players have fought by now, so both have a line, whoever asks.
    ASSERT_EQ(board.LeaderboardItems->size(), rivals + 2);
    const std::vector<std::string> names = Names(board);
    const auto firstLine = std::find(names.begin(), names.end(), "First") - names.begin();
    const auto secondLine = std::find(names.begin(), names.end(), "Second") - names.begin();
    // A name that was not found gives an index equal to the size, which must be caught before that
    // index is used on the board.
    ASSERT_LT(firstLine, static_cast<long>(names.size()));
    ASSERT_LT(secondLine, static_cast<long>(names.size()));
    EXPECT_LT(firstLine, secondLine) << "a best run of 2 above one of 1";
    EXPECT_EQ(board.LeaderboardItems->at(firstLine).trophy, 2);  // the best run
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_GE(board.LeaderboardItems->at(i - 1).trophy, board.LeaderboardItems->at(i).trophy) << i;
    ASSERT_TRUE(board.CurrentPlayerPosition);
    EXPECT_EQ(board.CurrentPlayerPosition->rank, secondLine + 1);

    // The rivals play on as the week goes: none falls back, and by its last day they have played.
    SetClock(occurrenceStart + length - 1);
    const GetLeaderboardResponse late = Standings(second);
    int early = 0, lateRuns = 0;
    // The two players are left out of both sums, so a rise can only come from the rivals.
    for (const LeaderboardItem& line : *board.LeaderboardItems)
        if (line.username != "First" && line.username != "Second")
            early += line.trophy;
    for (const LeaderboardItem& line : *late.LeaderboardItems)
        if (line.username != "First" && line.username != "Second")
            lateRuns += line.trophy;
    EXPECT_GT(lateRuns, early);
    SetClock(occurrenceStart + kDayMs);

    // Three losses end the run until it is restarted.
    Play(first, GameMode::Tournament, BattleResult::Lose);
    // With the loss before the clock was moved, this is the third one. The win that follows is
    // still accepted as a battle, but currentWin stays at 2.
    Play(first, GameMode::Tournament, BattleResult::Lose);
    Play(first, GameMode::Tournament, BattleResult::Win);
    status = *first.Profile().tournamentStatus;
    EXPECT_EQ(status.currentLoose, TournamentBook::kMaxLosses);
    EXPECT_EQ(status.currentWin, 2);
}

TEST_F(TournamentTest, TheEndPaysEveryPlayerWhoTookPartByRankOnce) {
    Play(second, GameMode::Tournament, BattleResult::Win);
    Play(second, GameMode::Tournament, BattleResult::Win);
    Play(first, GameMode::Tournament, BattleResult::Win);
    const auto& prizes = *SourceContent().tournaments[0].prizes;
    // The ranks among the rivals as the occurrence ends, when every rival has played.
    SetClock(occurrenceStart + length - 1);
    // At the last millisecond the rivals have played all their battles, so these ranks are the
    // ones the settlement must pay by.
    const GetLeaderboardResponse last = Standings(first);
    const int firstRank = RankOf(last, "First"), secondRank = RankOf(last, "Second");
    // A higher number is a worse rank: one win stands below two. Together with the next check,
    // this proves that both names were found.
    ASSERT_GT(firstRank, secondRank);
    ASSERT_GT(secondRank, 0);
    // Rank 1 takes the first prize, and a rank past the end of the list takes the last one: with
    // three prizes, rank 7 gives min(6, 2) = 2. The rank must be at least 1, as 0 would wrap round
    // and also pick the last prize.
    const auto prizeOf = [&](int rank) {
        return std::stoi(
            *prizes.at(std::min<std::size_t>(static_cast<std::size_t>(rank) - 1, prizes.size() - 1)).Value);
    };

    // The next week: the first player's touch settles both.
    SetClock(occurrenceStart + length + kDayMs);
    const PlayerProfile firstAfter = first.Profile();
    const std::vector<RewardEntry> firstPrize = TournamentRewards(firstAfter);
    ASSERT_EQ(firstPrize.size(), 1u);
    EXPECT_EQ(firstPrize[0].Amount, prizeOf(firstRank));
    EXPECT_EQ(firstAfter.tournamentStatus->activeTournament->tournamentId,
              SourceContent().tournaments[0].tournamentId.value() + "#6");
    // The new occurrence starts with a clean record, so last week's win does not carry over.
    EXPECT_EQ(firstAfter.tournamentStatus->recordHigh, 0);

    const PlayerProfile secondAfter = second.Profile();
    const std::vector<RewardEntry> secondPrize = TournamentRewards(secondAfter);
    // Exactly one entry shows that the second player's own visit does not pay again what the first
    // player's visit had settled.
    ASSERT_EQ(secondPrize.size(), 1u);
    EXPECT_EQ(secondPrize[0].Amount, prizeOf(secondRank));

    // Listed by the menu as unconsumed, and paid only once.
    first.SendRecord(ServerRoutes::UnconsumedRewards, EmptyRequest{});
    const auto listed = first.ExpectRecord<UnconsumedRewards>(ServerRoutes::UnconsumedRewards);
    EXPECT_TRUE(std::any_of(
        listed.rewards->begin(), listed.rewards->end(),
        [](const UnconsumedReward& reward) { return reward.Reason == RewardReason::Tournament; }));
    // This is occurrence 7. The first player did not fight in occurrence 6, so only the old prize,
    // still unconsumed, may be listed.
    SetClock(occurrenceStart + 2 * length + kDayMs);
    EXPECT_EQ(TournamentRewards(first.Profile()).size(), 1u) << "no prize for a week without a battle";
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
