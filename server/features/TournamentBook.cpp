#include "server/features/TournamentBook.h"

#include <algorithm>
#include <cmath>

namespace Korvane::CxServer::TournamentBook {

using namespace CxShared;

std::optional<Tournament> Running(const std::vector<Tournament>& schedule, double nowMs) {
    std::optional<Tournament> chosen;
    for (const Tournament& first : schedule) {
        const double length = first.endTimestamp - first.startTimestamp;
        if (!(length > 0))
            continue;
        Tournament occurrence = first;
        const double k =
            nowMs < first.startTimestamp ? 0 : std::floor((nowMs - first.startTimestamp) / length);
        occurrence.startTimestamp = first.startTimestamp + k * length;
        occurrence.endTimestamp = occurrence.startTimestamp + length;
        occurrence.tournamentId =
            first.tournamentId.value_or("") + "#" + std::to_string(static_cast<long long>(k));
        if (nowMs >= first.startTimestamp)
            return occurrence;
        if (!chosen)
            chosen = occurrence;
    }
    return chosen;
}

bool Enter(PlayerProfile& profile, const Tournament& running) {
    if (!profile.tournamentStatus)
        profile.tournamentStatus.emplace();
    TournamentStatus& status = *profile.tournamentStatus;
    if (status.activeTournament && status.activeTournament->tournamentId == running.tournamentId)
        return false;
    status.activeTournament = running;
    status.currentWin = status.currentLoose = status.recordHigh = status.sumWin = status.sumLoose = 0;
    return true;
}

bool CountBattle(PlayerProfile& profile, BattleResult result, double nowMs) {
    if (!profile.tournamentStatus || !profile.tournamentStatus->activeTournament)
        return false;
    TournamentStatus& status = *profile.tournamentStatus;
    const Tournament& running = *status.activeTournament;
    if (!(running.startTimestamp < nowMs && nowMs < running.endTimestamp) ||
        status.currentLoose >= kMaxLosses) {
        return false;
    }
    if (result != BattleResult::Win && result != BattleResult::Lose)
        return false;
    if (!TookPart(profile))
        ++status.numParticipations;
    if (result == BattleResult::Win) {
        ++status.currentWin;
        ++status.sumWin;
        status.recordHigh = std::max(status.recordHigh, status.currentWin);
    } else {
        ++status.currentLoose;
        ++status.sumLoose;
    }
    return true;
}

bool TookPart(const PlayerProfile& profile) {
    return profile.tournamentStatus &&
           profile.tournamentStatus->sumWin + profile.tournamentStatus->sumLoose > 0;
}

std::vector<const PlayerProfile*> Standings(const std::vector<const PlayerProfile*>& players,
                                            const std::string& id) {
    std::vector<const PlayerProfile*> standings;
    for (const PlayerProfile* player : players) {
        const auto& status = player->tournamentStatus;
        if (status && status->activeTournament && status->activeTournament->tournamentId == id &&
            TookPart(*player)) {
            standings.push_back(player);
        }
    }
    std::sort(standings.begin(), standings.end(), [](const PlayerProfile* a, const PlayerProfile* b) {
        const TournamentStatus& x = *a->tournamentStatus;
        const TournamentStatus& y = *b->tournamentStatus;
        if (x.recordHigh != y.recordHigh)
            return x.recordHigh > y.recordHigh;
        if (x.sumWin != y.sumWin)
            return x.sumWin > y.sumWin;
        if (x.sumLoose != y.sumLoose)
            return x.sumLoose < y.sumLoose;
        return a->hid < b->hid;
    });
    return standings;
}

std::optional<Prize> PrizeOf(const Tournament& tournament, int rank) {
    if (!tournament.prizes || tournament.prizes->empty() || rank < 1)
        return std::nullopt;
    const std::size_t index = std::min(static_cast<std::size_t>(rank - 1), tournament.prizes->size() - 1);
    return (*tournament.prizes)[index];
}

}  // namespace Korvane::CxServer::TournamentBook
