/*
 * Fills one package's group with reward items and tells the view when the group is finished. Init
 * sets the title, clears the old row, and creates items through AddItem, which hands them a
 * pointer back to this group. A claimed item calls CheckRewards through that pointer, and once no
 * unclaimed item is left, Hide passes control to the view.
 */
#include "client/menu/rewards/UnconsumedRewardsGroup.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "client/app/Logging.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/rewards/RewardScreenTools.h"
#include "client/menu/rewards/UnconsumedRewardItem.h"
#include "client/menu/rewards/UnconsumedRewardsView.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::UI::UnconsumedRewards {

void UnconsumedRewardsGroup::Init(const std::vector<CxShared::UnconsumedReward>& rewards) {
    hidden_ = false;
    if (txtGroupName && !rewards.empty()) {
        // The first reward speaks for the whole list, since the view puts rewards of only one
        // package in a group. Without a presentation or a matching text the raw package string is
        // the title.
        const std::string package = rewards.front().PackageType.value_or("");
        std::optional<std::string> title;
        if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine()))
            title = p->Texts().TryGet(kTitleTermPrefix + package);
        txtGroupName->SetText(title.value_or(package));
    }
    // The old items go before the new ones are added, and their references with them, so
    // CheckRewards sees only the current row.
    RewardScreenTools::DestroyChildren(rewardsParent.Get());
    _rewards.clear();

    // Chests merge by type: the first reward of each type stands for all of them.
    std::vector<std::pair<CxShared::ChestType, std::pair<CxShared::UnconsumedReward, int>>> chests;
    for (const CxShared::UnconsumedReward& reward : rewards) {
        std::optional<CxShared::ChestType> chest =
            reward.Prize ? PrizeDisplay::ChestOf(*reward.Prize) : std::nullopt;
        if (!chest) {
            AddItem(reward, reward.Prize ? PrizeDisplay::Amount(*reward.Prize) : 1);
            continue;
        }
        auto same =
            std::find_if(chests.begin(), chests.end(), [&](const auto& c) { return c.first == *chest; });
        // Chests of types A, B, A give two entries, A with 2 and B with 1, in order of first
        // appearance.
        if (same == chests.end())
            chests.push_back({*chest, {reward, 1}});
        else
            ++same->second.second;
    }
    for (const auto& chest : chests)
        AddItem(chest.second.first, chest.second.second);
}

void UnconsumedRewardsGroup::AddItem(const CxShared::UnconsumedReward& reward, int amount) {
    UnconsumedRewardItem* item = RewardScreenTools::InstantiateUnder<UnconsumedRewardItem>(
        GetEngine(), rewardTemplate.address, rewardsParent.Get());
    // A failed template was already logged, and the reward gets no entry, so it cannot hold the
    // group open.
    if (!item)
        return;
    item->Init(reward, amount, this);
    _rewards.emplace_back(item);
}

void UnconsumedRewardsGroup::CheckRewards() {
    // A reference whose item is gone counts as done.
    for (const Engine::Ref<UnconsumedRewardItem>& item : _rewards)
        if (item && !item->IsClaimed())
            return;
    Hide();
}

void UnconsumedRewardsGroup::Hide() {
    if (hidden_)
        return;  // a group leaves the stack once
    hidden_ = true;
    // The view gets no argument and takes off its last child, so this call stands for the group in
    // front.
    if (UnconsumedRewardsView* view = UnconsumedRewardsView::_())
        view->HidingGroup();
}

}  // namespace Korvane::CxClient::UI::UnconsumedRewards
