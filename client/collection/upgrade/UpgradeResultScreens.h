#pragma once
// The upgrade result screens as the card information panel opens them: the card level-up
// screen's component on the freshly opened screen, and the level-up panel from the element
// manager (nothing happens while either is missing).

#include "client/collection/info/ItemInfoLinks.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient::DeckSelectionV2 {

class UpgradeResultScreens final : public InfoPanel::IUpgradeResultScreens {
public:
    void ShowUpgradePanel(UIComponent& screen, const ItemController& item, int addedXP,
                          int previousLvl) override;
    void ShowPlayerLevelUp(const InfoPanel::UIDataPanelUpgradePlayerXP& data) override;
};

// The card level-up screen at the information panel's upgrade page, its stat line, and the
// level-up panel at the element manager's address for it.
void RegisterUpgradeTemplates(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::DeckSelectionV2
