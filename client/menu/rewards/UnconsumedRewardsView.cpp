/*
 * Lays the rewards out as a stack of package groups and moves the stack on as groups are finished.
 * Init sorts rewards by package and creates the groups back to front, so the last child of the
 * parent is the one in front. HidingGroup, called by a group whose items are claimed, sends that
 * last child away and shifts the others one depth forward, or closes the screen when no other is
 * left. Both take position, scale and alpha from the same three depth functions, so a group ends
 * up looking as if it had been built at its new depth.
 */
#include "client/menu/rewards/UnconsumedRewardsView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "client/menu/rewards/RewardScreenTools.h"
#include "client/menu/rewards/UnconsumedRewardsGroup.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::UI::UnconsumedRewards {
namespace {

// The built-in group template brings its own CanvasGroup; for a template without one it is added
// here, so callers can fade any group.
Engine::CanvasGroup& GroupAlpha(Engine::GameObject& group) {
    if (Engine::CanvasGroup* existing = group.GetComponent<Engine::CanvasGroup>())
        return *existing;
    return group.AddComponent<Engine::CanvasGroup>();
}

}  // namespace

// Positive spacing moves deeper groups down, negative spacing up: with -90, depth 2 gives y = 180.
Engine::Vec2 UnconsumedRewardsView::PositionAt(int n) const {
    return Engine::Vec2{0.0f, -1.0f} * groupsSpace * static_cast<float>(n);
}
// With the default 0.1 the scale is 1 in front, 0.9 behind it and 0.8 after that; it reaches zero
// at depth 10.
float UnconsumedRewardsView::ScaleAt(int n) const {
    return 1.0f - groupsScaleMultiplier * static_cast<float>(n);
}
// With the default 0.5 the alphas run 1, 0.5, 0.25; depth 0 gives 1 whatever the multiplier.
float UnconsumedRewardsView::AlphaAt(int n) const {
    return std::pow(groupAlphaMultiplier, static_cast<float>(n));
}

void UnconsumedRewardsView::Init(const std::vector<CxShared::UnconsumedReward>& rewards) {
    Engine::GameObject* stack = parent.Get();
    if (!stack)
        return;
    // The children must be gone at once, because HidingGroup finds the front group by child count
    // and index.
    RewardScreenTools::DestroyChildren(stack);

    // Grouped by package, in the order the packages first appear.
    std::vector<std::pair<std::string, std::vector<CxShared::UnconsumedReward>>> groups;
    for (const CxShared::UnconsumedReward& reward : rewards) {
        const std::string package = reward.PackageType.value_or("");
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == package; });
        if (it == groups.end())
            groups.push_back({package, {reward}});
        else
            it->second.push_back(reward);
    }

    // Depth counts down while children are added: packages A, B, C get depths 2, 1, 0, so C is in
    // front. An empty list gives -1 and the loop does not run.
    int n = static_cast<int>(groups.size()) - 1;
    for (const auto& [package, members] : groups) {
        UnconsumedRewardsGroup* group = RewardScreenTools::InstantiateUnder<UnconsumedRewardsGroup>(
            GetEngine(), groupTemplate.address, stack);
        if (group) {
            Engine::GameObject& object = group->GetGameObject();
            if (auto* rect = object.GetComponent<Engine::RectTransform>())
                rect->SetAnchoredPosition(PositionAt(n));
            const float scale = ScaleAt(n);
            object.GetTransform().SetLocalScale({scale, scale, scale});
            GroupAlpha(object).SetAlpha(AlphaAt(n));
            group->Init(members);
        }
        // The depth also drops when a group could not be made, so the rest keep their places and
        // the last package still gets depth 0.
        n -= 1;
    }
}

void UnconsumedRewardsView::HidingGroup() {
    Engine::GameObject* stack = parent.Get();
    if (!stack)
        return;
    const int count = static_cast<int>(stack->ChildCount());
    // The last group does not animate; the screen closes with it still in place.
    if (count <= 1) {
        UIComponent* screen = selfUI ? selfUI.Get() : GetComponent<UIComponent>();
        if (screen)
            screen->Close();
        return;
    }
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    Engine::GameObject& front = stack->ChildAt(static_cast<std::size_t>(count - 1));
    Engine::CanvasGroup& frontAlpha = GroupAlpha(front);
    // A group's local position is its anchored position when it has a rectangle.
    auto* frontRect = front.GetComponent<Engine::RectTransform>();
    // Without a presentation there are no tweens, so the end values are set directly here and in
    // the loop below.
    if (presentation) {
        if (frontRect) {
            presentation->Tweens().AnchorPos(*frontRect, {frontRect->AnchoredPosition().x, kExitY},
                                             kMoveSeconds);
        } else {
            Engine::Vec3 exit = front.GetTransform().LocalPosition();
            exit.y = kExitY;
            presentation->Tweens().LocalMove(front.GetTransform(), exit, kMoveSeconds);
        }
        presentation->Tweens().Fade(frontAlpha, 0.0f, kMoveSeconds);
    } else {
        frontAlpha.SetAlpha(0.0f);
    }
    // The delay equals the tween time, so the group lives until its exit is over. It also keeps
    // the child indices steady for the loop that follows.
    GetEngine().Destroy(&front, kMoveSeconds);

    // The new front first; the group being destroyed is still counted.
    for (int i = 0; i <= count - 2; ++i) {
        // With 3 children the front one is index 2, so i = 0 takes child 1 to depth 0 and i = 1
        // takes child 0 to depth 1.
        Engine::GameObject& child = stack->ChildAt(static_cast<std::size_t>(count - 2 - i));
        const float scale = ScaleAt(i);
        Engine::CanvasGroup& alpha = GroupAlpha(child);
        auto* rect = child.GetComponent<Engine::RectTransform>();
        if (presentation) {
            if (rect)
                presentation->Tweens().AnchorPos(*rect, PositionAt(i), kMoveSeconds);
            presentation->Tweens().Scale(child.GetTransform(), {scale, scale, scale}, kMoveSeconds);
            presentation->Tweens().Fade(alpha, AlphaAt(i), kMoveSeconds);
        } else {
            if (rect)
                rect->SetAnchoredPosition(PositionAt(i));
            child.GetTransform().SetLocalScale({scale, scale, scale});
            alpha.SetAlpha(AlphaAt(i));
        }
    }
}

}  // namespace Korvane::CxClient::UI::UnconsumedRewards
