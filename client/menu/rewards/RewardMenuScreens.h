#pragma once
// The reward screens as the response handlers reach them (IMenuScreens): opened through the screen
// references of the menu scene. Install it with the handlers' services:
//     ResponseServices services; services.menuScreens = std::make_shared<RewardMenuScreens>();
//     NetResHandler::SetServices(services);
// The chest-opening screen is left to `chests`, which is the null implementation unless given.

#include <memory>
#include <vector>

#include "client/net/handlers/ResponseServices.h"
#include "engine/core/Ref.h"

namespace Korvane::CxClient {

namespace UI {
class ConsumedRewardView;
}

class RewardMenuScreens final : public IMenuScreens {
public:
    explicit RewardMenuScreens(std::shared_ptr<IMenuScreens> chests = nullptr);

    bool IsOpen(MenuScreen screen) const override;
    void Open(MenuScreen screen) override;
    void Close(MenuScreen screen) override;
    void InitChestPanel(CxShared::ChestType type) override;
    void FillChestPanel(const std::vector<CxShared::RewardItem>& rewards) override;
    void InitUnconsumedRewards(const std::vector<CxShared::UnconsumedReward>& rewards) override;
    void InitConsumedRewards(const std::vector<CxShared::UnconsumedReward>& rewards) override;

private:
    std::shared_ptr<IMenuScreens> chests_;
    // The summary last opened (null once it has closed).
    Engine::Ref<UI::ConsumedRewardView> consumed_;
};

}  // namespace Korvane::CxClient
