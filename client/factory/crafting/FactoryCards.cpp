/*
 * Fills the grid of the card-craft tab with tiles and narrows it to one while a craft runs.
 * UpdateData throws away the old tiles and builds new ones from the cached profile and
 * configuration; a tile calls CraftStarted when its craft begins and UpdateData when its show
 * ends. The tiles reach the tab through the reference given to SetData.
 */
#include "client/factory/crafting/FactoryCards.h"

#include "client/app/cache/KCache.h"
#include "client/factory/crafting/CardCraftList.h"
#include "client/factory/crafting/FactoryCardsItem.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

using Utility::Cache::KCache;

void FactoryCards::UpdateData() {
    cardObjects.clear();
    if (!itemGrid)
        return;
    // At the end of the frame: the rebuild may come from a tile's own routine.
    for (std::size_t i = 0; i < itemGrid->ChildCount(); ++i)
        GetEngine().Destroy(&itemGrid->ChildAt(i));
    // With either record missing the tab stays empty, as the old tiles are already on their way
    // out.
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    if (!profile || !param)
        return;
    for (const CxShared::CardCraftItem& item : CardCraftList(*profile, *param)) {
        Engine::Ref<Engine::GameObject> tile =
            GetEngine().Instantiate(storageItemTemplate.address, itemGrid.Get());
        FactoryCardsItem* card = tile ? tile->GetComponent<FactoryCardsItem>() : nullptr;
        if (card == nullptr)
            continue;  // logged by the engine when the template is missing
        auto sprite = [this](CxShared::PartType part) {
            return sOFactoryItemsMap ? Sprites()->GetSprite(sOFactoryItemsMap->GetValue(part).image)
                                     : nullptr;
        };
        // No card sprite is passed, because SetData ignores it and draws the card through its
        // CardUI.
        card->SetData(item, nullptr, sprite(item.ingredient1), sprite(item.ingredient2), *this);
        cardObjects.emplace_back(card);
    }
}

// The other tiles are hidden, not destroyed, and nothing here shows them again: the next
// UpdateData replaces them all.
void FactoryCards::CraftStarted(CxShared::WeaponType cardType) {
    for (const auto& tile : cardObjects) {
        if (tile && tile->Item().cardType != cardType)
            tile->GetGameObject().SetActive(false);
    }
}

FactoryCardsItem* FactoryCards::FirstTile() const {
    return cardObjects.empty() ? nullptr : cardObjects.front().Get();
}

}  // namespace Korvane::CxClient
