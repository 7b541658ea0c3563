/*
 * Decides which card kinds the grid shows, in what order, and moves the cards to their cells.
 * SetItemsOrder rebuilds the order from the cached configuration, the player's record and the deck
 * being edited; GetIndex and GetPosition then turn a card kind into a cell centre, and PlaceCard
 * sends a card there. The order therefore has to be current before a card is placed. While cards
 * are tweening the layout group is off, and Update switches it on again once the list of moving
 * cards is empty.
 */
#include "client/collection/deck/DeckSelectionAllCardsPanel.h"

#include <algorithm>

#include "client/app/cache/KCache.h"
#include "client/collection/deck/DeckSelectionCard.h"
#include "client/collection/deck/DeckSelectionProfile.h"
#include "client/collection/deck/RectPlacement.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using CxShared::ItemClass;
using CxShared::PlayerProfileEx;
using CxShared::WeaponType;
using Utility::Cache::KCache;

std::vector<WeaponType> GridOrder(const CxShared::GameParam& gameParam,
                                  const CxShared::PlayerProfile* profile, const std::vector<WeaponType>& deck,
                                  std::span<const ItemClass> filters) {
    // An item's place in the configuration table is its WeaponType value, so walking the table
    // once fills both lists in type order. Without a profile every kind counts as unowned.
    std::vector<WeaponType> owned, unowned;
    if (!gameParam.items)
        return owned;
    const bool all = std::find(filters.begin(), filters.end(), ItemClass::All) != filters.end();
    for (std::size_t t = 0; t < gameParam.items->size(); ++t) {
        const auto type = static_cast<WeaponType>(t);
        const ItemClass itemClass = (*gameParam.items)[t].itemClass;
        if (itemClass == ItemClass::Unavailable || type == WeaponType::Base || type == WeaponType::BaseTower)
            continue;
        if (!all && std::find(filters.begin(), filters.end(), itemClass) == filters.end())
            continue;
        if (PlayerProfileEx::HasItemInDeck(deck, type))
            continue;
        (profile && PlayerProfileEx::HasItemInItems(*profile, type) ? owned : unowned).push_back(type);
    }
    // With kinds 3, 5 and 8 passing the filter and only 5 and 8 owned, the result is 5, 8, 3.
    owned.insert(owned.end(), unowned.begin(), unowned.end());
    return owned;
}

int DeckSelectionAllCardsPanel::Columns() const {
    const Engine::GridLayoutGroup* grid = layoutGroup.Get();
    const auto* rect = GetComponent<Engine::RectTransform>();
    return grid && rect ? grid->Columns(*rect) : 1;
}

void DeckSelectionAllCardsPanel::SetItemsOrder(std::span<const ItemClass> filters) {
    const auto& gameParam = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    // Without a configuration the order is empty, so GetIndex gives -1 for every card and
    // PlaceCard stops before moving it.
    _itemsOrder = gameParam ? GridOrder(*gameParam, profile.get(), DeckSelectionProfile::Deck(), filters)
                            : std::vector<WeaponType>{};
    SetFirstCardPosition();
}

int DeckSelectionAllCardsPanel::GetIndex(WeaponType type) const {
    const auto it = std::find(_itemsOrder.begin(), _itemsOrder.end(), type);
    return it == _itemsOrder.end() ? -1 : static_cast<int>(it - _itemsOrder.begin());
}

void DeckSelectionAllCardsPanel::SetFirstCardPosition() {
    const Engine::GridLayoutGroup* grid = layoutGroup.Get();
    const auto* rect = GetComponent<Engine::RectTransform>();
    if (!grid || !rect)
        return;
    const float width = rect->Size().x;
    // A first row that is not full is centred by its own card count. With a width of 1000, cells
    // of 200 and a spacing of 20, four cards start at 500 - 1.5 * 220 = 170, two cards at 500 -
    // 0.5 * 220 = 390.
    const int n = std::min(Columns(), static_cast<int>(_itemsOrder.size()));
    _firstCardPosition = {
        width * 0.5f - static_cast<float>(n - 1) * 0.5f * (grid->cellSize.x + grid->spacing.x),
        -(grid->padding.top + grid->cellSize.y * 0.5f), 0};
}

Engine::Vec3 DeckSelectionAllCardsPanel::GetPosition(int index) const {
    const Engine::GridLayoutGroup* grid = layoutGroup.Get();
    if (!grid)
        return _firstCardPosition;
    const int columns = std::max(1, Columns());
    // With 4 columns, index 5 is column 1 of row 1. The index must not be negative; PlaceCard
    // returns before asking for such a cell.
    const int column = index % columns, row = index / columns;
    return {_firstCardPosition.x + static_cast<float>(column) * (grid->cellSize.x + grid->spacing.x),
            _firstCardPosition.y - static_cast<float>(row) * (grid->cellSize.y + grid->spacing.y),
            _firstCardPosition.z};
}

void DeckSelectionAllCardsPanel::PlaceCard(DeckSelectionCard& card) {
    auto* rect = card.GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    const int index = GetIndex(card.TargetItem());
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    if (presentation) {
        // Earlier tweens are finished before the position is read and before the card is listed as
        // moving, so neither an old move nor its OnKill callback interferes with the new one.
        presentation->Tweens().Complete(rect);
        presentation->Tweens().Complete(&card.GetTransform());
    }
    // Cells are measured from the grid's top-left corner, where the layout anchors its children.
    ReparentKeepingPlace(*rect, GetGameObject(), {0, 1});
    if (index < 0)
        return;  // not in the order: the filter hides it, its place does not matter
    const Engine::Vec3 target = GetPosition(index);
    const Engine::Vec2 to{target.x, target.y};
    const Engine::Vec2 from = rect->AnchoredPosition();
    const float dx = from.x - to.x, dy = from.y - to.y;
    // The squared distance is compared, so a card closer than 0.00001 units is set directly
    // instead of being tweened.
    if (!ignoreAnimation && presentation && dx * dx + dy * dy >= 1e-10f) {
        Engine::Ref<DeckSelectionCard> moving(&card);
        _movingCards.push_back(moving);
        auto tween = presentation->Tweens().AnchorPos(*rect, to, kMoveSeconds);
        Engine::Ref<DeckSelectionAllCardsPanel> self(this);
        // The tween may outlast the card or the panel, so the callback holds references and checks
        // them instead of using plain pointers.
        tween->OnKill([self, moving] {
            if (DeckSelectionAllCardsPanel* panel = self.Get())
                std::erase_if(panel->_movingCards, [&](const Engine::Ref<DeckSelectionCard>& c) {
                    return c.Get() == moving.Get() || !c;
                });
        });
        // An enabled layout would place the children itself and work against the tween.
        if (Engine::GridLayoutGroup* grid = layoutGroup.Get())
            grid->SetEnabled(false);
    } else {
        rect->SetAnchoredPosition(to);
    }
    // The sibling index matches the place in the order, so the layout finds the card where the
    // move took it.
    card.GetTransform().SetSiblingIndex(index);
}

void DeckSelectionAllCardsPanel::Update() {
    // A card that is gone no longer moves.
    std::erase_if(_movingCards, [](const Engine::Ref<DeckSelectionCard>& c) { return !c; });
    if (Engine::GridLayoutGroup* grid = layoutGroup.Get())
        grid->SetEnabled(_movingCards.empty());
}

}  // namespace Korvane::CxClient::DeckSelectionV2
