#pragma once
// The purchase dialogue of a coin- or gem-priced package: a preview of the package, its contents,
// its price, and the gems that would cover a coin shortfall. Confirming hands the package to the
// preview's purchase handler. One dialogue instance serves one opening and owns its preview.

#include "client/app/data/AssetReferences.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::CxClient {
class UIComponent;
}

namespace Korvane::CxClient::UI::Shop {

class ShopUIItem;

class PurchaseDialogue : public Engine::Component {
public:
    static constexpr const char* kPackNameParam = "SHOPSELECTEDPACKNAME";
    static constexpr const char* kNeededGemParam = "NEEDEDGEM";

    Engine::Ref<Engine::GameObject> previewParent, detailParent;
    Engine::Ref<UIComponent> selfObject;
    Engine::Ref<Engine::LocalizedLabel> txtPackageName;
    Engine::Ref<Engine::UiText> txtPrice;
    Engine::Ref<Engine::GameObject> txtNotEnoughResources;
    Engine::Ref<Engine::LocalizedLabel> txtGemToConvertCoin;
    Engine::Color colorRed = Engine::Color::Red();

    // Right after the dialogue screen was opened: a preview from the template, filled with the data.
    void Init(const CxShared::ShopItem& data, const TemplateReference& previewTemplate);
    void SetConversionText(const CxShared::ShopItem& data);
    // The confirm button.
    void Purchase();

    ShopUIItem* Preview() const { return _previewObject.Get(); }

private:
    Engine::Ref<ShopUIItem> _previewObject;
};

// The contents of a chest widget's preview: cards, coins and the guaranteed rarities.
class ShopUIItemDetail : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> targetObject;
    Engine::Ref<Engine::UiText> txtCardCount, txtCoinAmount;
    Engine::Ref<Engine::LocalizedLabel> txtRareCount, txtEpicCount, txtLegendaryCount;

    // Fills the texts from the chest's configuration and returns the part to move into the dialogue.
    Engine::GameObject* Fill();
};

}  // namespace Korvane::CxClient::UI::Shop
