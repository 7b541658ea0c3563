/*
 * Decides which offers can be advertised with a thumbnail, keeps their countdowns running and puts
 * one of them, picked at random, on show. ShopThumbnailInitiator builds a hidden prototype of each
 * template, asks it whether its offer is available and instantiates the chosen template afresh.
 * The thumbnails join two sources: the player's state from the cached profile and the offer's
 * configuration through OfferTools. The caches are read anew on each call, so a profile that
 * arrives or changes later is picked up by the next Update.
 */
#include "client/collection/shop/ShopThumbnails.h"

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "client/collection/shop/OfferTools.h"
#include "client/collection/shop/ShopSprites.h"
#include "engine/core/GameEngine.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/random/RandomEx.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/ProfilePiggyBankRules.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient::UI::Shop {

using CxShared::ProfileOffers;
using Utility::Utilities;
using Utility::Cache::KCache;

namespace {

// The member pointer selects the offer. Null comes back when the profile, its offers or that one
// offer is absent. The result points into the cached profile, so callers fetch it again each time
// rather than keep it.
const CxShared::ProfileOfferData* OfferState(
    const std::optional<CxShared::ProfileOfferData> ProfileOffers::*kind) {
    const auto& profile = KCache::OurProfile().Value();
    if (!profile || !profile->offers)
        return nullptr;
    const auto& state = (*profile->offers).*kind;
    return state ? &*state : nullptr;
}

void ShowTime(const Engine::Ref<Engine::UiText>& text, double milliseconds) {
    if (Engine::UiText* t = text.Get())
        t->SetText(Utilities::GetHumanizadTime(milliseconds, true));
}

double Now() {
    return CxShared::TimeModule::GetTimestamp();
}

// Every entry's package bought (an offer without entries has nothing left to sell).
template <class Entries>
bool AllBought(const Entries& entries) {
    // A missing list and an empty one both count as all bought; otherwise a single entry still
    // unsold is enough for false.
    if (!entries)
        return true;
    for (const auto& entry : *entries) {
        const std::string package =
            entry.PurchaseData ? entry.PurchaseData->PackageType.value_or(std::string()) : std::string();
        if (!OfferTools::IsPurchased(package))
            return false;
    }
    return true;
}

}  // namespace

// Personal offer.
const CxShared::ProfileOfferData* ShopThumbnailUIOfferPersonal::ProfileData() const {
    return OfferState(&ProfileOffers::Personal);
}
bool ShopThumbnailUIOfferPersonal::GetConfig(CxShared::OfferPersonalConfig& config) const {
    return OfferTools::GetMyPersonalOffer(config);
}
std::string ShopThumbnailUIOfferPersonal::ThumbnailUrl() const {
    return Data() ? Data()->ThumbnailSpriteUrl.value_or(std::string()) : std::string();
}
bool ShopThumbnailUIOfferPersonal::Purchased(const CxShared::OfferPersonalConfig& config) const {
    const auto& purchase = config.Data ? config.Data->PurchaseData : std::nullopt;
    return OfferTools::IsPurchased(purchase ? purchase->PackageType.value_or(std::string()) : std::string());
}
void ShopThumbnailUIOfferPersonal::Set() {
    if (textDiscount && Data() && Data()->PurchaseData)
        textDiscount->SetText(std::to_string(Data()->PurchaseData->Discount) + "%");
}
// The time runs from the moment this player received the offer: given at 1,000,000 with a duration
// of 60,000, at 1,045,000 it shows 15,000 milliseconds left. Until both the state and the
// configuration exist, the text stays as it was.
void ShopThumbnailUIOfferPersonal::Update() {
    const CxShared::ProfileOfferData* state = ProfileData();
    if (state && Data())
        ShowTime(textTimer, state->GivenTime + Data()->Duration - Now());
}

// Special event.
const CxShared::ProfileOfferData* ShopThumbnailUIOfferSpecialEvent::ProfileData() const {
    return OfferState(&ProfileOffers::SpecialEvent);
}
bool ShopThumbnailUIOfferSpecialEvent::GetConfig(CxShared::OfferSpecialEventConfig& config) const {
    return OfferTools::GetMySpecialEventOffer(config);
}
std::string ShopThumbnailUIOfferSpecialEvent::ThumbnailUrl() const {
    return Data() ? Data()->ThumbnailSpriteUrl.value_or(std::string()) : std::string();
}
bool ShopThumbnailUIOfferSpecialEvent::Purchased(const CxShared::OfferSpecialEventConfig& config) const {
    return !config.Data || AllBought(config.Data->Entries);
}
// The end is a fixed moment in the configuration, the same whenever the player received the offer,
// so the profile's state is not consulted.
void ShopThumbnailUIOfferSpecialEvent::Update() {
    if (Data())
        ShowTime(textTimer, Data()->EndTime - Now());
}

// Starter pack.
const CxShared::ProfileOfferData* ShopThumbnailUIOfferStarter::ProfileData() const {
    return OfferState(&ProfileOffers::StarterPack);
}
bool ShopThumbnailUIOfferStarter::GetConfig(CxShared::OfferStarterPackConfig& config) const {
    return OfferTools::GetMyStarterPackOffer(config);
}
std::string ShopThumbnailUIOfferStarter::ThumbnailUrl() const {
    return Data() ? Data()->ThumbnailSpriteUrl.value_or(std::string()) : std::string();
}
bool ShopThumbnailUIOfferStarter::Purchased(const CxShared::OfferStarterPackConfig& config) const {
    return !config.Data || AllBought(config.Data->Entries);
}
void ShopThumbnailUIOfferStarter::Update() {
    const CxShared::ProfileOfferData* state = ProfileData();
    if (state && Data())
        ShowTime(textTimer, state->GivenTime + Data()->Duration - Now());
}

// Arena pack.
bool ShopThumbnailUIOfferArena::Available() {
    return OfferState(&ProfileOffers::ArenaPack) != nullptr;
}

void ShopThumbnailUIOfferArena::OnEnable() {
    // found_ means that the configuration has data and its package is still unsold. It is set
    // before the purchase data is read because that read goes through _config.Data, and Update
    // relies on it in the same way.
    found_ = OfferTools::GetMyArenaOffer(_config) && _config.Data;
    const auto& purchase = found_ ? _config.Data->PurchaseData : std::nullopt;
    if (!found_ ||
        OfferTools::IsPurchased(purchase ? purchase->PackageType.value_or(std::string()) : std::string())) {
        // Cleared for a bought pack too, so that Update leaves the timer alone once the thumbnail
        // is hidden.
        found_ = false;
        Hide();
        return;
    }
    const auto& tree = KCache::GameParam().Value();
    const auto arenas =
        tree ? CxShared::GameParamEx::Arenas(*tree) : std::span<const CxShared::ArenaConfig>{};
    // The offer names its arena by position in the list. A negative number is ruled out before the
    // cast, which would turn -1 into a huge index; with 10 arenas, 9 is the last that sets a
    // picture.
    const int arena = _config.Data->Arena;
    if (mapPreview && arena >= 0 && static_cast<std::size_t>(arena) < arenas.size())
        SetSprite(image, (*mapPreview)[arenas[static_cast<std::size_t>(arena)].id.value_or(std::string())]);
}

void ShopThumbnailUIOfferArena::Update() {
    const CxShared::ProfileOfferData* state = OfferState(&ProfileOffers::ArenaPack);
    if (found_ && state)
        ShowTime(textTimer, state->GivenTime + _config.Data->Duration - Now());
}

// Piggy bank.
bool ShopThumbnailUIPiggyBank::Available() {
    const auto& profile = KCache::OurProfile().Value();
    const auto& tree = KCache::GameParam().Value();
    if (!profile || !profile->piggyBank || !tree || !tree->piggyBank)
        return false;
    using Rules = CxShared::ProfilePiggyBankRules;
    // Both stores must have reached their thresholds: with thresholds of 500 coins and 50 gems, a
    // bank holding 600 coins and 40 gems is not yet offered.
    return Rules::GetStoreCoin(*profile->piggyBank, *tree->piggyBank) >= tree->piggyBank->ThresholdCoin &&
           Rules::GetStoreGem(*profile->piggyBank, *tree->piggyBank) >= tree->piggyBank->ThresholdGem;
}

void ShopThumbnailUIPiggyBank::Update() {
    const auto& profile = KCache::OurProfile().Value();
    const auto& tree = KCache::GameParam().Value();
    if (profile && profile->piggyBank && tree && tree->piggyBank)
        ShowTime(textTimer,
                 CxShared::ProfilePiggyBankRules::TimeToEnd(*profile->piggyBank, *tree->piggyBank));
}

// The initiator.
std::vector<Engine::Ref<ShopThumbnailUIBase>> ShopThumbnailInitiator::Prototypes() {
    if (!prototypes_) {
        prototypes_ = GetEngine().CreateObject(GetGameObject().Name() + " thumbnail templates");
        // Switched off before anything is created under it, so that the prototypes serve for
        // questions without appearing on the screen.
        prototypes_->SetActive(false);
        loaded_.clear();
        for (const TemplateReference& thumbnail : thumbnails) {
            Engine::Ref<Engine::GameObject> made =
                GetEngine().Instantiate(thumbnail.address, prototypes_.Get());
            ShopThumbnailUIBase* base = made ? made->GetComponent<ShopThumbnailUIBase>() : nullptr;
            if (!base)
                Utility::Log::Error("No thumbnail at \"" + thumbnail.address + "\"", "Shop");
            // A template that failed still gets its null entry: index i here must mean the same
            // thumbnail as index i in `thumbnails`, which OnEnable relies on.
            loaded_.emplace_back(base);
        }
    }
    return loaded_;
}

void ShopThumbnailInitiator::OnEnable() {
    const std::vector<Engine::Ref<ShopThumbnailUIBase>> prototypes = Prototypes();
    std::vector<std::size_t> available;
    for (std::size_t i = 0; i < prototypes.size(); ++i)
        if (ShopThumbnailUIBase* prototype = prototypes[i].Get(); prototype && prototype->Available())
            available.push_back(i);
    if (available.empty())
        return;
    // The members of `available` are themselves indices into `thumbnails`: with {0, 2} the draw
    // gives 0 or 2, never 1. The empty case has returned above, as there would be nothing to draw
    // from.
    const std::size_t chosen = CxShared::RandomEx::GetRandomMember(available);
    GetEngine().Instantiate(thumbnails[chosen].address, &GetGameObject());
}

// The prototypes' holder was created without a parent, so it does not go away with this object and
// has to be destroyed here.
void ShopThumbnailInitiator::OnDestroy() {
    if (prototypes_)
        GetEngine().Destroy(prototypes_.Get());
}

}  // namespace Korvane::CxClient::UI::Shop
