#pragma once
// The card information panel, a screen of the screen stack: one card's face, stats and count and,
// for an owned card opened from the deck editor, its upgrade. An upgrade is checked here (cards,
// then coins), applied with the command "UpgradeCard" (in the guided tutorial together with
// "UpdateTutorialStep" as one batch) and followed by the card level-up screen and, when the
// player's level rose, the player level-up panel.
//
// Open it with ItemInfoPanel::Open (deck editor: with upgrade and a callback once a card is
// upgraded) or ItemInfoPanel::OpenWithoutUpgrade (trophy road).

#include <functional>
#include <memory>
#include <string>

#include "client/app/data/SpriteSource.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/collection/deck/DeckScreenLinks.h"
#include "client/collection/info/ItemDisplay.h"
#include "client/collection/info/ItemInfoLinks.h"
#include "client/collection/info/ItemInfoPanelDataSetter.h"
#include "client/menu/trophyroad/TrophyRoadLinks.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {
class SOTutorialEventHandler;
class UIComponent;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

// It is the deck editor's information panel and the trophy road's card information screen.
class ItemInfoPanel : public Engine::Component,
                      public IItemInfoPanel,
                      public UI::TrophyRoad::IItemInfoScreen {
public:
    using WeaponType = CxShared::WeaponType;
    using OnItemUpdated = std::function<void(WeaponType)>;

    // The panel's screen template and the card level-up screen's.
    static constexpr const char* kTemplateAddress = "Assets/Prefabs/DeckSelection/ItemInfoPanel.prefab";
    static constexpr const char* kUpgradePageAddress = "Assets/Prefabs/DeckSelection/PanelUpgrade.prefab";
    static constexpr const char* kCardNotEnoughTerm = "UI/UIE_Card_Not_Enough";
    static constexpr const char* kCoinNotEnoughTerm = "UI/UIE_Coin_Not_Enough";
    static constexpr const char* kOkTerm = "UI/UIE_Ok_Text";

    // Opens a fresh panel on the screen stack for the card; null when the template cannot be
    // loaded (logged by the engine) or there is no configuration tree yet.
    static ItemInfoPanel* Open(Engine::GameEngine& engine, WeaponType type, OnItemUpdated onItemUpdated);
    static ItemInfoPanel* OpenWithoutUpgrade(Engine::GameEngine& engine, WeaponType type);

    Engine::Ref<ItemInfoPanelDataSetter> dataSetter;
    Engine::Ref<Tools::SimpleFloatingMessage> floatingMessage;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::AudioClipPtr upgradeErrorSound;
    std::string upgradePage = kUpgradePageAddress;
    SOTutorialEventHandler* tutorialHandler = nullptr;

    // From the deck editor: the upgrade is offered for an owned card.
    void Init(WeaponType type, OnItemUpdated onItemUpdated) override;
    // From the trophy road: never an upgrade.
    void Init(WeaponType type) override;
    // The owned card, or a new one at its rarity's starting level; true when owned.
    bool SetItem(WeaponType type);
    void UpgradeRequest();
    void Upgrade();
    void OnUpgradeWeaponResponseReceived();
    void OpenLevelUpPanel(UIComponent& panel);

    // The player level-up figures for the new level L and the base tower's device damage d.
    static UIDataPanelUpgradePlayerXP LevelUpFigures(int level, float baseTowerDamage);

    const ItemController* Item() const { return _itemController.get(); }
    // None given: the opener the composition root installed.
    void SetShopOpener(std::shared_ptr<IShopOpener> opener) { shop_ = std::move(opener); }
    void SetResultScreens(std::shared_ptr<IUpgradeResultScreens> screens) { results_ = std::move(screens); }
    void SetSpriteSource(UI::ISpriteSource* source);

private:
    bool Load(WeaponType type);
    void Fill(bool withUpgrade);

    std::unique_ptr<ItemDisplay> display_;
    std::unique_ptr<ItemController> _itemController;
    const CxShared::ItemConfig* _config = nullptr;
    int _previousXP = -1;
    int _previousLvl = -1;
    OnItemUpdated _onItemUpdated;
    std::shared_ptr<IShopOpener> shop_;
    std::shared_ptr<IUpgradeResultScreens> results_ = DefaultResultScreens();

    static std::shared_ptr<IUpgradeResultScreens> DefaultResultScreens();
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
