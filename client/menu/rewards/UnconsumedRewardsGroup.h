#pragma once

#include <string>
#include <vector>

#include "client/app/data/AssetReferences.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient::UI::UnconsumedRewards {

class UnconsumedRewardItem;

// The rewards of one package: plain rewards one item each, then one item per chest type holding
// the count of that type's chests.
class UnconsumedRewardsGroup : public Engine::Component {
public:
    static constexpr const char* kTitleTermPrefix = "RewardTitles/";

    Engine::Ref<Engine::GameObject> rewardsParent;
    TemplateReference rewardTemplate;  // an UnconsumedRewardItem
    Engine::Ref<Engine::UiText> txtGroupName;

    void Init(const std::vector<CxShared::UnconsumedReward>& rewards);
    // Hides the group once every item is claimed.
    void CheckRewards();
    void Hide();
    const std::vector<Engine::Ref<UnconsumedRewardItem>>& Items() const { return _rewards; }

private:
    void AddItem(const CxShared::UnconsumedReward& reward, int amount);

    std::vector<Engine::Ref<UnconsumedRewardItem>> _rewards;
    bool hidden_ = false;
};

}  // namespace Korvane::CxClient::UI::UnconsumedRewards
