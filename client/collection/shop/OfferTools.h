#pragma once
// The player's current offer of each kind, matched between the player record's offer states and
// the cached offer catalogue, and whether a package was bought.

#include <string_view>

#include "shared/model/shop/OffersConfig.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

class OfferTools {
public:
    // True, with a copy of the first catalogue entry whose Id is the player's state ID; false when
    // the record has no offers, no state of that kind, or no entry carries its ID.
    static bool GetMyPersonalOffer(CxShared::OfferPersonalConfig& config);
    static bool GetMySpecialEventOffer(CxShared::OfferSpecialEventConfig& config);
    static bool GetMyArenaOffer(CxShared::OfferArenaPackConfig& config);
    static bool GetMyStarterPackOffer(CxShared::OfferStarterPackConfig& config);
    // Whether the catalogue's bought packages hold the package (ordinal comparison).
    static bool IsPurchased(std::string_view packageType);

    // Starts, without awaiting them, the downloads (into the image cache) of the shop picture and
    // then the thumbnail of the personal offer, the special event and the starter pack the player
    // holds. An error while starting them is logged and skips the rest.
    static void DownloadRelatedImages(Engine::GameEngine& engine);
};

}  // namespace Korvane::CxClient
