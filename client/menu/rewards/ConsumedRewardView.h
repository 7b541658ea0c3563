#pragma once

#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "engine/animation/Animator.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient::UI {

// One consumed reward of the summary; the items appear one after another, DelayPerChild apart.
class ConsumedRewardItem : public Engine::Component {
public:
    static constexpr float DelayPerChild = 0.2f;

    Engine::Ref<Engine::GameObject> objectsParent;
    Engine::Ref<Engine::UiImage> prizeImage;
    Engine::Ref<Engine::GameObject> cardUI;  // carries the card widget (IPrizeCardView)
    Engine::Ref<Engine::UiText> txtAmount;
    const SOMapSpritePrize* mapSpritePrize = nullptr;
    Engine::Ref<Engine::Animator> _animator;

    void Init(const CxShared::UnconsumedReward& data);
    const SpriteReference& PrizeSprite() const { return sprite_; }

protected:
    void Awake() override;

private:
    Engine::Routine PlayAnimation();

    SpriteReference sprite_;
};

// The summary of the rewards the server reports as consumed while no unconsumed-rewards screen
// is open. The player closes it.
class ConsumedRewardView : public Engine::Component {
public:
    static constexpr const char* kScreenType = "ConsumedRewardView";

    Engine::Ref<Engine::GameObject> rewardsParent;
    TemplateReference rewardTemplate;  // a ConsumedRewardItem

    void Init(const std::vector<CxShared::UnconsumedReward>& rewards);
};

}  // namespace Korvane::CxClient::UI
