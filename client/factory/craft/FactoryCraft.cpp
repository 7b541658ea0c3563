/*
 * Shows the cached craft lines as tiles and turns tile clicks into craft commands. Each tile is
 * built from a line's state and its index, and the same index goes back to the commands, so grid
 * order must match line order. After a command the tab reads the cached lines again and rebuilds
 * the grid or replaces the one tile concerned. Choosing a part takes two stages: opening the list
 * records the active slot, and the confirmed entry later comes back through SetItemInActiveSlot.
 */
#include "client/factory/craft/FactoryCraft.h"

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/factory/FactoryTutorial.h"
#include "client/factory/craft/FactoryCraftItem.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

using CxShared::CommandStatusCode;
using CxShared::PartType;
using Utility::Cache::KCache;

// The pointer leads into the cached record, so it is fetched again after a command instead of
// being kept. Null means there is no profile, factory status or line list yet.
const std::vector<CxShared::PartCraftProcess>* FactoryCraft::CachedLines() const {
    const auto& profile = KCache::OurProfile().Value();
    if (!profile || !profile->factoryStatus || !profile->factoryStatus->craftProcesses)
        return nullptr;
    return &*profile->factoryStatus->craftProcesses;
}

// A line's type doubles as its state: three values mean locked, buyable or empty, and the rest
// name the part being made.
const TemplateReference& FactoryCraft::TemplateFor(PartType type) const {
    switch (type) {
        case PartType::Unlocked:
            return itemUnlockedTemplate;
        case PartType::Locked:
            return itemLockedTemplate;
        case PartType::AddItem:
            return itemAddTemplate;
        default:
            return itemTemplate;
    }
}

FactoryItem FactoryCraft::Item(PartType type) const {
    return sOFactoryItemsMap ? sOFactoryItemsMap->GetValue(type) : FactoryItem{};
}

Engine::Ref<Engine::GameObject> FactoryCraft::MakeTile(std::size_t i,
                                                       const CxShared::PartCraftProcess& line) {
    Engine::Ref<Engine::GameObject> tile =
        GetEngine().Instantiate(TemplateFor(line.type).address, itemGrid.Get());
    if (FactoryCraftItem* item = tile ? tile->GetComponent<FactoryCraftItem>() : nullptr)
        item->SetData(static_cast<int>(i), *this, line, Item(line.type), Item(line.ingredient1),
                      Item(line.ingredient2));
    return tile;
}

void FactoryCraft::RefreshPage() {
    if (!itemGrid)
        return;
    // Runs from the last child down, because removing a child shifts those after it; three
    // children go as 2, 1, 0.
    for (std::size_t i = itemGrid->ChildCount(); i-- > 0;)
        GetEngine().DestroyImmediate(&itemGrid->ChildAt(i));
    const std::vector<CxShared::PartCraftProcess>* lines = CachedLines();
    if (lines == nullptr)
        return;
    // Copied so that the loop does not depend on the cached record while templates are
    // instantiated.
    const std::vector<CxShared::PartCraftProcess> list = *lines;
    for (std::size_t i = 0; i < list.size(); ++i)
        MakeTile(i, list[i]);
}

void FactoryCraft::SetOpenSelectionPanel() {
    links_->OpenSelectionPanel(*this);
}

void FactoryCraft::SetItemInActiveSlot(const CxShared::PartCraftProcessSelectPanelDTO& entry) {
    // Taken once, so the command and the tile replacement below use the same line even if
    // activeSlotIndex changes meanwhile.
    const int index = activeSlotIndex;
    CxShared::PartCraftProcessCommandDTO content;
    content.partProcess = entry;
    content.index = index;
    // The status is not read: the tile shows the cached line whatever the command did.
    Command::Execute("StartCraftPart", content);
    // Read after the command, so the tile gets the line as it stands now.
    const std::vector<CxShared::PartCraftProcess>* lines = CachedLines();
    // When the index fits neither the lines nor the grid, as with the initial -1, no single tile
    // can be replaced and the page is rebuilt.
    if (!itemGrid || lines == nullptr || index < 0 || static_cast<std::size_t>(index) >= lines->size() ||
        static_cast<std::size_t>(index) >= itemGrid->ChildCount())
        return RefreshPage();
    GetEngine().DestroyImmediate(&itemGrid->ChildAt(static_cast<std::size_t>(index)));
    // A producing tile for the chosen part, at the line's place in the grid.
    Engine::Ref<Engine::GameObject> tile = GetEngine().Instantiate(itemTemplate.address, itemGrid.Get());
    if (!tile)
        return;
    // Returns the new tile to the vacated place; elsewhere, the children would no longer line up
    // with the craft lines.
    tile->GetTransform().SetSiblingIndex(index);
    if (FactoryCraftItem* item = tile->GetComponent<FactoryCraftItem>())
        item->SetData(index, *this, (*lines)[static_cast<std::size_t>(index)], Item(entry.type),
                      Item(entry.ingredient1), Item(entry.ingredient2));
}

void FactoryCraft::ClaimCraftedPart(int index) {
    Command::Execute("ClaimCraftedPart", index);
    RefreshPage();
}

void FactoryCraft::SkipTime(int index) {
    if (Command::Execute("SkipCraftTime", index).Status == CommandStatusCode::HaveNotEnoughResources)
        links_->ShowFloatingMessage(localiedString[2]);
    // Rebuilds the tiles whatever the status was, so a refused skip also ends with tiles matching
    // the cache.
    RefreshPage();
    KCache::OurProfile().Updated();
}

void FactoryCraft::LockedItemClicked(int /*index*/) {
    links_->ShowFloatingMessage(localiedString[0]);
}

void FactoryCraft::UnlockedItemClicked(int index) {
    if (Command::Execute("UnlockCraftLine", index).Status == CommandStatusCode::Succeeded)
        RefreshPage();
    else
        links_->ShowFloatingMessage(localiedString[1]);
}

void FactoryCraft::Update() {
    if (!itemGrid || itemGrid->ChildCount() == 0)
        return;
    // The tap comes in a later frame, so the callback holds a Ref and tests it instead of
    // capturing this.
    Engine::Ref<FactoryCraft> self(this);
    FactoryTutorial::TryPoint("A_CraftItem", processedTutorialIndex, itemGrid->ChildAt(0), [self] {
        if (!self)
            return;
        self->SetOpenSelectionPanel();
        self->activeSlotIndex = 0;
    });
}

}  // namespace Korvane::CxClient
