/*
 * Draws one harbor slot and keeps its times running. FactoryHarbor::UpdateState creates the slot
 * and calls SetData once, which sets the ship picture and then either lists the unlock parts or
 * shows the island and starts a timer that ticks each second. Slot and timer find the mission by
 * index in the cached record instead of holding it, so a poll reply shows at the next tick. Taps
 * are passed to the harbor tab, except the preparation skip, which runs its command here and then
 * has the tab rebuild, destroying this slot.
 */
#include "client/factory/harbor/FactoryHarborItem.h"

#include <cmath>
#include <string>

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/utility/Utilities.h"
#include "client/factory/harbor/FactoryHarbor.h"
#include "client/factory/harbor/HarborMenuShip.h"
#include "client/factory/harbor/HarborText.h"
#include "client/factory/harbor/HarborTimes.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/FactoryRules.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

using CxShared::MissionState;
using CxShared::ShipStatType;
using Utility::Utilities;
using Utility::Cache::KCache;

namespace {

// Null for a negative index, an index past the list or an absent record. Callers ask again each
// time, because the list can be replaced between ticks.
const CxShared::HarborShipMission* CachedMission(int index) {
    const auto& profile = KCache::OurProfile().Value();
    if (!profile || !profile->factoryStatus || !profile->factoryStatus->harborMissions || index < 0)
        return nullptr;
    const auto& missions = *profile->factoryStatus->harborMissions;
    return static_cast<std::size_t>(index) < missions.size() ? &missions[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (text)
        text->SetText(std::move(value));
}

template <class C>
void SetShown(const Engine::Ref<C>& part, bool shown) {
    if (part)
        part->GetGameObject().SetActive(shown);
}

void SetFill(const Engine::Ref<Engine::UiImage>& image, double fill) {
    if (image)
        image->SetFillAmount(static_cast<float>(fill));
}

// Replaces the children of a socket by a new instance of a template; its root, or null.
Engine::GameObject* Replace(Engine::GameEngine& engine, const Engine::Ref<Engine::GameObject>& socket,
                            const TemplateReference& picture) {
    if (!socket)
        return nullptr;
    // The old picture is removed even when the new address is empty; the socket is then left bare
    // and the result is null.
    for (std::size_t i = socket->ChildCount(); i-- > 0;)
        engine.DestroyImmediate(&socket->ChildAt(i));
    if (picture.address.empty())
        return nullptr;
    return engine.Instantiate(picture.address, socket.Get()).Get();
}

}  // namespace

void FactoryHarborItem::SetData(int index, FactoryHarbor& handler, int missionIndex,
                                const IslandItem& islandItem, const ShipItem& shipItem) {
    index_ = index;
    handler_ = Engine::Ref<FactoryHarbor>(&handler);
    missionIndex_ = missionIndex;
    const CxShared::HarborShipMission* mission = CachedMission(missionIndex);
    if (mission == nullptr)
        return;
    const MissionState state = mission->missionState;

    if (shipTitle)
        shipTitle->SetTerm(shipItem.localizationKey.TermKey);
    if (Engine::GameObject* picture = Replace(GetEngine(), shipSocket, shipItem.ship)) {
        if (auto* ship = picture->GetComponent<HarborMenuShip>()) {
            // Waiting and successful missions have no case, so the ship keeps the look its
            // template gives it.
            switch (state) {
                case MissionState::Locked:
                    ship->SetLocked();
                    break;
                case MissionState::Unlocked:
                    ship->SetBlueScale();
                    break;
                case MissionState::Failed:
                    ship->SetDamaged();
                    break;
                case MissionState::Preparing:
                    ship->SetPraparing();
                    break;
                case MissionState::Traveling:
                    ship->SetTraveling();
                    break;
                default:
                    break;
            }
        }
    }

    if (state == MissionState::Locked || state == MissionState::Unlocked) {
        const auto& param = KCache::GameParam().Value();
        const auto& profile = KCache::OurProfile().Value();
        // The unlock prices are listed by mission index. That index cannot be negative here, since
        // CachedMission has already rejected such values, so the cast is sound.
        if (!param || !profile || !param->factoryConfig || !param->factoryConfig->unlockShip ||
            static_cast<std::size_t>(missionIndex) >= param->factoryConfig->unlockShip->size())
            return;
        // k is the place of the part being listed, shared by the amount and picture widgets. It
        // advances even past the last widget, so surplus parts are simply not shown. A player with
        // 3 of 5 required parts reads "3/5".
        std::size_t k = 0;
        for (const auto& [part, required] :
             (*param->factoryConfig->unlockShip)[static_cast<std::size_t>(missionIndex)]) {
            if (k < unlockRequiredAmounts.size())
                SetText(unlockRequiredAmounts[k],
                        std::to_string(CxShared::FactoryRules::PartAmount(*profile, part)) + "/" +
                            std::to_string(required));
            if (k < unlockRequiredImages.size() && unlockRequiredImages[k] && sOFactoryItems)
                UI::ShowSprite(unlockRequiredImages[k].Get(), sOFactoryItems->GetValue(part).image);
            ++k;
        }
        // Hides the places the price does not need: with two parts and four places, indices 2 and
        // 3 go dark.
        for (std::size_t rest = k; rest < unlockRequiredAmounts.size(); ++rest)
            SetShown(unlockRequiredAmounts[rest], false);
        for (std::size_t rest = k; rest < unlockRequiredImages.size(); ++rest)
            SetShown(unlockRequiredImages[rest], false);
        // Locked and unlocked slots have nothing that runs with time, so no timer is started.
        return;
    }

    // A waiting mission may hold an island that was chosen but not yet sent, and Locked and None
    // are no real islands; in these cases the placeholder stays.
    if (state != MissionState::WaitingForCommand &&
        mission->islandType != CxShared::HarborIslandType::Locked &&
        mission->islandType != CxShared::HarborIslandType::None) {
        if (islandPlaceHolderImage)
            islandPlaceHolderImage->SetActive(false);
        if (islandTitle)
            islandTitle->SetTerm(islandItem.localizationKey.TermKey);
        Replace(GetEngine(), islandSocket, islandItem.island);
    }
    // Comes last because the first tick already needs missionIndex_ and writes into this slot's
    // widgets.
    StartRoutine(SlotTimer());
}

// Ticks once at the start, so the times do not wait a second to appear, and ends when UpdateTimer
// returns false.
Engine::Routine FactoryHarborItem::SlotTimer() {
    while (UpdateTimer())
        co_await Engine::WaitForSeconds{1.0f};
}

// Returns whether the timer should go on. It stops when the mission or the game parameters are
// missing, or when the preparation has ended. The state is read anew on each tick, so a changed
// mission takes a different branch.
bool FactoryHarborItem::UpdateTimer() {
    const CxShared::HarborShipMission* mission = CachedMission(missionIndex_);
    const auto& param = KCache::GameParam().Value();
    if (mission == nullptr || !param)
        return false;
    const double now = CxShared::TimeModule::GetTimestamp();
    switch (mission->missionState) {
        case MissionState::Traveling:
        case MissionState::Successful: {
            const double travel = HarborTimes::TravelTime(*param, *mission);
            // The remaining time is in milliseconds and GetHarborTime takes seconds: 90000 left is
            // passed as 90.
            SetText(missionDuration,
                    Utilities::GetHarborTime(HarborTimes::TravelRemaining(*param, *mission, now) / 1000));
            // The bar runs down from full. With a start at 1000, a travel time of 60000 and now at
            // 16000, a quarter has passed and the fill is 0.75.
            SetFill(missionEnduranceBar, 1 - (now - mission->startTimestamp) / travel);
            SetFill(shipHealthBar, mission->shipHealth /
                                       HarborTimes::StatNumber(*param, mission->shipType, ShipStatType::h));
            SetText(shipHealth, std::to_string(mission->shipHealth));
            break;
        }
        // The ship has not left, so the full values from its stats are shown instead of the
        // mission's own health and remaining time.
        case MissionState::WaitingForCommand:
            SetText(shipHealth,
                    StatText(HarborTimes::StatNumber(*param, mission->shipType, ShipStatType::h)));
            SetText(missionDuration,
                    Utilities::GetHarborTime(
                        HarborTimes::StatNumber(*param, mission->shipType, ShipStatType::e) * 60));
            break;
        case MissionState::Preparing: {
            const double price = HarborTimes::SkipPreparationPrice(*param, *mission, now);
            if (price == 0) {
                // The preparation is over and the command costs nothing. Run it from the queue: it
                // rebuilds the tab, which destroys this slot and the routine running here.
                Engine::Ref<FactoryHarborItem> self(this);
                GetEngine().MainThread().Post([self] {
                    if (self)
                        self->OnSkipPrepareClicked();
                });
            }
            // The widgets are still written when the price is 0, because the posted command runs
            // later and the slot stays visible until then.
            const double remaining = HarborTimes::PreparationRemaining(*param, *mission, now);
            SetText(skipPrepareCost, StatText(price));
            SetText(missionDuration, Utilities::GetHarborTime(remaining / 1000));
            SetText(missionDuration_2, Utilities::GetHarborTime(remaining / 1000));
            SetFill(skipPrepareBar, remaining / HarborTimes::PreparationTime(*param, mission->shipType));
            // Ends the timer, so the free skip is posted once and not again on every later tick.
            if (price == 0)
                return false;
            break;
        }
        // Other states have no running text here, but the timer goes on.
        default:
            break;
    }
    return true;
}

void FactoryHarborItem::Clicked() {
    if (handler_)
        handler_->ShipSlotClicked(index_);
}

void FactoryHarborItem::OnLockItemClicked() {
    if (handler_)
        handler_->LockedItemClicked(index_);
}

void FactoryHarborItem::OnUnlockItemClicked() {
    if (handler_)
        handler_->UnlockedItemClicked(index_);
}

void FactoryHarborItem::OnSkipPrepareClicked() {
    // Serves both the player's tap and the free skip posted by UpdateTimer. Failures other than
    // missing resources change nothing on screen.
    const CxShared::CommandStatusCode status = Command::Execute("MissionPrepareSkip", missionIndex_).Status;
    if (status == CxShared::CommandStatusCode::HaveNotEnoughResources) {
        if (handler_)
            handler_->Links().ShowFloatingMessage(resourceNotEoughLocalize);
    } else if (status == CxShared::CommandStatusCode::Succeeded) {
        // UpdateState destroys this slot at once, so the Ref is copied to a local first and no
        // member may be touched after that call; what follows uses only the static cache.
        Engine::Ref<FactoryHarbor> handler = handler_;
        if (handler)
            handler->UpdateState();
        KCache::OurProfile().Updated();
    }
}

}  // namespace Korvane::CxClient
