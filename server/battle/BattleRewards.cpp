/*
 * Applies one battle's result to a player's record and builds the reply that tells the client what
 * changed. Apply works in stages, each of which may end it: a battle without a valid result is
 * only counted, a tutorial battle adds crowns and perhaps a chest, and the rest go on to trophies,
 * streaks and coins. The record is changed in place and saving it is left to the caller.
 */
#include "server/battle/BattleRewards.h"

#include <algorithm>
#include <string>

#include "shared/rules/GameParamEx.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxServer {
namespace {

using namespace CxShared;

// Puts the chest into the first empty slot; None when every slot is taken.
ChestType GiveChest(PlayerProfile& profile, ChestType type) {
    // A record without a slot list gets no chest, just like one whose slots are full.
    if (!profile.chests)
        return ChestType::None;
    for (Chest& slot : *profile.chests) {
        if (slot.chestType == ChestType::None) {
            slot.chestType = type;
            return type;
        }
    }
    return ChestType::None;
}

// The coins of a battle win: a bronze chest's coins in the player's arena.
int WinCoins(const GameParam& param, const PlayerProfile& profile) {
    try {
        // A negative amount in the configuration counts as 0, so a win cannot cost coins.
        return std::max(
            0, GameParamEx::GetChestReward(param, profile, ChestType::Bronze, RewardType::Coin).amount);
    } catch (const std::exception&) {
        return 0;  // a configuration without a bronze chest pays no coins
    }
}

}  // namespace

bool BattleRewardRules::IsTutorial(GameMode mode) {
    return mode == GameMode::Tutorial_1 || mode == GameMode::Tutorial_2 || mode == GameMode::Tutorial_3 ||
           mode == GameMode::Tutorial_4;
}

BattleEndResponse BattleRewardRules::Apply(PlayerProfile& profile, const GameParam& param, GameMode mode,
                                           BattleResult result, int gainedCrowns, int lostCrowns,
                                           bool againstBot) {
    BattleEndResponse response;
    response.chestReward = ChestType::None;
    // Any other value, such as a battle still in progress, is treated as a desynchronised battle.
    if (result != BattleResult::Win && result != BattleResult::Lose && result != BattleResult::Draw) {
        result = BattleResult::Desynch;
    }
    response.battleResult = result;
    // Counted before the early returns, so desynchronised and tutorial battles are included.
    profile.numBattles += 1;
    if (againstBot)
        profile.numBotBattles += 1;
    if (result == BattleResult::Desynch) {
        profile.numDesynchs += 1;
        return response;
    }

    // The counts may come from a client's report, so they are bounded before they are added to the
    // totals: 7 becomes 3 and -1 becomes 0.
    gainedCrowns = std::clamp(gainedCrowns, 0, kMaxCrowns);
    lostCrowns = std::clamp(lostCrowns, 0, kMaxCrowns);
    if (profile.battlePassData) {
        profile.battlePassData->Crown += gainedCrowns;
        profile.battlePassData->TotalGainedCrowns += gainedCrowns;
        profile.battlePassData->TotalLostCrowns += lostCrowns;
    }

    // Returns before the switch, so a tutorial battle leaves trophies, wins and streaks alone; its
    // crowns have been added above.
    if (IsTutorial(mode)) {
        if (result == BattleResult::Win)
            response.chestReward = GiveChest(profile, ChestType::Tutorial);
        return response;
    }

    switch (result) {
        case BattleResult::Win: {
            // Worked out before the trophies rise, so the coins follow the record as it was when
            // the battle was won. The arena noted on the prize below uses the new trophy count.
            const int coins = WinCoins(param, profile);
            profile.numWins += 1;
            profile.winStreak += 1;
            // Has to follow the increment, or the record would lag one win behind.
            profile.winStreakRecord = std::max(profile.winStreakRecord, profile.winStreak);
            profile.winLoseDifference += 1;
            profile.trophy += kTrophiesForWin;
            profile.maxTrophy = std::max(profile.maxTrophy, profile.trophy);
            // The coins wait among the unconsumed rewards until the player claims them.
            if (coins > 0) {
                Prize prize;
                prize.Type = RewardType::Coin;
                prize.Value = std::to_string(coins);
                if (!profile.unconsumedRewards)
                    profile.unconsumedRewards.emplace();
                profile.unconsumedRewards->push_back(GameParamEx::Translate(
                    prize, RewardReason::Battle, GameParamEx::CalculateArena(param, profile.trophy)));
            }
            response.trophyReward = kTrophiesForWin;
            response.coinReward = coins;
            // With no free slot the reply says None and the rest of the win still counts.
            response.chestReward = GiveChest(profile, ChestType::Bronze);
            break;
        }
        case BattleResult::Lose: {
            // A player with 12 trophies loses 12, not 20, and the reply carries -12, the change
            // really made.
            const int lost = std::min(profile.trophy, kTrophiesForLoss);
            profile.winStreak = 0;
            profile.winLoseDifference -= 1;
            profile.trophy -= lost;
            response.trophyReward = -lost;
            break;
        }
        // Only a draw gets here: it ends the win streak and leaves trophies and the win-loss
        // difference as they are.
        default:
            profile.winStreak = 0;
            break;
    }
    return response;
}

}  // namespace Korvane::CxServer
