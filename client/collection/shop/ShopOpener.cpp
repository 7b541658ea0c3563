#include "client/collection/shop/ShopOpener.h"

#include "client/collection/shop/ShopView.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::UI::Shop {

void ShopOpener::Start() {
    // Until the last tutorial battle is won the shop stays out of reach.
    if (hideInTutorial && tutorial && !tutorial->LastBattlePassed())
        GetGameObject().SetActive(false);
}

void ShopOpener::OpenShop() {
    UIComponentReferences* references = UIComponentReferences::_();
    ShopView* view = references ? references->Open<ShopView>() : nullptr;
    if (view)
        StartRoutine(view->ScrollToItem(currency));
}

}  // namespace Korvane::CxClient::UI::Shop
