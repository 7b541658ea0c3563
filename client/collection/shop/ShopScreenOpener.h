#pragma once
// The way into the shop screen: the screen references' shop template opened and scrolled to a
// section. The information panel's opener goes to the coin packs (it sends a player there who lacks
// coins for an upgrade).

#include "client/collection/info/ItemInfoLinks.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::CxClient::UI::Shop {

class ShopView;

// The opened shop, scrolling to `section` (None: no scroll); null, logged, when there is no shop
// screen to open.
ShopView* OpenShopScreen(CxShared::UXStoreGroupEnum section);

class ShopScreenOpener final : public DeckSelectionV2::InfoPanel::IShopOpener {
public:
    void OpenShop() override { OpenShopScreen(CxShared::UXStoreGroupEnum::CoinGroup); }
};

}  // namespace Korvane::CxClient::UI::Shop
