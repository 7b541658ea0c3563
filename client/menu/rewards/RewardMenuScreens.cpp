/*
 * Routes the response handlers' screen calls. The two reward screens are handled here, and every
 * other screen goes to the chest implementation. The unconsumed-rewards view is found through its
 * own static accessor, while the consumed summary is tracked in `consumed_`, which Open sets. Open
 * must therefore come before the matching Init call, since rewards for a view that is not there
 * are dropped.
 */
#include "client/menu/rewards/RewardMenuScreens.h"

#include "client/menu/rewards/ConsumedRewardView.h"
#include "client/menu/rewards/UnconsumedRewardsView.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIComponentReferences.h"

namespace Korvane::CxClient {

using UI::ConsumedRewardView;
using UI::UnconsumedRewards::UnconsumedRewardsView;

namespace {

// Expects the UIComponent on the same object as the view; a null view or a missing screen makes
// this a no-op.
void CloseScreenOf(Engine::Component* view) {
    if (!view)
        return;
    if (UIComponent* screen = view->GetComponent<UIComponent>())
        screen->Close();
}

}  // namespace

// Null is replaced by the base implementation, so `chests_` is never null and the forwarding calls
// need no check.
RewardMenuScreens::RewardMenuScreens(std::shared_ptr<IMenuScreens> chests)
    : chests_(chests ? std::move(chests) : std::make_shared<IMenuScreens>()) {}

bool RewardMenuScreens::IsOpen(MenuScreen screen) const {
    switch (screen) {
        case MenuScreen::UnconsumedRewardsView:
            return UnconsumedRewardsView::_() != nullptr;
        case MenuScreen::ConsumedRewardView:
            return consumed_.Get() != nullptr;
        default:
            return chests_->IsOpen(screen);
    }
}

void RewardMenuScreens::Open(MenuScreen screen) {
    UIComponentReferences* references = UIComponentReferences::_();
    switch (screen) {
        case MenuScreen::UnconsumedRewardsView:
            if (references)
                references->Open<UnconsumedRewardsView>();
            return;
        case MenuScreen::ConsumedRewardView:
            // Without screen references the Ref is reset too, so IsOpen then reports false and
            // does not refer to an earlier summary.
            consumed_ = references ? references->Open<ConsumedRewardView>() : nullptr;
            return;
        default:
            chests_->Open(screen);
    }
}

void RewardMenuScreens::Close(MenuScreen screen) {
    switch (screen) {
        case MenuScreen::UnconsumedRewardsView:
            CloseScreenOf(UnconsumedRewardsView::_());
            return;
        case MenuScreen::ConsumedRewardView:
            CloseScreenOf(consumed_.Get());
            // Forgotten at once, so IsOpen is false right after Close even if the view object
            // lives a little longer.
            consumed_ = nullptr;
            return;
        default:
            chests_->Close(screen);
    }
}

void RewardMenuScreens::InitChestPanel(CxShared::ChestType type) {
    chests_->InitChestPanel(type);
}

void RewardMenuScreens::FillChestPanel(const std::vector<CxShared::RewardItem>& rewards) {
    chests_->FillChestPanel(rewards);
}

void RewardMenuScreens::InitUnconsumedRewards(const std::vector<CxShared::UnconsumedReward>& rewards) {
    if (UnconsumedRewardsView* view = UnconsumedRewardsView::_())
        view->Init(rewards);
}

void RewardMenuScreens::InitConsumedRewards(const std::vector<CxShared::UnconsumedReward>& rewards) {
    if (ConsumedRewardView* view = consumed_.Get())
        view->Init(rewards);
}

}  // namespace Korvane::CxClient
