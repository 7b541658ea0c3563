#pragma once
// What the deck editor's controller drives outside its own rules, as narrow interfaces: the deck
// screen's cards, slots, option popup, placing container and list (the screen's components
// implement it), the screen's sounds and the daily-task listener. The null implementations do
// nothing, so the controller runs without a screen.

#include <span>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/profile/ProfileDailyTaskData.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler;

class IDeckSelectionView {
public:
    using WeaponType = CxShared::WeaponType;
    using ItemClass = CxShared::ItemClass;
    virtual ~IDeckSelectionView() = default;

    // Screen start: the option popup gets the controller and is hidden; one slot per deck entry
    // up to the capacity; one card object per shown card type.
    virtual void InitOptions(DeckSelectionHandler& handler) = 0;
    virtual void CreateSlots(int count) = 0;
    virtual void CreateCards(const std::vector<WeaponType>& cards) = 0;
    // Every card moves to its place in the deck or the grid after `delay` seconds.
    virtual void ShowDeck(float delay) = 0;
    // The grid shows the cards of these classes.
    virtual void ApplyFilter(std::span<const ItemClass> filter) = 0;

    virtual void ShowPlacingContainer(bool shown) = 0;
    virtual void HideOptionPopup() = 0;

    // A card's states: Normal, selected (an owned card shines and shows its popup, an unowned one
    // opens its information panel), Using (popup hidden, trigger "Use", moved into the placing
    // container); and its flag for the list to scroll to it.
    virtual void CardNormalMode(WeaponType card) = 0;
    virtual void CardSelect(WeaponType card) = 0;
    virtual void CardUseMode(WeaponType card) = 0;
    virtual void ClearScrollToThis(WeaponType card) = 0;
    // The card moves back into the grid at its place in the grid order of the filter.
    virtual void ReturnCardToGrid(WeaponType card, std::span<const ItemClass> filter) = 0;
    // The card is shown or hidden as the filter selects it.
    virtual void SetCardStatusBasedOnSelectedFilter(WeaponType card, std::span<const ItemClass> filter) = 0;

    // The card flies into the slot at once; the slot's own button is disabled while it is filled.
    virtual void SlotPlaceCard(int slot, WeaponType card) = 0;
    // The slot is empty again and its button usable.
    virtual void SlotRemoveItem(int slot) = 0;

    // The list scrolls to the whole grid of cards; the list recomputes its size.
    virtual void ScrollToAllCards() = 0;
    virtual void RecomputeListSize() = 0;
};

class NullDeckSelectionView final : public IDeckSelectionView {
public:
    void InitOptions(DeckSelectionHandler&) override {}
    void CreateSlots(int) override {}
    void CreateCards(const std::vector<WeaponType>&) override {}
    void ShowDeck(float) override {}
    void ApplyFilter(std::span<const ItemClass>) override {}
    void ShowPlacingContainer(bool) override {}
    void HideOptionPopup() override {}
    void CardNormalMode(WeaponType) override {}
    void CardSelect(WeaponType) override {}
    void CardUseMode(WeaponType) override {}
    void ClearScrollToThis(WeaponType) override {}
    void ReturnCardToGrid(WeaponType, std::span<const ItemClass>) override {}
    void SetCardStatusBasedOnSelectedFilter(WeaponType, std::span<const ItemClass>) override {}
    void SlotPlaceCard(int, WeaponType) override {}
    void SlotRemoveItem(int) override {}
    void ScrollToAllCards() override {}
    void RecomputeListSize() override {}
};

// The deck screen's sounds, each played once.
class IDeckSelectionSounds {
public:
    virtual ~IDeckSelectionSounds() = default;
    virtual void CardClicked() = 0;
    virtual void CardRemoved() = 0;
    virtual void CardUsing() = 0;
    virtual void PlaceCardOnSlot() = 0;
};

class NullDeckSelectionSounds final : public IDeckSelectionSounds {
public:
    void CardClicked() override {}
    void CardRemoved() override {}
    void CardUsing() override {}
    void PlaceCardOnSlot() override {}
};

// The daily-task listener: an action of a daily task's type was done.
class IDailyTaskReporter {
public:
    virtual ~IDailyTaskReporter() = default;
    virtual void DailyTaskIsDone(CxShared::DailyTaskType type) = 0;
};

class NullDailyTaskReporter final : public IDailyTaskReporter {
public:
    void DailyTaskIsDone(CxShared::DailyTaskType) override {}
};

}  // namespace Korvane::CxClient::DeckSelectionV2
