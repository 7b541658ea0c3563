/*
 * Describes a tournament and the player's record in it. TournamentStatus holds the running and
 * summed results and embeds the active Tournament, whose timestamps decide whether it is open.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/Prize.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The deck modes 1 to 4 repeat at a distance of 4 for SelectedHero and 8 for UltraHero:
// OwnDeckSameLevel is 2, 6 and 10. ChooseForOpponent stands outside this pattern.
enum class TournamentType : int {
    None = 0,
    OwnDeck = 1,
    OwnDeckSameLevel = 2,
    Random = 3,
    RandomMirror = 4,
    OwnDeckSelectedHero = 5,
    OwnDeckSameLevelSelectedHero = 6,
    RandomSelectedHero = 7,
    RandomMirrorSelectedHero = 8,
    OwnDeckUltraHero = 9,
    OwnDeckSameLevelUltraHero = 10,
    RandomUltraHero = 11,
    RandomMirrorUltraHero = 12,
    ChooseForOpponent = 13,
};
CX_ENUM(TournamentType, None, OwnDeck, OwnDeckSameLevel, Random, RandomMirror, OwnDeckSelectedHero,
        OwnDeckSameLevelSelectedHero, RandomSelectedHero, RandomMirrorSelectedHero, OwnDeckUltraHero,
        OwnDeckSameLevelUltraHero, RandomUltraHero, RandomMirrorUltraHero, ChooseForOpponent)

// The active tournament.
struct Tournament {
    std::optional<std::string> tournamentId;
    TournamentType type{};
    WeaponType selectedHero{};
    // Same unit and epoch as TimeModule::GetTimestamp(), which both bounds are compared with.
    double startTimestamp = 0;
    double endTimestamp = 0;
    std::optional<std::vector<Prize>> prizes;
    int cost = 0;  // gems to restart

    // Now lies strictly between the start and the end.
    bool IsInTournamentTimeRange() const;

    CX_RECORD(Tournament, tournamentId, type, selectedHero, startTimestamp, endTimestamp, prizes, cost)
};

// The player's tournament statistics and the active tournament.
struct TournamentStatus {
    int numParticipations = 0;
    int recordHigh = 0;
    int sumLoose = 0;
    int sumWin = 0;
    int playerXP = 0;
    int currentWin = 0;
    int currentLoose = 0;
    // Empty when there is no active tournament, so test it before use.
    std::optional<Tournament> activeTournament;

    CX_RECORD(TournamentStatus, numParticipations, recordHigh, sumLoose, sumWin, playerXP, currentWin,
              currentLoose, activeTournament)
};

}  // namespace Korvane::CxShared
