#pragma once
// What the card information panel opens outside itself, as narrow interfaces: the shop (a screen
// of the shop module) and the two upgrade result screens. The null implementations do nothing.

#include "battle/ItemController.h"

namespace Korvane::CxClient {
class UIComponent;
}

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

// The figures of the player level-up panel.
struct UIDataPanelUpgradePlayerXP {
    int PlayerLvl = 0;  // the new level
    float BaseHealthBeforeUpgrade = 0, BaseHealthIncreased = 0;
    float BaseDamageBeforeUpgrade = 0, BaseDamageIncreased = 0;
};

class IShopOpener {
public:
    virtual ~IShopOpener() = default;
    virtual void OpenShop() = 0;
};

class IUpgradeResultScreens {
public:
    virtual ~IUpgradeResultScreens() = default;
    // Fills the card level-up screen just opened from the panel's upgrade page.
    virtual void ShowUpgradePanel(UIComponent& /*screen*/, const ItemController& /*item*/, int /*addedXP*/,
                                  int /*previousLvl*/) {}
    // Shows the player level-up panel.
    virtual void ShowPlayerLevelUp(const UIDataPanelUpgradePlayerXP& /*data*/) {}
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
