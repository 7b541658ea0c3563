// The authored content under assets/: every file, the record it holds, and the one text form
// the files are kept in, so that the formatter and the tests agree on both.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/profile/ProfileDailyTaskData.h"
#include "shared/model/profile/Tournament.h"
#include "shared/model/shop/OffersConfig.h"
#include "shared/model/shop/ShopItem.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/net/records/ProfileRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::Content {

// The client reads its default cache contents as "CacheDefaultValues/" and the entry's name;
// the server starts new players from OurProfile, plays its bot with EnemyProfile and sends
// GameParam, ShopConfig, TutorialSteps and OffersConfig as the login's configuration bundle.
inline constexpr std::string_view kOurProfile = "CacheDefaultValues/OurProfile.json";
inline constexpr std::string_view kEnemyProfile = "CacheDefaultValues/EnemyProfile.json";
inline constexpr std::string_view kGameParam = "CacheDefaultValues/GameParam.json";
inline constexpr std::string_view kTutorialSteps = "CacheDefaultValues/TutorialSteps.json";
inline constexpr std::string_view kShopConfig = "CacheDefaultValues/ShopConfig.json";
inline constexpr std::string_view kOffersConfig = "CacheDefaultValues/OffersConfig.json";
inline constexpr std::string_view kLeaderboardData = "CacheDefaultValues/LeaderboardData.json";
// Filled by the configuration download; an empty default makes the cache build a fresh record.
inline constexpr std::string_view kGeneralConfig = "CacheDefaultValues/GeneralConfig.json";
// The server's pool of daily deals; never part of the shop catalogue, whose entries are shared
// by every player.
inline constexpr std::string_view kDailyDealPool = "ServerDefaultValues/DailyDealPool.json";
// The server's pool of daily tasks: each day three of them are given to each player.
inline constexpr std::string_view kDailyTaskPool = "ServerDefaultValues/DailyTaskPool.json";
// The server's tournaments: each repeats back to back from its first window.
inline constexpr std::string_view kTournaments = "ServerDefaultValues/Tournaments.json";
// The names of the seeded rivals who take part in every tournament beside the players.
inline constexpr std::string_view kTournamentRivals = "ServerDefaultValues/TournamentRivals.json";

// Calls visit.template operator()<T>(path) for every file that holds a record.
template <class Visitor>
void ForEachRecordFile(Visitor&& visit) {
    visit.template operator()<PlayerProfile>(kOurProfile);
    visit.template operator()<PlayerProfile>(kEnemyProfile);
    visit.template operator()<GameParam>(kGameParam);
    visit.template operator()<TutorialSteps>(kTutorialSteps);
    visit.template operator()<StoreConfig>(kShopConfig);
    visit.template operator()<OffersConfig>(kOffersConfig);
    visit.template operator()<GetLeaderboardResponse>(kLeaderboardData);
    visit.template operator()<std::vector<ShopItem>>(kDailyDealPool);
    visit.template operator()<std::vector<ProfileDailyTaskData>>(kDailyTaskPool);
    visit.template operator()<std::vector<Tournament>>(kTournaments);
    visit.template operator()<std::vector<std::string>>(kTournamentRivals);
}

// The kept form: the shared model's own indented writing and one closing newline.
template <class T>
std::string CanonicalText(const T& value) {
    return Serialization::Serializer::ToJson(value, true) + "\n";
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Korvane::CxShared::Content
