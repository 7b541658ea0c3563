/*
 * Lets response handlers drive the chest-opening panel without holding it. Each call looks up the
 * current panel again, so none can outlive the screen, and calls that find no panel are dropped.
 * The panel therefore has to be open before Init or Fill can have an effect.
 */
#include "client/menu/chestopen/ChestOpenScreens.h"

#include "client/menu/chestopen/PanelChestOpen.h"
#include "client/ui/screens/UIComponentReferences.h"

namespace Korvane::CxClient {

using UI::PanelChestOpen;

bool ChestOpenScreens::IsOpen(MenuScreen screen) const {
    return screen == MenuScreen::PanelChestOpen && PanelChestOpen::_() != nullptr;
}

void ChestOpenScreens::Open(MenuScreen screen) {
    if (screen != MenuScreen::PanelChestOpen)
        return;
    if (UIComponentReferences* references = UIComponentReferences::_())
        references->Open<PanelChestOpen>();
}

void ChestOpenScreens::Close(MenuScreen screen) {
    if (screen != MenuScreen::PanelChestOpen)
        return;
    // Closes through the panel's UIComponent, which the screen template assigns.
    if (PanelChestOpen* panel = PanelChestOpen::_())
        if (UIComponent* ui = panel->selfUiComponent.Get())
            ui->Close();
}

void ChestOpenScreens::InitChestPanel(CxShared::ChestType type) {
    if (PanelChestOpen* panel = PanelChestOpen::_())
        panel->Init(type);
}

void ChestOpenScreens::FillChestPanel(const std::vector<CxShared::RewardItem>& rewards) {
    if (PanelChestOpen* panel = PanelChestOpen::_())
        panel->Fill(rewards);
}

}  // namespace Korvane::CxClient
