#include "client/collection/shop/ShopScreenOpener.h"

#include "client/app/Logging.h"
#include "client/collection/shop/ShopView.h"
#include "client/ui/screens/UIComponentReferences.h"

namespace Korvane::CxClient::UI::Shop {

ShopView* OpenShopScreen(CxShared::UXStoreGroupEnum section) {
    UIComponentReferences* references = UIComponentReferences::_();
    ShopView* view = references ? references->Open<ShopView>() : nullptr;
    if (view == nullptr) {
        Utility::Log::Error("There is no shop screen to open", "Shop");
        return nullptr;
    }
    // The scroll runs on the screen, so it ends with it.
    view->StartRoutine(view->ScrollToItem(section));
    return view;
}

}  // namespace Korvane::CxClient::UI::Shop
