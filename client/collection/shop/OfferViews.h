#pragma once
// The shop's offer views: packs of prizes with their price, discount and remaining time.

#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapArenaBase.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/app/tools/DownloadableImage.h"
#include "client/collection/card/CardUI.h"
#include "client/collection/shop/ShopItems.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "shared/model/shop/OffersConfig.h"
#include "shared/net/Packet.h"

namespace Korvane::CxClient::UI::Shop {

// One prize tile: a picture, or the card face for a card, and the amount when above one.
class PrizeUI : public Engine::Component {
public:
    Engine::Ref<Engine::UiImage> prizeImage;
    Engine::Ref<Card::CardUI> cardUI;
    Engine::Ref<Engine::GameObject> amountParent;
    Engine::Ref<Engine::UiText> txtAmount;
    const SOMapSpritePrize* mapSpritePrize = nullptr;

    void Init(const CxShared::Prize& prize, int amount);
    // The amount the prize translates to.
    void Init(const CxShared::Prize& prize);
};

// Lays its children out in two rows: the first half above, the rest below.
class PrizeContainer : public Engine::Component {
public:
    Engine::Vec2 space{100, 100};

    void Rearrange();

protected:
    void Start() override { Rearrange(); }
};

// One pack of an offer; registered with the shop screen like any sellable widget.
class OfferEntityGeneralUI : public ShopUIItemBase {
public:
    Engine::Ref<PrizeContainer> parentPrizes;
    TemplateReference prizeTemplate;  // a PrizeUI
    Engine::Ref<Engine::GameObject> objectPurchaseData, objectPurchasedIndicator;
    Engine::Ref<Engine::UiText> txtPriceWithoutDiscount, txtPrice, txtDiscount;

    void Init(const std::vector<CxShared::Prize>& prizes, const CxShared::PurchaseData& purchaseData);
    void SetPurchaseState(bool status);
    // Bound to the price block: the stand-in store offers the pack, and the server's answer marks it.
    void Buy();

protected:
    void OnDestroy() override;

private:
    void PurchaseAnswered(const CxShared::PacketRes& packet);

    CxShared::PurchaseData _purchaseData;
    bool waiting_ = false;
};

class OfferArenaUI : public Engine::Component {
public:
    Engine::Ref<Engine::UiImage> imageBg;
    Engine::Ref<Engine::LocalizedLabel> textTitle;  // parameter "ARENA"
    Engine::Ref<Engine::UiText> textTimer;
    Engine::Ref<OfferEntityGeneralUI> prizeEntity;
    const SOMapArenaSprite* mapArenaPreview = nullptr;

    void Init();

protected:
    void Start() override { Init(); }
    void Update() override;

private:
    CxShared::OfferArenaPackConfig _config;
};

class OfferPersonalUI : public Engine::Component {
public:
    Engine::Ref<Tools::DownloadableImage> imageBg;
    Engine::Ref<Engine::LocalizedLabel> textTitle;
    Engine::Ref<Engine::UiText> textTimer;
    Engine::Ref<OfferEntityGeneralUI> prizeEntity;

    void Init();

protected:
    void Start() override { Init(); }
    void Update() override;

private:
    CxShared::OfferPersonalConfig _config;
};

class OfferSpecialUI : public Engine::Component {
public:
    Engine::Ref<Tools::DownloadableImage> imageBg;
    Engine::Ref<Engine::LocalizedLabel> textTitle;
    Engine::Ref<Engine::UiText> textTimer;
    std::vector<Engine::Ref<OfferEntityGeneralUI>> normalPacks;
    Engine::Ref<OfferEntityGeneralUI> specialPack;

    void Init();

protected:
    void Start() override { Init(); }
    void Update() override;

private:
    CxShared::OfferSpecialEventConfig _config;
};

// The starter pack: its entries fill the packs in order, each with its own title; packs without
// an entry are hidden. Shown while the player holds the offer, bought packs in their bought state.
class OfferStarterUI : public Engine::Component {
public:
    Engine::Ref<Tools::DownloadableImage> imageBg;
    Engine::Ref<Engine::LocalizedLabel> textTitle;
    Engine::Ref<Engine::UiText> textTimer;
    std::vector<Engine::Ref<OfferEntityGeneralUI>> packs;
    std::vector<Engine::Ref<Engine::LocalizedLabel>> packTitles;  // beside packs, by index

    void Init();

protected:
    void Start() override { Init(); }
    void Update() override;

private:
    CxShared::OfferStarterPackConfig _config;
};

}  // namespace Korvane::CxClient::UI::Shop
