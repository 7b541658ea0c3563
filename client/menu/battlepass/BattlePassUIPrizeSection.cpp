/*
 * Shows one step of the pass and passes its taps on to the claim handler. The scroll item
 * announces new data, the section reads its step index, the configuration and the player's
 * progress, and each cell then switches its indicators. A tap goes the other way: button, section,
 * handler, and the handler's answer comes back as the cell's animation. The section keeps no claim
 * state of its own, so a change of progress shows only when SetClaimStatus runs again.
 */
#include "client/menu/battlepass/BattlePassUIPrizeSection.h"

#include "client/app/utility/Shown.h"
#include "client/menu/battlepass/BattlePassPrizeHandler.h"
#include "client/menu/battlepass/BattlePassUITools.h"
#include "client/menu/rewards/PrizeDisplay.h"

namespace Korvane::CxClient::UI::BattlePass {

using CxShared::BattlePassLevel;
using Utility::PrizeClaimingState;
using Utility::SetShown;

// The caller must not pass both flags as true, or the ready and claimed marks would show together.
// With both false the cell gets the shade of a step still to come.
void BattlePassUIPrizeDataSetter::SetData(const CxShared::Prize& prize, bool claimed,
                                          bool thisOneToBeClaimed) {
    PrizeDisplay::ShowCell(prize, cardUi.Get(), rewardImage.Get(), infoText.Get(), mapSpritePrize,
                           rewardSprite_, !claimed, "BattlePass");
    for (const auto& indicator : readyToClaimIndicators)
        SetShown(indicator.Get(), thisOneToBeClaimed);
    SetShown(canBeClaimedIndicator.Get(), !claimed && !thisOneToBeClaimed);
    SetShown(claimedIndicator.Get(), claimed);
}

void BattlePassUIPrizeDataSetter::HandleAnimation(PrizeClaimingState state) {
    PrizeDisplay::AnimateTap(animator.Get(), state);
}

void BattlePassUIPrizeSection::Awake() {
    if (!scrollItem)
        scrollItem = GetComponent<PoolScrollRectItem>();
    // The callbacks hold a Ref instead of the bare pointer, so one that runs after the section is
    // gone finds null and does nothing.
    Engine::Ref<BattlePassUIPrizeSection> self(this);
    // A pooled item can be given another step later; each onSetData then redraws the cells for the
    // new index.
    if (PoolScrollRectItem* item = scrollItem.Get())
        setData_ = item->onSetData.Subscribe([self] {
            if (BattlePassUIPrizeSection* s = self.Get())
                s->SetData();
        });
    if (BattlePassUIPrizeDataSetter* cell = prizeFree.Get(); cell && cell->button)
        free_ = cell->button->OnClick.Subscribe([self] {
            if (BattlePassUIPrizeSection* s = self.Get())
                s->ClaimFree();
        });
    if (BattlePassUIPrizeDataSetter* cell = prizeGold.Get(); cell && cell->button)
        gold_ = cell->button->OnClick.Subscribe([self] {
            if (BattlePassUIPrizeSection* s = self.Get())
                s->ClaimGold();
        });
}

void BattlePassUIPrizeSection::OnDestroy() {
    // The item or a cell may already be gone at this point, so each is checked again before
    // unsubscribing.
    if (PoolScrollRectItem* item = scrollItem.Get())
        item->onSetData.Unsubscribe(setData_);
    if (BattlePassUIPrizeDataSetter* cell = prizeFree.Get(); cell && cell->button)
        cell->button->OnClick.Unsubscribe(free_);
    if (BattlePassUIPrizeDataSetter* cell = prizeGold.Get(); cell && cell->button)
        cell->button->OnClick.Unsubscribe(gold_);
}

void BattlePassUIPrizeSection::SetClaimStatus() {
    const CxShared::BattlePassConfig* config = BattlePassUITools::Config();
    const int i = Index();
    // Without a configuration or with an index outside the list, the cells keep their last look.
    if (!config || !config->Prizes || i < 0 || static_cast<std::size_t>(i) >= config->Prizes->size())
        return;
    const CxShared::BattlePassPrize& step = (*config->Prizes)[static_cast<std::size_t>(i)];
    const int limit = BattlePassUITools::Limit();
    const int pf = BattlePassUITools::Progress(BattlePassLevel::Free);
    const int pg = BattlePassUITools::Progress(BattlePassLevel::Gold);
    // A step without a track's prize leaves that cell as it is.
    const auto set = [&](BattlePassUIPrizeDataSetter* cell, BattlePassLevel level, int progress) {
        if (!cell || !step.Prizes)
            return;
        // Progress is the number of steps claimed on that track, hence also the index of the next
        // one. With progress 3 and limit 5, steps 0 to 2 are claimed, step 3 is ready and step 4
        // comes later. With limit 3, step 3 is not ready either.
        if (const CxShared::Prize* prize = step.Prizes->Find(level))
            cell->SetData(*prize, i < progress, progress < limit && progress == i);
    };
    set(prizeFree.Get(), BattlePassLevel::Free, pf);
    set(prizeGold.Get(), BattlePassLevel::Gold, pg);
}

void BattlePassUIPrizeSection::Claim(BattlePassLevel level) {
    BattlePassPrizeHandler* handler = BattlePassPrizeHandler::_();
    BattlePassUIPrizeDataSetter* cell = level == BattlePassLevel::Free ? prizeFree.Get() : prizeGold.Get();
    if (!handler)
        return;
    // The handler decides the outcome; the cell only animates the state it returns.
    const PrizeClaimingState state = handler->PrizeClicked(*this, level);
    if (cell)
        cell->HandleAnimation(state);
}

void BattlePassUIPrizeSection::ClaimFree() {
    Claim(BattlePassLevel::Free);
}
void BattlePassUIPrizeSection::ClaimGold() {
    Claim(BattlePassLevel::Gold);
}

Engine::Vec3 BattlePassUIPrizeSection::PrizePosition(BattlePassLevel level) const {
    const BattlePassUIPrizeDataSetter* cell =
        level == BattlePassLevel::Free ? prizeFree.Get() : prizeGold.Get();
    // Falls back to the step's own position when the track has no cell.
    return cell ? cell->GetTransform().Position() : GetTransform().Position();
}

}  // namespace Korvane::CxClient::UI::BattlePass
