#pragma once
// The authored content the server plays with, read once at start from the assets folder: the
// configuration bundle of the login reply, the new player's record, the bot's record and the
// downloadable general configuration, and the server's own pools (daily tasks) and schedule (tournaments).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/profile/ProfileDailyTaskData.h"
#include "shared/model/profile/Tournament.h"
#include "shared/model/shop/OffersConfig.h"
#include "shared/model/shop/StoreConfig.h"

namespace Korvane::CxServer {

struct GameContent {
    CxShared::GameParam param;
    CxShared::StoreConfig store;
    CxShared::TutorialSteps steps;
    CxShared::OffersConfig offers;
    CxShared::PlayerProfile newPlayer;                          // every new account starts from a copy
    CxShared::PlayerProfile bot;                                // the built-in opponent and tutorial enemy
    std::vector<CxShared::ProfileDailyTaskData> dailyTaskPool;  // the tasks a day's three are drawn from
    std::vector<CxShared::Tournament> tournaments;              // each repeats from its first window
    std::vector<std::string> tournamentRivals;                  // the seeded rivals of every tournament
    // The login reply's GameConfig, compact JSON made once, up to the offer catalogue, which each
    // login writes with the special events' windows of the moment (and the closing brace).
    std::string gameConfigJsonWithoutOffers;
    std::string generalConfigJson;  // served on the file port as GeneralConfig.json
    std::string welcomeJson;        // the Welcome body: the versions of the general configuration
    // The pictures the file port serves below kImagePath (offer thumbnails and banners), by their
    // path relative to the image folder, read whole at start.
    std::shared_ptr<const std::map<std::string, std::string>> images;

    // Throws std::runtime_error naming the file that is missing or does not read.
    static GameContent Load(const std::filesystem::path& assetsDir);

    // The content found from the executable's place, for a server started without --assets.
    static std::filesystem::path DefaultAssetsDir();

    // Points the configuration's image base at `base` (the clients put it before each picture's
    // path) and writes the login reply's configuration again.
    void SetImageBase(std::string base);
};

// Where the downloadable general configuration lives below the assets folder.
inline constexpr const char* kGeneralConfigAsset = "ServerDefaultValues/GeneralConfig.json";
// The folder of the pictures the file port serves, and the path they are served under.
inline constexpr const char* kImageAsset = "ImageServer";
inline constexpr const char* kImagePath = "/images/";

}  // namespace Korvane::CxServer
