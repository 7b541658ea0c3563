/*
 * Builds the shop's object trees in code and registers one builder per template address. A builder
 * dresses the root object it is handed, adds the components and sets their fields directly. The
 * widget builders share SellableParts, with CurrencyParts and DealParts for what packs and deals
 * have in common; the shop screen is put together from OfferRow, OfferPack and SectionRow. The
 * list sections receive template addresses and a parent for their items, not finished widgets.
 * Clicks and purchases reach the components through subscriptions that hold an Engine::Ref and
 * test it first.
 */
#include "client/collection/shop/ShopTemplates.h"

#include <string>

#include "client/app/data/SOMapArenaBase.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/app/data/SOMaps.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/tools/DownloadableImage.h"
#include "client/collection/card/PrizeCardView.h"
#include "client/collection/shop/OfferViews.h"
#include "client/collection/shop/PurchaseDialogue.h"
#include "client/collection/shop/PurchaseHandlers.h"
#include "client/collection/shop/ShopItems.h"
#include "client/collection/shop/ShopSections.h"
#include "client/collection/shop/ShopView.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI::Shop::ShopTemplates {

using namespace UI::TemplateParts;
using CxShared::UXStoreGroupEnum;

namespace {

constexpr const char* kMain = "Main";
const Engine::Color kPanel = Engine::Color::Hex(0x243447ff);
const Engine::Color kTile = Engine::Color::Hex(0x35506bff);
// The tiles of the sections: coin and gem packs (with room for the first purchase's ribbon at
// their foot), chests, daily deals.
constexpr Engine::Vec2 kPackTile{200, 280}, kChestTile{220, 260}, kDealTile{180, 240};

// Finds the asset "Main" of the type or adds it on the first request, so the widgets share one
// handler per type instead of each making its own.
template <class T>
const T* Handler(Engine::GameEngine& engine) {
    if (const T* found = engine.DataAssets().Get<T>(kMain))
        return found;
    return &engine.DataAssets().Add<T>(kMain);
}

// Raycasts are off so that the text does not take presses meant for the tile or button it lies on;
// the offer's prices, for example, are children of their buy button.
Engine::UiText& Text(Engine::GameObject& parent, std::string name, Engine::Vec2 centre, Engine::Vec2 size,
                     int fontSize) {
    auto& text = Rect(parent, std::move(name), centre, size).AddComponent<Engine::UiText>();
    text.SetFontSize(fontSize);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    text.SetRichText(true);
    text.SetRaycastTarget(false);
    return text;
}

// Name, price and the purchase road of a widget; the preview template is what the dialogue shows.
void SellableParts(Engine::GameObject& root, ShopUIItem& item, const char* preview, bool chest) {
    Engine::GameEngine& engine = root.GetEngine();
    item.txtName = &Label(root, "TxtName", {0, 80}, {180, 32}, 20);
    item.txtPrice = &Text(root, "TxtPrice", {0, -85}, {160, 30}, 22);
    item.previewTemplate = {preview};
    // Asked for each time a widget is built, so the dialogue's address has to be registered by
    // then, not merely by the time the player presses the widget.
    item.purchaseDialogue = UIComponent::LoadTemplate(engine, kPurchaseDialogue);
    // The flag decides which handler carries out the purchase: chests get the chest handler, while
    // packs and both kinds of daily deal share the soft currency one.
    if (chest)
        item.purchaseHandler = Handler<SOPurchaseHandlerChest>(engine);
    else
        item.purchaseHandler = Handler<SOPurchaseHandlerSoftCurrency>(engine);
}

Engine::GameObject& Tile(Engine::GameObject& root, Engine::Vec2 size) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(size);
    root.AddComponent<Engine::UiImage>().SetColor(kTile);
    return root;
}

void CurrencyParts(Engine::GameObject& root, ShopUIItemCurrency& pack) {
    pack.imgIcon = &Image(root, "ImgIcon", {0, 10}, {110, 110}, Engine::Color::White());
    pack.txtAmount = &Text(root, "TxtAmount", {0, -45}, {160, 30}, 24);
    // Unlike Handler, this adds nothing when the asset is missing: the pointer is then null. The
    // icon map has to be among the data assets before the first pack is built. The same holds for
    // the maps of the deal card, the offer prize and the arena row.
    pack.mapIconImages = root.GetEngine().DataAssets().Get<SOMapSpriteString>(kMain);
}

void BuildCurrencyPack(Engine::GameObject& root) {
    Tile(root, kPackTile);
    auto& pack = root.AddComponent<ShopUIItemCurrency>();
    SellableParts(root, pack, kCurrencyPreview, false);
    CurrencyParts(root, pack);
    // The ribbon spans y -140 to -110: its foot meets the tile's lower edge (280 / 2 = 140) and
    // its top stays 10 under the price, which ends at -85 - 15 = -100. A shorter tile would leave
    // the ribbon hanging out.
    auto& offer = root.AddComponent<ShopUIGemFirstPurchaseOffer>();
    // The first purchase's extra, under the price: clear of the pack's name.
    offer.ribbon =
        &Image(root, "Ribbon", {0, -125}, {100, 30}, Engine::Color::Hex(0xc0392bff)).GetGameObject();
    offer.textAmount = &Text(*offer.ribbon, "TxtAmount", {0, 0}, {100, 30}, 18);
    offer.shopItem = &pack;
    Engine::Ref<ShopUIGemFirstPurchaseOffer> ribbon(&offer);
    // A purchase of the pack hides its own ribbon. The callback captures a Ref rather than the
    // local C++ reference, because it can tell when the component is gone.
    pack.onPurchase.Subscribe([ribbon] {
        if (ribbon)
            ribbon->PurchasedHideIt();
    });
}

// The pack as the dialogue shows it: the same parts on a smaller tile, without the first
// purchase's ribbon. Its preview address is its own, since SellableParts wants one for every
// sellable widget.
void BuildCurrencyPreview(Engine::GameObject& root) {
    Tile(root, {200, 220});
    auto& pack = root.AddComponent<ShopUIItemCurrency>();
    SellableParts(root, pack, kCurrencyPreview, false);
    CurrencyParts(root, pack);
}

// The index counts from 0 and the picture files from 1: index 0 gives a picture 120 wide showing
// ChestShop_1, index 2 one of 120 + 2 * 15 = 150 showing ChestShop_3.
void BuildChestItem(Engine::GameObject& root, int index) {
    Tile(root, kChestTile);
    auto& item = root.AddComponent<ShopUIItem>();
    SellableParts(root, item, kChestPreview, true);
    Engine::UiImage& picture = Image(root, "ImgChest", {0, 10},
                                     {120 + 15.0f * static_cast<float>(index), 110}, Engine::Color::White());
    // The shop's own chests, larger with each price step (the tile showed a white box).
    ShowSprite(&picture, {"Assets/Sprites/Chests/ChestShop_" + std::to_string(index + 1) + "_Closed.png"});
}

void BuildChestPreview(Engine::GameObject& root) {
    Tile(root, kChestTile);
    auto& item = root.AddComponent<ShopUIItem>();
    SellableParts(root, item, kChestPreview, true);
    auto& detail = root.AddComponent<ShopUIItemDetail>();
    Engine::GameObject& contents = Rect(root, "Contents", {0, -170}, {300, 140});
    // The layout group places the lines, which is why they are all created at centre 0; they
    // follow one another in the order they are added. Five lines of 26 take 130 of the 140
    // available, so a sixth would need a taller box.
    contents.AddComponent<Engine::VerticalLayoutGroup>();
    detail.targetObject = &contents;
    detail.txtCardCount = &Text(contents, "TxtCardCount", {0, 0}, {300, 26}, 20);
    detail.txtCoinAmount = &Text(contents, "TxtCoinAmount", {0, 0}, {300, 26}, 20);
    detail.txtRareCount = &Label(contents, "TxtRare", {0, 0}, {300, 26}, 20);
    detail.txtRareCount->SetTerm("Shop/Chest_Rare");
    detail.txtEpicCount = &Label(contents, "TxtEpic", {0, 0}, {300, 26}, 20);
    detail.txtEpicCount->SetTerm("Shop/Chest_Epic");
    detail.txtLegendaryCount = &Label(contents, "TxtLegendary", {0, 0}, {300, 26}, 20);
    detail.txtLegendaryCount->SetTerm("Shop/Chest_Legendary");
}

void DealParts(Engine::GameObject& root, ShopUIItemDailyDealBase& deal) {
    auto& animator = root.AddComponent<Engine::Animator>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    // The names come from the deal's own fields, so the controller declares the parameters under
    // the names the deal holds. Writing them out here as strings would let the two drift apart.
    controller->parameters = {{deal._aniParamPurchased, Engine::AnimatorParameterType::Bool, 0},
                              {deal._aniParamPurchaseEntrance, Engine::AnimatorParameterType::Trigger, 0}};
    controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "", {}});
    animator.SetController(controller);
    deal._animator = &animator;
    Engine::Ref<ShopUIItemDailyDealBase> self(&deal);
    deal.onPurchase.Subscribe([self] {
        if (self)
            self->PurchasedShowAnimation();
    });
}

// The portrait is 125 high round the centre, so it spans y -62.5 to 62.5: just inside the name's
// lower edge at 80 - 16 = 64 and the price's upper edge at -85 + 15 = -70. Enlarging any of the
// three makes them overlap.
void BuildDealCard(Engine::GameObject& root) {
    Tile(root, kDealTile);
    auto& deal = root.AddComponent<ShopUIItemDailyDealCard>();
    SellableParts(root, deal, kDealCard, false);
    DealParts(root, deal);
    // Between the name and the price, clear of both.
    Engine::GameObject& card = Rect(root, "CardUI", {0, 0}, {100, 125});
    deal.cardUi = &card.AddComponent<Card::CardUI>();
    deal.cardUi->imagePortrait = &Image(card, "Portrait", {0, 0}, {100, 125}, Engine::Color::White());
    deal.cardUi->mapPortrait = root.GetEngine().DataAssets().Get<SOMapSpriteWeaponType>(kMain);
    deal.cardUi->mapItemNames = root.GetEngine().DataAssets().Get<SOMapLocalizeWeaponType>(kMain);
    deal.txtAddingCount = &Text(root, "TxtAddingCount", {50, -50}, {60, 30}, 22);
    Engine::Ref<ShopUIItemDailyDealCard> self(&deal);
    // This comes on top of the subscription made in DealParts, so one purchase of a card deal both
    // plays the purchase animation and fills the bar.
    deal.onPurchase.Subscribe([self] {
        if (self)
            self->PurchasedFillBar();
    });
}

void BuildDealCurrency(Engine::GameObject& root) {
    Tile(root, kDealTile);
    auto& deal = root.AddComponent<ShopUIItemDailyDealCurrency>();
    SellableParts(root, deal, kDealCurrency, false);
    DealParts(root, deal);
    // Added before the picture so that it lies behind it; at 150 against the picture's 110 it
    // shows as a rim of 20 on each side.
    deal.freeItemGlow =
        &Image(root, "FreeItemGlow", {0, 10}, {150, 150}, Engine::Color{1, 1, 0.6f, 0.4f}).GetGameObject();
    deal.image = &Image(root, "Image", {0, 10}, {110, 110}, Engine::Color::White());
    deal.amount = &Text(root, "TxtAmount", {0, -45}, {160, 30}, 24);
    // Both pictures and both text keys are stored because this one template serves coin deals and
    // gem deals alike.
    deal.imgCoin = {"Assets/Sprites/Shop/Deal_Coin.png"};
    deal.imgGem = {"Assets/Sprites/Shop/Deal_Gem.png"};
    deal.localizationKeyCoin = "Shop/Deal_FreeCoin";
    deal.localizationKeyGem = "Shop/Deal_FreeGem";
    Engine::Ref<ShopUIItemDailyDealCurrency> self(&deal);
    deal.onPurchase.Subscribe([self] {
        if (self)
            self->PurchasedHideFreeItemGlow();
    });
}

// A slot without SellableParts: it gets no price, preview, dialogue or purchase handler, just the
// tile and a text on the level that opens it.
void BuildDealLocked(Engine::GameObject& root) {
    Tile(root, kDealTile);
    auto& locked = root.AddComponent<ShopUIItemDailyDealLocked>();
    locked.paramManager = &Label(root, "TxtLocked", {0, 0}, {160, 60}, 20);
    locked.paramManager->SetTerm("Shop/Locked_Level");
}

void BuildPurchaseDialogue(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    auto& screen = root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    Image(root, "Background", {0, 0}, {560, 520}, kPanel);
    auto& dialogue = root.AddComponent<PurchaseDialogue>();
    dialogue.selfObject = &screen;
    dialogue.txtPackageName = &Label(root, "TxtPackageName", {0, 220}, {500, 40}, 26);
    dialogue.txtPackageName->SetTerm("Shop/Purchase_Title");
    // Two empty holders side by side: the sold item's preview belongs in the left one and its
    // details in the right one. Their x ranges, -230 to -10 and 10 to 270, leave a gap of 20.
    dialogue.previewParent = &Rect(root, "Preview", {-120, 40}, {220, 260});
    dialogue.detailParent = &Rect(root, "Detail", {140, 40}, {260, 260});
    dialogue.txtNotEnoughResources =
        &Label(root, "TxtNotEnoughResources", {0, -120}, {500, 30}, 20).GetGameObject();
    // The field holds the game object, not the label, so the label has to be looked up again on it
    // to receive its term.
    dialogue.txtNotEnoughResources->GetComponent<Engine::LocalizedLabel>()->SetTerm(
        "Shop/NotEnoughResources");
    dialogue.txtGemToConvertCoin = &Label(root, "TxtGemToConvertCoin", {0, -150}, {500, 30}, 20);
    dialogue.txtGemToConvertCoin->SetTerm("Shop/GemToConvertCoin");
    // ButtonInRow makes the caption and hands it back through this pointer, which is therefore
    // usable after the call and not before.
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& confirm =
        ButtonInRow(root, "BtnPurchase", {0, -210}, {220, 56}, Engine::Color::Hex(0x3f9b4bff), caption);
    caption->SetTerm("Shop/Purchase_Confirm");
    dialogue.txtPrice = &Text(confirm.GetGameObject(), "TxtPrice", {0, 0}, {200, 50}, 24);
    caption->GetGameObject().SetActive(false);  // the price is the button's caption
    Engine::Ref<PurchaseDialogue> self(&dialogue);
    confirm.OnClick.Subscribe([self] {
        if (self)
            self->Purchase();
    });
}

void BuildOfferPrize(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({90, 90});
    root.AddComponent<Engine::UiImage>().SetColor(Engine::Color{1, 1, 1, 0.1f});
    auto& prize = root.AddComponent<PrizeUI>();
    prize.prizeImage = &Image(root, "Image", {0, 8}, {64, 64}, Engine::Color::White());
    // The card view and the picture take the same place in the tile. Both end at y -24 (8 - 32 and
    // 10 - 34), exactly where the amount's box begins (-34 + 10), so neither covers the number.
    Engine::GameObject& card = Rect(root, "CardUI", {0, 10}, {52, 68});
    Card::DressPrizeCardView(card);
    prize.cardUI = card.GetComponent<Card::CardUI>();
    Engine::GameObject& amount = Rect(root, "Amount", {0, -34}, {90, 20});
    prize.amountParent = &amount;
    prize.txtAmount = &Text(amount, "TxtAmount", {0, 0}, {90, 20}, 16);
    prize.mapSpritePrize = root.GetEngine().DataAssets().Get<SOMapSpritePrize>("Main");
}

// One pack of an offer: its prizes in two rows and its prices.
OfferEntityGeneralUI& OfferPack(Engine::GameObject& parent, const std::string& name, Engine::Vec2 centre) {
    Engine::GameObject& box = Tile(Rect(parent, name, centre, {420, 220}), {420, 220});
    auto& pack = box.AddComponent<OfferEntityGeneralUI>();
    // Up to four tiles in two rows left of the prices.
    Engine::GameObject& prizes = Rect(box, "Prizes", {-14, 0}, {310, 200});
    pack.parentPrizes = &prizes.AddComponent<PrizeContainer>();
    pack.parentPrizes->space = {72, 50};
    pack.prizeTemplate = {kOfferPrize};
    Engine::GameObject& prices =
        Image(box, "PurchaseData", {160, 0}, {100, 200}, Engine::Color::Hex(0x3f7f4fff)).GetGameObject();
    pack.objectPurchaseData = &prices;
    // One Ref serves both ends of a purchase: a press on the price panel calls Buy, and the pack's
    // onPurchase then marks it as bought. The mark is set from the event and not from the click,
    // so pressing alone does not change the pack's state.
    Engine::Ref<OfferEntityGeneralUI> self(&pack);
    prices.AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (self)
            self->Buy();
    });
    pack.onPurchase.Subscribe([self] {
        if (self)
            self->SetPurchaseState(true);
    });
    pack.txtPriceWithoutDiscount = &Text(prices, "TxtPriceWithoutDiscount", {0, 40}, {100, 24}, 16);
    pack.txtPrice = &Text(prices, "TxtPrice", {0, 0}, {100, 30}, 22);
    pack.txtDiscount = &Text(prices, "TxtDiscount", {0, -40}, {100, 24}, 18);
    // Shares the price panel's centre and is added after it, so the mark lies over the prices
    // whenever both are active.
    Engine::GameObject& bought =
        Image(box, "Purchased", {160, 0}, {90, 40}, Engine::Color::Hex(0x3f9b4bff)).GetGameObject();
    Label(bought, "Caption", {0, 0}, {86, 36}, 18).SetTerm("Shop/Offer_Purchased");
    pack.objectPurchasedIndicator = &bought;
    return pack;
}

// A row of the list for one offer, with its title, time left and background picture.
template <class View>
View& OfferRow(Engine::GameObject& content, const char* name, float height) {
    Engine::GameObject& row = Tile(Rect(content, name, {0, 0}, {900, height}), {900, height});
    auto& view = row.AddComponent<View>();
    // Placed from the row's top edge so that rows of different heights look alike: a height of 520
    // puts the title at 260 - 22 = 238, one of 280 at 118, in both cases with 4 left above its 36
    // high box.
    view.textTitle = &Label(row, "TxtTitle", {0, height / 2 - 22}, {600, 36}, 24);
    view.textTimer = &Text(row, "TxtTimer", {330, height / 2 - 22}, {200, 30}, 18);
    return view;
}

// The offer's banner runs along the row's top, behind its title (the banners keep their middle
// free for it).
template <class View>
void DownloadedBackground(View& view, float height) {
    Engine::GameObject& row = view.GetGameObject();
    Engine::UiImage& picture =
        Image(row, "Background", {0, height / 2 - 30}, {900, 60}, Engine::Color{1, 1, 1, 0.6f});
    picture.SetRaycastTarget(false);
    auto& image = picture.GetGameObject().AddComponent<Tools::DownloadableImage>();
    image.target = &picture;
    // OfferRow has already added the title and the timer, so the banner would be drawn over them;
    // moving it to the front of the children puts it behind everything else in the row.
    picture.GetGameObject().GetTransform().SetSiblingIndex(0);
    view.imageBg = &image;
}

template <class Section>
Section& SectionRow(Engine::GameObject& content, std::string name, float tileHeight,
                    Engine::GameObject*& items) {
    // The row grows with its items, so that every item of a section takes room in the list and the
    // sections below it move down rather than sit under it. A cell is as tall as the section's
    // tiles: the grid gives each tile its cell's size, and a taller cell left an empty box.
    const float height = tileHeight + 20;
    Engine::GameObject& row = Rect(content, std::move(name), {0, 0}, {900, height});
    row.AddComponent<Engine::VerticalLayoutGroup>().fitContent = true;
    Engine::GameObject& grid = Rect(row, "Items", {0, 0}, {900, height});
    auto& layout = grid.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = {220, tileHeight};
    layout.spacing = {10, 10};
    // These two margins are the 20 added to tileHeight above, so one line of tiles fills the
    // starting height exactly. With a second line of pack tiles the grid needs 20 + 2 * 280 + 10 =
    // 590, and fitContent on both the grid and the row passes that growth on to the list.
    layout.padding.top = layout.padding.bottom = 10;
    layout.childAlignment = Engine::TextAlignment::UpperCenter;
    layout.fitContent = true;
    // Handed out separately because the section component sits on the row while its widgets must
    // go under the grid; placed in the row itself they would be stacked in a column.
    items = &grid;
    return row.AddComponent<Section>();
}

// The order in which rows are added under the content is their order on the screen, as the column
// lays them out. Each row is also entered in view.sections with its store group, which ties the
// group to the row's rectangle; a new row needs both steps.
void BuildShopView(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    auto& screen = root.AddComponent<UIComponent>();
    screen.fullScreen = true;
    root.AddComponent<UIOrderSetterNormal>();
    Image(root, "Background", {0, 0}, {960, 540}, kPanel);
    auto& view = root.AddComponent<ShopView>();

    // The viewport takes the finger anywhere on the list (not only on an item) and clips the list.
    Engine::GameObject& viewport = Rect(root, "Scroll", {0, -20}, {920, 480});
    viewport.AddComponent<Engine::UiImage>().SetColor(Engine::Color{0, 0, 0, 0});
    viewport.AddComponent<Engine::RectMask>();
    auto& scroll = viewport.AddComponent<Engine::ScrollRect>();
    scroll.horizontal = false;
    Engine::GameObject& content = Rect(viewport, "Content", {0, 0}, {900, 0});
    auto& contentRect = *content.GetComponent<Engine::RectTransform>();
    // Anchored and pivoted at the top edge, the content grows downwards from its starting height
    // of 0 as rows fill it. With a central pivot, growth would push the first rows up out of the
    // viewport.
    contentRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    contentRect.SetPivot({0.5f, 1});
    auto& column = content.AddComponent<Engine::VerticalLayoutGroup>();
    column.spacing = 20;
    column.fitContent = true;
    scroll.SetContent(&contentRect);
    view.scroll = &scroll;

    // The offers come first; each hides its row while the player has no such offer.
    auto& starter = OfferRow<OfferStarterUI>(content, "OfferStarter", 520);
    DownloadedBackground(starter, 520);
    for (int i = 0; i < 2; ++i) {
        // Packs 220 high at 100 and -140 span -10 to 210 and -250 to -30, which leaves 20 between
        // them and 10 above the row's lower edge at -260. The title of the same index stands left
        // of its pack, so packTitles and packs must stay in step.
        const float y = i == 0 ? 100 : -140;
        starter.packTitles.emplace_back(
            &Label(starter.GetGameObject(), "TxtPack" + std::to_string(i), {-330, y + 90}, {220, 30}, 20));
        starter.packs.emplace_back(&OfferPack(starter.GetGameObject(), "Pack" + std::to_string(i), {0, y}));
    }
    view.sections.push_back(
        {UXStoreGroupEnum::OfferStarter, starter.GetGameObject().GetComponent<Engine::RectTransform>()});
    auto& personal = OfferRow<OfferPersonalUI>(content, "OfferPersonal", 280);
    DownloadedBackground(personal, 280);
    personal.prizeEntity = &OfferPack(personal.GetGameObject(), "Pack", {0, -20});
    view.sections.push_back(
        {UXStoreGroupEnum::OfferPersonal, personal.GetGameObject().GetComponent<Engine::RectTransform>()});
    auto& special = OfferRow<OfferSpecialUI>(content, "OfferSpecial", 520);
    DownloadedBackground(special, 520);
    // Two packs 420 wide at x -220 and 220 span -430 to -10 and 10 to 430, so they fit the 900
    // wide row with 20 between them; the special pack goes on a line of its own below.
    special.normalPacks = {&OfferPack(special.GetGameObject(), "Pack0", {-220, 100}),
                           &OfferPack(special.GetGameObject(), "Pack1", {220, 100})};
    special.specialPack = &OfferPack(special.GetGameObject(), "SpecialPack", {0, -140});
    view.sections.push_back(
        {UXStoreGroupEnum::OfferSpecial, special.GetGameObject().GetComponent<Engine::RectTransform>()});
    auto& arena = OfferRow<OfferArenaUI>(content, "OfferArena", 280);
    // The arena row has a fixed title term and no downloaded banner: its picture comes from the
    // arena map, and it stands at the left, clear of the pack, instead of running behind the
    // title.
    arena.textTitle->SetTerm("Shop/Offer_Arena");
    Engine::UiImage& arenaPicture =
        Image(arena.GetGameObject(), "Background", {-330, -20}, {200, 200}, Engine::Color::White());
    arenaPicture.SetRaycastTarget(false);
    arena.imageBg = &arenaPicture;
    arena.mapArenaPreview = root.GetEngine().DataAssets().Get<SOMapArenaSprite>("Main");
    arena.prizeEntity = &OfferPack(arena.GetGameObject(), "Pack", {100, -20});
    view.sections.push_back(
        {UXStoreGroupEnum::OfferArena, arena.GetGameObject().GetComponent<Engine::RectTransform>()});

    // Overwritten by each SectionRow call, so a section must take its parent from it before the
    // next row is made; otherwise its widgets would land in another section's grid.
    Engine::GameObject* items = nullptr;
    auto& deals = SectionRow<ShopUISectionDailyDeal>(content, "DailyDeals", kDealTile.y, items);
    deals.cardsParent = items;
    deals.cardDealTemplate = {kDealCard};
    deals.currencyDealTemplate = {kDealCurrency};
    deals.lockedSlotTemplate = {kDealLocked};
    view.sections.push_back(
        {UXStoreGroupEnum::DailyDealGroup, deals.GetGameObject().GetComponent<Engine::RectTransform>()});

    auto& chests = SectionRow<ShopUISectionChest>(content, "Chests", kChestTile.y, items);
    chests.itemParent = items;
    // The position in the array carries meaning: ShopUISectionChest chooses a template by index,
    // and the index also sets the chest picture the template shows. Reordering kChestItems would
    // show the wrong chests.
    for (int i = 0; i < 3; ++i)
        chests.chestTemplates[static_cast<std::size_t>(i)] = {kChestItems[i]};
    view.sections.push_back(
        {UXStoreGroupEnum::ChestGroup, chests.GetGameObject().GetComponent<Engine::RectTransform>()});

    // One section type and one pack template serve both currencies; targetType alone decides which
    // packages a section lists. Gems stand first in the pair and so come above coins.
    for (auto [name, group] :
         {std::pair{"Gems", UXStoreGroupEnum::GemGroup}, std::pair{"Coins", UXStoreGroupEnum::CoinGroup}}) {
        auto& section = SectionRow<ShopUISectionGeneral>(content, name, kPackTile.y, items);
        section.itemParent = items;
        section.itemTemplate = {kCurrencyPack};
        section.targetType = group;
        view.sections.push_back({group, section.GetGameObject().GetComponent<Engine::RectTransform>()});
    }

    Engine::GameObject& pass = Rect(content, "BattlePass", {0, 0}, {900, 240});
    Tile(Rect(pass, "Widget", {0, 0}, {400, 220}), {400, 220});
    // The widget is reached as the row's first child here and below, so nothing may be added to
    // the row ahead of it. It is built in place, not from a registered template.
    auto& passWidget = pass.ChildAt(0).AddComponent<ShopUIItemBattlePass>();
    passWidget.txtName = &Label(pass.ChildAt(0), "TxtName", {0, 60}, {360, 36}, 24);
    passWidget.txtPrice = &Text(pass.ChildAt(0), "TxtPrice", {0, -60}, {200, 32}, 22);
    view.sections.push_back({UXStoreGroupEnum::BattlePass, pass.GetComponent<Engine::RectTransform>()});

    Engine::LocalizedLabel* caption = nullptr;
    // A child of the root and not of the list's content, so it keeps its place while the list
    // scrolls.
    Engine::Button& close =
        ButtonInRow(root, "BtnClose", {420, 240}, {80, 44}, Engine::Color::Hex(0x8e2b2bff), caption);
    caption->SetTerm("Shop/Close");
    Engine::Ref<UIComponent> self(&screen);
    close.OnClick.Subscribe([self] {
        if (self)
            self->Close();
    });
}

}  // namespace

// Must run before the first of these addresses is instantiated or loaded; that includes the
// addresses the widgets and sections hold as references.
void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kShopView, &BuildShopView);
    engine.Templates().Register(kCurrencyPack, &BuildCurrencyPack);
    engine.Templates().Register(kCurrencyPreview, &BuildCurrencyPreview);
    // The index is captured by value: the builder is kept beyond the loop, where a reference to
    // the counter would no longer be valid.
    for (int i = 0; i < 3; ++i)
        engine.Templates().Register(kChestItems[i],
                                    [i](Engine::GameObject& root) { BuildChestItem(root, i); });
    engine.Templates().Register(kChestPreview, &BuildChestPreview);
    engine.Templates().Register(kDealCard, &BuildDealCard);
    engine.Templates().Register(kDealCurrency, &BuildDealCurrency);
    engine.Templates().Register(kDealLocked, &BuildDealLocked);
    engine.Templates().Register(kPurchaseDialogue, &BuildPurchaseDialogue);
    engine.Templates().Register(kOfferPrize, &BuildOfferPrize);
}

}  // namespace Korvane::CxClient::UI::Shop::ShopTemplates
