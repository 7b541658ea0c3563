#pragma once
// A button that opens the shop screen and scrolls it to a section.

#include "engine/scene/Component.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::CxClient {
class SOTutorialEventHandler;
}

namespace Korvane::CxClient::UI::Shop {

class ShopOpener : public Engine::Component {
public:
    CxShared::UXStoreGroupEnum currency = CxShared::UXStoreGroupEnum::None;
    bool hideInTutorial = false;
    const SOTutorialEventHandler* tutorial = nullptr;

    // Opens the shop through the screen references; nothing when the shop cannot be opened.
    void OpenShop();

protected:
    void Start() override;
};

}  // namespace Korvane::CxClient::UI::Shop
