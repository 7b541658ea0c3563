#pragma once
// The card-craft list: for every owned card (but the base kinds) whose configuration names a
// recipe of two parts, the recipe, the player's stock of both parts and the copies it allows,
// most copies first.

#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/factory/CardCraftItem.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

// The entry of one card; false when its configuration has no usable recipe (fewer than two
// entries, or an amount per copy that is not positive).
bool MakeCardCraftItem(const CxShared::PlayerProfile& profile, const CxShared::ItemConfig& config,
                       CxShared::WeaponType type, CxShared::CardCraftItem& item);

std::vector<CxShared::CardCraftItem> CardCraftList(const CxShared::PlayerProfile& profile,
                                                   const CxShared::GameParam& param);

}  // namespace Korvane::CxClient
