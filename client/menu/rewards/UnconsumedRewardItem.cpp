/*
 * Runs one reward from display to claimed. Init fills the visuals and keeps the data; a tap calls
 * Claim, which adds a listener for the matching route and then sends the request. The answer
 * handler takes its listener off, checks that the answer concerns this reward, and ends in
 * Claimed, which switches the visuals and has the group check whether it is finished. The listener
 * counters tie Claim, the handlers and OnDestroy together: they go up with an added listener and
 * down with a removed one.
 */
#include "client/menu/rewards/UnconsumedRewardItem.h"

#include <exception>
#include <string>

#include "client/app/Logging.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/menu/rewards/UnconsumedRewardsGroup.h"
#include "client/net/NetCtrl.h"
#include "shared/net/PacketContent.h"

namespace Korvane::CxClient::UI::UnconsumedRewards {

using CxShared::ResponseCode;
using CxShared::ServerRoutes;
using Listener = NetCtrl::RouteListener;

namespace {

// The answer's body, or nothing (logged) when it cannot be read.
template <class T>
std::optional<T> ReadAnswer(const CxShared::PacketRes& packet) {
    // GetContent reports a bad body by throwing; catching it here keeps the exception out of the
    // network code that calls the handlers.
    try {
        return packet.GetContent<T>();
    } catch (const std::exception& e) {
        Utility::Log::Warn(std::string("Unreadable reward answer: ") + e.what(), "UnconsumedRewards");
        return std::nullopt;
    }
}

}  // namespace

void UnconsumedRewardItem::Awake() {
    if (!button)
        button = GetComponent<Engine::Button>();
    if (Engine::Button* b = button.Get()) {
        // The click handler holds a Ref instead of a bare this, so a click that comes after the
        // item is gone finds null and does nothing.
        Engine::Ref<UnconsumedRewardItem> self(this);
        b->OnClick.Subscribe([self] {
            if (UnconsumedRewardItem* item = self.Get())
                item->Claim();
        });
    }
}

// The listeners are bound to this object, so one left behind would be called on a destroyed item.
// Several taps can add several, hence the loops.
void UnconsumedRewardItem::OnDestroy() {
    for (; consumeListeners_ > 0; --consumeListeners_)
        NetCtrl::RemoveListenerFromEvent(
            ServerRoutes::ConsumeReward,
            Listener::Bind<&UnconsumedRewardItem::ConsumeRewardResponseReceived>(this));
    for (; chestListeners_ > 0; --chestListeners_)
        NetCtrl::RemoveListenerFromEvent(
            ServerRoutes::OpenChest, Listener::Bind<&UnconsumedRewardItem::OpenChestResponseReceived>(this));
}

// A reward without a prize counts as one piece.
void UnconsumedRewardItem::Init(const CxShared::UnconsumedReward& data, UnconsumedRewardsGroup* group) {
    Init(data, data.Prize ? PrizeDisplay::Amount(*data.Prize) : 1, group);
}

void UnconsumedRewardItem::Init(const CxShared::UnconsumedReward& data, int amount,
                                UnconsumedRewardsGroup* group) {
    if (claimedIndicator)
        claimedIndicator->SetActive(false);
    if (readyToClaimIndicator)
        readyToClaimIndicator->SetActive(true);
    _amount = amount;
    _group = Engine::Ref<UnconsumedRewardsGroup>(group);
    _data = data;
    isClaimed_ = false;
    // A missing prize is shown as an empty one, so Show has something to work with; the sprite
    // chosen goes into sprite_, which PrizeSprite hands out.
    PrizeDisplay::Show(data.Prize.value_or(CxShared::Prize{}), cardUI.Get(), prizeImage.Get(), mapSpritePrize,
                       sprite_);
    if (txtAmount)
        txtAmount->SetText(std::to_string(_amount));
}

bool UnconsumedRewardItem::IsChest() const {
    return _data.Prize && _data.Prize->Type == CxShared::RewardType::Chest;
}

void UnconsumedRewardItem::Claim() {
    if (isClaimed_)
        return;  // its button is off; nothing is left to claim
    // The listener goes in before the request is sent, so an answer cannot arrive unheard. Chests
    // and plain rewards send the same request below and differ only in the route they listen to.
    if (IsChest()) {
        NetCtrl::AddListenerToEvent(ServerRoutes::OpenChest,
                                    Listener::Bind<&UnconsumedRewardItem::OpenChestResponseReceived>(this));
        ++chestListeners_;
    } else {
        NetCtrl::AddListenerToEvent(
            ServerRoutes::ConsumeReward,
            Listener::Bind<&UnconsumedRewardItem::ConsumeRewardResponseReceived>(this));
        ++consumeListeners_;
    }
    RewardRequests().SendConsumeReward(_data);
}

bool UnconsumedRewardItem::IsThisIsReward(const CxShared::UnconsumedReward& reward) const {
    if (reward.PackageType != _data.PackageType || reward.Reason != _data.Reason)
        return false;
    // Two rewards without a prize match; a reward with one never matches a reward without one.
    // This check also guards the dereferences below.
    if (!reward.Prize || !_data.Prize)
        return !reward.Prize && !_data.Prize;
    return reward.Prize->Type == _data.Prize->Type && reward.Prize->Value == _data.Prize->Value;
}

void UnconsumedRewardItem::ConsumeRewardResponseReceived(const CxShared::PacketRes& packet) {
    // The listener comes off before the answer is read, so the early returns below cannot leave it
    // behind.
    NetCtrl::RemoveListenerFromEvent(
        ServerRoutes::ConsumeReward,
        Listener::Bind<&UnconsumedRewardItem::ConsumeRewardResponseReceived>(this));
    if (consumeListeners_ > 0)
        --consumeListeners_;
    std::optional<CxShared::GiveRewardsResponse> answer = ReadAnswer<CxShared::GiveRewardsResponse>(packet);
    // After a failed or unreadable answer the item stays unclaimed and its button stays on, so the
    // player can tap again.
    if (!answer || answer->status != ResponseCode::Successfull || !answer->rewards)
        return;
    for (const CxShared::UnconsumedReward& reward : *answer->rewards) {
        if (IsThisIsReward(reward)) {
            Claimed();
            return;
        }
    }
}

void UnconsumedRewardItem::OpenChestResponseReceived(const CxShared::PacketRes& packet) {
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::OpenChest,
                                     Listener::Bind<&UnconsumedRewardItem::OpenChestResponseReceived>(this));
    if (chestListeners_ > 0)
        --chestListeners_;
    std::optional<CxShared::GiveRewardsResponseOLD> answer =
        ReadAnswer<CxShared::GiveRewardsResponseOLD>(packet);
    if (!answer || answer->status != ResponseCode::Successfull || isClaimed_)
        return;
    std::optional<CxShared::ChestType> mine =
        _data.Prize ? PrizeDisplay::ChestOf(*_data.Prize) : std::nullopt;
    // An answer for another chest type leaves this pile's count alone.
    if (!mine || answer->chestType != *mine)
        return;
    // One answer takes one chest off the pile: a pile of 3 goes 3, 2, 1, 0 and is claimed with the
    // third answer.
    _amount -= 1;
    if (txtAmount)
        txtAmount->SetText(std::to_string(_amount));
    if (_amount <= 0)
        Claimed();
}

void UnconsumedRewardItem::Claimed() {
    if (isClaimed_)
        return;  // two answers for one reward claim it once
    // The flag must be set before CheckRewards runs, because the group asks this item for
    // IsClaimed and would otherwise never find its last item done.
    isClaimed_ = true;
    if (claimedIndicator)
        claimedIndicator->SetActive(true);
    if (readyToClaimIndicator)
        readyToClaimIndicator->SetActive(false);
    if (txtAmount)
        txtAmount->GetGameObject().SetActive(false);
    if (button)
        button->SetInteractable(false);
    if (UnconsumedRewardsGroup* group = _group.Get())
        group->CheckRewards();
}

}  // namespace Korvane::CxClient::UI::UnconsumedRewards
