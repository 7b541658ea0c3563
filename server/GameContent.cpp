/*
 * Reads the authored records and the pictures from the assets folder into one GameContent, and
 * throws when a record is missing or does not parse. Load fills the records first, since the login
 * bundle is then built from three of them, and derives the welcome body from the general
 * configuration last. The bundle is kept as finished text, so a later change to a record in it
 * needs the text built again, as SetImageBase does.
 */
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
// The served pictures are held in memory: each and all together are bounded.
constexpr std::size_t kMaxImageBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxImagesBytes = 64 * 1024 * 1024;

std::string ReadAsset(const std::filesystem::path& assetsDir, std::string_view name) {
    std::string text;
    std::string error;
    if (!Engine::ReadFile(assetsDir / std::string(name), text, error, kMaxAssetBytes)) {
        throw std::runtime_error("cannot read " + std::string(name) + ": " + error);
    }
    return text;
}

// Any parse failure becomes a runtime_error that begins with the asset's name, which the parser's
// own message need not contain. The file is read outside the try, as ReadAsset's error already
// names it.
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
    // The key must be known to exist before operator[] is used on a const object, and get would
    // throw on a value that is not a string. Either case leaves the field at its default.
    if (general.contains("SoftUpdateVersion") && general["SoftUpdateVersion"].is_string()) {
        welcome.versionOptional = general["SoftUpdateVersion"].get<std::string>();
    }
    if (general.contains("ForceUpdateVersion") && general["ForceUpdateVersion"].is_string()) {
        welcome.versionForce = general["ForceUpdateVersion"].get<std::string>();
    }
    return Serializer::ToJson(welcome);
}

// Every regular file below the image folder by its path with forward slashes; none when there is
// no such folder. Links are not followed, so nothing outside the folder is served.
std::shared_ptr<const std::map<std::string, std::string>> ReadImages(const std::filesystem::path& assetsDir) {
    auto images = std::make_shared<std::map<std::string, std::string>>();
    const std::filesystem::path folder = assetsDir / kImageAsset;
    std::error_code ec;
    // With the error_code overload a missing folder gives an empty map and no exception.
    if (!std::filesystem::is_directory(folder, ec))
        return images;
    std::size_t total = 0;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // is_regular_file follows a link to its target, so a link to a file passes it and needs
        // the second test.
        if (!it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        // The key is the text FileServer looks up: ImageServer/shop/a.png is stored as
        // "shop/a.png".
        const std::string name = std::filesystem::relative(it->path(), folder, ec).generic_string();
        std::string bytes;
        std::string error;
        if (ec || !Engine::ReadFile(it->path(), bytes, error, kMaxImageBytes))
            throw std::runtime_error("cannot read the image " + it->path().string() + ": " + error);
        // The sum is checked after each read, so when it throws, memory holds at most one picture
        // more than the limit allows.
        total += bytes.size();
        if (total > kMaxImagesBytes)
            throw std::runtime_error(std::string("the pictures of ") + kImageAsset + " are larger than " +
                                     std::to_string(kMaxImagesBytes) + " bytes together");
        images->emplace(name, std::move(bytes));
    }
    // The loop ends after the last entry and also on a failed step; only ec tells the two apart.
    // Without this check a half-read folder would pass as complete.
    if (ec)
        throw std::runtime_error(std::string("cannot list ") + kImageAsset + ": " + ec.message());
    return images;
}

// The catalogue is the bundle's last member: everything before it is written once.
std::string BundleJsonWithoutOffers(const GameContent& content) {
    CxShared::GameConfig bundle;
    bundle.gameParam = content.param;
    bundle.StoreConfig = content.store;
    bundle.TutorialSteps = content.steps;
    std::string bundleJson = Serializer::ToJson(bundle);
    constexpr std::string_view kNoOffers = "null}";
    // The catalogue is left unset in the bundle, so it is written as null. Cutting the 5
    // characters of "null}" turns an ending like "key":null} into "key": and leaves the place
    // where a login writes the value and the brace. For this the catalogue must stay the last
    // member and nulls must be written out.
    if (!bundleJson.ends_with(kNoOffers))
        throw std::logic_error("the configuration bundle does not end with its offers");
    bundleJson.resize(bundleJson.size() - kNoOffers.size());
    return bundleJson;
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
    content.images = ReadImages(assetsDir);
    // Needs param, store and steps, which are filled above.
    content.gameConfigJsonWithoutOffers = BundleJsonWithoutOffers(content);

    // The text is served exactly as read; the parsed copy below is used only for the check and the
    // versions.
    content.generalConfigJson = ReadAsset(assetsDir, kGeneralConfigAsset);
    // With exceptions switched off, bad JSON gives a discarded value. The test below then covers
    // both that and valid JSON of another kind, such as an array.
    nlohmann::json general = nlohmann::json::parse(content.generalConfigJson, nullptr, false);
    if (general.is_discarded() || !general.is_object()) {
        throw std::runtime_error(std::string(kGeneralConfigAsset) + " is not a JSON object");
    }
    content.welcomeJson = WelcomeFrom(general);
    return content;
}

// GameServer takes the content by value, so a base set on the caller's object after that does not
// reach it.
void GameContent::SetImageBase(std::string base) {
    param.cdnBaseUrl = std::move(base);
    gameConfigJsonWithoutOffers = BundleJsonWithoutOffers(*this);
}

std::filesystem::path GameContent::DefaultAssetsDir() {
    return Engine::FindContentFolder();
}

}  // namespace Korvane::CxServer
