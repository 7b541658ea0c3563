#pragma once

#include <string_view>
#include <vector>

#include "client/app/Singletons.h"
#include "client/app/data/AssetReferences.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/core/Ref.h"
#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient::UI::UnconsumedRewards {

// The screen of the rewards not yet taken: a stack of groups, one per package, the last one in
// front. Claiming a whole group sends it off and brings the next to the front; the last one
// closes the screen.
class UnconsumedRewardsView : public Utility::Singleton::SingletonExistingComponent<UnconsumedRewardsView> {
public:
    static constexpr const char* kScreenType = "UnconsumedRewardsView";
    static constexpr float kMoveSeconds = 0.7f;
    static constexpr float kExitY = 1000.0f;

    Engine::Ref<Engine::GameObject> parent;
    TemplateReference groupTemplate;  // an UnconsumedRewardsGroup
    Engine::Ref<UIComponent> selfUI;
    float groupsScaleMultiplier = 0.1f;
    float groupAlphaMultiplier = 0.5f;
    float groupsSpace = 60.0f;

    // Rebuilds the stack from the list.
    void Init(const std::vector<CxShared::UnconsumedReward>& rewards);
    // Removes the front group.
    void HidingGroup();

private:
    // Where a group sits at stack depth n (0: in front).
    Engine::Vec2 PositionAt(int n) const;
    float ScaleAt(int n) const;
    float AlphaAt(int n) const;
};

}  // namespace Korvane::CxClient::UI::UnconsumedRewards
