/*
 * Fills the shop's offer views from the cached player record and offer catalogue, and carries a
 * pack through its purchase. A view's Init copies its catalogue entry into its config, hides the
 * view when there is no offer, and hands prizes and price to one or more packs, which build the
 * prize tiles and have their container arrange them. Update then works from that config, so the
 * remaining time needs no new catalogue lookup. Buying runs from the store's callback to a server
 * request, and the matching answer marks the package as bought.
 */
#include "client/collection/shop/OfferViews.h"

#include <exception>
#include <map>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "client/collection/shop/OfferTools.h"
#include "client/collection/shop/ShopSprites.h"
#include "client/collection/shop/ShopView.h"
#include "client/collection/shop/StandInStore.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/menu/rewards/RewardScreenTools.h"
#include "client/net/NetCtrl.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/PacketRes.h"
#include "shared/rules/GameParamEx.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient::UI::Shop {

using CxShared::ChestType;
using CxShared::GameParamEx;
using CxShared::RewardType;
using CxShared::ShopCurrency;
using Utility::Utilities;
using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "Offers";

void ShowTime(const Engine::Ref<Engine::UiText>& text, double milliseconds) {
    if (Engine::UiText* t = text.Get())
        t->SetText(Utilities::GetHumanizadTime(milliseconds, true));
}

// The player's state of an offer kind; null when there is none.
const CxShared::ProfileOfferData* OfferState(
    const std::optional<CxShared::ProfileOfferData> CxShared::ProfileOffers::*kind) {
    const auto& profile = KCache::OurProfile().Value();
    if (!profile || !profile->offers)
        return nullptr;
    const auto& state = (*profile->offers).*kind;
    return state ? &*state : nullptr;
}

// Returns a reference, so the empty list is static and outlives the call.
const std::vector<CxShared::Prize>& PrizesOf(const std::optional<std::vector<CxShared::Prize>>& prizes) {
    static const std::vector<CxShared::Prize> none;
    return prizes ? *prizes : none;
}

// The offer's data; null, the view hidden, when the player has no such offer.
template <class Data>
const Data* ShownOffer(Engine::Component& view, bool found, const std::optional<Data>& offer) {
    // The lookup's result counts as well as the data, because a failed lookup leaves an earlier
    // copy standing in the view's config.
    const Data* data = found && offer ? &*offer : nullptr;
    if (!data)
        view.GetGameObject().SetActive(false);
    return data;
}

// The offer's data, its prizes and purchase shown in `entity`; null, the view hidden, when the
// player has no such offer or has bought it.
template <class Data>
const Data* ShowSinglePack(Engine::Component& view, bool found, const std::optional<Data>& offer,
                           const Engine::Ref<OfferEntityGeneralUI>& entity) {
    const Data* data = ShownOffer(view, found, offer);
    if (!data)
        return nullptr;
    const CxShared::PurchaseData purchase = data->PurchaseData.value_or(CxShared::PurchaseData{});
    // Tested before the pack is filled, so a bought offer builds no tiles and does not join the
    // shop view.
    if (OfferTools::IsPurchased(purchase.PackageType.value_or(std::string()))) {
        view.GetGameObject().SetActive(false);
        return nullptr;
    }
    // A view without a pack widget still gets its data back, so the caller can go on to show title
    // and picture.
    if (OfferEntityGeneralUI* pack = entity.Get())
        pack->Init(PrizesOf(data->Prizes), purchase);
    return data;
}

// The offer's title term and its shop picture.
template <class Data>
void ShowTitleAndPicture(const Engine::Ref<Engine::LocalizedLabel>& title,
                         const Engine::Ref<Tools::DownloadableImage>& picture, const Data& data) {
    if (Engine::LocalizedLabel* label = title.Get())
        label->SetTerm(data.TitleLocalizationKey.value_or(std::string()));
    if (Tools::DownloadableImage* image = picture.Get())
        image->Set(data.ShopSpriteUrl.value_or(std::string()));
}

// The time left of an offer that runs for its Duration from when the player was given it.
template <class Data>
void ShowTimeLeft(const Engine::Ref<Engine::UiText>& text,
                  const std::optional<CxShared::ProfileOfferData> CxShared::ProfileOffers::*kind,
                  const std::optional<Data>& offer) {
    // The end is GivenTime plus Duration. Given at 1,000,000 with a Duration of 600,000, an offer
    // has 400,000 milliseconds left at 1,200,000. Without a state or data the text stays as it
    // was.
    if (const CxShared::ProfileOfferData* state = OfferState(kind); state && offer)
        ShowTime(text, state->GivenTime + offer->Duration - CxShared::TimeModule::GetTimestamp());
}
}  // namespace

// Picture and card face exclude each other. The amount text is set even for a single item, but its
// parent shows only from two upwards.
void PrizeUI::Init(const CxShared::Prize& prize, int amount) {
    const bool card = prize.Type == RewardType::Card;
    if (prizeImage)
        prizeImage->GetGameObject().SetActive(!card);
    if (cardUI)
        cardUI->GetGameObject().SetActive(card);
    if (mapSpritePrize && !card) {
        // A failed picture lookup is caught here so that the tile stays and still gets its amount.
        // An error that left this method would make the pack's Init destroy the tile.
        try {
            SetSprite(prizeImage, (*mapSpritePrize)[prize]);
        } catch (const std::exception& error) {
            Utility::Log::Error(std::string("No picture for the prize: ") + error.what(), kSection);
        }
    }
    if (txtAmount)
        txtAmount->SetText(Utilities::GetAmountTextWithX(amount));
    if (amountParent)
        amountParent->SetActive(amount > 1);
    if (card && cardUI)
        cardUI->Set(GameParamEx::Translate(prize).CardType);
}

// Translate stands outside any try here, so its error reaches the caller, which drops the tile.
void PrizeUI::Init(const CxShared::Prize& prize) {
    Init(prize, GameParamEx::Translate(prize).Amount);
}

// The integer half puts the odd child of an odd count in the lower row. Columns within a row are
// two steps apart, and the lower row is shifted by one step against the upper, so the tiles are
// staggered.
void PrizeContainer::Rearrange() {
    Engine::Transform& self = GetGameObject().GetTransform();
    const int n = static_cast<int>(self.ChildCount());
    const int h = n / 2;
    const float half = static_cast<float>(n) / 2.0f;
    for (int i = 0; i < n; ++i) {
        const bool upper = i < h;
        const float column =
            upper ? static_cast<float>(2 * i + 1) - half : static_cast<float>(2 * i - 2 * h) - half;
        Engine::Transform* child = self.GetChild(static_cast<std::size_t>(i));
        // With five children and a spacing of 100, the upper row stands at x -150 and 50, and the
        // lower row at -250, -50 and 150.
        const Engine::Vec2 at{column * space.x, upper ? space.y : -space.y};
        child->SetLocalPosition({at.x, at.y, 0});
        // The layout places UI children from their anchored positions.
        if (auto* rect = child->GetGameObject().GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition(at);
    }
}

// Can be called again on the same pack: the old tiles go and the new prizes take their place.
// Chests need two passes over the prizes, because the first tile of a chest type must already show
// the total of that type.
void OfferEntityGeneralUI::Init(const std::vector<CxShared::Prize>& prizes,
                                const CxShared::PurchaseData& purchaseData) {
    _purchaseData = purchaseData;
    SetPackageType(purchaseData.PackageType.value_or(std::string()));
    if (ShopView* view = ShopView::_())
        view->AddItem(this);

    // All chests of one type make one tile, where the first of them stands.
    std::vector<std::optional<ChestType>> chestOf(prizes.size());
    std::map<ChestType, int> chestCount;
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        if (prizes[i].Type != RewardType::Chest)
            continue;
        try {
            // The type is stored before it is counted, and an error leaves it empty, which makes
            // the second pass skip this prize.
            chestOf[i] = GameParamEx::GetChestPrizeData(prizes[i]);
            ++chestCount[*chestOf[i]];
        } catch (const std::exception& error) {
            Utility::Log::Error(std::string("An offer prize is left out: ") + error.what(), kSection);
        }
    }
    Engine::GameObject* parent = parentPrizes ? &parentPrizes->GetGameObject() : nullptr;
    RewardScreenTools::DestroyChildren(parent);  // a pack filled again shows only its new prizes
    std::map<ChestType, bool> placed;
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const bool chest = prizes[i].Type == RewardType::Chest;
        // Looking up a type not seen before adds it as false, so its first chest passes. For two
        // equal chests with gems between them, the result is a chest tile with amount 2 and then
        // the gems.
        if (chest && (!chestOf[i] || placed[*chestOf[i]]))
            continue;
        auto* tile = RewardScreenTools::InstantiateUnder<PrizeUI>(GetEngine(), prizeTemplate.address, parent);
        if (!tile)
            continue;
        try {
            if (chest) {
                // Marked before the tile is filled, so if filling fails, later chests of this type
                // do not try again.
                placed[*chestOf[i]] = true;
                tile->Init(prizes[i], chestCount[*chestOf[i]]);
            } else {
                tile->Init(prizes[i]);
            }
        } catch (const std::exception& error) {
            Utility::Log::Error(std::string("An offer prize is left out: ") + error.what(), kSection);
            // Removed at once, so that the arranging below does not keep a place for it.
            GetEngine().DestroyImmediate(&tile->GetGameObject());
        }
    }
    // Comes after the last tile, since each position depends on the number of children.
    if (PrizeContainer* container = parentPrizes.Get())
        container->Rearrange();
    if (txtPriceWithoutDiscount)
        txtPriceWithoutDiscount->SetText(
            Utilities::GetTextWithCurrencyImage(purchaseData.PriceWithoutDiscount, ShopCurrency::RealMoney));
    if (txtPrice)
        txtPrice->SetText(
            Utilities::GetTextWithCurrencyImage(purchaseData.PriceFinal, ShopCurrency::RealMoney));
    if (txtDiscount)
        txtDiscount->SetText(std::to_string(purchaseData.Discount) + "%");
    SetPurchaseState(OfferTools::IsPurchased(PackageType));
}

void OfferEntityGeneralUI::SetPurchaseState(bool status) {
    if (objectPurchasedIndicator)
        objectPurchasedIndicator->SetActive(status);
    if (objectPurchaseData)
        objectPurchaseData->SetActive(!status);
}

// Only opens the store's offer; the request goes out in the callback. The waiting flag is true
// just while the answer listener is registered, and PurchaseAnswered and OnDestroy rely on that.
void OfferEntityGeneralUI::Buy() {
    if (waiting_ || PackageType.empty() || OfferTools::IsPurchased(PackageType))
        return;
    // The callback may run after the pack is gone, so it holds a Ref and looks the pack up again
    // instead of capturing this.
    Engine::Ref<OfferEntityGeneralUI> self(this);
    StandInStore::Offer(PackageType, [self] {
        OfferEntityGeneralUI* pack = self.Get();
        // The flag is tested again because it is not yet set while the store's offer is open, so a
        // second tap can lead to a second callback.
        if (!pack || pack->waiting_)
            return;
        pack->waiting_ = true;
        // Registered before the request is sent, so that the answer cannot arrive unheard.
        NetCtrl::AddListenerToEvent(
            CxShared::ServerRoutes::ConsumeReward,
            NetCtrl::RouteListener::Bind<&OfferEntityGeneralUI::PurchaseAnswered>(pack));
        RewardRequests().SendOpenChest(StandInStore::Request(pack->PackageType));
    });
}

// The route also carries answers to other rewards, so the package named in the answer decides
// whether it belongs to this pack. An answer that is unreadable or names another package leaves
// the listener in place and the pack waiting.
void OfferEntityGeneralUI::PurchaseAnswered(const CxShared::PacketRes& packet) {
    std::optional<CxShared::GiveRewardsResponse> answer;
    try {
        answer = packet.GetContent<CxShared::GiveRewardsResponse>();
    } catch (const std::exception& error) {
        Utility::Log::Warn(std::string("An unreadable purchase answer: ") + error.what(), kSection);
        return;
    }
    if (!answer || StandInStore::PackageOf(*answer) != PackageType)
        return;  // another reward's answer
    NetCtrl::RemoveListenerFromEvent(
        CxShared::ServerRoutes::ConsumeReward,
        NetCtrl::RouteListener::Bind<&OfferEntityGeneralUI::PurchaseAnswered>(this));
    // Cleared before the status is examined, so a refused purchase can be tried again.
    waiting_ = false;
    if (answer->status != CxShared::ResponseCode::Successfull)
        return;
    CxShared::ShopItem bought;
    bought.PackageType = PackageType;
    // An open shop view is told of the purchase; without one the pack marks itself.
    if (ShopView* view = ShopView::_())
        view->PackagePurchased(bought);
    else
        SetPurchaseState(true);
}

// The listener is bound to this object, so it must be removed before the object goes. The method
// and object must be the same as those registered in Buy.
void OfferEntityGeneralUI::OnDestroy() {
    if (waiting_)
        NetCtrl::RemoveListenerFromEvent(
            CxShared::ServerRoutes::ConsumeReward,
            NetCtrl::RouteListener::Bind<&OfferEntityGeneralUI::PurchaseAnswered>(this));
    waiting_ = false;
}

void OfferArenaUI::Init() {
    // The lookup writes the config while its Data is passed by reference, so the order in which
    // the arguments are evaluated does not matter.
    const CxShared::OfferArenaPackData* data =
        ShowSinglePack(*this, OfferTools::GetMyArenaOffer(_config), _config.Data, prizeEntity);
    if (!data)
        return;
    const auto& tree = KCache::GameParam().Value();
    const auto arenas = tree ? GameParamEx::Arenas(*tree) : std::span<const CxShared::ArenaConfig>{};
    // The negative test comes first because the cast would turn -1 into a huge index. Without a
    // game configuration the span is empty, so every arena number ends here; the pack is already
    // filled by then, and only title and background stay unset.
    if (data->Arena < 0 || static_cast<std::size_t>(data->Arena) >= arenas.size()) {
        Utility::Log::Error(
            "The arena offer names arena " + std::to_string(data->Arena) + ", which is not configured",
            kSection);
        return;
    }
    if (textTitle)
        textTitle->SetParam("ARENA",
                            TranslateTerm(GetEngine(), Utilities::GetArenaNameLocalizationKey(data->Arena)));
    // The picture is keyed by the arena's configured id, while the title above is built from its
    // number.
    if (mapArenaPreview)
        SetSprite(
            imageBg,
            (*mapArenaPreview)[arenas[static_cast<std::size_t>(data->Arena)].id.value_or(std::string())]);
}

void OfferArenaUI::Update() {
    ShowTimeLeft(textTimer, &CxShared::ProfileOffers::ArenaPack, _config.Data);
}

void OfferPersonalUI::Init() {
    const CxShared::OfferPersonalData* data =
        ShowSinglePack(*this, OfferTools::GetMyPersonalOffer(_config), _config.Data, prizeEntity);
    if (data)
        ShowTitleAndPicture(textTitle, imageBg, *data);
}

void OfferPersonalUI::Update() {
    ShowTimeLeft(textTimer, &CxShared::ProfileOffers::Personal, _config.Data);
}

// A bought pack does not hide this view; it stays and shows its own bought state. Normal entries
// fill the normal packs in order, whatever special entries lie between them.
void OfferSpecialUI::Init() {
    const CxShared::OfferSpecialEventData* data =
        ShownOffer(*this, OfferTools::GetMySpecialEventOffer(_config), _config.Data);
    if (!data)
        return;
    ShowTitleAndPicture(textTitle, imageBg, *data);
    if (!data->Entries)
        return;
    std::size_t nextNormal = 0;
    for (const CxShared::OfferSpecialEventEntry& entry : *data->Entries) {
        const CxShared::PurchaseData purchase = entry.PurchaseData.value_or(CxShared::PurchaseData{});
        OfferEntityGeneralUI* pack = nullptr;
        if (entry.Type == CxShared::OfferSpecialEventType::Normal) {
            // With two normal packs, a third normal entry is passed over, but the loop goes on
            // because a special entry may still follow.
            if (nextNormal >= normalPacks.size())
                continue;
            pack = normalPacks[nextNormal++].Get();
        } else if (entry.Type == CxShared::OfferSpecialEventType::Special) {
            // There is one special pack, so a later special entry replaces the prizes of an
            // earlier one.
            pack = specialPack.Get();
        }
        if (pack)
            pack->Init(PrizesOf(entry.Prizes), purchase);
    }
}

// The event ends at the fixed EndTime of the catalogue entry, the same moment whenever the player
// was given it.
void OfferSpecialUI::Update() {
    if (_config.Data)
        ShowTime(textTimer, _config.Data->EndTime - CxShared::TimeModule::GetTimestamp());
}

void OfferStarterUI::Init() {
    const CxShared::OfferStarterPackData* data =
        ShownOffer(*this, OfferTools::GetMyStarterPackOffer(_config), _config.Data);
    if (!data)
        return;
    ShowTitleAndPicture(textTitle, imageBg, *data);
    const std::vector<CxShared::OfferStarterPackEntry> entries =
        data->Entries.value_or(std::vector<CxShared::OfferStarterPackEntry>{});
    // Runs over the widgets, not the entries, so that spare packs and their titles get hidden.
    // With three packs and two entries the third pack is hidden; entries beyond the last pack are
    // not shown.
    for (std::size_t i = 0; i < packs.size(); ++i) {
        OfferEntityGeneralUI* pack = packs[i].Get();
        if (!pack)
            continue;
        const bool used = i < entries.size();
        pack->GetGameObject().SetActive(used);
        // The title list may be shorter than the pack list; a pack without a title widget is still
        // filled.
        Engine::LocalizedLabel* title = i < packTitles.size() ? packTitles[i].Get() : nullptr;
        if (title)
            title->GetGameObject().SetActive(used);
        if (!used)
            continue;
        pack->Init(PrizesOf(entries[i].Prizes), entries[i].PurchaseData.value_or(CxShared::PurchaseData{}));
        if (title)
            title->SetTerm(entries[i].TitleLocalizationKey.value_or(std::string()));
    }
}

void OfferStarterUI::Update() {
    ShowTimeLeft(textTimer, &CxShared::ProfileOffers::StarterPack, _config.Data);
}

}  // namespace Korvane::CxClient::UI::Shop
