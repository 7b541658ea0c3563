#include "client/collection/shop/ShopOpener.h"

#include "client/collection/shop/ShopScreenOpener.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::UI::Shop {

void ShopOpener::Start() {
    // Until the last tutorial battle is won the shop stays out of reach.
    if (hideInTutorial && tutorial && !tutorial->LastBattlePassed())
        GetGameObject().SetActive(false);
}

void ShopOpener::OpenShop() {
    OpenShopScreen(currency);
}

}  // namespace Korvane::CxClient::UI::Shop
