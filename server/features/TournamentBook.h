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

#include <optional>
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

// The records that took part in the occurrence `id`, best first.
std::vector<const CxShared::PlayerProfile*> Standings(
    const std::vector<const CxShared::PlayerProfile*>& players, const std::string& id);

// The prize of a rank (1 is the best); nothing when the tournament has no prizes.
std::optional<CxShared::Prize> PrizeOf(const CxShared::Tournament& tournament, int rank);

}  // namespace Korvane::CxServer::TournamentBook
