#pragma once
// The server's rules for tournaments, on the schedule of the content and the player records:
// - Each tournament of the schedule repeats back to back from its first window: occurrence k runs
//   from start + k x (end - start) to the end of that; its id is the tournament's id, "#" and k.
//   The first tournament of the schedule that has started is the one running (the first one
//   before any has started, so the panel counts down to it).
// - A record is entered in the running occurrence when the server touches it: the run (wins and
//   losses), the best run and the occurrence's totals start from 0.
// - A tournament battle counts while the occurrence runs and the run has fewer than three losses:
//   a win adds to the run and may raise the best run, a loss adds a loss. A player takes part in
//   an occurrence from its first counted battle.
// - Standings: best run, then wins, then fewer losses, then hid. When an occurrence has ended,
//   each player who took part gets the prize of their rank (the last prize for a rank past the
//   list) as an unconsumed reward, once.
// - Seeded rivals (the content's names) take part in every occurrence beside the players and
//   rank with them: rival k of an occurrence draws, from a seed of the occurrence id and k, its
//   number of battles (3 to 15) and its chance to win one (0.2 to 0.8); its battles fall evenly
//   over the occurrence, the j-th of n at start + j x length / (n + 1), and it plays by the
//   players' rules (its run ends at the third loss). So the board fills as the week goes on, is
//   the same for everyone at the same moment, and is complete before the end.

#include <optional>
#include <string>
#include <vector>

#include "shared/model/config/Prize.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/profile/Tournament.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxServer::TournamentBook {

inline constexpr int kMaxLosses = 3;

// The occurrence of the schedule running at `nowMs`; nothing for an empty schedule or one whose
// windows are empty.
std::optional<CxShared::Tournament> Running(const std::vector<CxShared::Tournament>& schedule, double nowMs);

// Puts the record into `running` when it holds another occurrence; true when the record changed.
bool Enter(CxShared::PlayerProfile& profile, const CxShared::Tournament& running);

// Counts a tournament battle; true when it counted.
bool CountBattle(CxShared::PlayerProfile& profile, CxShared::BattleResult result, double nowMs);

bool TookPart(const CxShared::PlayerProfile& profile);

// One line of an occurrence's board: a player (`player` set) or a seeded rival.
struct Standing {
    std::string username, hid;
    int recordHigh = 0, wins = 0, losses = 0, xp = 0;
    const CxShared::PlayerProfile* player = nullptr;
};

inline constexpr int kRivalMinBattles = 3, kRivalMaxBattles = 15;

// The rivals of the occurrence as they stand at `nowMs`, one for each name.
std::vector<Standing> Rivals(const CxShared::Tournament& occurrence, const std::vector<std::string>& names,
                             double nowMs);

// The board of the occurrence at `nowMs`, best first: the rivals and the players who took part,
// and `shown` (the player asking) even before their first battle.
std::vector<Standing> Board(const std::vector<const CxShared::PlayerProfile*>& players,
                            const CxShared::Tournament& occurrence,
                            const std::vector<std::string>& rivalNames, double nowMs,
                            const CxShared::PlayerProfile* shown = nullptr);

// The prize of a rank (1 is the best); nothing when the tournament has no prizes.
std::optional<CxShared::Prize> PrizeOf(const CxShared::Tournament& tournament, int rank);

}  // namespace Korvane::CxServer::TournamentBook
