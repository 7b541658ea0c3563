#pragma once
// The screens of a craft line's production choice: the part list (one entry per craftable part,
// the ones the stock can make first), a list entry, and the amount panel, whose second use is
// the preview of any tapped part (what it is made of, how many are owned, what it goes into).
// Each is a fresh copy of its screen template at every opening.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/factory/FactoryMaps.h"
#include "client/factory/FactoryScreenTools.h"
#include "client/factory/craft/CraftSelection.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/factory/Part.h"
#include "shared/model/factory/PartCraftProcess.h"

namespace Korvane::CxClient {

class FactoryCraft;
class FactoryCraftSelectionPanel;

class FactoryCraftSelectionPanel : public Engine::Component {
public:
    const SOFactoryItemsMap* sOFactoryItemsMap = nullptr;
    Engine::Ref<Engine::GameObject> selectionGrid;
    TemplateReference itemSelectTemplate, itemSelectTemplateDeactive;

    void SetHandler(FactoryCraft& tab);
    FactoryCraft* Handler() const;
    // Hands the chosen entry to the tab and closes the list.
    void SetItemInActiveSlot(const CxShared::PartCraftProcessSelectPanelDTO& entry);
    // Rebuilds the entries from the cached record.
    void Refresh();

    void OnEnable() override { Refresh(); }
    void Update() override;

private:
    Engine::Ref<FactoryCraft> handler;
    std::string processedTutorialIndex;
};

class FactoryCraftItemSelection : public Engine::Component {
public:
    TemplateReference verifyPanel;
    Engine::Ref<Engine::LocalizedLabel> title;
    Engine::Ref<Engine::UiText> remainingTime, amountGradient1, amountGradient2;

    void SetData(FactoryCraftSelectionPanel& panel, const CxShared::PartCraftProcessSelectPanelDTO& entry,
                 const FactoryItem& item, const FactoryItem& gradient1, const FactoryItem& gradient2);
    // Opens the amount panel for the entry.
    void OnClick();
    const CxShared::PartCraftProcessSelectPanelDTO& ItemData() const { return itemData; }

private:
    double startTimestamp = 0;
    Engine::Ref<FactoryCraftSelectionPanel> handler;
    CxShared::PartCraftProcessSelectPanelDTO itemData;
    FactoryItem itm, g1, g2;
};

class FactoryCraftSelectionVerifyPanel : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> title, grandient1Name, grandient2Name;
    Engine::Ref<Engine::UiText> amount, remainingTime, amountGradient1, amountGradient2, availableGradient1,
        availableGradient2;
    Engine::Ref<Engine::GameObject> gradient1Image, gradient2Image;
    std::vector<Engine::Ref<Engine::GameObject>> activeStateObjects, deactiveStateObjects;
    // The preview's "goes into" row: one picture per recipe that uses the part.
    TemplateReference applicationMatTemplate;
    Engine::Ref<Engine::GameObject> horizontalLayout;
    const SOFactoryItemsMap* soItems = nullptr;
    Engine::Ref<Engine::Button> verifyButon;
    Engine::Ref<Engine::GameObject> requiredMaterialsTitle, applicationsTitle;

    // The amount panel of a list entry.
    void SetData(FactoryCraftSelectionPanel& panel, const CxShared::PartCraftProcessSelectPanelDTO& entry,
                 const FactoryItem& item, const FactoryItem& gradient1, const FactoryItem& gradient2);
    // The preview of a part (only its type is read).
    void SetData(const CxShared::Part& p);
    // The minus and plus buttons (-1, +1).
    void ChangeProductionAmount(int changeAmount);
    // Starts the production of the chosen amount and closes the list and this panel.
    void VerifyClicked();

    int AmountNumber() const { return picker_ ? picker_->AmountNumber() : 1; }
    // The parts that use the previewed part, in configuration order.
    const std::vector<CxShared::PartType>& Applications() const { return applications_; }

    void Update() override;

private:
    Engine::Ref<FactoryCraftSelectionPanel> handler;
    CxShared::PartCraftProcessSelectPanelDTO itemData;
    std::shared_ptr<const CxShared::GameParam> param_;  // kept alive for the picker
    std::optional<CraftAmountPicker> picker_;
    std::vector<CxShared::PartType> applications_;
    std::string processedTutorialIndex;
};

}  // namespace Korvane::CxClient
