#pragma once
// Fills the card information panel from a card: name, portrait, description, class, rarity,
// mana, level, the card count toward the next level, the preview, the stat rows and the upgrade
// button (hidden when the panel offers no upgrade).

#include "client/app/data/SOMaps.h"
#include "client/app/data/SpriteSource.h"
#include "client/collection/info/ItemInfoPanelItemPreview.h"
#include "client/collection/info/ItemInfoPanelStatInitializer.h"
#include "client/collection/info/ItemInfoPanelUpgradeBtn.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

class ItemInfoPanel;
class ItemDisplay;

// An empty hook for a card video; nothing calls it.
class ItemInfoPanelVideo : public Engine::Component {
public:
    void Init(CxShared::WeaponType) {}
};

class ItemInfoPanelDataSetter : public Engine::Component {
public:
    static constexpr const char* kCountFormat = "{0} / {1}";

    Engine::Ref<ItemInfoPanel> panel;
    Engine::Ref<Engine::LocalizedLabel> nameText, descriptionText, typeText, rarityText;
    Engine::Ref<Engine::UiImage> portraitImage, portraitBoarderImage, typeImage, rarityImage;
    Engine::Ref<Engine::LocalizedLabel> levelText;  // parameter "LEVEL"
    Engine::Ref<Engine::UiText> manaText;
    Engine::Ref<ItemInfoPanelVideo> video;
    Engine::Ref<ItemInfoPanelUpgradeBtn> upgradeBtn;
    Engine::Ref<ItemInfoPanelItemPreview> itemPreview;
    Engine::Ref<ItemInfoPanelStatInitializer> stats;
    Engine::Ref<Engine::GameObject> readyToUpgradeIndicator;
    Engine::Ref<Engine::UiText> cardAmountText;
    Engine::Ref<Engine::UiImage> cardAmountFill;

    const SOMapSpriteWeaponType* portraitsMap = nullptr;
    const SOMapSpriteRarity *portraitBoardersMap = nullptr, *rarityTitlesImageMap = nullptr;
    const SOMapLocalizeItemClass* typeTextMap = nullptr;
    const SOMapSpriteItemClass* typeImagesMap = nullptr;
    const SOMapLocalizeRarity* raritiesMap = nullptr;

    void SetSpriteSource(UI::ISpriteSource* source);
    void Init(ItemDisplay& display, const ItemController& item, const CxShared::ItemConfig& config,
              bool withUpgradeButton);
    void InitCardCount(const CxShared::GameParam& param, const ItemController& item);

private:
    UI::ISpriteSource* sprites_ = nullptr;  // none: the client's default
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
