/*
 * Decides what a tap on a prize does and carries out the claim. SetClaimablePrize stores the one
 * prize that may be claimed now, PrizeClicked compares the tapped position with it and with the
 * best trophy count, and Claim runs the command and then moves on to the next prize.
 */
#include "client/menu/trophyroad/TrophyRoadPrizeHandler.h"

#include "client/app/cache/KCache.h"
#include "client/menu/trophyroad/TrophyRoadUIPrize.h"
#include "client/menu/trophyroad/TrophyRoadUITools.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::TrophyRoad {

using CxShared::RewardType;
using Utility::PrizeClaimingState;
using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "TrophyRoad";
}

void TrophyRoadPrizeHandler::SetClaimablePrize() {
    // Cleared first, so that a missing configuration, a missing profile or no open prize leaves
    // nothing claimable.
    claimable_ = {};
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    if (!param || !profile)
        return;
    const CxShared::TrophyRoadPrizeAt at =
        CxShared::GameParamEx::FindTrophyRoadClaimablePrize(*param, *profile);
    if (at.prize)
        claimable_ = {*at.prize, at.position, at.arena};
}

// With the claimable prize at 300 and a best count of 500, a tap at 200 answers already claimed,
// 300 claims, 400 asks for the earlier prize first, and 600 cannot be claimed.
PrizeClaimingState TrophyRoadPrizeHandler::PrizeClicked(TrophyRoadUIPrize& prize) {
    const int p = prize.GetPrizePosition();
    const auto& profile = KCache::OurProfile().Value();
    const int best = profile ? profile->maxTrophy : 0;
    const bool exists = claimable_.Exists();
    const int c = claimable_.position;
    if (exists && p == c) {
        Claim(prize.GetPrizeImagePosition());
        return PrizeClaimingState::CanBeClaimed;
    }
    if ((!exists && p <= best) || (exists && p < c)) {
        Message(messageAlreadyClaimed);
        Play(audioErrorAlreadyClaimed);
        return PrizeClaimingState::AlreadyClaimed;
    }
    if (p > best) {
        Message(messageCannotClaim);
        Play(audioErrorCannotClaim);
        return PrizeClaimingState::CannotBeClaimed;
    }
    // Only a prize after the claimable one and within the best count gets here, so c is a real
    // position to scroll back to.
    Message(messageFirstClaimPrevious);
    if (PoolScrollRect* list = scroll.Get())
        list->JumpTo(static_cast<float>(TrophyRoadUITools::CalculateScrollPosition(c)), kScrollSeconds);
    Play(audioErrorFirstClaimPrevious);
    return PrizeClaimingState::CanBeClaimedButNotYet;
}

void TrophyRoadPrizeHandler::Claim(Engine::Vec3 position) {
    const std::optional<RewardType> type =
        ConsumePrize(CommandCall::Of("AddTrophyRoadRewardToProfileAndConsume", nullptr), position, kSection);
    if (!type)
        return;
    if (*type == RewardType::Coin || *type == RewardType::Gem || *type == RewardType::Card)
        EmitParticle(claimParticle.Get(), position);
    // Renewed before the visible tiles refresh, so that a tile asking this handler finds the next
    // prize.
    SetClaimablePrize();
    if (PoolScrollRect* list = scroll.Get()) {
        // The loop runs over a copy, so a refresh that changes the list's active items cannot
        // upset it. Arena items have no TrophyRoadUIPrize and are passed over.
        const std::vector<Engine::Ref<PoolScrollRectItem>> items = list->ActiveItems;
        for (const auto& item : items)
            if (TrophyRoadUIPrize* shown = item ? item->GetComponent<TrophyRoadUIPrize>() : nullptr)
                shown->SetClaimButtonActiveStatus();
    }
}

}  // namespace Korvane::CxClient::UI::TrophyRoad
