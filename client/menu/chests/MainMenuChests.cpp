/*
 * Keeps the menu's row of chests in step with the profile's slot list. Start fills the row and
 * subscribes to the OpenChest and GetProfile routes; from then on UpdateChests compares record and
 * row slot by slot, removing, creating or re-animating chests. A snapshot in KCache remembers the
 * type last seen in each slot, so only a chest that is new to its slot plays the entrance.
 * MainMenuChest turns the resulting state into animator triggers, and Clicked opens the chest
 * panel with a refresh callback. Child i of the row must stay slot i.
 */
#include "client/menu/chests/MainMenuChests.h"

#include <exception>
#include <memory>
#include <string>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/menu/chests/ChestPanel.h"
#include "client/menu/rewards/RewardScreenTools.h"
#include "client/net/NetCtrl.h"
#include "engine/core/GameEngine.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::MainMenu {

using CxShared::ChestType;
using CxShared::ServerRoutes;
using Utility::Cache::KCache;

const int MainMenuChest::Idle = Engine::Animator::StringToHash("Idle");
const int MainMenuChest::Ready = Engine::Animator::StringToHash("Ready");
const int MainMenuChest::Entrance = Engine::Animator::StringToHash("Entrance");
const int MainMenuChest::EntranceToReady = Engine::Animator::StringToHash("EntranceToReady");
const int MainMenuChest::EntranceToIdle = Engine::Animator::StringToHash("EntranceToIdle");

void MainMenuChest::Awake() {
    if (!animator)
        animator = GetComponent<Engine::Animator>();
}

// Fires the remembered state again, so a chest that was hidden with the menu comes back as Idle or
// Ready; -1 means no state was set yet.
void MainMenuChest::OnEnable() {
    if (_trigger != -1)
        Fire(_trigger);
}

void MainMenuChest::Fire(int trigger) {
    Engine::Animator* a = animator.Get();
    if (a && a->HasParameter(trigger))
        a->SetTrigger(trigger);
}

void MainMenuChest::SetIdle() {
    _trigger = Idle;
    Fire(Idle);
}

void MainMenuChest::SetReady() {
    _trigger = Ready;
    Fire(Ready);
}

// Not remembered in _trigger: the entrance is a passing state and must not replay on the next
// enable.
void MainMenuChest::SetEntrance() {
    Fire(Entrance);
}

void MainMenuChest::SetIdleAfterEntrance() {
    // The final state is stored at once, so re-enabling during the entrance fires Idle instead of
    // starting over.
    _trigger = Idle;
    StartRoutine(TriggerAnimationAfterEntrance(EntranceToIdle));
}

void MainMenuChest::SetReadyAfterEntrance() {
    _trigger = Ready;
    StartRoutine(TriggerAnimationAfterEntrance(EntranceToReady));
}

// The wait equals the length of the entrance clip, so the second trigger arrives as the clip ends.
Engine::Routine MainMenuChest::TriggerAnimationAfterEntrance(int trigger) {
    Fire(Entrance);
    co_await Engine::WaitForSeconds{kEntranceSeconds};
    Fire(trigger);
}

namespace {

std::vector<CxShared::Chest> RecordSlots() {
    // Returns a copy, empty without a profile, so callers can loop over it while they change the
    // row.
    const auto& profile = KCache::OurProfile().Value();
    return profile && profile->chests ? *profile->chests : std::vector<CxShared::Chest>{};
}

// The snapshot's slot list, long enough for the index.
std::vector<ChestType>& Snapshot(std::size_t atLeast) {
    auto& cached = KCache::CachedProfileParam();
    if (!cached.Value())
        cached.SetValue(std::make_shared<Tools::CachedProfileParam>());
    std::vector<ChestType>& chests = cached.Value()->Chests;
    // Grows only, with None for new entries, so a slot not seen before counts as empty and its
    // first chest plays the entrance. The returned reference points into the shared cache, so
    // writing to it updates the snapshot.
    if (chests.size() < atLeast)
        chests.resize(atLeast, ChestType::None);
    return chests;
}

// The route listener form of the refresh.
NetCtrl::RouteListener Listener(MainMenuChests* self) {
    // UpdateChests is overloaded; the typed pointer selects the form that takes a packet. The
    // function pointer is a template argument, hence constexpr.
    constexpr void (MainMenuChests::*update)(const CxShared::PacketRes&) = &MainMenuChests::UpdateChests;
    return NetCtrl::RouteListener::Bind<update>(self);
}

}  // namespace

void MainMenuChests::Start() {
    NetCtrl::AddListenerToEvent(ServerRoutes::OpenChest, Listener(this));
    NetCtrl::AddListenerToEvent(ServerRoutes::GetProfile, Listener(this));
    // OnDestroy reads this flag, so a component destroyed before Start does not remove listeners
    // it never added.
    listening_ = true;
    const std::vector<CxShared::Chest> slots = RecordSlots();
    Engine::GameObject& self = GetGameObject();
    for (std::size_t i = 0; i < slots.size() && i < self.ChildCount(); ++i) {
        if (slots[i].chestType == ChestType::None) {
            if (MainMenuChest* chest = ChestAt(static_cast<int>(i)))
                GetEngine().DestroyImmediate(&chest->GetGameObject());
        } else {
            InstantiateChest(static_cast<int>(i));
        }
    }
    // Nodes beyond the record's slots are hidden: with 3 slots in the record and 4 nodes, the last
    // one disappears.
    for (std::size_t i = slots.size(); i < self.ChildCount(); ++i)
        self.ChildAt(i).SetActive(false);
}

void MainMenuChests::OnDestroy() {
    if (!listening_)
        return;
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::OpenChest, Listener(this));
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::GetProfile, Listener(this));
}

MainMenuChest* MainMenuChests::ChestAt(int index) const {
    Engine::GameObject& self = GetGameObject();
    if (index < 0 || static_cast<std::size_t>(index) >= self.ChildCount())
        return nullptr;
    return self.ChildAt(static_cast<std::size_t>(index)).GetComponentInChildren<MainMenuChest>(true);
}

void MainMenuChests::InstantiateChest(int index) {
    const std::vector<CxShared::Chest> slots = RecordSlots();
    // The checked access throws for an index outside the record; both callers stay within its
    // size.
    const ChestType type = slots.at(static_cast<std::size_t>(index)).chestType;
    std::vector<ChestType>& snapshot = Snapshot(static_cast<std::size_t>(index) + 1);
    // Read before the entry is overwritten, since the old value decides on the entrance: None to
    // Bronze plays it, while Bronze to Bronze, as after a rebuilt menu, does not.
    const ChestType previous = snapshot[static_cast<std::size_t>(index)];
    snapshot[static_cast<std::size_t>(index)] = type;
    const int t = static_cast<int>(type);
    // The type's number is the index into chestTemplates, so it is checked first; an unknown type
    // is logged and the slot stays empty.
    if (t < 0 || static_cast<std::size_t>(t) >= chestTemplates.size()) {
        Utility::Log::Error("No chest template for chest type " + std::to_string(t), "MainMenuChests");
        return;
    }
    MainMenuChest* chest = RewardScreenTools::InstantiateUnder<MainMenuChest>(
        GetEngine(), chestTemplates[static_cast<std::size_t>(t)].address,
        &GetGameObject().ChildAt(static_cast<std::size_t>(index)));
    if (chest)
        SetChestAnimation(type, previous == ChestType::None, *chest);
}

void MainMenuChests::SetChestAnimation(ChestType type, bool entranceAnimation, MainMenuChest& chestObject) {
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    // A chest type the configuration does not describe (server data) shows as waiting for keys.
    int price = 0;
    bool described = true;
    try {
        if (param)
            price = CxShared::GameParamEx::GetChestPriceToUnlockOrBuy(*param, type);
    } catch (const std::exception& e) {
        Utility::Log::Error(std::string("No price for the slot's chest: ") + e.what(), "MainMenuChests");
        described = false;
    }
    const int keys = profile ? profile->keys : 0;
    // Reaching the price is enough: 3 keys for a price of 3 shows Ready, 2 keys show Idle.
    if (!described || keys < price) {
        if (entranceAnimation)
            chestObject.SetIdleAfterEntrance();
        else
            chestObject.SetIdle();
    } else if (entranceAnimation) {
        chestObject.SetReadyAfterEntrance();
    } else {
        chestObject.SetReady();
    }
}

void MainMenuChests::UpdateChests(const CxShared::PacketRes&) {
    UpdateChests();
}

void MainMenuChests::UpdateChests() {
    const std::vector<CxShared::Chest> slots = RecordSlots();
    Engine::GameObject& self = GetGameObject();
    for (std::size_t i = 0; i < slots.size() && i < self.ChildCount(); ++i) {
        const int index = static_cast<int>(i);
        const ChestType type = slots[i].chestType;
        MainMenuChest* chest = ChestAt(index);
        if (type == ChestType::None) {
            if (chest)
                GetEngine().DestroyImmediate(&chest->GetGameObject());
        } else if (!chest) {
            InstantiateChest(index);
        } else {
            // An existing chest is only re-animated, as the number of keys may have changed since
            // the last refresh.
            SetChestAnimation(type, false, *chest);
        }
        // Written for empty slots too, so that the next chest to arrive there counts as new.
        Snapshot(i + 1)[i] = type;
    }
}

void MainMenuChests::Clicked(Engine::GameObject& chest) {
    // Brings the row up to date first, so the tap is judged by the current record.
    UpdateChests();
    // Works because only slot nodes lie under the row.
    const int index = chest.GetTransform().GetSiblingIndex();
    const std::vector<CxShared::Chest> slots = RecordSlots();
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size())
        return;
    const ChestType type = slots[static_cast<std::size_t>(index)].chestType;
    if (type == ChestType::None || !chestInfoPanel)
        return;
    ChestPanel* panel = chestInfoPanel->OpenAndGet<ChestPanel>();
    if (!panel)
        return;
    Engine::Ref<MainMenuChests> self(this);
    // The panel closes before the refresh is due, so the delayed callback runs on this component
    // instead.
    panel->callbackHost = this;
    panel->Init(type, index, [self] {
        if (MainMenuChests* slotsView = self.Get())
            slotsView->UpdateChests();
    });
}

}  // namespace Korvane::CxClient::UI::MainMenu
