#pragma once
// One prize item of the trophy road: its picture or card, amount, trophy position, and the look of
// its state (claimed, ready, reached but not next, out of reach).

#include <optional>
#include <utility>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ArenaConfig.h"

namespace Korvane::CxClient::UI::TrophyRoad {

class TrophyRoadPrizeHandler;

class TrophyRoadUIPrize : public Engine::Component {
public:
    Engine::Ref<PoolScrollRectItem> scrollItem;
    Engine::Ref<Engine::UiImage> background, rewardImage;
    Engine::Ref<Engine::UiText> infoText, positionText;
    Engine::Ref<Engine::GameObject> readyToClaimIndicator, claimedIndicator;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> cardUi;  // carries the card widget (IPrizeCardView)
    Engine::Ref<Engine::Button> button;
    SpriteReference bgImageClaimed, bgImageReadyToClaim, bgImageReadyToClaimButNotYet, bgImageNotAvailable;
    const SOMapSpritePrize* mapSpritePrize = nullptr;

    void SetReferences(TrophyRoadPrizeHandler* handler);
    void SetData();
    void SetUI();
    void Clicked();
    void SetClaimButtonActiveStatus();
    void SetBackgroundImage();
    void SetPrizeImage();
    // The prize's absolute trophy position.
    int GetPrizePosition() const;
    bool CanBeClaimed() const;
    Engine::Vec3 GetPrizeImagePosition() const;
    std::pair<int, int> Indexes() const { return _indexes; }

    // The pictures shown, as addresses (the client has no sprite catalogue yet).
    const SpriteReference& BackgroundSprite() const { return backgroundSprite_; }
    const SpriteReference& RewardSprite() const { return rewardSprite_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<CxShared::Prize> ThePrize() const;

    Engine::Ref<TrophyRoadPrizeHandler> prizeHandler;
    std::pair<int, int> _indexes{0, 0};
    SpriteReference backgroundSprite_, rewardSprite_;
    Engine::SubscriptionId setData_ = 0, click_ = 0;
};

}  // namespace Korvane::CxClient::UI::TrophyRoad
