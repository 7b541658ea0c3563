#pragma once
// The craft tab of the factory: one tile per craft line of the cached player record, in the
// template of the line's state. Buying, starting, hurrying and collecting a line go through the
// shared craft commands; the tab keeps nothing but the line last chosen.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/factory/FactoryMaps.h"
#include "client/factory/FactoryScreenLinks.h"
#include "engine/Engine.h"
#include "shared/model/factory/PartCraftProcess.h"

namespace Korvane::CxClient {

class FactoryCraft : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> itemGrid;
    TemplateReference itemUnlockedTemplate, itemLockedTemplate, itemAddTemplate, itemTemplate;
    const SOFactoryItemsMap* sOFactoryItemsMap = nullptr;
    TemplateReference selectionPanel;  // the part list's screen template
    // Entry 0: the locked-line message; 1: the failed purchase; 2: not enough gems for a skip.
    std::array<Engine::LocalizedString, 3> localiedString;
    int activeSlotIndex = -1;

    void OnEnable() override { RefreshPage(); }
    // The tutorial's first-line step.
    void Update() override;

    void RefreshPage();
    virtual void SetOpenSelectionPanel();
    // Starts the chosen production on the line at activeSlotIndex.
    virtual void SetItemInActiveSlot(const CxShared::PartCraftProcessSelectPanelDTO& entry);
    virtual void ClaimCraftedPart(int index);
    virtual void SkipTime(int index);
    void LockedItemClicked(int index);
    virtual void UnlockedItemClicked(int index);
    void SetActiveSlot(int index) { activeSlotIndex = index; }

    ICraftLinks& Links() { return *links_; }
    void SetLinks(std::shared_ptr<ICraftLinks> links) { links_ = std::move(links); }

protected:
    // The lines the tab shows: the record's craft lines.
    virtual const std::vector<CxShared::PartCraftProcess>* CachedLines() const;

private:
    const TemplateReference& TemplateFor(CxShared::PartType type) const;
    FactoryItem Item(CxShared::PartType type) const;
    Engine::Ref<Engine::GameObject> MakeTile(std::size_t i, const CxShared::PartCraftProcess& line);

    std::string processedTutorialIndex;
    std::shared_ptr<ICraftLinks> links_ = std::make_shared<FactoryScreenLinks>();
};

}  // namespace Korvane::CxClient
