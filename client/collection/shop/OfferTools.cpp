/*
 * Joins two cached sources, the player's record and the offer catalogue, to tell which offers the
 * player holds and which packages are bought. The lookups differ only in the two member pointers
 * they hand to one shared search, which takes the state's ID from the record and copies the
 * matching entry out of the catalogue. Nothing is kept between calls, so an answer follows
 * whatever the cache holds at that moment. The image downloads build on the same lookups.
 */
#include "client/collection/shop/OfferTools.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "engine/core/GameEngine.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

using Utility::Cache::KCache;

namespace {

const CxShared::ProfileOffers* PlayerOffers() {
    const auto& profile = KCache::OurProfile().Value();
    return profile && profile->offers ? &*profile->offers : nullptr;
}

// The two member pointers pick the offer kind on each side, the player's state and the catalogue
// list. The config is written only on a match; after false it still holds whatever the caller had
// in it.
template <class Config>
bool FindOffer(const std::optional<CxShared::ProfileOfferData> CxShared::ProfileOffers::*state,
               const std::optional<std::vector<Config>> CxShared::OffersConfig::*list, Config& config) {
    const CxShared::ProfileOffers* offers = PlayerOffers();
    const auto& catalogue = KCache::OffersConfig().Value();
    if (!offers || !catalogue)
        return false;
    const std::optional<CxShared::ProfileOfferData>& mine = offers->*state;
    const std::optional<std::vector<Config>>& entries = (*catalogue).*list;
    // A state without an ID stops here, so it cannot be paired with a catalogue entry that lacks
    // one too.
    if (!mine || !mine->ID || !entries)
        return false;
    for (const Config& entry : *entries) {
        if (entry.Id == mine->ID) {
            config = entry;
            return true;
        }
    }
    return false;
}

void Download(Engine::GameEngine& engine, const std::optional<std::string>& url) {
    engine.Spawn(Utility::Utilities::DownloadImage(engine, url.value_or(std::string())));
}

}  // namespace

bool OfferTools::GetMyPersonalOffer(CxShared::OfferPersonalConfig& config) {
    return FindOffer(&CxShared::ProfileOffers::Personal, &CxShared::OffersConfig::Personal, config);
}

bool OfferTools::GetMySpecialEventOffer(CxShared::OfferSpecialEventConfig& config) {
    return FindOffer(&CxShared::ProfileOffers::SpecialEvent, &CxShared::OffersConfig::SpecialEvent, config);
}

bool OfferTools::GetMyArenaOffer(CxShared::OfferArenaPackConfig& config) {
    return FindOffer(&CxShared::ProfileOffers::ArenaPack, &CxShared::OffersConfig::ArenaPack, config);
}

bool OfferTools::GetMyStarterPackOffer(CxShared::OfferStarterPackConfig& config) {
    return FindOffer(&CxShared::ProfileOffers::StarterPack, &CxShared::OffersConfig::StarterPack, config);
}

// Reads the list inside the cached offer catalogue, so without a catalogue nothing counts as
// bought. The offer views use the answer to hide or mark packs, and Buy uses it to refuse a second
// purchase.
bool OfferTools::IsPurchased(std::string_view packageType) {
    const auto& catalogue = KCache::OffersConfig().Value();
    if (!catalogue || !catalogue->PurchasedPackages)
        return false;
    for (const std::string& bought : *catalogue->PurchasedPackages)
        if (bought == packageType)
            return true;
    return false;
}

// The arena offer takes no part: its view gets its picture from a sprite map, not from a download.
void OfferTools::DownloadRelatedImages(Engine::GameEngine& engine) {
    try {
        CxShared::OfferPersonalConfig personal;
        if (GetMyPersonalOffer(personal) && personal.Data) {
            Download(engine, personal.Data->ShopSpriteUrl);
            Download(engine, personal.Data->ThumbnailSpriteUrl);
        }
        CxShared::OfferSpecialEventConfig special;
        if (GetMySpecialEventOffer(special) && special.Data) {
            Download(engine, special.Data->ShopSpriteUrl);
            Download(engine, special.Data->ThumbnailSpriteUrl);
        }
        CxShared::OfferStarterPackConfig starter;
        if (GetMyStarterPackOffer(starter) && starter.Data) {
            Download(engine, starter.Data->ShopSpriteUrl);
            Download(engine, starter.Data->ThumbnailSpriteUrl);
        }
    } catch (const std::exception& error) {
        Utility::Log::Error(std::string("Downloading offer related images failed: ") + error.what(),
                            "OfferTool");
    }
}

}  // namespace Korvane::CxClient
