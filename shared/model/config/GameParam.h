#pragma once
// The configuration tree. The server sends it once per login; readers share it read-only.
// The lists items, pirates, crews and requiredForUpgrade are positional: entry i belongs to the
// enum value i (rarity - 1 for requiredForUpgrade).

#include <optional>
#include <string>
#include <vector>

#include "shared/model/config/ArenaConfig.h"
#include "shared/model/config/BattlePassConfig.h"
#include "shared/model/config/BattleSettings.h"
#include "shared/model/config/ChestConfig.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/ConversionRate.h"
#include "shared/model/config/CrewConfig.h"
#include "shared/model/config/DailyTaskConfig.h"
#include "shared/model/config/FactoryConfig.h"
#include "shared/model/config/ItemConfig.h"
#include "shared/model/config/PiggyBankConfig.h"
#include "shared/model/config/PirateConfig.h"
#include "shared/model/config/Point.h"
#include "shared/model/config/RequiredForUpgrade.h"
#include "shared/model/config/ShipSlotMap.h"
#include "shared/serialization/Array.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct GameParam {
    std::optional<std::string> cdnBaseUrl;             // put in front of downloadable image names
    std::optional<std::vector<ItemConfig>> items;      // by WeaponType
    std::optional<std::vector<PirateConfig>> pirates;  // by PirateType
    std::optional<Array<CrewConfig>> crews;            // by CrewType
    std::optional<std::vector<int>> shipMap;
    std::optional<std::vector<Point>> pirateRoutePointsOurs;
    std::optional<std::vector<Point>> pirateRoutePointsTheirs;
    std::optional<std::vector<RequiredForUpgrade>> requiredForUpgrade;  // by rarity - 1
    std::optional<ShipSlotMap> shipSlotMap;
    std::optional<std::vector<int>> requiredXPForLevels;
    std::optional<std::vector<int>> gainedXPForUpgradeLevels;  // by card level
    float gemToKeyRatio = 0;
    float healthRegenerationFactor = 0;
    std::optional<std::vector<TimePaceSegment>> timePace;
    std::optional<ConversionRate> ResourceConversionRate;
    std::optional<std::vector<ChestConfig>> chestConfigs;
    std::optional<Array<ArenaConfig>> arenaConfig;  // in trophy order
    std::optional<DeckConfig> deckConfig;
    std::optional<BotConfig> botConfig;
    std::optional<FactoryConfig> factoryConfig;
    std::optional<BattlePassConfig> battlePass;
    std::optional<DailyTaskConfig> dailyTaskConfig;
    std::optional<ExtraConfigs> extraConfigs;
    std::optional<PiggyBankConfig> piggyBank;
    std::optional<std::vector<std::string>> avatarIds;  // the avatars a player may choose

    // Entries of the positional lists. A missing list or an index outside it raises
    // std::out_of_range and changes nothing.
    const ItemConfig& GetItemConfig(WeaponType type) const;
    const PirateConfig& GetPirateConfig(PirateType type) const;
    const CrewConfig& GetCrewConfig(CrewType type) const;
    const RequiredForUpgrade& GetRequiredForUpgrade(RarityType rarity) const;

    // False for Base and BaseTower; otherwise true for All without reading the items, else
    // whether the item's class is targetClass.
    bool MatchClass(WeaponType type, ItemClass targetClass) const;

    CX_RECORD(GameParam, cdnBaseUrl, items, pirates, crews, shipMap, pirateRoutePointsOurs,
              pirateRoutePointsTheirs, requiredForUpgrade, shipSlotMap, requiredXPForLevels,
              gainedXPForUpgradeLevels, gemToKeyRatio, healthRegenerationFactor, timePace,
              ResourceConversionRate, chestConfigs, arenaConfig, deckConfig, botConfig, factoryConfig,
              battlePass, dailyTaskConfig, extraConfigs, piggyBank, avatarIds)
};
CX_COMPILED_MAPPING(GameParam)

}  // namespace Korvane::CxShared
