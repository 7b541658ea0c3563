/*
 * Answers taps on battle pass prizes. PrizeClicked checks the tapped prize against the player's
 * track, the limit and the progress, and either shows a message or sends the claim. After a
 * successful claim the visible sections are refreshed and the list scrolls on.
 */
#include "client/menu/battlepass/BattlePassPrizeHandler.h"

#include "client/menu/battlepass/BattlePassUIPrizeSection.h"
#include "client/menu/battlepass/BattlePassUITools.h"

namespace Korvane::CxClient::UI::BattlePass {

using CxShared::BattlePassLevel;
using Utility::PrizeClaimingState;

namespace {
constexpr const char* kSection = "BattlePass";
}

void BattlePassPrizeHandler::ScrollTo(int step) {
    if (PoolScrollRect* list = scroll.Get())
        list->JumpTo(static_cast<float>(BattlePassUITools::GetItemPosition(static_cast<float>(step))),
                     kScrollSeconds);
}

PrizeClaimingState BattlePassPrizeHandler::PrizeClicked(BattlePassUIPrizeSection& prize,
                                                        BattlePassLevel level) {
    const CxShared::ProfileBattlePassData* data = BattlePassUITools::Data();
    const int i = prize.Index();
    const int limit = BattlePassUITools::Limit();
    const int progress = BattlePassUITools::Progress(level);
    // Tracks are compared by their numeric value, so owning a higher one opens the lower ones as
    // well.
    if (!data || static_cast<int>(data->Level) < static_cast<int>(level)) {
        Message(messageTrackLocked);
        return PrizeClaimingState::CannotBeClaimed;
    }
    // Progress is the index of the one prize that can be claimed now. With limit 10 and progress
    // 4, index 12 is not available, 7 scrolls back to 4, 2 is already claimed and 4 is sent. The
    // limit is tested first, so 12 is not answered with "claim the previous ones".
    if (i >= limit) {
        Message(messageNotAvailable);
        ScrollTo(limit);
        return PrizeClaimingState::CannotBeClaimed;
    }
    if (progress < i) {
        Message(messageFirstClaimPrevious);
        ScrollTo(progress);
        return PrizeClaimingState::CanBeClaimedButNotYet;
    }
    if (i < progress) {
        Message(messageAlreadyClaimed);
        return PrizeClaimingState::AlreadyClaimed;
    }
    SendClaimRequest(prize.PrizePosition(level), level);
    // Returned even if the claim is then refused; the state tells only that the tap was allowed.
    return PrizeClaimingState::CanBeClaimed;
}

void BattlePassPrizeHandler::SendClaimRequest(Engine::Vec3 position, BattlePassLevel level) {
    if (!ConsumePrize(CommandCall::Of("AddBattlePassRewardToProfileAndConsume", level), position, kSection))
        return;
    EmitParticle(claimParticle.Get(), position);
    if (PoolScrollRect* list = scroll.Get()) {
        // The loop runs over a copy, so a change to the active items during the refresh cannot
        // upset it.
        const std::vector<Engine::Ref<PoolScrollRectItem>> items = list->ActiveItems;
        for (const auto& item : items)
            if (BattlePassUIPrizeSection* section =
                    item ? item->GetComponent<BattlePassUIPrizeSection>() : nullptr)
                section->SetClaimStatus();
    }
    // Progress is read again here, after the claim, not carried over from the tap.
    ScrollTo(BattlePassUITools::Progress(level));
}

}  // namespace Korvane::CxClient::UI::BattlePass
