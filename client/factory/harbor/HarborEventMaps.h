#pragma once
// The editor tables of the harbor report: event kinds and found resources to their report terms.
// A stored term ends in "_" and its count N of numbered variants; the variant shown is drawn
// with the shared seeded generator, seeded from the event's time, so every device and every
// replay shows the same wording.

#include <string>
#include <string_view>
#include <vector>

#include "client/app/data/DataValueJson.h"
#include "client/app/data/SOMap.h"
#include "shared/model/config/PartType.h"
#include "shared/model/factory/FactoryEnums.h"
#include "shared/model/factory/HarborShipMission.h"
#include "shared/random/Random.h"

namespace Korvane::CxClient {

struct HarborEventItem {
    std::string LocalizationKey;
    std::vector<std::string> ExtraLocalizationKeys;  // not read
};

struct HarborResourceEventItem {
    std::string LocalizationKey;
};

// "A_B_N" -> "A_B_k" with k drawn from 1..N. A term whose last piece is no positive count is
// returned as it is (nothing to draw).
std::string DrawTermVariant(const std::string& storedTerm, CxShared::Random& random);

class SOFactoryHarborEventsMap : public SOMap<CxShared::IslandEventType, HarborEventItem> {
public:
    static constexpr std::string_view kAssetType = "SOFactoryHarborEventsMap";
    static constexpr double kIslandDescriptionChance = 0.4, kShipDescriptionChance = 0.35;
    static constexpr int kIslandDescriptions = 30, kShipDescriptions = 10;

    // An Empty event may instead read an island or ship description of the mission.
    std::string GetRandomTerm(CxShared::IslandEventType type, int seed,
                              const CxShared::HarborShipMission& mission) const;
};

class SOFactoryHarborResourceEventsMap : public SOMap<CxShared::PartType, HarborResourceEventItem> {
public:
    static constexpr std::string_view kAssetType = "SOFactoryHarborResourceEventsMap";

    std::string GetRandomTerm(CxShared::PartType type, int seed) const;
};

namespace DataJson {
template <>
struct Reader<HarborEventItem> {
    static HarborEventItem Read(const nlohmann::json& v) {
        HarborEventItem item{v.at("LocalizationKey").get<std::string>(), {}};
        if (auto it = v.find("ExtraLocalizationKeys"); it != v.end() && it->is_array())
            for (const auto& key : *it)
                item.ExtraLocalizationKeys.push_back(key.get<std::string>());
        return item;
    }
};
template <>
struct Reader<HarborResourceEventItem> {
    static HarborResourceEventItem Read(const nlohmann::json& v) {
        return {v.at("LocalizationKey").get<std::string>()};
    }
};
}  // namespace DataJson

}  // namespace Korvane::CxClient
