/*
 * Runs the report of one mission. SetData fills the screen from the cached mission, then starts
 * one routine that polls the server and one that refreshes the view. Replies enter through the
 * static AddLine and wait their turn in AddLineNonStatic, which writes health, load and any new
 * record into the cache before it builds the log lines. UpdateMissionState reads that cached
 * record to choose the visible groups, and the button handlers run a command and then refresh or
 * close the report. While isInRetrieveMode is set, UpdateMissionState and RefreshRewards return at
 * once, until TurnOffRetrieveMode clears it.
 */
#include "client/factory/harbor/FactoryHarborReportPanel.h"

#include <algorithm>
#include <cmath>

#include "client/app/Command.h"
#include "client/app/GameController.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/utility/Utilities.h"
#include "client/factory/FactoryScreenTools.h"
#include "client/factory/FactoryTutorial.h"
#include "client/factory/craft/FactoryCraftSelectionPanel.h"
#include "client/factory/harbor/FactoryHarbor.h"
#include "client/factory/harbor/FactoryHarborIslandSelection.h"
#include "client/factory/harbor/FactoryHarborReportLine.h"
#include "client/factory/harbor/FactoryHarborShipStats.h"
#include "client/factory/harbor/HarborBoostSlot.h"
#include "client/factory/harbor/HarborMissions.h"
#include "client/factory/harbor/HarborReportShip.h"
#include "client/factory/harbor/HarborTimes.h"
#include "client/factory/market/FactoryRepository.h"
#include "client/net/NetReqHandler.h"
#include "client/ui/elements/DialogText.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient {

using CxShared::CommandStatusCode;
using CxShared::IslandEventType;
using CxShared::MissionState;
using Sprite = FactoryHarborReportLine::TrapNToolSprites;
using Utility::Utilities;
using Utility::Cache::KCache;

namespace {

// Holds the open report; handed out by reference so that Awake and OnDestroy can reassign it.
Engine::Ref<FactoryHarborReportPanel>& Instance() {
    static Engine::Ref<FactoryHarborReportPanel> live;
    return live;
}

// Null when the service is absent or does not implement the UI interface, as dynamic_cast passes
// null through; Ask then opens no dialog.
UI::IUIElementContainer* Elements() {
    return dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
}

void Show(const std::vector<Engine::Ref<Engine::GameObject>>& group, bool shown) {
    for (const auto& o : group)
        if (o)
            o->SetActive(shown);
}

void Show(const Engine::Ref<Engine::GameObject>& o, bool shown) {
    if (o)
        o->SetActive(shown);
}

// Puts a new picture into the socket in place of whatever is there. The old children go first, so
// an empty address leaves the socket bare and gives null.
Engine::GameObject* Replace(Engine::GameEngine& engine, const Engine::Ref<Engine::GameObject>& socket,
                            const TemplateReference& picture) {
    if (!socket)
        return nullptr;
    // Counted down so that removing a child does not shift those still to visit: with three
    // children i takes 2, 1, 0, and with none the body never runs.
    for (std::size_t i = socket->ChildCount(); i-- > 0;)
        engine.DestroyImmediate(&socket->ChildAt(i));
    return picture.address.empty() ? nullptr : engine.Instantiate(picture.address, socket.Get()).Get();
}

// Health change of an event: lost to pirates, monsters and damage traps, won from allies and tools.
int HealthChange(IslandEventType t, int amount) {
    // An amount of 15 gives -15 for a pirate and 15 for a healing ally. Other kinds give 0, which
    // AddLineNonStatic takes as no health line.
    switch (t) {
        case IslandEventType::Pirate_1:
        case IslandEventType::Pirate_2:
        case IslandEventType::Pirate_3:
        case IslandEventType::Pirate_4_Undead:
        case IslandEventType::Montster_1:
        case IslandEventType::Monster_2:
        case IslandEventType::Monster_3:
        case IslandEventType::Trap_3_Damage:
            return -amount;
        case IslandEventType::Ally_Ship_1_Heal:
        case IslandEventType::Ally_Ship_3_Tool:
        case IslandEventType::Tool_Heal:
            return amount;
        default:
            return 0;
    }
}

// What a percentage line needs besides its amount: trap picks the template, sign leads the number,
// and sprite picks both picture and term.
struct TrapOrTool {
    bool trap;
    const char* sign;
    Sprite sprite;
};

// The kinds here must stay apart from those of HealthChange, since the caller asks both and a kind
// known to both would get two value lines. The sign does not follow from the trap flag: Trap_Power
// is a trap and still shows a plus.
std::optional<TrapOrTool> TrapOrToolOf(IslandEventType t) {
    switch (t) {
        case IslandEventType::Trap_1_Retarder:
            return TrapOrTool{true, "-", Sprite::Speed};
        case IslandEventType::Trap_2_Radar:
            return TrapOrTool{true, "-", Sprite::Radar};
        case IslandEventType::Trap_4_Luck:
            return TrapOrTool{true, "-", Sprite::Luck};
        case IslandEventType::Trap_Power:
            return TrapOrTool{true, "+", Sprite::Damage};
        case IslandEventType::Tool_Speed:
            return TrapOrTool{false, "+", Sprite::Speed};
        case IslandEventType::Tool_Damage:
            return TrapOrTool{false, "+", Sprite::Damage};
        case IslandEventType::Tool_Luck:
            return TrapOrTool{false, "+", Sprite::Luck};
        case IslandEventType::Tool_Radar:
            return TrapOrTool{false, "+", Sprite::Radar};
        default:
            return std::nullopt;
    }
}

}  // namespace

FactoryHarborReportPanel* FactoryHarborReportPanel::instance() {
    return Instance().Get();
}

void FactoryHarborReportPanel::Awake() {
    // One report at a time: an older one leaves the screen stack as any closed screen does.
    if (FactoryHarborReportPanel* older = Instance().Get(); older && older != this)
        CloseScreenOf(*older);
    Instance() = Engine::Ref<FactoryHarborReportPanel>(this);
    // Awake sets the default sender, so one given through SetRequestSender holds only when it is
    // set afterwards.
    send_ = [](const CxShared::HarborEventRequest& request) {
        NetReqHandler::sendRequestToServer(request, CxShared::ServerRoutes::HarborEvent);
    };
}

void FactoryHarborReportPanel::OnDestroy() {
    // An older report may be destroyed after a newer one has registered; the check keeps it from
    // clearing the newer one's entry.
    if (Instance().Get() == this)
        Instance() = nullptr;
}

void FactoryHarborReportPanel::SetData(FactoryHarbor& harbor, const CxShared::IslandConfig* /*islandConfig*/,
                                       int index) {
    missionIndex = index;
    handler = Engine::Ref<FactoryHarbor>(&harbor);
    // Without a cached mission only the index and the harbor are stored, and neither routine
    // starts.
    const CxShared::HarborShipMission* mission = CachedHarborMission(index);
    if (mission == nullptr)
        return;
    Show(turboDispatchBoost, mission->isTurbo);
    const ShipItem ship = sOFactoryShipsMap ? sOFactoryShipsMap->GetValue(mission->shipType) : ShipItem{};
    if (title)
        title->SetTerm(ship.localizationKey.TermKey);
    if (Engine::GameObject* picture = Replace(GetEngine(), shipSocket, ship.ship)) {
        shipComponent =
            Engine::Ref<HarborReportShip>(picture->GetComponentInChildren<HarborReportShip>(true));
        if (shipComponent)
            shipComponent->SetTraveling();
    }
    const IslandItem island =
        sOFactoryIslandsMap ? sOFactoryIslandsMap->GetValue(mission->islandType) : IslandItem{};
    Replace(GetEngine(), islandSocket, island.island);
    if (shipStats)
        shipStats->SetDataInReport(index);
    const std::vector<CxShared::WeaponType> cards =
        mission->equipedCards.value_or(std::vector<CxShared::WeaponType>{});
    // Stops at the shorter list: with three slots and two cards the third slot keeps the state it
    // had.
    for (std::size_t k = 0; k < boostCards.size() && k < cards.size(); ++k) {
        if (!boostCards[k])
            continue;
        boostCards[k]->GetGameObject().SetActive(cards[k] != CxShared::WeaponType::None);
        if (cards[k] != CxShared::WeaponType::None)
            boostCards[k]->SetHarborBoost(cards[k]);
    }
    if (reportLayoutRoot)
        for (std::size_t i = reportLayoutRoot->ChildCount(); i-- > 0;)
            GetEngine().DestroyImmediate(&reportLayoutRoot->ChildAt(i));
    // Cleared together with the log, because an index left here would hold back later events'
    // lines for up to kOrderFrames.
    pendingLines_.clear();
    // Lowered for this one call, since UpdateMissionState does nothing in retrieve mode. The view
    // is thus filled once from the cache before the replay begins.
    isInRetrieveMode = false;
    UpdateMissionState();
    isInRetrieveMode = true;
    StartRoutine(RequestEvent());
    StartRoutine(UpdateView());
}

Engine::Routine FactoryHarborReportPanel::RequestEvent() {
    for (;;) {
        co_await Engine::EndOfFrame{};
        // Looked up anew in each round, as the cached record can change or disappear between
        // polls; without one the request still goes out, with ship type None.
        const CxShared::HarborShipMission* mission = CachedHarborMission(missionIndex);
        CxShared::HarborEventRequest request;
        // The index taken over by the latest line routine, or 0 before the first reply.
        request.index = eventIndex;
        request.shipType = mission ? mission->shipType : CxShared::HarborShipType::None;
        if (send_)
            send_(request);
        co_await Engine::WaitForSeconds{kPollSeconds};
    }
}

Engine::Routine FactoryHarborReportPanel::UpdateView() {
    for (;;) {
        // Waits first because SetData has just refreshed the view itself.
        co_await Engine::WaitForSeconds{kRefreshSeconds};
        UpdateMissionState();
    }
}

// In retrieve mode event 50 is given a delay of 0.5 + 0.01 * 50 = 1 second; outside it each event
// is given 0.5, whatever its index.
void FactoryHarborReportPanel::AddLine(const CxShared::HarborEventResponse& r) {
    FactoryHarborReportPanel* report = instance();
    if (report == nullptr)
        return;
    // While retrieving, lines follow their index; an index from before the log's start waits no less.
    const float delay = report->isInRetrieveMode
                            ? kLineDelay + kRetrieveLineStep * static_cast<float>(std::max(r.i, 0))
                            : kLineDelay;
    // Entered before the routine starts, so that a later event finds this index when it looks for
    // earlier ones.
    report->pendingLines_.insert(r.i);
    report->StartRoutine(report->AddLineNonStatic(r, delay));
    // Each reply sets its own timer and none is cancelled. The first to run out ends retrieve
    // mode, and the later ones only repeat the same settings.
    report->StartRoutine(report->TurnOffRetrieveMode(kRetrieveEnd));
}

// Adds one line to the log and restarts the frames in which Update scrolls to it. The result is
// null without a log root, an address or the line component, so callers must test it.
FactoryHarborReportLine* FactoryHarborReportPanel::NewLine(const TemplateReference& line) {
    if (!reportLayoutRoot || line.address.empty())
        return nullptr;
    Engine::Ref<Engine::GameObject> object = GetEngine().Instantiate(line.address, reportLayoutRoot.Get());
    followFrames_ = kFollowFrames;
    return object ? object->GetComponent<FactoryHarborReportLine>() : nullptr;
}

// The reply is taken by value because the routine lives on across its waits, when the caller's
// object may be gone.
Engine::Routine FactoryHarborReportPanel::AddLineNonStatic(CxShared::HarborEventResponse r, float delay) {
    // Advanced before the waits, so that a poll sent during them already asks from this event on.
    eventIndex = r.i;
    co_await Engine::WaitForSeconds{delay};
    // The set is sorted, so its first entry is the earliest event still waiting. If 7 and 8 fall
    // due in the same frame and 8 resumes first, 8 waits here until 7 has removed itself. The
    // frame limit keeps an event that never finishes from blocking the log for good.
    for (int frame = 0; frame < kOrderFrames && !pendingLines_.empty() && *pendingLines_.begin() < r.i;
         ++frame)
        co_await Engine::NextFrame{};
    // Erasing through the iterator removes one entry; erasing by value would also drop the entry
    // of a second reply with the same index.
    if (const auto pending = pendingLines_.find(r.i); pending != pendingLines_.end())
        pendingLines_.erase(pending);
    // Looked up only after the waits, as the record may have changed meanwhile. This line's index
    // is already out of pendingLines_, so leaving here holds up no other line.
    CxShared::HarborShipMission* cached = CachedHarborMission(missionIndex);
    if (cached == nullptr)
        co_return;
    cached->shipHealth = r.h;
    // A reply without a load leaves the stored one untouched.
    if (r.c) {
        cached->collectedRewards = *r.c;
        RefreshRewards();
    }
    // The record as it was before a replacement supplies the start, the ship and the island.
    const CxShared::HarborShipMission m = *cached;
    // A whole record in the reply replaces the cached one, including the health and load written
    // just above, and ends retrieve mode without the usual five seconds.
    if (r.m) {
        *cached = *r.m;
        StartRoutine(TurnOffRetrieveMode(0));
    }
    const IslandEventType t = r.t;
    if (t == IslandEventType::Alert_1)
        co_await Engine::NextFrame{};

    // A time that is no number gives seed 0 rather than an undefined conversion.
    const double remainder = std::fmod(r.tm, kSeedModulo);
    // The remainder lies strictly between -100000 and 100000 and so fits an int: a time of
    // 1700000123456 gives 23456. The same event time gives the same seed at each opening of the
    // report.
    const int seed = std::isfinite(remainder) ? static_cast<int>(remainder) : 0;
    // The difference is divided by 1000, so an event 95000 after the start is passed on as 95.
    const std::string elapsed = Utilities::GetHarborTime((r.tm - m.startTimestamp) / 1000);
    const CxShared::RewardItem reward = r.r.value_or(CxShared::RewardItem{});
    const bool treasure = t == IslandEventType::Treasure_1 || t == IslandEventType::Treasure_2 ||
                          t == IslandEventType::Treasure_3 || t == IslandEventType::Reward;
    // These four kinds write two lines, the sentence and then the part won with its amount. Reward
    // draws its sentence by the part's type, the treasures by the event kind.
    if (treasure) {
        std::string term;
        if (t == IslandEventType::Reward)
            term = soLineResourceMap
                       ? soLineResourceMap->GetRandomTerm(static_cast<CxShared::PartType>(reward.id), seed)
                       : "";
        else
            term = soLineMap ? soLineMap->GetRandomTerm(t, seed, m) : "";
        // The template is chosen here, after the waits, so a line queued during the replay but
        // placed after its end gets the normal template.
        if (FactoryHarborReportLine* line = NewLine(LineTemplate()))
            line->SetLine(term, elapsed);
        const FactoryItem part = sOFactoryItemsMap
                                     ? sOFactoryItemsMap->GetValue(static_cast<CxShared::PartType>(reward.id))
                                     : FactoryItem{};
        if (FactoryHarborReportLine* line = NewLine(reportLineValueResourceTemplate))
            line->SetLineValueResource(part.localizationKey.TermKey,
                                       UI::DefaultSprites().GetSprite(part.image),
                                       "+" + std::to_string(reward.amount));
    } else {
        const std::string term = soLineMap ? soLineMap->GetRandomTerm(t, seed, m) : "";
        if (FactoryHarborReportLine* line = NewLine(LineTemplate())) {
            // Only the start sentence takes a parameter, the island's name; without a presentation
            // the untranslated key stands in for it.
            if (t == IslandEventType::MissionStarted) {
                const IslandItem island =
                    sOFactoryIslandsMap ? sOFactoryIslandsMap->GetValue(m.islandType) : IslandItem{};
                Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
                const std::string& key = island.localizationKey.TermKey;
                line->SetLine(term, elapsed, "Island_Name",
                              presentation ? presentation->Texts().Get(key) : key);
            } else {
                line->SetLine(term, elapsed);
            }
        }
        // A gain needs its plus added, while to_string writes the minus of a loss itself. A change
        // of 0 adds no line, even for a kind that affects health.
        if (const int health = HealthChange(t, reward.amount); health > 0) {
            if (FactoryHarborReportLine* line = NewLine(reportLineValueHealTemplate))
                line->SetLineValueHealth("+" + std::to_string(health));
        } else if (health < 0) {
            if (FactoryHarborReportLine* line = NewLine(reportLineValueDamagedTemplate))
                line->SetLineValueHealth(std::to_string(health));
        }
        // An amount of 20 reads "+20%" for Tool_Speed and "-20%" for Trap_1_Retarder.
        if (const std::optional<TrapOrTool> effect = TrapOrToolOf(t)) {
            if (FactoryHarborReportLine* line =
                    NewLine(effect->trap ? reportLineValueTrapTemplate : reportLineValueToolTemplate))
                line->SetLineValueTrapNTool(effect->sign + std::to_string(reward.amount) + "%",
                                            effect->sprite);
        }
        // Either outcome of the voyage ends the replay early, so that the buttons for it appear
        // without waiting for kRetrieveEnd.
        if (t == IslandEventType::MissionEnd || t == IslandEventType::MissionFailed)
            StartRoutine(TurnOffRetrieveMode(0));
    }
    UpdateMissionState();
}

// Several of these can be pending at once, so running it again must do no harm. The flag has to
// fall before the last call, which would otherwise return without doing anything.
Engine::Routine FactoryHarborReportPanel::TurnOffRetrieveMode(float delay) {
    co_await Engine::WaitForSeconds{delay};
    isInRetrieveMode = false;
    Show(loadingObject, false);
    Show(buttons, true);
    UpdateMissionState();
}

// Brings stats, load and action groups in line with the cached mission. It runs every second as
// well as after lines and actions, so each branch must bear being repeated.
void FactoryHarborReportPanel::UpdateMissionState() {
    if (isInRetrieveMode)
        return;
    if (shipStats)
        shipStats->SetDataInReport(missionIndex);
    // Comes before the mission check, so that the tiles are cleared even when the record has gone.
    RefreshRewards();
    const CxShared::HarborShipMission* mission = CachedHarborMission(missionIndex);
    if (mission == nullptr)
        return;
    switch (mission->missionState) {
        case MissionState::Traveling:
            Show(missionOnGoingObjects, true);
            Show(missionFailedObjects, false);
            Show(missionSuccesfulObjects, false);
            Show(missionShipOverhaulObjects, false);
            Show(missionShipRefuelingObjects, false);
            break;
        case MissionState::Failed: {
            Show(missionOnGoingObjects, false);
            Show(missionFailedObjects, true);
            Show(missionSuccesfulObjects, false);
            Show(missionShipOverhaulObjects, false);
            Show(missionShipRefuelingObjects, false);
            if (shipComponent)
                shipComponent->SetOnFire();
            const auto& param = KCache::GameParam().Value();
            // Without game parameters the price counts as 0 and is treated as such below.
            const std::int64_t price = param ? HarborTimes::RecoveryPrice(*param, *mission) : 0;
            if (recoveryCost) {
                recoveryCost->SetText(std::to_string(price));
                // At a price of 0 the object around the text is hidden too, not just the number.
                if (Engine::GameObject* parent = recoveryCost->GetGameObject().Parent(); parent && price == 0)
                    parent->SetActive(false);
            }
            break;
        }
        case MissionState::Successful:
            Show(missionOnGoingObjects, false);
            Show(missionFailedObjects, false);
            Show(missionSuccesfulObjects, false);
            Show(missionShipOverhaulObjects, false);
            Show(missionShipRefuelingObjects, false);
            if (shipComponent)
                shipComponent->SetIdle();
            // Shown last, so that an object listed in another group as well ends up visible.
            Show(missionSuccesfulObjects, true);
            break;
        case MissionState::WaitingForCommand:
            // The periodic refresh reaches this too, so the report closes by itself once the
            // record waits for a command.
            OnCloseClicked();
            break;
        default:
            break;  // Preparing: the groups stay as they are
    }
}

// Rebuilds the load from scratch: one tile for each reward, then empty places up to the ship's
// capacity. A mission without a reward list ends with a bare root and no empty places.
void FactoryHarborReportPanel::RefreshRewards() {
    if (isInRetrieveMode || !rewardLayoutRoot)
        return;
    for (std::size_t i = rewardLayoutRoot->ChildCount(); i-- > 0;)
        GetEngine().DestroyImmediate(&rewardLayoutRoot->ChildAt(i));
    const CxShared::HarborShipMission* mission = CachedHarborMission(missionIndex);
    if (mission == nullptr || !mission->collectedRewards)
        return;
    for (const CxShared::RewardItem& reward : *mission->collectedRewards) {
        Engine::Ref<Engine::GameObject> tile =
            GetEngine().Instantiate(rewardItemTemplate.address, rewardLayoutRoot.Get());
        const CxShared::Part part{static_cast<CxShared::PartType>(reward.id), reward.amount};
        if (auto* item = tile ? tile->GetComponent<FactoryRepositoryItem>() : nullptr)
            item->SetData(part, sOFactoryItemsMap ? sOFactoryItemsMap->GetValue(part.type) : FactoryItem{});
    }
    const auto& param = KCache::GameParam().Value();
    const float capacity =
        param ? HarborTimes::StatNumber(*param, mission->shipType, CxShared::ShipStatType::c) : 0;
    // With three rewards and a capacity of 5 this adds two empty places; rewards beyond the
    // capacity keep their tiles. A failed Instantiate gives null and ends the loop, which could
    // otherwise never reach the count.
    while (static_cast<float>(rewardLayoutRoot->ChildCount()) < capacity &&
           GetEngine().Instantiate(rewardItemEmptyTemplate.address, rewardLayoutRoot.Get())) {
    }
}

void FactoryHarborReportPanel::AddLocalLine(IslandEventType type) {
    if (FactoryHarborReportLine* line = NewLine(LineTemplate()))
        line->SetLine(soLineMap ? soLineMap->GetValue(type).LocalizationKey : std::string(), "#");
}

void FactoryHarborReportPanel::Close() {
    CloseScreenOf(*this);
}

void FactoryHarborReportPanel::RefreshHarbor() {
    if (handler)
        handler->UpdateState();
}

void FactoryHarborReportPanel::OnCloseClicked() {
    RefreshHarbor();
    Close();
}

void FactoryHarborReportPanel::OnClaimResourcesClicked() {
    // A refused claim leaves the report open and its tiles in place.
    if (Command::Execute("MissionClaimResources", missionIndex).Status != CommandStatusCode::Succeeded)
        return;
    // The load flies from its places to the counters; each tile goes once it has arrived.
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    // The flight is only for show: without one of these the claim still goes through and the
    // report closes.
    if (rewardLayoutRoot && handler && presentation) {
        // Collected beforehand, because the reparenting below takes children away from
        // rewardLayoutRoot and would shift the indexes.
        std::vector<Engine::Ref<Engine::GameObject>> tiles;
        for (std::size_t k = 0; k < rewardLayoutRoot->ChildCount(); ++k)
            tiles.emplace_back(&rewardLayoutRoot->ChildAt(k));
        for (std::size_t k = 0; k < tiles.size(); ++k) {
            // Under the harbor's object the tile no longer belongs to this report, which closes
            // below while the flight is still going on.
            tiles[k]->GetTransform().SetParent(&handler->GetGameObject().GetTransform(), true);
            // The callback copies this reference, as the vector is gone by the time it runs, and
            // tests it in case the tile went first.
            Engine::Ref<Engine::GameObject> tile = tiles[k];
            // Tile k starts 0.3 * k seconds late and flies for 2, so the last of four arrives
            // after 0.9 + 2 = 2.9 seconds.
            presentation->Tweens()
                .Move(tile->GetTransform(), Engine::Vec3{5.5f, 5.0f, 0.0f}, 2.0f)
                ->SetDelay(0.3f * static_cast<float>(k))
                .OnComplete([tile] {
                    if (tile)
                        tile->GetEngine().Destroy(tile.Get());
                });
        }
    }
    RefreshHarbor();
    KCache::OurProfile().Updated();
    Close();
}

void FactoryHarborReportPanel::OnRecoverShipClicked() {
    const CommandStatusCode status = Command::Execute("MissionRecoverShip", missionIndex).Status;
    // Only a lack of resources brings up the message; other refusals change nothing on the screen.
    if (status == CommandStatusCode::HaveNotEnoughResources) {
        if (messageCaller)
            messageCaller->Show();
    } else if (status == CommandStatusCode::Succeeded) {
        AddLocalLine(IslandEventType::RecoveryCompleted);
        // Recovering leads straight into claiming the load, which also refreshes the harbor and
        // closes the report. If the claim is refused, the report stays open with the new line.
        OnClaimResourcesClicked();
        KCache::OurProfile().Updated();
    }
}

void FactoryHarborReportPanel::Ask(const Engine::LocalizedString& question, std::function<bool()> onYes) {
    UI::IUIElementContainer* elements = Elements();
    UI::DialogText* dialog = elements ? elements->GetElement<UI::DialogText>(false, false) : nullptr;
    if (dialog == nullptr)
        return;
    // With its own sorting layer and order the dialog is not bound to the drawing order of the
    // canvas it sits in.
    if (auto* canvas = dialog->GetGameObject().GetComponent<Engine::Canvas>()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayer("UIElementAlert");
        canvas->SetSortingOrder(1000);
    }
    Engine::Ref<UI::DialogText> shown(dialog);
    UI::DialogText::UIDataDialogText data;
    data.LocKeyDialog = question.TermKey;
    data.LocKeyFirstBtnTxt = "UI/UIE_Yes";
    data.LocKeySecondBtnTxt = "UI/UIE_No_Text";
    // The dialog closes only if the action went through, so after a refused command the player can
    // answer again. The reference is tested after onYes, since the action itself may have removed
    // the dialog.
    data.OnClickFirstBtn = [shown, onYes = std::move(onYes)](const std::any&) {
        if (onYes() && shown)
            shown->Close(false);
    };
    data.OnClickSecondBtn = [shown](const std::any&) {
        if (shown)
            shown->Close(false);
    };
    dialog->ShowDialog(data);
}

void FactoryHarborReportPanel::OnMissionFailureClicked() {
    // The answer can come after the report has closed, so the callback holds a reference it can
    // test instead of a bare this.
    Engine::Ref<FactoryHarborReportPanel> self(this);
    Ask(sureToLoseItems, [self] {
        if (!self ||
            Command::Execute("MissionFailure", self->missionIndex).Status != CommandStatusCode::Succeeded)
            return false;
        self->OnCloseClicked();
        return true;
    });
}

void FactoryHarborReportPanel::OnReturnClicked() {
    Engine::Ref<FactoryHarborReportPanel> self(this);
    Ask(sureToStopMission, [self] {
        if (!self ||
            Command::Execute("MissionReturn", self->missionIndex).Status != CommandStatusCode::Succeeded)
            return false;
        // Unlike giving up the load, turning back keeps the report open, so the log and the groups
        // are brought up to date here.
        self->AddLocalLine(IslandEventType::ReturningHome);
        self->UpdateMissionState();
        return true;
    });
}

void FactoryHarborReportPanel::OnPrepareSkipClicked() {
    const CommandStatusCode status = Command::Execute("MissionPrepareSkip", missionIndex).Status;
    if (status == CommandStatusCode::HaveNotEnoughResources) {
        if (messageCaller)
            messageCaller->Show();
    } else if (status == CommandStatusCode::Succeeded) {
        // Skipping the preparation here writes two lines, one for the preparation and one for the
        // refuelling.
        AddLocalLine(IslandEventType::PreparationCompleted);
        AddLocalLine(IslandEventType::RefuelingCompleted);
        UpdateMissionState();
        KCache::OurProfile().Updated();
    }
}

// Runs the same command as OnPrepareSkipClicked, but logs only the refuelling and shows no message
// on refusal.
void FactoryHarborReportPanel::OnRefuelingClicked() {
    if (Command::Execute("MissionPrepareSkip", missionIndex).Status != CommandStatusCode::Succeeded)
        return;
    AddLocalLine(IslandEventType::RefuelingCompleted);
    UpdateMissionState();
}

void FactoryHarborReportPanel::OnNewMissionClicked() {
    RefreshHarbor();
    Engine::GameEngine& engine = GetEngine();
    // Address, harbor and index are copied before Close, because this object's members must not be
    // relied on afterwards.
    const TemplateReference island = selectIslandPanel;
    Engine::Ref<FactoryHarbor> harbor = handler;
    const int index = missionIndex;
    Close();
    UIComponent* screen =
        island.address.empty() ? nullptr : UIComponent::LoadTemplate(engine, island.address);
    // The choice is offered for this report's ship, whose mission now waits for a command.
    auto* islands = screen ? screen->OpenAndGet<FactoryHarborIslandSelectionPanel>() : nullptr;
    // If the screen did not load or is of another type, the report is simply closed and no choice
    // is offered.
    if (islands && harbor)
        islands->setData(*harbor, index);
}

void FactoryHarborReportPanel::Update() {
    // The log follows its newest line once the layout has placed it, unless the player holds it.
    if (followFrames_ > 0) {
        // Counts down even while the player drags, so the log does not jump to the end when a long
        // drag is released.
        --followFrames_;
        if (Engine::ScrollRect* scroll = logScroll.Get(); scroll && !scroll->Dragging())
            scroll->SetNormalizedPosition({0, 0});
    }
    if (!closeButton)
        return;
    Engine::Ref<FactoryHarborReportPanel> self(this);
    FactoryTutorial::TryPoint("A_CloseReport", processedTutorialIndex, closeButton->GetGameObject(), [self] {
        if (self)
            self->OnCloseClicked();
    });
}

}  // namespace Korvane::CxClient
