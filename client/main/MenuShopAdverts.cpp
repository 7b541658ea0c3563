/*
 * Builds the menu's adverts in code: a template for each kind of thumbnail, the piggy bank's
 * screen, and the two entries in the menu's column. RegisterShopAdvertTemplates stores the
 * builders under their names; PlaceShopAdverts hands the thumbnail names to the slot and loads the
 * screen straight away, so registration has to come first. The builders store the parts they make
 * in the pointer fields of a component, which then drives them. Click handlers capture a Ref and
 * test it, so an empty one makes the click do nothing.
 */
#include "client/main/MenuShopAdverts.h"

#include <string>

#include "client/app/data/SOMapArenaBase.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/tools/DownloadableImage.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/collection/shop/PiggyBank.h"
#include "client/collection/shop/ShopOpener.h"
#include "client/collection/shop/ShopThumbnails.h"
#include "client/menu/ScreenTemplateParts.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Main {

using namespace UI::TemplateParts;
using namespace UI::Shop;

namespace {

const Engine::Color kPanel = Engine::Color::Hex(0x243447ff);
const Engine::Color kButton = Engine::Color::Hex(0x3a6ea5ff);
const Engine::Vec2 kThumbnail{124, 90};
// Prefix shared by the registration and by the slot's list in PlaceShopAdverts. The suffixes are
// written out in both, so a renamed or added thumbnail has to change in both places.
const std::string kThumbnails = "Prefabs/Menu/Thumbnail/";

Engine::UiText& Timer(Engine::GameObject& parent) {
    return Text(parent, "TxtTimer", {0, -34}, {120, 20}, 14);
}

// A downloaded offer picture filling the thumbnail, its body shown once the picture is in.
template <class T>
T& OfferThumbnail(Engine::GameObject& root, const char* term) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kThumbnail);
    Engine::GameObject& body = Image(root, "Body", {0, 0}, kThumbnail, kPanel).GetGameObject();
    Engine::UiImage& picture = Image(body, "Picture", {0, 6}, {120, 70}, Engine::Color::White());
    picture.SetRaycastTarget(false);
    auto& image = picture.GetGameObject().AddComponent<Tools::DownloadableImage>();
    image.target = &picture;
    Label(body, "TxtTitle", {0, 30}, {120, 20}, 14).SetTerm(term);
    auto& thumbnail = root.AddComponent<T>();
    // Picture, title and timer are children of the body, so switching the body alone hides or
    // shows the whole advert. Parts added later belong under it too, as the personal offer's
    // discount does.
    thumbnail.parentObject = &body;
    thumbnail.image = &image;
    thumbnail.textTimer = &Timer(body);
    return thumbnail;
}

void RegisterThumbnails(Engine::TemplateRegistry& t) {
    t.Register(kThumbnails + "Personal", [](Engine::GameObject& root) {
        auto& thumbnail = OfferThumbnail<ShopThumbnailUIOfferPersonal>(root, "Shop/Offer_Personal");
        thumbnail.textDiscount = &Text(*thumbnail.parentObject, "TxtDiscount", {40, 14}, {44, 20}, 14);
    });
    t.Register(kThumbnails + "Special", [](Engine::GameObject& root) {
        OfferThumbnail<ShopThumbnailUIOfferSpecialEvent>(root, "Shop/Offer_Special");
    });
    t.Register(kThumbnails + "Starter", [](Engine::GameObject& root) {
        OfferThumbnail<ShopThumbnailUIOfferStarter>(root, "Shop/Offer_Starter");
    });
    // Unlike the offers above, this one has no downloaded picture: the component gets the "Main"
    // data asset for its previews, and the parts hang directly on the root, with no body to hold
    // back.
    t.Register(kThumbnails + "Arena", [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().SetSizeDelta(kThumbnail);
        Engine::UiImage& picture = Image(root, "Picture", {0, 6}, {120, 70}, Engine::Color::White());
        picture.SetRaycastTarget(false);
        Label(root, "TxtTitle", {0, 30}, {120, 20}, 14).SetTerm("Shop/Offer_ArenaPack");
        auto& thumbnail = root.AddComponent<ShopThumbnailUIOfferArena>();
        thumbnail.image = &picture;
        thumbnail.mapPreview = root.GetEngine().DataAssets().Get<SOMapArenaSprite>("Main");
        thumbnail.textTimer = &Timer(root);
    });
    t.Register(kThumbnails + "PiggyBank", [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().SetSizeDelta(kThumbnail);
        Image(root, "Body", {0, 0}, kThumbnail, Engine::Color::Hex(0xc0607aff));
        Label(root, "TxtTitle", {0, 20}, {120, 24}, 16).SetTerm("Shop/PiggyBank");
        root.AddComponent<ShopThumbnailUIPiggyBank>().textTimer = &Timer(root);
    });
}

// Lays the screen out on a 520 by 320 panel and ties it to one PiggyBankView on the root. The view
// is added before its parts exist, and its fields are filled in as the parts are made; a part left
// unassigned is one the view cannot reach.
void BuildPiggyBankScreen(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    Engine::GameObject& panel = Image(root, "Panel", {0, 0}, {520, 320}, kPanel).GetGameObject();
    Label(panel, "Title", {0, 130}, {480, 36}, 26).SetTerm("Shop/PiggyBank");
    auto& view = root.AddComponent<PiggyBankView>();
    // The bar of saved gems: the threshold's mark moves along it from its left end (the view sets its
    // x), the capacity stands at its right end.
    Engine::UiImage& gem = Image(panel, "Gem", {-240, 60}, {32, 32}, Engine::Color::White());
    gem.SetSprite(UI::DefaultSprites().GetSprite(SpriteReference{"Assets/Sprites/Currency/Gem.png"}));
    gem.SetRaycastTarget(false);
    // Track and fill share position and size: 420 wide around x 10, so both run from -200 to 220.
    // Move or resize them together, or the faint track no longer marks the unfilled rest.
    Image(panel, "Track", {10, 60}, {420, 24}, Engine::Color{1, 1, 1, 0.15f});
    view.imageAmountFill = &Image(panel, "Fill", {10, 60}, {420, 24}, Engine::Color::Hex(0xf2c94cff));
    view.imageAmountFill->SetType(Engine::ImageType::Filled);
    view.textCurrentAmount = &Text(panel, "TxtCurrent", {10, 60}, {200, 24}, 18);
    Engine::GameObject& fill = view.imageAmountFill->GetGameObject();
    // The figure is a child of the fill, so its anchors refer to the fill's rectangle: x 0 is the
    // bar's left end, wherever the bar stands on the panel.
    view.textThreshold = &Text(fill, "TxtThreshold", {0, 0}, {60, 22}, 16);
    auto* marker = view.textThreshold->GetGameObject().GetComponent<Engine::RectTransform>();
    marker->SetAnchors({0, 0.5f}, {0, 0.5f});
    marker->SetAnchoredPosition({0, -26});
    // The 26 undoes the figure's own -26, which puts the mark on the bar's centre line; at 30 high
    // against the bar's 24 it sticks out by 3 on both sides. As a child of the figure it moves
    // along with it.
    Image(view.textThreshold->GetGameObject(), "Mark", {0, 26}, {3, 30}, Engine::Color::Hex(0xe8eef4ff))
        .SetRaycastTarget(false);
    view.textCapacity = &Text(fill, "TxtCapacity", {0, 0}, {60, 22}, 16);
    auto* capacity = view.textCapacity->GetGameObject().GetComponent<Engine::RectTransform>();
    capacity->SetAnchors({1, 0.5f}, {1, 0.5f});
    capacity->SetAnchoredPosition({0, -26});
    view.textTimer = &Text(panel, "TxtTimer", {0, -20}, {300, 24}, 18);
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& buy =
        ButtonInRow(panel, "BtnBuy", {0, -80}, {200, 50}, Engine::Color::Hex(0x3f9b4bff), caption);
    // ButtonInRow hands back its label through caption, and the close button's call further down
    // overwrites it, so this term has to be set before that call.
    caption->SetTerm("Shop/Purchase_Confirm");
    // Large enough that the currency's smaller symbol before the figure stays readable.
    view.textPrice = &Text(buy.GetGameObject(), "TxtPrice", {0, -42}, {260, 30}, 22);
    Engine::Ref<PiggyBankView> self(&view);
    buy.OnClick.Subscribe([self] {
        if (self)
            self->PurchaseButton();
    });
    auto& message = root.AddComponent<Tools::SimpleFloatingMessageCaller>();
    message.message = Engine::LocalizedString{"Shop/PiggyBank_NotFull"};
    message.floatingMessage = &ScreenParts::FloatingMessage(root);
    view.errorBankIsNotFull = &message;
    Engine::Ref<UIComponent> screen(root.GetComponent<UIComponent>());
    ButtonInRow(panel, "BtnClose", {230, 130}, {48, 40}, kButton, caption).OnClick.Subscribe([screen] {
        if (screen)
            screen->Close();
    });
    caption->SetTerm("UI/UIE_Close_Text");
}

}  // namespace

void RegisterShopAdvertTemplates(Engine::GameEngine& engine) {
    RegisterThumbnails(engine.Templates());
    engine.Templates().Register(kPiggyBankScreen, &BuildPiggyBankScreen);
}

// Both entries sit at fixed offsets in the column. The slot, 90 high at -80, covers -125 to -35;
// the button, 44 high at -150, covers -172 to -128. That leaves a gap of 3, so a taller slot needs
// the button moved.
void PlaceShopAdverts(Engine::GameEngine& engine, Engine::GameObject& column) {
    // The thumbnail slot: a tap on the advert opens the shop.
    Engine::GameObject& slot =
        Image(column, "ShopThumbnail", {0, -80}, kThumbnail, Engine::Color{0, 0, 0, 0}).GetGameObject();
    auto& opener = slot.AddComponent<ShopOpener>();
    opener.tutorial = SOTutorialEventHandler::Instance();
    Engine::Ref<ShopOpener> openerRef(&opener);
    slot.AddComponent<Engine::Button>().OnClick.Subscribe([openerRef] {
        if (openerRef)
            openerRef->OpenShop();
    });
    auto& thumbnails = slot.AddComponent<ShopThumbnailInitiator>();
    for (const char* name : {"Personal", "Special", "Starter", "Arena", "PiggyBank"})
        thumbnails.thumbnails.push_back({kThumbnails + name});

    // The piggy bank's button, shown only while the bank is in its active window.
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& piggy =
        ButtonInRow(column, "BtnPiggyBank", {0, -150}, {124, 44}, Engine::Color::Hex(0xc0607aff), caption);
    caption->SetTerm("Shop/PiggyBank");
    // Goes on the object one level above the button. That has to be the button's own row: if the
    // button hung directly in the column, the component would land on the whole column.
    piggy.GetGameObject().GetTransform().Parent()->GetGameObject().AddComponent<MainMenuPiggyBank>();
    // Loaded once, while the menu is being placed; each tap opens this same screen instead of
    // building another.
    Engine::Ref<UIComponent> screen = UIComponent::LoadTemplate(engine, kPiggyBankScreen);
    piggy.OnClick.Subscribe([screen] {
        if (screen)
            screen->Open();
    });
}

}  // namespace Korvane::CxClient::Main
