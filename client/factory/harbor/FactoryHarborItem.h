#pragma once
// One slot of the harbor tab: the ship, its island and its mission's timer, or the price of
// unlocking it. Rebuilt by the tab after every change; its timer ends with the slot object.

#include <vector>

#include "client/factory/FactoryMaps.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

class FactoryHarbor;

class FactoryHarborItem : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> shipTitle, islandTitle;
    Engine::Ref<Engine::GameObject> islandSocket, islandPlaceHolderImage, shipSocket;
    Engine::Ref<Engine::UiText> shipHealth, missionDuration, missionDuration_2, skipPrepareCost;
    Engine::Ref<Engine::UiImage> shipHealthBar, missionEnduranceBar, skipPrepareBar;
    // Per part of this slot's unlock price, in the price's order: its picture and "owned/required";
    // places beyond the price are hidden.
    std::vector<Engine::Ref<Engine::UiImage>> unlockRequiredImages;
    std::vector<Engine::Ref<Engine::UiText>> unlockRequiredAmounts;
    const SOFactoryItemsMap* sOFactoryItems = nullptr;  // the parts' pictures
    Engine::LocalizedString resourceNotEoughLocalize;

    void SetData(int index, FactoryHarbor& handler, int missionIndex, const IslandItem& islandItem,
                 const ShipItem& shipItem);

    // The slot's buttons.
    void Clicked();
    void OnLockItemClicked();
    void OnUnlockItemClicked();
    void OnSkipPrepareClicked();

    int Index() const { return index_; }
    int MissionIndex() const { return missionIndex_; }

private:
    Engine::Routine SlotTimer();
    // One tick of the timer: false once the slot has nothing more to show (no record or mission).
    bool UpdateTimer();

    int index_ = -1;
    int missionIndex_ = -1;
    Engine::Ref<FactoryHarbor> handler_;
};

}  // namespace Korvane::CxClient
