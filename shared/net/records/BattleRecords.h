#pragma once
// Bodies of the battle routes: start, cancel, end, validation, emotes.

#include <optional>
#include <string>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/ResponseCode.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

enum class GameMode : int {
    PVP = 0,
    PVE = 1,
    Tutorial_1 = 2,
    Tutorial_2 = 3,
    Tutorial_3 = 4,
    Tutorial_4 = 5,
    Tournament = 6
};
CX_ENUM(GameMode, PVP, PVE, Tutorial_1, Tutorial_2, Tutorial_3, Tutorial_4, Tournament)

enum class BattleResult : int { Win = 0, Lose = 1, Draw = 2, Desynch = 3, InGame = 4 };
CX_ENUM(BattleResult, Win, Lose, Draw, Desynch, InGame)

struct StartBattleRequest {
    int deckId = 0;
    GameMode mode{};

    CX_RECORD(StartBattleRequest, deckId, mode)
};

struct StartBattleResponse {
    ResponseCode status{};
    std::optional<PlayerProfile> yourProfile;
    std::optional<PlayerProfile> theirProfile;
    GameMode mode{};
    bool inRecoveryMode = false;  // the battle is being rejoined
    // The receiver's side in the battle's fixed frame: 0 for the player the start lists first
    // (and against the bot), 1 for the other. Both clients simulate the battle in that frame.
    int side = 0;

    CX_RECORD(StartBattleResponse, status, yourProfile, theirProfile, mode, inRecoveryMode, side)
};

struct DontStartBattleRequest {
    CX_RECORD(DontStartBattleRequest)
};

struct DontStartBattleResponse {
    CX_RECORD(DontStartBattleResponse)
};

struct RecoverBattleRequest {
    CX_RECORD(RecoverBattleRequest)
};

struct BattleEndRequest {
    BattleResult result{};
    GameMode gameMode{};
    int gainedCrowns = 0;
    int lostCrowns = 0;

    CX_RECORD(BattleEndRequest, result, gameMode, gainedCrowns, lostCrowns)
};

struct BattleEndResponse {
    BattleResult battleResult{};
    int trophyReward = 0;
    int coinReward = 0;
    ChestType chestReward{};

    CX_RECORD(BattleEndResponse, battleResult, trophyReward, coinReward, chestReward)
};

// The server asks a client for its result of a battle.
struct BattleValidationRequest {
    std::optional<std::string> battleId;

    CX_RECORD(BattleValidationRequest, battleId)
};

struct BattleValidationResponse {
    BattleResult battleResult{};
    std::optional<std::string> battleId;  // the id from the request
    int gainedCrowns = 0;
    int lostCrowns = 0;

    CX_RECORD(BattleValidationResponse, battleResult, battleId, gainedCrowns, lostCrowns)
};

struct BattleEmote {
    std::optional<std::string> emoteCode;

    CX_RECORD(BattleEmote, emoteCode)
};

struct CreateWeaponRequest {
    WeaponType type{};

    CX_RECORD(CreateWeaponRequest, type)
};

}  // namespace Korvane::CxShared
