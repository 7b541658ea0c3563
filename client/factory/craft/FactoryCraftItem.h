#pragma once
// One craft line tile: the price of buying the line, or the part it makes with its progress, skip
// price and ready look, following the wall clock every frame. Lives until the tab's next refresh.

#include <optional>
#include <vector>

#include "client/factory/FactoryMaps.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/PartConfig.h"
#include "shared/model/factory/PartCraftProcess.h"

namespace Korvane::CxClient {

class FactoryCraft;

class FactoryCraftItem : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> title;
    Engine::Ref<Engine::UiText> amount, claimableAmount, remainingTime, skipPrice;
    Engine::Ref<Engine::UiImage> itemImage, barFill;
    // The ready look and the working look.
    std::vector<Engine::Ref<Engine::GameObject>> activeStateObjects, deactieStateObjects;
    // Per part of the line's price, in the price's order: its picture and "owned/required"; places
    // beyond the price are hidden.
    std::vector<Engine::Ref<Engine::UiImage>> unlockRequiredImages;
    std::vector<Engine::Ref<Engine::UiText>> unlockRequiredAmounts;
    const SOFactoryItemsMap* sOFactoryItems = nullptr;  // the parts' pictures

    void SetData(int index, FactoryCraft& factory, const CxShared::PartCraftProcess& p,
                 const FactoryItem& itm, const FactoryItem& gradient1, const FactoryItem& gradient2);
    void UpdateData();
    void Update() override { UpdateData(); }

    void OpenSelectionPanel();
    // The claimed units fly from the tile to the top corner; the claim runs at once.
    void OnClaimClicked();
    void OnSkipTimeClicked();
    void OnLockItemClicked();
    void OnUnlockItemClicked();

    int Index() const { return index; }
    const CxShared::PartCraftProcess& Line() const { return p; }
    double Duration() const { return duration; }

private:
    double startTimestamp = 0;
    double duration = 0;
    CxShared::PartCraftProcess p;
    Engine::Ref<FactoryCraft> handler;
    int index = -1;
    std::optional<CxShared::PartConfig> config;
};

}  // namespace Korvane::CxClient
