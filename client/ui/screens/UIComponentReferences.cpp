/*
 * Maps a screen type name to the template reference held for it; an unknown name or an unset
 * reference gives null, so Open opens nothing.
 */
#include "client/ui/screens/UIComponentReferences.h"

namespace Korvane::CxClient {

UIComponent* UIComponentReferences::TemplateFor(std::string_view screenType) const {
    if (screenType == "PanelChestOpen")
        return chestOpening.Get();
    if (screenType == "UnconsumedRewardsView")
        return unconsumedRewards.Get();
    if (screenType == "ConsumedRewardView")
        return consumedReward.Get();
    if (screenType == "ShopView")
        return shopView.Get();
    return nullptr;
}

}  // namespace Korvane::CxClient
