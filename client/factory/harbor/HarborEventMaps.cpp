/*
 * Picks the report term for an event or a found resource. Each call builds its own generator from
 * the seed, so the result depends on the arguments and the table alone. The number and order of
 * draws count too: an added draw would change the wording for the same seed.
 */
#include "client/factory/harbor/HarborEventMaps.h"

#include <charconv>

#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxClient {

using CxShared::IslandEventType;

std::string DrawTermVariant(const std::string& storedTerm, CxShared::Random& random) {
    const std::size_t cut = storedTerm.rfind('_');
    if (cut == std::string::npos)
        return storedTerm;
    int count = 0;
    const char* first = storedTerm.data() + cut + 1;
    const char* last = storedTerm.data() + storedTerm.size();
    const auto [end, error] = std::from_chars(first, last, count);
    // The check on `end` rejects a tail such as "3b", which from_chars alone would read as 3.
    if (error != std::errc{} || end != last || count < 1)
        return storedTerm;
    // The upper bound of Next is exclusive, hence the + 1: "A_B_5" draws 1 to 5.
    return storedTerm.substr(0, cut + 1) + std::to_string(random.Next(1, count + 1));
}

std::string SOFactoryHarborEventsMap::GetRandomTerm(IslandEventType type, int seed,
                                                    const CxShared::HarborShipMission& mission) const {
    CxShared::Random random(seed);
    if (type == IslandEventType::Empty) {
        if (random.NextDouble() < kIslandDescriptionChance) {
            const std::string island(CxShared::Serialization::Detail::EnumName(mission.islandType));
            return "Mission/IslandDesc/" + island + "/" + island + "_" +
                   std::to_string(random.Next(1, kIslandDescriptions + 1));
        }
        // Reached only when the island draw failed, so a ship text comes up in 0.6 x 0.35 = 0.21
        // of the cases and the table's own term in 0.39.
        if (random.NextDouble() < kShipDescriptionChance) {
            const std::string ship(CxShared::Serialization::Detail::EnumName(mission.shipType));
            return "Mission/ShipDesc/" + ship + "/" + ship + "_" +
                   std::to_string(random.Next(1, kShipDescriptions + 1));
        }
    }
    return DrawTermVariant(GetValue(type).LocalizationKey, random);
}

std::string SOFactoryHarborResourceEventsMap::GetRandomTerm(CxShared::PartType type, int seed) const {
    CxShared::Random random(seed);
    return DrawTermVariant(GetValue(type).LocalizationKey, random);
}

}  // namespace Korvane::CxClient
