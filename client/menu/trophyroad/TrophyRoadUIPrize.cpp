/*
 * Drives one cell of the trophy road list. When the pooled scroll item reports new data, its road
 * position is turned back into an arena and prize index pair, and the trophy position, picture,
 * claim state and background all follow from that pair. The claimable prize is read from the
 * handler given to SetReferences; without a handler the cell still draws, but nothing counts as
 * claimable and taps are ignored.
 */
#include "client/menu/trophyroad/TrophyRoadUIPrize.h"

#include <string>

#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/utility/Shown.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/trophyroad/TrophyRoadPrizeHandler.h"
#include "client/menu/trophyroad/TrophyRoadUITools.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::TrophyRoad {

using CxShared::GameParamEx;
using Utility::PrizeClaimingState;
using Utility::SetShown;
using Utility::Cache::KCache;

void TrophyRoadUIPrize::Awake() {
    if (!scrollItem)
        scrollItem = GetComponent<PoolScrollRectItem>();
    // The callbacks hold a Ref and look it up on each call instead of capturing this, so a call
    // that finds the component gone does nothing.
    Engine::Ref<TrophyRoadUIPrize> self(this);
    if (PoolScrollRectItem* item = scrollItem.Get())
        setData_ = item->onSetData.Subscribe([self] {
            if (TrophyRoadUIPrize* prize = self.Get())
                prize->SetData();
        });
    if (Engine::Button* b = button.Get())
        click_ = b->OnClick.Subscribe([self] {
            if (TrophyRoadUIPrize* prize = self.Get())
                prize->Clicked();
        });
}

void TrophyRoadUIPrize::OnDestroy() {
    if (PoolScrollRectItem* item = scrollItem.Get())
        item->onSetData.Unsubscribe(setData_);
    if (Engine::Button* b = button.Get())
        b->OnClick.Unsubscribe(click_);
}

void TrophyRoadUIPrize::SetReferences(TrophyRoadPrizeHandler* handler) {
    prizeHandler = handler;
}

void TrophyRoadUIPrize::SetData() {
    // GetPrize throws unless the position is exactly a prize centre, so the list has to place its
    // items at the values PrizeCentre gives.
    if (PoolScrollRectItem* item = scrollItem.Get())
        _indexes = TrophyRoadUITools::GetPrize(item->Position);
    if (Engine::UiText* text = positionText.Get())
        text->SetText(std::to_string(GetPrizePosition()));
    SetUI();
}

// The picture comes first: SetBackgroundImage hides the amount text on a claimed prize, and that
// has to be the last word on infoText.
void TrophyRoadUIPrize::SetUI() {
    SetPrizeImage();
    SetClaimButtonActiveStatus();
}

// Empty when either index is out of range or the arena has no prizes, which includes the case of
// no cached configuration. The sign is checked before the cast, as a negative index would turn
// into a huge unsigned one.
std::optional<CxShared::Prize> TrophyRoadUIPrize::ThePrize() const {
    const auto arenas = TrophyRoadUITools::Arenas();
    const auto [arena, prize] = _indexes;
    if (arena < 0 || static_cast<std::size_t>(arena) >= arenas.size() ||
        !arenas[static_cast<std::size_t>(arena)].prizes)
        return std::nullopt;
    const auto& prizes = *arenas[static_cast<std::size_t>(arena)].prizes;
    if (prize < 0 || static_cast<std::size_t>(prize) >= prizes.size())
        return std::nullopt;
    return prizes[static_cast<std::size_t>(prize)].Prize;
}

int TrophyRoadUIPrize::GetPrizePosition() const {
    return GameParamEx::GetTrophyRoadPrizePosition(TrophyRoadUITools::Arenas(), _indexes.first,
                                                   _indexes.second);
}

// Compares absolute trophy positions, not index pairs, so two prizes at the same position would
// both count as claimable.
bool TrophyRoadUIPrize::CanBeClaimed() const {
    const TrophyRoadPrizeHandler* handler = prizeHandler.Get();
    return handler && handler->ClaimablePrize().Exists() &&
           handler->ClaimablePrize().position == GetPrizePosition();
}

Engine::Vec3 TrophyRoadUIPrize::GetPrizeImagePosition() const {
    const Engine::UiImage* image = rewardImage.Get();
    return image ? image->GetTransform().Position() : GetTransform().Position();
}

void TrophyRoadUIPrize::SetPrizeImage() {
    const std::optional<CxShared::Prize> prize = ThePrize();
    if (!prize) {
        SetShown(cardUi.Get(), false);
        SetShown(rewardImage.Get(), false);
        SetShown(infoText.Get(), false);
        // Cells are reused, so the sprite is reset too; otherwise RewardSprite would still report
        // the previous prize.
        rewardSprite_ = {};
        return;
    }
    PrizeDisplay::ShowCell(*prize, cardUi.Get(), rewardImage.Get(), infoText.Get(), mapSpritePrize,
                           rewardSprite_, true, "TrophyRoad");
}

void TrophyRoadUIPrize::SetClaimButtonActiveStatus() {
    SetShown(readyToClaimIndicator.Get(), CanBeClaimed());
    SetBackgroundImage();
}

// With the claimable prize at 300 and a best count of 450, a prize at 200 looks claimed, 300
// ready, 400 reached but not yet its turn, and 500 out of reach. With nothing claimable, all
// prizes up to 450 look claimed.
void TrophyRoadUIPrize::SetBackgroundImage() {
    // Only the claimed branch shows this mark, so a reused cell has to start with it hidden.
    SetShown(claimedIndicator.Get(), false);
    const TrophyRoadPrizeHandler* handler = prizeHandler.Get();
    const bool exists = handler && handler->ClaimablePrize().Exists();
    const int c = exists ? handler->ClaimablePrize().position : 0;
    const int p = GetPrizePosition();
    const auto& profile = KCache::OurProfile().Value();
    // Without a cached profile the best count is 0, so prizes above position 0 that no earlier
    // branch takes look out of reach.
    const int best = profile ? profile->maxTrophy : 0;
    if (exists && p < c) {
        backgroundSprite_ = bgImageClaimed;
        SetShown(claimedIndicator.Get(), true);
        SetShown(infoText.Get(), false);
    } else if (exists && p == c) {
        backgroundSprite_ = bgImageReadyToClaim;
    } else if (p > best) {
        backgroundSprite_ = bgImageNotAvailable;
    } else {
        backgroundSprite_ = exists ? bgImageReadyToClaimButNotYet : bgImageClaimed;
    }
    UI::ShowSprite(background.Get(), backgroundSprite_);
}

void TrophyRoadUIPrize::Clicked() {
    TrophyRoadPrizeHandler* handler = prizeHandler.Get();
    if (!handler)
        return;
    PrizeDisplay::AnimateTap(animator.Get(), handler->PrizeClicked(*this));
}

}  // namespace Korvane::CxClient::UI::TrophyRoad
