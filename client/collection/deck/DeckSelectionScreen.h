#pragma once
// The deck screen's visual side: the initializer that builds the slots and the card grid, and the
// screen component through which the controller moves cards between the grid, the slots, the
// placing container and the option popup.

#include <span>
#include <string>
#include <vector>

#include "client/collection/deck/DeckSelectionLinks.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler;
class DeckSelectionCard;
class DeckSelectionCardOptions;
class DeckSelectionAllCardsPanel;
class DeckSelectionPlacingCardContainer;
class DeckSelectionScrollView;
class DeckSelectionSlot;
class DeckSelectionSFX;
class DeckSelectionUseModeAnimationTriggerer;

class DeckSelectionInitializer : public Engine::Component {
public:
    using WeaponType = CxShared::WeaponType;

    Engine::Ref<DeckSelectionHandler> handler;
    Engine::Ref<DeckSelectionScrollView> scroll;
    Engine::Ref<DeckSelectionCardOptions> optionsObject;
    Engine::Ref<DeckSelectionAllCardsPanel> allCardsContainer;
    std::string cardTemplate;  // template addresses
    Engine::Ref<Engine::GameObject> slotsParent;
    std::string slotTemplate;

    void InitOptions();
    // Reuses the slots (cards) already under their parent, makes copies of the template for the
    // missing ones and destroys those left over.
    std::vector<DeckSelectionSlot*> CreateSlots(int count);
    std::vector<DeckSelectionCard*> CreateCards(const std::vector<WeaponType>& types);
};

class DeckSelectionScreen : public Engine::Component, public IDeckSelectionView {
public:
    Engine::Ref<DeckSelectionHandler> handler;
    Engine::Ref<DeckSelectionInitializer> initializer;
    Engine::Ref<DeckSelectionAllCardsPanel> allCardsContainer;
    Engine::Ref<DeckSelectionPlacingCardContainer> placingCardContainer;
    Engine::Ref<DeckSelectionScrollView> scroll;
    Engine::Ref<DeckSelectionCardOptions> options;
    Engine::Ref<DeckSelectionSFX> sfx;
    // The screen's animators that follow use mode.
    std::vector<Engine::Ref<DeckSelectionUseModeAnimationTriggerer>> useModeAnimators;

    // The card object of a type; null when the screen shows none.
    DeckSelectionCard* GetCard(WeaponType type) const;
    DeckSelectionSlot* GetSlot(int index) const;
    std::size_t SlotCount() const { return slots_.size(); }
    // A card in the deck is shown (false); any other is shown exactly when the filter selects it.
    bool SetCardStatusBasedOnSelectedFilter(DeckSelectionCard& card, std::span<const ItemClass> filter);
    // A filter button's tap: to the top of the grid; a filter that is not selected yet is applied.
    void FilterClicked(const std::vector<ItemClass>& target);

    // IDeckSelectionView.
    void InitOptions(DeckSelectionHandler& handler) override;
    void CreateSlots(int count) override;
    void CreateCards(const std::vector<WeaponType>& cards) override;
    void ShowDeck(float delay) override;
    void ApplyFilter(std::span<const ItemClass> filter) override;
    void ShowPlacingContainer(bool shown) override;
    void HideOptionPopup() override;
    void CardNormalMode(WeaponType card) override;
    void CardSelect(WeaponType card) override;
    void CardUseMode(WeaponType card) override;
    void ClearScrollToThis(WeaponType card) override;
    void ReturnCardToGrid(WeaponType card, std::span<const ItemClass> filter) override;
    void SetCardStatusBasedOnSelectedFilter(WeaponType card, std::span<const ItemClass> filter) override;
    void SlotPlaceCard(int slot, WeaponType card) override;
    void SlotRemoveItem(int slot) override;
    void ScrollToAllCards() override;
    void RecomputeListSize() override;

protected:
    // Links itself, the sounds and the use-mode animators to the controller before it starts.
    void Awake() override;

private:
    std::vector<Engine::Ref<DeckSelectionCard>> cards_;
    std::vector<Engine::Ref<DeckSelectionSlot>> slots_;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
