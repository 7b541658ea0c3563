/*
 * Resolves a harbor ship's stat in two steps, from the ship's own grade to the number that the
 * shared constants give this grade, and also draws random islands and selects the time boost.
 * Absent tables or keys raise std::out_of_range instead of passing for a value of 0.
 */
#include "shared/model/config/FactoryConfig.h"

#include <stdexcept>

#include "shared/model/config/GameParam.h"
#include "shared/random/RandomEx.h"

namespace Korvane::CxShared {

float FactoryConstants::GetShipStatValue(ShipStatType statType, StatValue statValue) const {
    if (!ship)
        throw std::out_of_range("FactoryConstants.ship is null");
    // The grade is the outer key and the stat the inner one, the reverse of the parameter order.
    const auto* grade = ship->Find(statValue);
    if (grade == nullptr)
        throw std::out_of_range("FactoryConstants.ship has no entry for the grade");
    const float* value = grade->Find(statType);
    if (value == nullptr)
        throw std::out_of_range("FactoryConstants.ship has no entry for the stat");
    return *value;
}

float ShipConfig::GetStatValue(const GameParam& gameParam, ShipStatType statType) const {
    if (!st)
        throw std::out_of_range("ShipConfig.st is null");
    const StatValue* grade = st->Find(statType);
    if (grade == nullptr)
        throw std::out_of_range("ShipConfig.st has no entry for the stat");
    if (!gameParam.factoryConfig || !gameParam.factoryConfig->constants) {
        throw std::out_of_range("GameParam.factoryConfig.constants is null");
    }
    // A ship whose stat s is graded h thus reads ship[h][s].
    return gameParam.factoryConfig->constants->GetShipStatValue(statType, *grade);
}

std::vector<HarborIslandType> FactoryConfig::GetRandomIslands(Random* rnd, int count) const {
    if (!islandConfig)
        throw std::out_of_range("FactoryConfig.islandConfig is null");
    // The pool holds the entries themselves, so a pick removes that entry and no equal twin.
    std::vector<const IslandConfig*> pool;
    pool.reserve(islandConfig->size());
    for (const IslandConfig& island : *islandConfig)
        pool.push_back(&island);
    std::vector<HarborIslandType> result;
    for (const IslandConfig* island : RandomEx::GetRandomMembers(pool, count, rnd)) {
        // Only entries are distinct: two entries sharing the same t can both be picked and repeat
        // that type.
        result.push_back(island->t);
    }
    return result;
}

float FactoryConfig::GetSpeedBoost(bool isTurbo) const {
    if (!constants)
        throw std::out_of_range("FactoryConfig.constants is null");
    // With shipsTimeBoost 2, turbo gives 6; used as a divisor, it turns 60 minutes into 10 instead
    // of 30.
    return isTurbo ? constants->shipsTimeBoost * 3.0f : constants->shipsTimeBoost;
}

}  // namespace Korvane::CxShared
