/*
 * Keeps the harbor tab in step with the cached player record. UpdateState throws away the slots in
 * itemGrid and builds new ones, for example when the tab is enabled, after a mission-state reply
 * and after an unlock. Slots report taps by index, which is also the mission's place in the cached
 * list, so the two must stay aligned. The poll only sends requests; replies come in through the
 * static UpdateAllMissionsRecieved, which finds the tab through instance().
 */
#include "client/factory/harbor/FactoryHarbor.h"

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/factory/FactoryTutorial.h"
#include "client/factory/harbor/FactoryHarborItem.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

using CxShared::MissionState;
using Utility::Cache::KCache;

namespace {

Engine::Ref<FactoryHarbor>& Instance() {
    static Engine::Ref<FactoryHarbor> live;
    return live;
}

// Null when the profile, its factory status or the mission list is absent. Otherwise the pointer
// leads into the cache itself, so writes through it change the cached record, and it must not be
// held across a command that may change the list.
std::vector<CxShared::HarborShipMission>* CachedMissions() {
    const auto& profile = KCache::OurProfile().Value();
    if (!profile || !profile->factoryStatus || !profile->factoryStatus->harborMissions)
        return nullptr;
    return &*profile->factoryStatus->harborMissions;
}

}  // namespace

FactoryHarbor* FactoryHarbor::instance() {
    return Instance().Get();
}

// The newest tab wins. OnDestroy clears the shared reference only if it still names the tab being
// destroyed, so the older tab's end cannot wipe out the newer one, whichever happens first.
void FactoryHarbor::Awake() {
    if (FactoryHarbor* older = Instance().Get(); older && older != this)
        GetEngine().Destroy(&older->GetGameObject());
    Instance() = Engine::Ref<FactoryHarbor>(this);
}

void FactoryHarbor::OnDestroy() {
    if (Instance().Get() == this)
        Instance() = nullptr;
}

void FactoryHarbor::OnEnable() {
    UpdateState();
    // polling_ keeps a second loop from starting while one runs; OnDisable and the loop's own end
    // both clear it.
    if (!polling_) {
        polling_ = true;
        poll_ = StartRoutine(Poll());
    }
}

void FactoryHarbor::OnDisable() {
    if (polling_)
        StopRoutine(poll_);
    polling_ = false;
}

Engine::Routine FactoryHarbor::Poll() {
    for (;;) {
        co_await Engine::EndOfFrame{};
        links_->SendMissionStatesRequest();
        co_await Engine::WaitForSeconds{kPollSeconds};
        if (!IsActiveAndEnabled())
            break;
    }
    polling_ = false;
}

void FactoryHarbor::UpdateAllMissionsRecieved(
    const std::vector<std::optional<CxShared::HarborShipMission>>& listM) {
    FactoryHarbor* harbor = instance();
    if (harbor == nullptr || !harbor->IsActiveAndEnabled())
        return;
    if (std::vector<CxShared::HarborShipMission>* missions = CachedMissions()) {
        // Missions are matched by position: with three cached and four in the reply, the fourth is
        // ignored, so the cached list never grows here.
        for (std::size_t i = 0; i < listM.size() && i < missions->size(); ++i) {
            if (listM[i])
                (*missions)[i] = *listM[i];
        }
    }
    harbor->UpdateState();
}

const TemplateReference& FactoryHarbor::TemplateFor(MissionState state) const {
    switch (state) {
        case MissionState::Locked:
            return harborItemLockedTemplate;
        case MissionState::Unlocked:
            return harborItemUnLockedTemplate;
        case MissionState::WaitingForCommand:
            return harborItemSelectTemplate;
        case MissionState::Preparing:
            return harborItemPreparingTemplate;
        case MissionState::Failed:
            return harborItemDamagedTemplate;
        case MissionState::Successful:
            return harborItemConcludedTemplate;
        default:
            // Traveling has no case of its own and gets this template.
            return harborItemTemplate;
    }
}

void FactoryHarbor::UpdateState() {
    if (!itemGrid)
        return;
    Engine::GameObject& grid = *itemGrid;
    // Runs backwards because each DestroyImmediate shortens the child list, while the lower
    // indices stay valid. If no missions are cached, the grid is then left empty.
    for (std::size_t i = grid.ChildCount(); i-- > 0;)
        GetEngine().DestroyImmediate(&grid.ChildAt(i));
    const std::vector<CxShared::HarborShipMission>* missions = CachedMissions();
    if (missions == nullptr)
        return;
    // A copy: a slot's first timer tick may run a command that changes the cached list.
    const std::vector<CxShared::HarborShipMission> list = *missions;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CxShared::HarborShipMission& mission = list[i];
        Engine::Ref<Engine::GameObject> slot =
            GetEngine().Instantiate(TemplateFor(mission.missionState).address, &grid);
        FactoryHarborItem* item = slot ? slot->GetComponent<FactoryHarborItem>() : nullptr;
        if (item == nullptr)
            continue;
        const ShipItem ship = soFactoryShipMap ? soFactoryShipMap->GetValue(mission.shipType) : ShipItem{};
        // IslandSelected writes the choice into the cached mission before the ship is sent, so a
        // waiting mission can already carry an island. None keeps that unsent choice off the slot.
        const CxShared::HarborIslandType islandKey = mission.missionState == MissionState::WaitingForCommand
                                                         ? CxShared::HarborIslandType::None
                                                         : mission.islandType;
        const IslandItem island = soFactoryIslandMap ? soFactoryIslandMap->GetValue(islandKey) : IslandItem{};
        item->SetData(static_cast<int>(i), *this, static_cast<int>(i), island, ship);
    }
}

void FactoryHarbor::ShipSlotClicked(int index) {
    activeSlotIndex = index;
    const std::vector<CxShared::HarborShipMission>* missions = CachedMissions();
    if (missions == nullptr || index < 0 || static_cast<std::size_t>(index) >= missions->size())
        return;
    const CxShared::HarborShipMission& mission = (*missions)[static_cast<std::size_t>(index)];
    // Only a waiting ship can be given an island. The other states open the report, with a null
    // island if the game parameters hold no match.
    if (mission.missionState == MissionState::WaitingForCommand) {
        links_->OpenIslandSelection(*this, index);
        return;
    }
    const CxShared::IslandConfig* island = nullptr;
    const auto& param = KCache::GameParam().Value();
    if (param && param->factoryConfig && param->factoryConfig->islandConfig) {
        for (const CxShared::IslandConfig& config : *param->factoryConfig->islandConfig) {
            if (config.t == mission.islandType) {
                island = &config;
                break;
            }
        }
    }
    links_->OpenShipReport(*this, island, index);
}

void FactoryHarbor::LockedItemClicked(int /*index*/) {
    links_->ShowFloatingMessage(localiedString[0]);
}

void FactoryHarbor::UnlockedItemClicked(int index) {
    if (Command::Execute("UnlockShip", index).Status == CxShared::CommandStatusCode::Succeeded)
        UpdateState();
    else
        links_->ShowFloatingMessage(localiedString[1]);
}

void FactoryHarbor::Update() {
    if (!itemGrid || itemGrid->ChildCount() == 0)
        return;
    // The callback may run after the tab is gone, so it holds a Ref and tests it instead of
    // capturing this.
    Engine::Ref<FactoryHarbor> self(this);
    FactoryTutorial::TryPoint("A_SelectShip", processedTutorialIndex, itemGrid->ChildAt(0), [self] {
        if (self)
            self->ShipSlotClicked(0);
    });
}

}  // namespace Korvane::CxClient
