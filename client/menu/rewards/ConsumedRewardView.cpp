/*
 * Fills the summary with one item per consumed reward and reveals the items one after another. The
 * view clears its parent, instantiates the items under it and initialises each, which sets the
 * picture and amount and starts the item's own routine. The delay comes from the sibling index, so
 * old children must be gone before new ones are added.
 */
#include "client/menu/rewards/ConsumedRewardView.h"

#include <string>

#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/rewards/RewardScreenTools.h"

namespace Korvane::CxClient::UI {

void ConsumedRewardItem::Awake() {
    if (!_animator)
        _animator = GetComponent<Engine::Animator>();
    // Kept off until the item's turn, so its animation does not run while the contents are still
    // hidden.
    if (Engine::Animator* animator = _animator.Get())
        animator->SetEnabled(false);
}

void ConsumedRewardItem::Init(const CxShared::UnconsumedReward& data) {
    const CxShared::Prize prize = data.Prize.value_or(CxShared::Prize{});
    PrizeDisplay::Show(prize, cardUI.Get(), prizeImage.Get(), mapSpritePrize, sprite_);
    // A reward without a prize shows 1.
    if (txtAmount)
        txtAmount->SetText(std::to_string(data.Prize ? PrizeDisplay::Amount(prize) : 1));
    StartRoutine(PlayAnimation());
}

Engine::Routine ConsumedRewardItem::PlayAnimation() {
    if (objectsParent)
        objectsParent->SetActive(false);
    // The first item has index 0 and does not wait; the third has index 2 and waits 0.4 seconds.
    co_await Engine::WaitForSeconds{static_cast<float>(GetTransform().GetSiblingIndex()) * DelayPerChild};
    if (objectsParent)
        objectsParent->SetActive(true);
    if (Engine::Animator* animator = _animator.Get())
        animator->SetEnabled(true);
}

void ConsumedRewardView::Init(const std::vector<CxShared::UnconsumedReward>& rewards) {
    RewardScreenTools::DestroyChildren(rewardsParent.Get());
    for (const CxShared::UnconsumedReward& reward : rewards) {
        if (auto* item = RewardScreenTools::InstantiateUnder<ConsumedRewardItem>(
                GetEngine(), rewardTemplate.address, rewardsParent.Get()))
            item->Init(reward);
    }
}

}  // namespace Korvane::CxClient::UI
