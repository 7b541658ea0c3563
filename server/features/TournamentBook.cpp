/*
 * Turns a repeating schedule into one concrete occurrence, keeps a profile's counters for it, and
 * ranks profiles together with generated rivals. Enter copies the occurrence found by Running into
 * the profile, and CountBattle works on that stored copy, so it counts nothing before Enter. Board
 * picks the profiles whose stored id matches, adds the lines from Rivals and sorts; a line's
 * position is the rank for PrizeOf. No state is kept here between calls: the time is an argument
 * and the rivals are rebuilt from their seeds.
 */
#include "server/features/TournamentBook.h"

#include <algorithm>
#include <cmath>

#include "server/features/Seeds.h"
#include "shared/random/Random.h"

namespace Korvane::CxServer::TournamentBook {

using namespace CxShared;

std::optional<Tournament> Running(const std::vector<Tournament>& schedule, double nowMs) {
    std::optional<Tournament> chosen;
    for (const Tournament& first : schedule) {
        const double length = first.endTimestamp - first.startTimestamp;
        // Written as a negation so that a NaN length is skipped too; the division below needs a
        // positive length.
        if (!(length > 0))
            continue;
        Tournament occurrence = first;
        // For a window from 1000 to 1600 and nowMs 2300, k is floor(1300 / 600) = 2: the
        // occurrence runs from 2200 to 2800 and its id ends in "#2".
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
    // numParticipations is left out of the reset because it counts across occurrences.
    status.currentWin = status.currentLoose = status.recordHigh = status.sumWin = status.sumLoose = 0;
    return true;
}

bool CountBattle(PlayerProfile& profile, BattleResult result, double nowMs) {
    if (!profile.tournamentStatus || !profile.tournamentStatus->activeTournament)
        return false;
    TournamentStatus& status = *profile.tournamentStatus;
    const Tournament& running = *status.activeTournament;
    // Both ends are exclusive: a battle exactly at the start or the end does not count.
    if (!(running.startTimestamp < nowMs && nowMs < running.endTimestamp) ||
        status.currentLoose >= kMaxLosses) {
        return false;
    }
    if (result != BattleResult::Win && result != BattleResult::Lose)
        return false;
    // Must come before the counters change: TookPart is false only until the first counted battle,
    // so each occurrence adds one participation.
    if (!TookPart(profile))
        ++status.numParticipations;
    if (result == BattleResult::Win) {
        ++status.currentWin;
        ++status.sumWin;
        // A loss does not reset currentWin, so the run is the number of wins before the third
        // loss, not wins in a row.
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

namespace {

// std::sort needs a strict order, so lines equal in every field must give false.
bool Before(const Standing& a, const Standing& b) {
    if (a.recordHigh != b.recordHigh)
        return a.recordHigh > b.recordHigh;
    if (a.wins != b.wins)
        return a.wins > b.wins;
    if (a.losses != b.losses)
        return a.losses < b.losses;
    return a.hid < b.hid;
}

// A rival's tag: "R" and eight letters or digits from its seed, unlike any player's hid.
std::string RivalHid(std::int32_t seed) {
    static constexpr char kDigits[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string hid = "R";
    // Base 32, lowest digit first: seed 33 gives "RBBAAAAAA". Eight digits hold more than the
    // seed's 31 bits, so different seeds give different tags.
    auto value = static_cast<std::uint32_t>(seed);
    for (int k = 0; k < 8; ++k, value /= 32)
        hid += kDigits[value % 32];
    return hid;
}

}  // namespace

std::vector<Standing> Rivals(const Tournament& occurrence, const std::vector<std::string>& names,
                             double nowMs) {
    std::vector<Standing> rivals;
    const std::string id = occurrence.tournamentId.value_or("");
    const double length = occurrence.endTimestamp - occurrence.startTimestamp;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Each rival has its own generator, so adding a name at the end leaves the earlier rivals
        // unchanged.
        const std::int32_t seed = SeedOf(id, static_cast<std::int64_t>(k) + 1);
        Random rnd(seed);
        Standing rival;
        rival.username = names[k];
        rival.hid = RivalHid(seed);
        // The order of the draws is part of the result: moving or adding one changes rivals
        // already shown on a running board.
        const int battles = rnd.Next(kRivalMinBattles, kRivalMaxBattles + 1);
        const double winChance = 0.2 + 0.6 * rnd.NextDouble();
        rival.xp = rnd.Next(500, 20000);
        int run = 0;
        for (int j = 1; j <= battles && rival.losses < kMaxLosses; ++j) {
            const bool won = rnd.NextDouble() < winChance;
            // With length 600 and 5 battles they fall at 100, 200 and so on to 500 after the
            // start. A later nowMs replays the same battles and goes further.
            if (!(length > 0) || occurrence.startTimestamp + j * length / (battles + 1) > nowMs)
                break;
            if (won) {
                ++rival.wins;
                rival.recordHigh = std::max(rival.recordHigh, ++run);
            } else {
                ++rival.losses;
            }
        }
        rivals.push_back(std::move(rival));
    }
    return rivals;
}

std::vector<Standing> Board(const std::vector<const PlayerProfile*>& players, const Tournament& occurrence,
                            const std::vector<std::string>& rivalNames, double nowMs,
                            const PlayerProfile* shown) {
    std::vector<Standing> board = Rivals(occurrence, rivalNames, nowMs);
    const std::string& id = occurrence.tournamentId.value_or("");
    for (const PlayerProfile* player : players) {
        const auto& status = player->tournamentStatus;
        // A profile without an id never matches, even when the occurrence's missing id has become
        // an empty string.
        if (!status || !status->activeTournament || status->activeTournament->tournamentId != id)
            continue;
        if (!TookPart(*player) && player != shown)
            continue;
        Standing line;
        line.username = player->username.value_or("");
        line.hid = player->hid.value_or("");
        line.recordHigh = status->recordHigh;
        line.wins = status->sumWin;
        line.losses = status->sumLoose;
        line.xp = player->xp;
        // Borrowed pointer into the caller's profile, valid only while that profile stays in
        // place; callers compare it to recognise a player's line.
        line.player = player;
        board.push_back(std::move(line));
    }
    std::sort(board.begin(), board.end(), Before);
    return board;
}

std::optional<Prize> PrizeOf(const Tournament& tournament, int rank) {
    // A rank below 1 must be stopped here, since rank - 1 would wrap to a huge unsigned index and
    // yield the last prize.
    if (!tournament.prizes || tournament.prizes->empty() || rank < 1)
        return std::nullopt;
    const std::size_t index = std::min(static_cast<std::size_t>(rank - 1), tournament.prizes->size() - 1);
    return (*tournament.prizes)[index];
}

}  // namespace Korvane::CxServer::TournamentBook
