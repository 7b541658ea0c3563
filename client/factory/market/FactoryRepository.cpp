/*
 * Fills the grid of owned parts from the cached profile and opens a preview for a tapped one.
 * Refresh rebuilds the grid whole: it removes the old tiles, sorts the profile's parts, and hands
 * each new tile its part and the item found by part type. The tile keeps its own copy of the part,
 * and a tap passes that copy to the preview.
 */
#include "client/factory/market/FactoryRepository.h"

#include <algorithm>

#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/factory/craft/FactoryCraftSelectionPanel.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/ui/Graphic.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

void FactoryRepositoryItem::SetData(const CxShared::Part& part, const FactoryItem& itm) {
    p = part;
    if (title)
        title->SetTerm(itm.localizationKey.TermKey);
    if (itemImage)
        itemImage->SetSprite(UI::DefaultSprites().GetSprite(itm.image));
    if (amount)
        amount->SetText(std::to_string(part.amount) + "X");
}

void FactoryRepositoryItem::OnPartClicked() {
    UIComponent* screen =
        partPreview.address.empty() ? nullptr : UIComponent::LoadTemplate(GetEngine(), partPreview.address);
    if (auto* preview = screen ? screen->OpenAndGet<FactoryCraftSelectionVerifyPanel>() : nullptr)
        preview->SetData(p);
}

void FactoryRepository::Refresh() {
    if (!itemGrid)
        return;
    // Counting down keeps the indices still to be visited valid while children are destroyed.
    for (std::size_t i = itemGrid->ChildCount(); i-- > 0;)
        GetEngine().DestroyImmediate(&itemGrid->ChildAt(i));
    const auto& profile = Utility::Cache::KCache::OurProfile().Value();
    if (!profile || !profile->parts)
        return;
    std::vector<CxShared::Part>& parts = *profile->parts;
    // Equal amounts keep their order: 3, 5, 3 becomes 5, 3, 3 with the first 3 still ahead.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto& a, const auto& b) { return a.amount > b.amount; });
    for (const CxShared::Part& part : parts) {
        if (part.amount == 0)
            continue;
        Engine::Ref<Engine::GameObject> tile =
            GetEngine().Instantiate(storageItemTemplate.address, itemGrid.Get());
        if (auto* item = tile ? tile->GetComponent<FactoryRepositoryItem>() : nullptr)
            item->SetData(part, sOFactoryItemsMap ? sOFactoryItemsMap->GetValue(part.type) : FactoryItem{});
    }
}

}  // namespace Korvane::CxClient
