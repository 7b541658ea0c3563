/*
 * Shows the piggy bank in the main menu and in its own view, from the player's bank state and the
 * bank configuration, both read from the cache. The menu entry decides once, at Start, whether it
 * is visible. The view fills its texts and bar on being enabled and leaves the threshold marker to
 * LateUpdate, which runs after the layout. The remaining time is refreshed in every Update.
 */
#include "client/collection/shop/PiggyBank.h"

#include <charconv>
#include <string>

#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/rules/ProfilePiggyBankRules.h"

namespace Korvane::CxClient::UI::Shop {

using CxShared::ProfilePiggyBankRules;
using Utility::Utilities;
using Utility::Cache::KCache;

namespace {

// Both pointers lead into cached data, so a Bank is fetched anew for each use and not stored. It
// tests true only with both halves present, and that test must come before either is dereferenced.
struct Bank {
    const CxShared::ProfilePiggyBank* bank = nullptr;
    const CxShared::PiggyBankConfig* config = nullptr;
    explicit operator bool() const { return bank && config; }
};

Bank CachedBank() {
    const auto& profile = KCache::OurProfile().Value();
    const auto& tree = KCache::GameParam().Value();
    Bank b;
    if (profile && profile->piggyBank)
        b.bank = &*profile->piggyBank;
    if (tree && tree->piggyBank)
        b.config = &*tree->piggyBank;
    return b;
}

// The stored gems as the bank's reward gives them; 0 without a gem prize.
int StoredGems(const Bank& b) {
    // The caller must have tested the bank. The first gem prize decides, and later ones are not
    // added.
    for (const CxShared::Prize& prize : ProfilePiggyBankRules::CalculatePiggyBankReward(*b.bank, *b.config)) {
        if (prize.Type != CxShared::RewardType::Gem)
            continue;
        const std::string text = prize.Value.value_or(std::string());
        int value = 0;
        // Does not throw: text without leading digits, or a number too large for an int, leaves
        // the 0, while "120x" gives 120.
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    return 0;
}

void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (Engine::UiText* t = text.Get())
        t->SetText(std::move(value));
}

}  // namespace

void MainMenuPiggyBank::Start() {
    const Bank b = CachedBank();
    GetGameObject().SetActive(b && ProfilePiggyBankRules::IsActive(*b.bank, *b.config));
}

void PiggyBankView::OnEnable() {
    const Bank b = CachedBank();
    if (!b)
        return;
    const CxShared::PiggyBankConfig& config = *b.config;
    const int gems = StoredGems(b);
    // A bank without a gem capacity shows an empty bar rather than a division by zero.
    const bool hasCapacity = config.CapacityGem > 0;
    // Requests one placing of the marker for this showing.
    placeMarker_ = true;
    SetText(textThreshold, std::to_string(config.ThresholdGem));
    SetText(textCapacity, std::to_string(config.CapacityGem));
    SetText(textCurrentAmount, std::to_string(gems));
    // With 150 gems and a capacity of 600 the bar is filled to 0.25.
    if (imageAmountFill)
        imageAmountFill->SetFillAmount(
            hasCapacity ? static_cast<float>(gems) / static_cast<float>(config.CapacityGem) : 0.0f);
    const auto& store = KCache::ShopConfig().Value();
    if (store && store->PiggyBank)
        SetText(textPrice, Utilities::GetTextWithCurrencyImage(store->PiggyBank->PriceFinal,
                                                               CxShared::ShopCurrency::RealMoney));
}

void PiggyBankView::LateUpdate() {
    // The bar's width is known once the layout has run in the frame of the showing.
    if (!placeMarker_)
        return;
    // Cleared before the checks, so a showing makes one attempt even if a widget or the bank is
    // absent.
    placeMarker_ = false;
    const Bank b = CachedBank();
    if (!b || b.config->CapacityGem <= 0 || !textThreshold || !imageAmountFill)
        return;
    auto* marker = textThreshold->GetGameObject().GetComponent<Engine::RectTransform>();
    auto* bar = imageAmountFill->GetGameObject().GetComponent<Engine::RectTransform>();
    if (!marker || !bar)
        return;
    const float w = bar->Rect().w;
    // On a bar 400 wide, a threshold of 300 with a capacity of 600 puts the marker at x 200. Its
    // height is kept.
    marker->SetAnchoredPosition(
        {w * static_cast<float>(b.config->ThresholdGem) / static_cast<float>(b.config->CapacityGem),
         marker->AnchoredPosition().y});
}

void PiggyBankView::Update() {
    const Bank b = CachedBank();
    if (b)
        SetText(textTimer,
                Utilities::GetHumanizadTime(ProfilePiggyBankRules::TimeToEnd(*b.bank, *b.config), true));
}

// Reaching the threshold exactly is enough: with a threshold of 300, a count of 299 shows the
// message and 300 does not.
void PiggyBankView::PurchaseButton() {
    const Bank b = CachedBank();
    if (!b)
        return;
    if (ProfilePiggyBankRules::GetStoreGem(*b.bank, *b.config) < b.config->ThresholdGem && errorBankIsNotFull)
        errorBankIsNotFull->Show();
}

}  // namespace Korvane::CxClient::UI::Shop
