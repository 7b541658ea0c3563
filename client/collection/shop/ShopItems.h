#pragma once
// The shop's sellable widgets: one per package shown, each carrying the package type of what it
// sells so that a finished purchase reaches the right widget (ShopView::PackagePurchased).

#include <string>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMaps.h"
#include "client/collection/card/CardUI.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {
class UIComponent;
}

namespace Korvane::CxClient::UI::Shop {

class PurchaseHandler;

// The translation of a term in the engine's current language; the key itself without a presentation.
std::string TranslateTerm(Engine::GameEngine& engine, const std::string& key);

// The first reward entry of a package; null when it has none.
const CxShared::RewardEntry* FirstReward(const CxShared::ShopItem& item);

class ShopUIItemBase : public Engine::Component {
public:
    Engine::Event<> onPurchase;
    std::string PackageType;

    void SetPackageType(std::string packageType) { PackageType = std::move(packageType); }
    // The package was bought: the widget's handlers show it.
    void Purchased() { onPurchase.Invoke(); }
};

class ShopUIItem : public ShopUIItemBase {
public:
    TemplateReference previewTemplate;  // the widget shown in the purchase dialogue
    Engine::Ref<Engine::LocalizedLabel> txtName;
    Engine::Ref<Engine::UiText> txtPrice;
    const PurchaseHandler* purchaseHandler = nullptr;  // a data asset
    Engine::Ref<UIComponent> purchaseDialogue;         // the dialogue's screen template
    CxShared::ShopItem Data;

    void Set(const CxShared::ShopItem& data);
    // Opens the purchase dialogue's screen and fills it with this package and the preview template.
    void OpenPurchaseDialogue();
    // Hands the package to the purchase handler (none: nothing).
    void Purchase();
    virtual std::string GetLocalizationKey() const;

protected:
    virtual void SetImplementation() {}
};

// A coin or gem pack.
class ShopUIItemCurrency : public ShopUIItem {
public:
    Engine::Ref<Engine::UiImage> imgIcon;
    Engine::Ref<Engine::UiText> txtAmount;
    const SOMapSpriteString* mapIconImages = nullptr;

protected:
    void SetImplementation() override;
};

// The battle pass: fills itself with the catalogue's first battle-pass package when first shown.
class ShopUIItemBattlePass : public ShopUIItem {
protected:
    void Start() override;
};

class ShopUIItemDailyDealBase : public ShopUIItem {
public:
    Engine::Ref<Engine::Animator> _animator;
    std::string _aniParamPurchased = "Purchased";
    std::string _aniParamPurchaseEntrance = "Purchase_Entrance";

    // onPurchase handler: the entrance of the bought look; the click button goes off.
    void PurchasedShowAnimation();

protected:
    void SetImplementation() override;
};

class ShopUIItemDailyDealCard : public ShopUIItemDailyDealBase {
public:
    Engine::Ref<Card::CardUI> cardUi;
    Engine::Ref<Engine::UiText> txtAddingCount;

    std::string GetLocalizationKey() const override;
    // onPurchase handler: the card count rolls to what the player owns now.
    void PurchasedFillBar();

protected:
    void SetImplementation() override;
};

class ShopUIItemDailyDealCurrency : public ShopUIItemDailyDealBase {
public:
    Engine::Ref<Engine::UiImage> image;
    Engine::Ref<Engine::UiText> amount;
    Engine::Ref<Engine::GameObject> freeItemGlow;
    SpriteReference imgCoin, imgGem;
    std::string localizationKeyCoin, localizationKeyGem;

    std::string GetLocalizationKey() const override;
    // onPurchase handler.
    void PurchasedHideFreeItemGlow();

protected:
    void SetImplementation() override;
};

// A daily-deal slot not open yet, with the player level at which it opens.
class ShopUIItemDailyDealLocked : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> paramManager;
    std::string param = "LEVEL";

protected:
    void Start() override;
};

// The first-purchase ribbon beside a gem pack widget.
class ShopUIGemFirstPurchaseOffer : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> ribbon;
    Engine::Ref<Engine::UiText> textAmount;
    Engine::Ref<ShopUIItem> shopItem;

    // onPurchase handler.
    void PurchasedHideIt();

protected:
    void Start() override;
};

}  // namespace Korvane::CxClient::UI::Shop
