#include "server/GameContent.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIo.h"
#include "shared/model/GameConfig.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"
#include "tools/content/ContentFiles.h"

namespace Korvane::CxServer {
namespace {

using CxShared::Serialization::Serializer;

constexpr std::size_t kMaxAssetBytes = 64 * 1024 * 1024;

std::string ReadAsset(const std::filesystem::path& assetsDir, std::string_view name) {
    std::string text;
    std::string error;
    if (!Engine::ReadFile(assetsDir / std::string(name), text, error, kMaxAssetBytes)) {
        throw std::runtime_error("cannot read " + std::string(name) + ": " + error);
    }
    return text;
}

template <class T>
T ReadRecord(const std::filesystem::path& assetsDir, std::string_view name) {
    const std::string text = ReadAsset(assetsDir, name);
    try {
        return Serializer::FromJson<T>(text);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string(name) + " does not read: " + error.what());
    }
}

// The Welcome body repeats the versions of the downloadable configuration; the client reads only
// the frame's id, so a configuration without them gives an empty greeting.
std::string WelcomeFrom(const nlohmann::json& general) {
    CxShared::WelcomeResponse welcome;
    if (general.contains("SoftUpdateVersion") && general["SoftUpdateVersion"].is_string()) {
        welcome.versionOptional = general["SoftUpdateVersion"].get<std::string>();
    }
    if (general.contains("ForceUpdateVersion") && general["ForceUpdateVersion"].is_string()) {
        welcome.versionForce = general["ForceUpdateVersion"].get<std::string>();
    }
    return Serializer::ToJson(welcome);
}

}  // namespace

GameContent GameContent::Load(const std::filesystem::path& assetsDir) {
    namespace Content = CxShared::Content;
    GameContent content;
    content.param = ReadRecord<CxShared::GameParam>(assetsDir, Content::kGameParam);
    content.store = ReadRecord<CxShared::StoreConfig>(assetsDir, Content::kShopConfig);
    content.steps = ReadRecord<CxShared::TutorialSteps>(assetsDir, Content::kTutorialSteps);
    content.offers = ReadRecord<CxShared::OffersConfig>(assetsDir, Content::kOffersConfig);
    content.newPlayer = ReadRecord<CxShared::PlayerProfile>(assetsDir, Content::kOurProfile);
    content.bot = ReadRecord<CxShared::PlayerProfile>(assetsDir, Content::kEnemyProfile);
    content.dailyTaskPool =
        ReadRecord<std::vector<CxShared::ProfileDailyTaskData>>(assetsDir, Content::kDailyTaskPool);
    content.tournaments = ReadRecord<std::vector<CxShared::Tournament>>(assetsDir, Content::kTournaments);
    content.tournamentRivals = ReadRecord<std::vector<std::string>>(assetsDir, Content::kTournamentRivals);

    CxShared::GameConfig bundle;
    bundle.gameParam = content.param;
    bundle.StoreConfig = content.store;
    bundle.TutorialSteps = content.steps;
    // The catalogue is the bundle's last member: everything before it is written once.
    std::string bundleJson = Serializer::ToJson(bundle);
    constexpr std::string_view kNoOffers = "null}";
    if (!bundleJson.ends_with(kNoOffers))
        throw std::logic_error("the configuration bundle does not end with its offers");
    bundleJson.resize(bundleJson.size() - kNoOffers.size());
    content.gameConfigJsonWithoutOffers = std::move(bundleJson);

    content.generalConfigJson = ReadAsset(assetsDir, kGeneralConfigAsset);
    nlohmann::json general = nlohmann::json::parse(content.generalConfigJson, nullptr, false);
    if (general.is_discarded() || !general.is_object()) {
        throw std::runtime_error(std::string(kGeneralConfigAsset) + " is not a JSON object");
    }
    content.welcomeJson = WelcomeFrom(general);
    return content;
}

std::filesystem::path GameContent::DefaultAssetsDir() {
    return Engine::FindContentFolder();
}

}  // namespace Korvane::CxServer
