/*
 * Builds the object tree of a card-craft tile in code and registers the builder under the tile's
 * address. BuildFactoryCardsItem adds the components, creates the child pictures, texts and
 * buttons, and stores references to them in the FactoryCardsItem, which later fills and animates
 * them. The clicks are wired here too, through the two helpers. No player data is read at this
 * stage; that waits for FactoryCardsItem::SetData.
 */
#include "client/factory/crafting/CardCraftTemplates.h"

#include "client/collection/info/ItemInfoTemplates.h"
#include "client/factory/FactoryTemplates.h"
#include "client/factory/crafting/FactoryCards.h"
#include "client/factory/crafting/FactoryCardsItem.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/animation/Animator.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient {

using namespace UI::TemplateParts;
using DeckSelectionV2::InfoPanel::MainMap;
using DeckSelectionV2::InfoPanel::PlainText;

namespace {

// A button whose click runs the tile's action while the tile lives.
Engine::GameObject& TileButton(Engine::GameObject& parent, const char* name, Engine::Vec2 centre,
                               Engine::Color color, const char* term, FactoryCardsItem& tile,
                               void (FactoryCardsItem::*action)()) {
    // Filled in by ButtonInRow through its last argument, so the term can be set only after that
    // call.
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& button = ButtonInRow(parent, name, centre, {150, 44}, color, caption);
    caption->SetTerm(term);
    // The click holds a Ref instead of the bare reference, so a tap that comes after the tile is
    // gone finds null and does nothing.
    Engine::Ref<FactoryCardsItem> self(&tile);
    button.OnClick.Subscribe([self, action] {
        if (FactoryCardsItem* t = self.Get())
            (t->*action)();
    });
    // The button's parent is returned, not the button itself, so switching the result off hides
    // the whole row object.
    return *button.GetGameObject().Parent();
}

// A part picture that is also a button. The index goes to OnMaterialClicked, where 0 means the
// first ingredient and any other value the second.
Engine::UiImage& Ingredient(Engine::GameObject& parent, const char* name, Engine::Vec2 centre,
                            FactoryCardsItem& tile, int index) {
    Engine::UiImage& image = Image(parent, name, centre, {48, 48}, Engine::Color::White());
    Engine::Button& button = image.GetGameObject().AddComponent<Engine::Button>();
    Engine::Ref<FactoryCardsItem> self(&tile);
    button.OnClick.Subscribe([self, index] {
        if (FactoryCardsItem* t = self.Get())
            t->OnMaterialClicked(index);
    });
    return image;
}

}  // namespace

void BuildFactoryCardsItem(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kCardCraftTileSize);
    root.AddComponent<Engine::UiImage>().SetColor(Engine::Color::Hex(0x2a3b4cff));
    auto& tile = root.AddComponent<FactoryCardsItem>();
    // FactoryCardsItem::Craft fires the "CardCraft" trigger on this animator.
    tile.animator = &root.AddComponent<Engine::Animator>();

    Engine::GameObject& card = Rect(root, "Card", {0, 60}, {140, 180});
    auto& widget = card.AddComponent<UI::Card::CardUI>();
    widget.imagePortrait = &Image(card, "Portrait", {0, 10}, {120, 120}, Engine::Color::White());
    widget.imageCardAmountFill =
        &Image(card, "CountFill", {0, -75}, {130, 20}, Engine::Color::Hex(0x4caf50ff));
    // The filled type lets the bar show a part of its picture according to a fill amount.
    widget.imageCardAmountFill->SetType(Engine::ImageType::Filled);
    widget.textCardAmount = &PlainText(card, "TxtCount", {0, -75}, {130, 20}, 16);
    widget.hasCardAmount = true;
    widget.mapPortrait = MainMap<SOMapSpriteWeaponType>(root);
    tile.cardUI = &widget;

    tile.cardAmount = &PlainText(root, "TxtCopies", {70, 140}, {60, 30}, 20);
    tile.ingredient1Image = &Ingredient(root, "Ingredient1", {-50, -60}, tile, 0);
    tile.ingredient1Amount = &PlainText(root, "TxtIngredient1", {-50, -95}, {80, 24}, 16);
    tile.ingredient2Image = &Ingredient(root, "Ingredient2", {50, -60}, tile, 1);
    tile.ingredient2Amount = &PlainText(root, "TxtIngredient2", {50, -95}, {80, 24}, 16);
    // The order matters: FactoryCardsItem::Craft empties the first two entries in one second and
    // any later one in two, so the fills over the parts must come before the glow.
    tile.activeStateObjects = {
        &Image(root, "ReadyFill1", {-50, -60}, {56, 56}, Engine::Color{1, 1, 1, 0.3f}),
        &Image(root, "ReadyFill2", {50, -60}, {56, 56}, Engine::Color{1, 1, 1, 0.3f}),
        &Image(root, "ReadyGlow", {0, 60}, {150, 190}, Engine::Color{1, 0.9f, 0.4f, 0.3f})};
    // Decoration over the parts: taps go through to the part buttons below.
    for (const auto& image : tile.activeStateObjects) {
        // Needed for the fill amount to show: SetData sets it to 1 or 0, and the craft runs it
        // down to 0.
        image->SetType(Engine::ImageType::Filled);
        image->SetRaycastTarget(false);
    }
    // Both buttons share one place and one caption. SetData shows one of them, depending on
    // whether the stock allows at least one copy.
    tile.activeStateButton = &TileButton(root, "BtnProduce", {0, -135}, Engine::Color::Hex(0x3f8f3fff),
                                         "UI/Factory/Produce", tile, &FactoryCardsItem::OnProduceClicked);
    tile.deactiveStateButton =
        &TileButton(root, "BtnNotEnough", {0, -135}, Engine::Color::Hex(0x666666ff), "UI/Factory/Produce",
                    tile, &FactoryCardsItem::OnResourceNotEnough);
    tile.resourceNotEnoughMessage = {"UI/Factory/NotEnoughParts"};
    tile.partPreview = {FactoryTemplates::kPartAmount};
}

void RegisterCardCraftTemplates(Engine::GameEngine& engine) {
    // Has to run before the tab first fills its grid with this template, since a tile that can't
    // be created is skipped there.
    engine.Templates().Register(kCardCraftTileTemplate, &BuildFactoryCardsItem);
}

}  // namespace Korvane::CxClient
