/*
 * Declares the lookup tables that need nothing beyond SOMap itself, one line per table. A local
 * macro turns each line into a class of its own, so two tables with the same key and value types
 * still cannot be mixed up. The behaviour comes from SOMap; a declaration here adds only the types
 * and the asset type name.
 */
#pragma once
// The key-value tables of the application foundation. Each is a data asset under
// assets/data/<class name>/.

#include <string>
#include <string_view>

#include "battle/display/ItemInfoStat.h"
#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMap.h"
#include "client/app/localization/LocalizedString.h"
#include "client/app/utility/PlayerProfileParameter.h"
#include "engine/render/Color.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::CxClient {

using CxShared::ItemClass;
using CxShared::RarityType;
using CxShared::RewardType;
using CxShared::ShopCurrency;
using CxShared::WeaponType;
using DeckSelectionV2::InfoPanel::ItemInfoStat;

// Stringizing NAME keeps kAssetType equal to the class name, so renaming a class also changes its
// asset type. For example, the SOMapSpriteID line yields a class derived from SOMap<std::string,
// SpriteReference> whose kAssetType is "SOMapSpriteID". The body ends without a semicolon because
// each use supplies it.
#define CX_SOMAP(NAME, KEY, VALUE)                            \
    class NAME : public SOMap<KEY, VALUE> {                   \
    public:                                                   \
        static constexpr std::string_view kAssetType = #NAME; \
    }

CX_SOMAP(SOMapColorRarity, RarityType, Engine::Color);
CX_SOMAP(SOMapLocalizeItemClass, ItemClass, Engine::LocalizedString);
CX_SOMAP(SOMapLocalizeItemStat, ItemInfoStat, Engine::LocalizedString);
CX_SOMAP(SOMapLocalizeProfileParameter, PlayerProfileParameter, Engine::LocalizedString);
CX_SOMAP(SOMapLocalizeRarity, RarityType, Engine::LocalizedString);
CX_SOMAP(SOMapLocalizeReward, RewardType, Engine::LocalizedString);
CX_SOMAP(SOMapLocalizeWeaponType, WeaponType, Engine::LocalizedString);
CX_SOMAP(SOMapTemplateString, std::string, TemplateReference);
CX_SOMAP(SOMapTemplateWeaponType, WeaponType, TemplateReference);
CX_SOMAP(SOMapRarityTemplate, RarityType, TemplateReference);
CX_SOMAP(SOMapSpriteCurrency, ShopCurrency, SpriteReference);
CX_SOMAP(SOMapSpriteID, std::string, SpriteReference);
CX_SOMAP(SOMapSpriteItemClass, ItemClass, SpriteReference);
CX_SOMAP(SOMapSpriteItemStat, ItemInfoStat, SpriteReference);
CX_SOMAP(SOMapSpriteRarity, RarityType, SpriteReference);
// Same key and value types as SOMapSpriteID, kept apart by class and asset type name.
CX_SOMAP(SOMapSpriteString, std::string, SpriteReference);
CX_SOMAP(SOMapSpriteWeaponType, WeaponType, SpriteReference);

#undef CX_SOMAP

}  // namespace Korvane::CxClient
