#pragma once
// The chest-opening screen as the response handlers reach it (IMenuScreens, PanelChestOpen only),
// opened through the screen references. Give it to the reward screens:
//     services.menuScreens = std::make_shared<RewardMenuScreens>(std::make_shared<ChestOpenScreens>());

#include <vector>

#include "client/net/handlers/ResponseServices.h"

namespace Korvane::CxClient {

class ChestOpenScreens final : public IMenuScreens {
public:
    bool IsOpen(MenuScreen screen) const override;
    void Open(MenuScreen screen) override;
    void Close(MenuScreen screen) override;
    void InitChestPanel(CxShared::ChestType type) override;
    void FillChestPanel(const std::vector<CxShared::RewardItem>& rewards) override;
};

}  // namespace Korvane::CxClient
