#pragma once
// The harbor tab of the factory: one slot per harbor ship, each built from the cached player
// record in the template of its mission's state, and the poll of the mission states (every
// 10 s while the tab is shown). Every change goes through the shared harbor commands.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/factory/FactoryMaps.h"
#include "client/factory/FactoryScreenLinks.h"
#include "engine/Engine.h"
#include "shared/model/factory/HarborShipMission.h"

namespace Korvane::CxClient {

class FactoryHarbor : public Engine::Component {
public:
    static constexpr float kPollSeconds = 10.0f;

    Engine::Ref<Engine::GameObject> itemGrid;
    TemplateReference harborItemLockedTemplate, harborItemUnLockedTemplate, harborItemSelectTemplate,
        harborItemTemplate, harborItemPreparingTemplate, harborItemDamagedTemplate,
        harborItemConcludedTemplate;
    const SOFactoryIslandsMap* soFactoryIslandMap = nullptr;
    const SOFactoryShipsMap* soFactoryShipMap = nullptr;
    TemplateReference islandSelectionMenu, shipReportMenu;  // screen templates
    // Entry 0: the locked-slot message; entry 1: the failed-unlock message.
    std::array<Engine::LocalizedString, 2> localiedString;
    int activeSlotIndex = -1;

    // The live tab, null when there is none.
    static FactoryHarbor* instance();
    // The mission-state reply: replaces the cached missions the reply holds and rebuilds the
    // slots, only while the tab is shown. A null entry leaves its mission as it is.
    static void UpdateAllMissionsRecieved(
        const std::vector<std::optional<CxShared::HarborShipMission>>& listM);

    // Destroys every slot and builds one per cached mission.
    void UpdateState();
    void ShipSlotClicked(int index);
    void LockedItemClicked(int index);
    void UnlockedItemClicked(int index);

    IHarborLinks& Links() { return *links_; }
    void SetLinks(std::shared_ptr<IHarborLinks> links) { links_ = std::move(links); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The tutorial's first-slot step.
    void Update() override;

private:
    const TemplateReference& TemplateFor(CxShared::MissionState state) const;
    Engine::Routine Poll();

    std::shared_ptr<IHarborLinks> links_ = std::make_shared<FactoryScreenLinks>();
    Engine::RoutineHandle poll_{};
    bool polling_ = false;
    std::string processedTutorialIndex;
};

}  // namespace Korvane::CxClient
