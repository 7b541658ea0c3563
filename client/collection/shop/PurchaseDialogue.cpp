/*
 * Shows a package chosen in the shop and, once confirmed, has it bought. Init comes first: it
 * creates the preview widget, keeps a reference to it, fills it, sets the price texts and moves
 * the preview's contents part into the dialogue. Purchase later works through that same preview,
 * whose own handler does the buying, and then closes the screen. Balances and chest contents are
 * read from the cached profile and game configuration during the call and are not followed
 * afterwards.
 */
#include "client/collection/shop/PurchaseDialogue.h"

#include <string>

#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "client/collection/shop/PurchaseHandlers.h"
#include "client/collection/shop/ShopItems.h"
#include "client/menu/rewards/RewardScreenTools.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/screens/UIComponent.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::Shop {

using CxShared::RarityType;
using CxShared::ShopCurrency;
using Utility::Utilities;
using Utility::Cache::KCache;

void PurchaseDialogue::Init(const CxShared::ShopItem& data, const TemplateReference& previewTemplate) {
    auto* preview = RewardScreenTools::InstantiateUnder<ShopUIItem>(GetEngine(), previewTemplate.address,
                                                                    previewParent.Get());
    // Without a widget the reference stays empty, so a later Purchase buys nothing and only closes
    // the screen and reports the task.
    if (!preview)
        return;
    _previewObject = preview;
    preview->GetTransform().SetLocalPosition({0, 0, 0});
    // Has to run before the steps below: GetLocalizationKey and Fill both read the Data that Set
    // stores.
    preview->Set(data);
    if (Engine::LocalizedLabel* name = txtPackageName.Get()) {
        name->SetParam(kPackNameParam, TranslateTerm(GetEngine(), preview->GetLocalizationKey()));
    }
    SetConversionText(data);
    if (auto* detail = preview->GetGameObject().GetComponent<ShopUIItemDetail>()) {
        Engine::GameObject* part = detail->Fill();
        if (part && detailParent) {
            part->GetTransform().SetParent(&detailParent->GetTransform(), false);
            part->GetTransform().SetLocalScale({1, 1, 1});
        }
    }
}

// A package at 500 coins with 380 owned is short by 120: those 120 are converted to gems, and the
// gem count replaces the coin price, in red if the gems do not cover it either. A package at 80
// gems with 50 owned keeps its price, in red, and shows the shortfall notice without the
// conversion line.
void PurchaseDialogue::SetConversionText(const CxShared::ShopItem& data) {
    const auto& profile = KCache::OurProfile().Value();
    // A profile that is not loaded counts as zero gems and coins, so a positive price in either
    // currency shows as short.
    const int gem = profile ? profile->gem : 0;
    const int coin = profile ? profile->coin : 0;
    const bool gemShort = data.Currency == ShopCurrency::Gem && gem < data.Price;
    const bool coinShort = data.Currency == ShopCurrency::Coin && coin < data.Price;
    if (Engine::GameObject* shortfall = txtNotEnoughResources.Get())
        shortfall->SetActive(gemShort || coinShort);
    if (Engine::LocalizedLabel* convert = txtGemToConvertCoin.Get())
        convert->GetGameObject().SetActive(coinShort);
    Engine::UiText* price = txtPrice.Get();
    if (price)
        price->SetText(Utilities::GetTextWithCurrencyImage(data));
    if (coinShort) {
        const auto& tree = KCache::GameParam().Value();
        const int needed = tree && tree->ResourceConversionRate
                               ? tree->ResourceConversionRate->ConvertCoinToGem(data.Price - coin)
                               : 0;
        if (Engine::LocalizedLabel* convert = txtGemToConvertCoin.Get())
            convert->SetParam(kNeededGemParam, std::to_string(needed));
        if (price) {
            price->SetText(Utilities::GetTextWithCurrencyImage(ShopCurrency::Gem) + std::to_string(needed));
            if (gem < needed)
                price->SetColor(colorRed);
        }
    }
    if (gemShort && price)
        price->SetColor(colorRed);
}

void PurchaseDialogue::Purchase() {
    // The preview belongs to this dialogue, so it must do its work before Close can take both
    // away.
    if (ShopUIItem* preview = _previewObject.Get())
        preview->Purchase();
    if (UIComponent* self = selfObject.Get())
        self->Close();  // this dialogue may be gone from here on
    DailyTaskListener::Report(CxShared::DailyTaskType::PurchaseShopItem);
}

// Reads the package from the ShopUIItem on the same object, so that widget must have been Set
// before.
Engine::GameObject* ShopUIItemDetail::Fill() {
    for (const auto& line : {txtRareCount, txtEpicCount, txtLegendaryCount})
        if (line)
            line->GetGameObject().SetActive(false);
    const auto* item = GetGameObject().GetComponent<ShopUIItem>();
    const CxShared::RewardEntry* first = item ? FirstReward(item->Data) : nullptr;
    const auto& tree = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    const CxShared::ChestConfig* config =
        first && tree ? CxShared::GameParamEx::GetConfig(*tree, first->ChestType) : nullptr;
    // A non-null config also proves that the tree is loaded, which the arena calculation below
    // relies on. On this early return the rarity lines stay hidden and the other texts keep what
    // they had.
    if (!config || !profile)
        return targetObject.Get();
    if (txtCardCount)
        txtCardCount->SetText("X" + std::to_string(config->totalCard));
    if (txtCoinAmount)
        txtCoinAmount->SetText(Utilities::GetTextWithCurrencyImage(ShopCurrency::Coin) +
                               std::to_string(config->minCoin) + " - " + std::to_string(config->maxCoin));
    const int arena = CxShared::GameParamEx::CalculateArena(*tree, profile->trophy);
    auto amount = [&](RarityType rarity) {
        // The guarantee list is indexed by the rarity's numeric value; a list too short for a
        // rarity means none guaranteed.
        const auto index = static_cast<std::size_t>(rarity);
        return config->guarantee && index < config->guarantee->size() ? (*config->guarantee)[index].amount
                                                                      : 0;
    };
    auto show = [](const Engine::Ref<Engine::LocalizedLabel>& line, const char* param, int value) {
        if (!line)
            return;
        line->GetGameObject().SetActive(true);
        line->SetParam(param, std::to_string(value));
    };
    if (amount(RarityType::Rare) > 0)
        show(txtRareCount, "RARECARDAMOUNT", amount(RarityType::Rare));
    // In arena 2, a chest that guarantees one epic and one legendary card shows only the epic
    // line; the legendary line needs arena 3 or higher.
    if (arena > 1 && amount(RarityType::Epic) > 0)
        show(txtEpicCount, "EPICCARDAMOUNT", amount(RarityType::Epic));
    if (arena > 2 && amount(RarityType::Legendary) > 0)
        show(txtLegendaryCount, "LEGENDARYCARDAMOUNT", amount(RarityType::Legendary));
    return targetObject.Get();
}

}  // namespace Korvane::CxClient::UI::Shop
