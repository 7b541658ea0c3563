// Tournaments as the server runs them: the schedule's running occurrence entered on each touch,
// tournament battles counted, the ended occurrence's prizes, the tournament's own leaderboard.

#include "server/GameServer.h"
#include "server/ServerLog.h"
#include "server/features/TournamentBook.h"
#include "shared/net/records/ProfileRecords.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/UtcNow.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxServer {

using namespace CxShared;

namespace {

constexpr std::size_t kTournamentBoardLength = 100;

}  // namespace

// Returns true when the profile was moved and the caller still has to save it. After a settlement
// that already moved and saved this account, Enter finds the same id and this returns false.
bool GameServer::EnterTournament(Account& account) {
    if (!account.profile)
        return false;
    const double now = TimeModule::GetTimestamp();
    const std::optional<Tournament> running = TournamentBook::Running(content_.tournaments, now);
    if (!running)
        return false;
    const auto& status = account.profile->tournamentStatus;
    // Settling must come before Enter, which overwrites the stored occurrence and its counters. A
    // stored occurrence that has not ended yet is replaced without prizes.
    if (status && status->activeTournament &&
        status->activeTournament->tournamentId != running->tournamentId &&
        status->activeTournament->endTimestamp <= now &&
        !status->activeTournament->tournamentId.value_or("").empty()) {
        SettleTournament(*status->activeTournament->tournamentId);
    }
    return TournamentBook::Enter(*account.profile, *running);
}

// The id may refer to a string inside one of the records changed here, so it must not be read once
// the last loop starts moving them.
void GameServer::SettleTournament(const std::string& id) {
    // Every record of the ended occurrence is settled at once, so each rank is known; the rivals
    // stand as they finished.
    std::vector<const PlayerProfile*> players;
    // Runs parallel to players: the same index means the same account, which is how a board line
    // is traced back to its account below.
    std::vector<Account*> held;
    for (const auto& [userId, account] : accounts_.All()) {
        const auto& status = account->profile->tournamentStatus;
        if (!status || !status->activeTournament || status->activeTournament->tournamentId != id)
            continue;
        players.push_back(&*account->profile);
        held.push_back(account.get());
    }
    if (held.empty())
        return;
    // A copy, because the records it comes from are overwritten at the end.
    const Tournament occurrence = *held.front()->profile->tournamentStatus->activeTournament;
    // At the end time every rival has played out its battles, since the last of n falls at n / (n
    // + 1) of the length. No shown player is passed, so records without a counted battle get no
    // line and no prize.
    const std::vector<TournamentBook::Standing> board =
        TournamentBook::Board(players, occurrence, content_.tournamentRivals, occurrence.endTimestamp);
    for (std::size_t i = 0; i < board.size(); ++i) {
        // Rivals are skipped but keep their rank: with a rival first and a player second, the
        // player gets the prize of rank 2 and nobody gets the first.
        if (board[i].player == nullptr)
            continue;
        Account* account = held[static_cast<std::size_t>(
            std::find(players.begin(), players.end(), board[i].player) - players.begin())];
        PlayerProfile& profile = *account->profile;
        const std::optional<Prize> prize =
            TournamentBook::PrizeOf(*profile.tournamentStatus->activeTournament, static_cast<int>(i) + 1);
        if (!prize)
            continue;
        // The prize is translated for the arena of the player's trophies at settlement, not at the
        // time of the battles.
        RewardEntry entry = GameParamEx::Translate(
            *prize, RewardReason::Tournament, GameParamEx::CalculateArena(content_.param, profile.trophy));
        entry.GivenTime = UtcNow();
        if (!profile.unconsumedRewards)
            profile.unconsumedRewards.emplace();
        profile.unconsumedRewards->push_back(std::move(entry));
        ServerLog::Info("Tournament {}: #{} ranked {}", id, profile.hid.value_or(""), i + 1);
    }
    // Out of the ended occurrence, whatever the rank, so no prize is given twice.
    const double now = TimeModule::GetTimestamp();
    const std::optional<Tournament> running = TournamentBook::Running(content_.tournaments, now);
    // Covers every holder, including those without a battle or a prize. The reward and the move
    // out of the occurrence reach the store in the same save.
    for (Account* account : held) {
        if (running) {
            TournamentBook::Enter(*account->profile, *running);
        } else {
            account->profile->tournamentStatus->activeTournament.reset();
        }
        accounts_.Save(*account);
    }
}

// Enters first, so that a battle after a changeover counts for the new occurrence and not the
// ended one. The account is not saved after the count.
void GameServer::CountTournamentBattle(Account& account, BattleResult result) {
    EnterTournament(account);
    // The clock is read again here; if the occurrence ended since the line above, CountBattle's
    // window check rejects the battle.
    TournamentBook::CountBattle(*account.profile, result, TimeModule::GetTimestamp());
}

void GameServer::OnTournamentLeaderboard(Connection& connection, const PacketReq&) {
    // The client reads a leaderboard only from the leaderboard route: the tournament's standings
    // are answered there, the best run in the trophy column.
    Account& account = AccountOf(connection);
    if (EnterTournament(account))
        accounts_.Save(account);
    const auto& status = account.profile->tournamentStatus;
    GetLeaderboardResponse response;
    response.status = ResponseCode::Successfull;
    // Created even when no tournament is active, so the reply then carries an empty list rather
    // than none.
    response.LeaderboardItems.emplace();
    if (status && status->activeTournament) {
        std::vector<const PlayerProfile*> players;
        // Every account is passed in; Board drops those in another occurrence or without a counted
        // battle, except the asking player.
        for (const auto& [userId, other] : accounts_.All())
            players.push_back(&*other->profile);
        const std::vector<TournamentBook::Standing> board =
            TournamentBook::Board(players, *status->activeTournament, content_.tournamentRivals,
                                  TimeModule::GetTimestamp(), &*account.profile);
        // Walks the whole board, not just the part sent, to find the asking player's place: at
        // rank 120 they get their position although the list stops at 100.
        for (std::size_t i = 0; i < board.size(); ++i) {
            LeaderboardItem line(board[i].username, board[i].hid, board[i].recordHigh, board[i].xp);
            line.rank = static_cast<int>(i) + 1;
            // The copy must be taken before the line is moved into the list below.
            if (board[i].player == &*account.profile)
                response.CurrentPlayerPosition = line;
            if (i < kTournamentBoardLength)
                response.LeaderboardItems->push_back(std::move(line));
        }
    }
    ReplyRecord(connection, ServerRoutes::GetLeaderBoard, response);
}

}  // namespace Korvane::CxServer
