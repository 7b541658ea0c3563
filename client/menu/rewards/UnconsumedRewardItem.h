#pragma once

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shared/net/PacketRes.h"
#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient::UI::UnconsumedRewards {

class UnconsumedRewardsGroup;

// One reward of a group, claimed with a tap: a plain reward by its ConsumeReward answer, a chest
// (or a merged pile of chests of one type) by one OpenChest answer per chest.
class UnconsumedRewardItem : public Engine::Component {
public:
    Engine::Ref<Engine::UiImage> prizeImage;
    Engine::Ref<Engine::GameObject> cardUI;  // carries the card widget (IPrizeCardView)
    Engine::Ref<Engine::GameObject> claimedIndicator, readyToClaimIndicator;
    Engine::Ref<Engine::UiText> txtAmount;
    const SOMapSpritePrize* mapSpritePrize = nullptr;
    Engine::Ref<Engine::Button> button;  // the claim button on the item's object

    bool IsClaimed() const { return isClaimed_; }
    int Amount() const { return _amount; }
    const CxShared::UnconsumedReward& Data() const { return _data; }
    // The picture's address chosen for the prize.
    const SpriteReference& PrizeSprite() const { return sprite_; }

    void Init(const CxShared::UnconsumedReward& data, UnconsumedRewardsGroup* group);
    void Init(const CxShared::UnconsumedReward& data, int amount, UnconsumedRewardsGroup* group);
    void Claim();
    void Claimed();
    // Same package, reason, prize type and prize value; the given time is not compared.
    bool IsThisIsReward(const CxShared::UnconsumedReward& reward) const;
    void ConsumeRewardResponseReceived(const CxShared::PacketRes& packet);
    void OpenChestResponseReceived(const CxShared::PacketRes& packet);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsChest() const;

    bool isClaimed_ = false;
    Engine::Ref<UnconsumedRewardsGroup> _group;
    CxShared::UnconsumedReward _data;
    int _amount = 0;
    SpriteReference sprite_;
    // Listeners added by taps and not yet answered, so the destruction removes them all.
    int consumeListeners_ = 0, chestListeners_ = 0;
};

}  // namespace Korvane::CxClient::UI::UnconsumedRewards
