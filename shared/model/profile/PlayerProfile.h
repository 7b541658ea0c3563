#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/factory/FactoryStatus.h"
#include "shared/model/factory/Part.h"
#include "shared/model/profile/Chest.h"
#include "shared/model/profile/Item.h"
#include "shared/model/profile/LinkedAccount.h"
#include "shared/model/profile/ProfileBattlePassData.h"
#include "shared/model/profile/ProfileDailyTaskData.h"
#include "shared/model/profile/ProfileOffers.h"
#include "shared/model/profile/ProfilePiggyBank.h"
#include "shared/model/profile/RewardEntry.h"
#include "shared/model/profile/Tournament.h"
#include "shared/model/profile/WeaponStat.h"
#include "shared/model/shop/ShopItem.h"
#include "shared/serialization/Array.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The player record shared with the game server. The server owns the authoritative copy; the
// client changes its own copy only through the named commands. Time stamps are ms since 1970 UTC.
struct PlayerProfile {
    int profileVersion = 0;          // layout version, set by the server
    std::optional<std::string> hid;  // public identifier, shown with a leading "#"
    std::optional<std::string> username;
    std::optional<std::string> bio;
    std::optional<std::string> abTestGroup;
    std::optional<std::string> avatarId;
    std::optional<std::vector<WeaponStat>> weaponsUsageCount;  // at most one entry per kind
    int trophy = 0;
    int level = 0;  // as stored by the server; the displayed level comes from xp
    int xp = 0;
    std::optional<std::vector<LinkedAccount>> linkedAccounts;
    std::optional<ProfileBattlePassData> battlePassData;
    std::optional<ProfileDailyTaskPanelData> dailyTaskPanelData;
    int coin = 0;
    int gem = 0;
    std::optional<std::vector<Chest>> chests;  // the chest slots
    int keys = 0;
    double keysUpdateTimestamp = 0;  // from which the next key is counted
    double registerTime = 0;
    double lastLogin = 0;  // part of the chest-roll seed
    int winLoseDifference = 0;
    int winStreak = 0;
    int winStreakRecord = 0;
    int numBattles = 0;
    int numBotBattles = 0;
    int numWins = 0;
    int maxTrophy = 0;
    int numBattleCoinsRemained = 0;
    int numDesynchs = 0;
    std::optional<std::vector<std::string>> achievements;
    std::optional<std::vector<Item>> items;  // owned cards, at most one per WeaponType
    std::optional<std::vector<Part>> parts;  // owned parts, at most one stack per PartType
    int selectedDeck = 0;
    std::optional<Array<std::vector<WeaponType>>> decks;  // card kinds in slot order
    std::optional<FactoryStatus> factoryStatus;
    std::optional<TournamentStatus> tournamentStatus;
    std::optional<std::vector<RewardEntry>> unconsumedRewards;
    std::optional<std::vector<ShopItem>> dailyDeals;
    bool shopGemPurchased = false;
    int currentTutorialStep = 0;       // index into the tutorial steps
    int lastReceivedTrophyReward = 0;  // absolute trophy position of the last trophy-road prize
    bool sendLog = false;              // whether the client uploads its stored log
    std::optional<ProfileOffers> offers;
    std::optional<ProfilePiggyBank> piggyBank;
    // Superseded by the crown members of battlePassData; still carried.
    int crown = 0;
    int totalGainedCrowns = 0;
    int totalLostCrowns = 0;
    int crownChest = 0;

    CX_RECORD(PlayerProfile, profileVersion, hid, username, bio, abTestGroup, avatarId, weaponsUsageCount,
              trophy, level, xp, linkedAccounts, battlePassData, dailyTaskPanelData, coin, gem, chests, keys,
              keysUpdateTimestamp, registerTime, lastLogin, winLoseDifference, winStreak, winStreakRecord,
              numBattles, numBotBattles, numWins, maxTrophy, numBattleCoinsRemained, numDesynchs,
              achievements, items, parts, selectedDeck, decks, factoryStatus, tournamentStatus,
              unconsumedRewards, dailyDeals, shopGemPurchased, currentTutorialStep, lastReceivedTrophyReward,
              sendLog, offers, piggyBank, crown, totalGainedCrowns, totalLostCrowns, crownChest)
};

}  // namespace Korvane::CxShared
