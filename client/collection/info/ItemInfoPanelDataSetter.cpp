/*
 * Pushes one card's values into the panel's widgets, then hands the card to the upgrade button,
 * the preview and the stat rows. Init does the card count first and works through the fields; a
 * widget or map left unset is skipped, so a template may leave parts out. A sprite source takes
 * effect only if set before Init, because pictures are looked up while Init runs.
 */
#include "client/collection/info/ItemInfoPanelDataSetter.h"

#include <string>

#include "client/collection/info/ItemDisplay.h"
#include "client/collection/info/ItemInfoPanel.h"
#include "client/collection/info/UpgradePrice.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

namespace {

void SetTerm(const Engine::Ref<Engine::LocalizedLabel>& label, const std::string& term) {
    if (label)
        label->SetTerm(term);
}

}  // namespace

void ItemInfoPanelDataSetter::SetSpriteSource(UI::ISpriteSource* source) {
    sprites_ = source;
    if (itemPreview)
        itemPreview->SetSpriteSource(source);
    if (stats)
        stats->SetSpriteSource(source);
}

// Compares the cards held with the price of the step up from the current level. With 3 held and 10
// needed the text reads "3 / 10" and the bar stands at 0.3; with 10 held the card counts as ready.
void ItemInfoPanelDataSetter::InitCardCount(const CxShared::GameParam& param, const ItemController& item) {
    const std::optional<UpgradePrice> price =
        UpgradePriceAt(param, item.getItemConfig().rarityType, item.level);
    // A card at its last level has nothing to collect toward: it is shown as ready.
    const bool ready = !price || item.cardAmount >= price->cards;
    if (readyToUpgradeIndicator)
        readyToUpgradeIndicator->SetActive(ready);
    // A missing price counts as ready, so below this return price has a value and may be
    // dereferenced.
    if (ready)
        return;
    if (cardAmountText)
        cardAmountText->SetText(std::to_string(item.cardAmount) + " / " + std::to_string(price->cards));
    // The cast keeps the fraction, and the test keeps a price of zero cards from being a divisor.
    if (cardAmountFill)
        cardAmountFill->SetFillAmount(price->cards > 0 ? static_cast<float>(item.cardAmount) / price->cards
                                                       : 1.0f);
}

void ItemInfoPanelDataSetter::Init(ItemDisplay& display, const ItemController& item,
                                   const CxShared::ItemConfig& config, bool withUpgradeButton) {
    InitCardCount(display.Param(), item);
    const CxShared::RarityType rarity = config.rarityType;
    SetTerm(nameText, item.getNameLocKey());
    if (portraitImage && portraitsMap)
        portraitImage->SetSprite(UI::SpritesOr(sprites_).GetSprite(portraitsMap->GetValue(item.weaponType)));
    if (portraitBoarderImage && portraitBoardersMap)
        portraitBoarderImage->SetSprite(
            UI::SpritesOr(sprites_).GetSprite(portraitBoardersMap->GetValue(rarity)));
    SetTerm(descriptionText, item.getDescLocKey());
    if (typeTextMap)
        SetTerm(typeText, typeTextMap->GetValue(config.itemClass).TermKey);
    if (typeImage && typeImagesMap)
        typeImage->SetSprite(UI::SpritesOr(sprites_).GetSprite(typeImagesMap->GetValue(config.itemClass)));
    if (raritiesMap)
        SetTerm(rarityText, raritiesMap->GetValue(rarity).TermKey);
    if (rarityImage && rarityTitlesImageMap)
        rarityImage->SetSprite(UI::SpritesOr(sprites_).GetSprite(rarityTitlesImageMap->GetValue(rarity)));
    if (manaText)
        manaText->SetText(std::to_string(config.mana));
    if (levelText)
        levelText->SetParam("LEVEL", std::to_string(item.level));

    // The active state is set both ways, so filling the panel again can bring back a button hidden
    // earlier. The button needs the panel because it passes its click on to it.
    if (ItemInfoPanelUpgradeBtn* button = upgradeBtn.Get()) {
        button->GetGameObject().SetActive(withUpgradeButton);
        if (withUpgradeButton && panel)
            button->Init(item, *panel);
    }
    if (itemPreview)
        itemPreview->Init(item, config);
    if (stats)
        stats->Init(display, item, withUpgradeButton);
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
