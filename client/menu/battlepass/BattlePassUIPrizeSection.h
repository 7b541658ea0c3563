/*
 * Declares a cell that only displays what it is told and a section that decides what to tell it.
 * The section owns the link to the pooled list item and the button subscriptions; the cell knows
 * neither its step index nor its track.
 */
#pragma once
// One step of the battle pass list: its Free and Gold prize cells, marked claimed, next to claim
// or still to come, and the taps that claim them.

#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/menu/PrizeClaimingState.h"
#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/Prize.h"

namespace Korvane::CxClient::UI::BattlePass {

class BattlePassUIPrizeDataSetter : public Engine::Component {
public:
    // Shown together, and only for the next claimable step of the track.
    std::vector<Engine::Ref<Engine::GameObject>> readyToClaimIndicators;
    Engine::Ref<Engine::GameObject> canBeClaimedIndicator, claimedIndicator;
    Engine::Ref<Engine::GameObject> cardUi;  // carries the card widget (IPrizeCardView)
    Engine::Ref<Engine::UiImage> rewardImage;
    Engine::Ref<Engine::UiText> infoText;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Button> button;
    // Not owned; the template takes it from the engine's data assets.
    const SOMapSpritePrize* mapSpritePrize = nullptr;

    void SetData(const CxShared::Prize& prize, bool claimed, bool thisOneToBeClaimed);
    void HandleAnimation(Utility::PrizeClaimingState state);
    const SpriteReference& RewardSprite() const { return rewardSprite_; }

private:
    // Handed to PrizeDisplay::ShowCell on each SetData and readable through RewardSprite().
    SpriteReference rewardSprite_;
};

class BattlePassUIPrizeSection : public Engine::Component {
public:
    // May be left unset: Awake then looks on the same object. If none is found, Index() answers 0,
    // the first step.
    Engine::Ref<PoolScrollRectItem> scrollItem;
    Engine::Ref<BattlePassUIPrizeDataSetter> prizeFree, prizeGold;

    // The step index.
    int Index() const { return scrollItem ? scrollItem->DataPosition : 0; }
    void SetData() { SetClaimStatus(); }
    void SetClaimStatus();
    void ClaimFree();
    void ClaimGold();
    Engine::Vec3 PrizePosition(CxShared::BattlePassLevel level) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Claim(CxShared::BattlePassLevel level);

    // Kept from Awake so that OnDestroy can remove exactly these three subscriptions.
    Engine::SubscriptionId setData_ = 0, free_ = 0, gold_ = 0;
};

}  // namespace Korvane::CxClient::UI::BattlePass
