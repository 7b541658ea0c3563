#pragma once
// The grid of the cards outside the deck: its order (owned cards first, then unowned, each in type
// order, of the filter's classes), the cell positions, and the cards' moves to their cells. The
// grid's layout takes over once no card is moving.

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxShared {
struct GameParam;
struct PlayerProfile;
}  // namespace Korvane::CxShared

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionCard;

// The grid order of the filter: card kinds of the filter's classes (All: every class) that are not
// in the deck, owned ones first, then the unowned, each part in type order.
std::vector<CxShared::WeaponType> GridOrder(const CxShared::GameParam& gameParam,
                                            const CxShared::PlayerProfile* profile,
                                            const std::vector<CxShared::WeaponType>& deck,
                                            std::span<const CxShared::ItemClass> filters);

class DeckSelectionAllCardsPanel : public Engine::Component {
public:
    using WeaponType = CxShared::WeaponType;
    using ItemClass = CxShared::ItemClass;
    static constexpr float kMoveSeconds = 0.3f;

    Engine::Ref<Engine::GridLayoutGroup> layoutGroup;
    bool ignoreAnimation = false;

    void SetItemsOrder(std::span<const ItemClass> filters);
    int GetIndex(WeaponType type) const;
    Engine::Vec3 GetPosition(int index) const;
    void SetFirstCardPosition();
    void PlaceCard(DeckSelectionCard& card);
    void PlaceCardWithRefresh(DeckSelectionCard& card, std::span<const ItemClass> filters) {
        SetItemsOrder(filters);
        PlaceCard(card);
    }
    void SetActive(bool active) { GetGameObject().SetActive(active); }

    const std::vector<WeaponType>& ItemsOrder() const { return _itemsOrder; }
    bool IsMoving() const { return !_movingCards.empty(); }
    Engine::Vec3 FirstCardPosition() const { return _firstCardPosition; }
    int Columns() const;

protected:
    void Update() override;

private:
    std::vector<WeaponType> _itemsOrder;
    Engine::Vec3 _firstCardPosition{};
    std::vector<Engine::Ref<DeckSelectionCard>> _movingCards;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
