/*
 * Decides whether keys alone, or keys topped up with gems, pay a chest's price.
 */
#include "client/menu/chests/ChestOpenOffer.h"

#include <charconv>
#include <cmath>

namespace Korvane::CxClient {

ChestOpenOffer ChestOpenOffer::For(int keys, int gem, float gemToKeyRatio, int price) {
    ChestOpenOffer offer;
    offer.price = price;
    offer.keysSuffice = keys >= price;
    if (offer.keysSuffice)
        return offer;
    // Only whole keys count: 20 gems at 2.5 per key buy 8, which with 3 keys cover a price of 10.
    // The 7 missing keys then cost 17.5 gems.
    const float keysFromGems = std::floor(static_cast<float>(gem) / gemToKeyRatio);
    offer.gemsCover = keysFromGems + static_cast<float>(keys) >= static_cast<float>(price);
    if (offer.gemsCover) {
        const float gems = gemToKeyRatio * static_cast<float>(price - keys);
        // The shortest text that reads back as the same float: "200", "62.5".
        char text[32];
        const std::to_chars_result written = std::to_chars(text, text + sizeof text, gems);
        // to_chars writes no terminating zero, so the end comes from its result.
        offer.requiredGemText.assign(text, written.ptr);
    }
    return offer;
}

}  // namespace Korvane::CxClient
