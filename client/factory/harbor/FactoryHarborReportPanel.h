#pragma once
// The report screen of one harbor mission: the ship, its island, stats and boost cards, the load
// collected so far beside the empty places of the ship's capacity, and the log of the voyage's
// events. It asks the server for events every 10 s (from the last one it holds) and turns each
// reply into a sentence, drawn from numbered variants with the event's time as seed, and value
// lines. On opening it first replays the past events quickly (retrieve mode), and by the
// mission's state it offers the mission actions. One report at a time.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/app/localization/LocalizedString.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/factory/FactoryMaps.h"
#include "client/factory/harbor/FactoryHarborShipStats.h"
#include "client/factory/harbor/HarborBoostSlot.h"
#include "client/factory/harbor/HarborEventMaps.h"
#include "client/factory/harbor/HarborReportShip.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "engine/ui/ScrollRect.h"
#include "shared/model/config/FactoryConfig.h"
#include "shared/net/records/HarborRecords.h"

namespace Korvane::CxClient {

class FactoryHarbor;
class FactoryHarborReportLine;

class FactoryHarborReportPanel : public Engine::Component {
public:
    static constexpr float kPollSeconds = 10.0f, kRefreshSeconds = 1.0f;
    static constexpr float kLineDelay = 0.5f, kRetrieveLineStep = 0.01f, kRetrieveEnd = 5.0f;
    static constexpr int kOrderFrames = 120;  // at most this long a line waits for an earlier one
    static constexpr double kSeedModulo = 100000.0;

    Engine::Ref<Engine::LocalizedLabel> title;
    const SOFactoryShipsMap* sOFactoryShipsMap = nullptr;
    const SOFactoryIslandsMap* sOFactoryIslandsMap = nullptr;
    const SOFactoryItemsMap* sOFactoryItemsMap = nullptr;
    const SOFactoryHarborEventsMap* soLineMap = nullptr;
    const SOFactoryHarborResourceEventsMap* soLineResourceMap = nullptr;
    Engine::Ref<Engine::GameObject> islandSocket, shipSocket, turboDispatchBoost;
    std::vector<Engine::Ref<HarborBoostSlot>> boostCards;
    Engine::Ref<FactoryHarborShipStats> shipStats;

    Engine::Ref<Engine::GameObject> reportLayoutRoot;
    Engine::Ref<Engine::ScrollRect> logScroll;  // the log's scroll view, kept on the newest line
    TemplateReference reportLineTemplate, reportLineTemplateWithoutAnimation, reportLineValueResourceTemplate,
        reportLineValueHealTemplate, reportLineValueDamagedTemplate, reportLineValueTrapTemplate,
        reportLineValueToolTemplate;
    Engine::Ref<Engine::GameObject> rewardLayoutRoot;
    TemplateReference rewardItemTemplate, rewardItemEmptyTemplate;

    std::vector<Engine::Ref<Engine::GameObject>> missionOnGoingObjects, missionFailedObjects,
        missionSuccesfulObjects, missionShipOverhaulObjects, missionShipRefuelingObjects;
    Engine::Ref<Engine::UiText> recoveryCost, skipPrepareCost;
    Engine::Ref<Engine::GameObject> loadingObject, buttons;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Tools::SimpleFloatingMessageCaller> messageCaller;  // its own term: not enough gems
    Engine::LocalizedString sureToStopMission, sureToLoseItems;
    TemplateReference selectIslandPanel;

    // The open report, null when there is none.
    static FactoryHarborReportPanel* instance();
    // A reply of the event route: a line routine on the open report; dropped when none is open.
    static void AddLine(const CxShared::HarborEventResponse& r);

    // Fills the screen for the mission and starts the event poll and the view refresh (the island
    // comes from the mission; `islandConfig` is not read).
    void SetData(FactoryHarbor& handler, const CxShared::IslandConfig* islandConfig, int missionIndex);
    void UpdateMissionState();
    void RefreshRewards();

    void OnClaimResourcesClicked();
    void OnRecoverShipClicked();
    void OnMissionFailureClicked();
    void OnReturnClicked();
    void OnPrepareSkipClicked();
    void OnRefuelingClicked();
    void OnCloseClicked();
    void OnNewMissionClicked();
    void RefreshHarbor();

    // How the event requests leave (the request sender unless a test gives its own).
    void SetRequestSender(std::function<void(const CxShared::HarborEventRequest&)> send) {
        send_ = std::move(send);
    }
    int EventIndex() const { return eventIndex; }
    bool IsInRetrieveMode() const { return isInRetrieveMode; }
    HarborReportShip* ShipComponent() const { return shipComponent.Get(); }
    int MissionIndex() const { return missionIndex; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    Engine::Routine AddLineNonStatic(CxShared::HarborEventResponse r, float delay);
    Engine::Routine TurnOffRetrieveMode(float delay);
    Engine::Routine RequestEvent();
    Engine::Routine UpdateView();

    const TemplateReference& LineTemplate() const {
        return isInRetrieveMode ? reportLineTemplateWithoutAnimation : reportLineTemplate;
    }
    FactoryHarborReportLine* NewLine(const TemplateReference& line);
    // A line of the event kind's stored term and the time "#", for what an action did here.
    void AddLocalLine(CxShared::IslandEventType type);
    // The yes/no dialog of a mission action; `onYes` returns whether the dialog may close.
    void Ask(const Engine::LocalizedString& question, std::function<bool()> onYes);
    void Close();

    Engine::Ref<HarborReportShip> shipComponent;
    int missionIndex = -1;
    Engine::Ref<FactoryHarbor> handler;
    int eventIndex = 0;
    // The event indexes of lines still waiting to be placed: waits that end in one frame resume in
    // no set order, so each line waits for the earlier events' lines.
    std::multiset<int> pendingLines_;
    bool isInRetrieveMode = true;
    static constexpr int kFollowFrames = 3;
    int followFrames_ = 0;  // frames the log still scrolls to its newest line
    std::string processedTutorialIndex;
    std::function<void(const CxShared::HarborEventRequest&)> send_;
};

}  // namespace Korvane::CxClient
