/*
 * Fills the shop's widgets from package data and plays their reaction to a purchase. Set stores
 * the package and writes the common texts, then calls SetImplementation, where each kind of widget
 * adds its own picture, amount or animation state. The Purchased... methods run later, on the
 * onPurchase event, and change only the look: the stored Data stays as it was. A few widgets fill
 * themselves in Start from the cached profile or configuration instead.
 */
#include "client/collection/shop/ShopItems.h"

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "client/collection/shop/PurchaseDialogue.h"
#include "client/collection/shop/PurchaseHandlers.h"
#include "client/collection/shop/ShopSprites.h"
#include "client/collection/shop/ShopView.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::UI::Shop {

using CxShared::RewardType;
using CxShared::UXStoreGroupEnum;
using Utility::Utilities;
using Utility::Cache::KCache;

std::string TranslateTerm(Engine::GameEngine& engine, const std::string& key) {
    Engine::Presentation* presentation = Engine::Presentation::Of(engine);
    return presentation ? presentation->Texts().Get(key) : key;
}

// The pointer leads into the item's own list, so it is valid only while that item lives and its
// list is unchanged.
const CxShared::RewardEntry* FirstReward(const CxShared::ShopItem& item) {
    return item.RewardEntry && !item.RewardEntry->empty() ? &(*item.RewardEntry)[0] : nullptr;
}

namespace {
int FirstAmount(const CxShared::ShopItem& item) {
    const CxShared::RewardEntry* first = FirstReward(item);
    return first ? first->Amount : 0;
}
}  // namespace

void ShopUIItem::Set(const CxShared::ShopItem& data) {
    // Stored first because GetLocalizationKey and SetImplementation take no arguments and read the
    // package from here.
    Data = data;
    SetPackageType(data.PackageType.value_or(std::string()));
    if (Engine::UiText* price = txtPrice.Get())
        price->SetText(Utilities::GetTextWithCurrencyImage(data));
    if (Engine::LocalizedLabel* name = txtName.Get()) {
        const std::string key = GetLocalizationKey();
        // An empty key hides the name label instead of looking up an empty term.
        name->GetGameObject().SetActive(!key.empty());
        if (!key.empty())
            name->SetTerm(key);
    }
    SetImplementation();
}

void ShopUIItem::OpenPurchaseDialogue() {
    UIComponent* dialogue = purchaseDialogue.Get();
    // A missing template, or a screen without a PurchaseDialogue, ends the click with no effect.
    if (auto* open = dialogue ? dialogue->OpenAndGet<PurchaseDialogue>() : nullptr)
        open->Init(Data, previewTemplate);
}

// In a dialogue purchase this runs on the preview, not on the widget that was clicked, so the
// handler has to be set on the preview template as well.
void ShopUIItem::Purchase() {
    if (purchaseHandler)
        purchaseHandler->Purchase(Data);
}

std::string ShopUIItem::GetLocalizationKey() const {
    return Data.LocalizationKey.value_or(std::string());
}

void ShopUIItemCurrency::SetImplementation() {
    if (mapIconImages)
        SetSprite(imgIcon, mapIconImages->GetValue(Data.Icon.value_or(std::string())));
    if (Engine::UiText* text = txtAmount.Get())
        text->SetText(Utilities::GetAmountTextWithX(FirstAmount(Data)));
}

void ShopUIItemBattlePass::Start() {
    const auto& store = KCache::ShopConfig().Value();
    if (!store || !store->ShopItem)
        return;
    for (const CxShared::ShopItem& item : *store->ShopItem) {
        if (item.UXStoreGroup == UXStoreGroupEnum::BattlePass) {
            // This widget is not built by CreateShopItem, so it registers itself with the view.
            // Set comes first so that it carries its package type by then.
            Set(item);
            if (ShopView* view = ShopView::_())
                view->AddItem(this);
            return;
        }
    }
}

void ShopUIItemDailyDealBase::SetImplementation() {
    Engine::Animator* animator = _animator.Get();
    // A negative price marks a deal already bought: -1 shows the bought look, while 0 (free) and
    // 50 show the deal as open.
    if (animator && animator->HasParameter(_aniParamPurchased))
        animator->SetBool(_aniParamPurchased, Data.Price < 0);
}

void ShopUIItemDailyDealBase::PurchasedShowAnimation() {
    Engine::Animator* animator = _animator.Get();
    if (animator && animator->HasParameter(_aniParamPurchaseEntrance))
        animator->SetTrigger(_aniParamPurchaseEntrance);
    // Data still holds the old price after the purchase, so without this the widget would go on
    // opening the dialogue for a bought deal.
    if (auto* button = GetGameObject().GetComponent<Engine::Button>())
        button->SetInteractable(false);
}

// The name comes from the card itself, not from the package's own key. With no reward or no card
// widget the key is empty and Set hides the label.
std::string ShopUIItemDailyDealCard::GetLocalizationKey() const {
    const CxShared::RewardEntry* first = FirstReward(Data);
    const Card::CardUI* card = cardUi.Get();
    return first && card ? card->GetNameLocalizationKey(first->CardType) : std::string();
}

void ShopUIItemDailyDealCard::SetImplementation() {
    ShopUIItemDailyDealBase::SetImplementation();
    const CxShared::RewardEntry* first = FirstReward(Data);
    const auto& profile = KCache::OurProfile().Value();
    if (Card::CardUI* card = cardUi.Get(); card && first && profile)
        card->Set(first->CardType, *profile);
    if (Engine::UiText* text = txtAddingCount.Get())
        text->SetText("+" + std::to_string(FirstAmount(Data)));
}

// Reads the profile when the event arrives, after the soft-currency handler has applied its
// claims, so the bar runs to the new count.
void ShopUIItemDailyDealCard::PurchasedFillBar() {
    const CxShared::RewardEntry* first = FirstReward(Data);
    const auto& profile = KCache::OurProfile().Value();
    if (Card::CardUI* card = cardUi.Get(); card && first && profile)
        card->SetCardAmountWithAnimation(first->CardType, *profile);
}

std::string ShopUIItemDailyDealCurrency::GetLocalizationKey() const {
    const CxShared::RewardEntry* first = FirstReward(Data);
    if (first && first->RewardType == RewardType::Gem)
        return localizationKeyGem;
    if (first && first->RewardType == RewardType::Coin)
        return localizationKeyCoin;
    return {};
}

void ShopUIItemDailyDealCurrency::SetImplementation() {
    ShopUIItemDailyDealBase::SetImplementation();
    const CxShared::RewardEntry* first = FirstReward(Data);
    // Other reward types leave the picture as the template has it.
    if (first && first->RewardType == RewardType::Gem)
        SetSprite(image, imgGem);
    else if (first && first->RewardType == RewardType::Coin)
        SetSprite(image, imgCoin);
    if (Engine::UiText* text = amount.Get())
        text->SetText("x" + std::to_string(FirstAmount(Data)));
    if (Engine::GameObject* glow = freeItemGlow.Get())
        glow->SetActive(Data.Price == 0);
}

void ShopUIItemDailyDealCurrency::PurchasedHideFreeItemGlow() {
    if (Engine::GameObject* glow = freeItemGlow.Get())
        glow->SetActive(false);
}

void ShopUIItemDailyDealLocked::Start() {
    const auto& profile = KCache::OurProfile().Value();
    const auto& tree = KCache::GameParam().Value();
    Engine::LocalizedLabel* label = paramManager.Get();
    Engine::GameObject* parent = GetGameObject().Parent();
    if (!profile || !tree || !label || !parent)
        return;
    const int index = GetGameObject().GetTransform().GetSiblingIndex();
    // The last slot reads the player's level plus 3, and each slot before it one less. At level 5
    // with 6 children, index 3 gives 5 + 3 - 6 + 4 = 6 and index 5 gives 8. The siblings must all
    // be in place when this runs, or the child count shifts the result.
    const int value = CxShared::PlayerProfileEx::CalLevel(*profile, *tree) + index -
                      static_cast<int>(parent->ChildCount()) + 4;
    label->SetParam(param, std::to_string(value));
}

void ShopUIGemFirstPurchaseOffer::PurchasedHideIt() {
    if (Engine::GameObject* r = ribbon.Get())
        r->SetActive(false);
}

void ShopUIGemFirstPurchaseOffer::Start() {
    const auto& profile = KCache::OurProfile().Value();
    // Without a loaded profile the ribbon stays hidden, as it does after a first gem purchase.
    if (Engine::GameObject* r = ribbon.Get())
        r->SetActive(profile && !profile->shopGemPurchased);
    // The amount is read once, so the neighbouring widget must have been Set before this Start; a
    // package without rewards reads +0.
    if (Engine::UiText* text = textAmount.Get())
        text->SetText("+" + std::to_string(shopItem ? FirstAmount(shopItem->Data) : 0));
}

}  // namespace Korvane::CxClient::UI::Shop
