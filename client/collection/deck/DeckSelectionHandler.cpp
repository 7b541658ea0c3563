/*
 * Holds the selection state of the deck editor and carries each tap through to the view, the deck
 * copy and the listeners. CardClicked selects a card, after which Use either puts it in a free
 * slot or, when the deck is full, enters use mode and waits for a second tap. That tap ends in
 * ReplaceCard, PlaceCardToSlot or a cancel, followed by EndUseMode. Start must run before any tap,
 * since it fills the deck copy, the slot count and the list of cards that the placing methods
 * check against.
 */
#include "client/collection/deck/DeckSelectionHandler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/collection/deck/DeckSelectionProfile.h"
#include "shared/model/config/GameParam.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using CxShared::PlayerProfileEx;
using CxShared::WeaponType;
using Utility::Cache::KCache;

namespace {

constexpr const char* kSection = "DeckSelectionHandler";

// On true, index holds the card's deck position; callers use it only in that case.
bool InDeck(WeaponType card, int& index) {
    return PlayerProfileEx::HasItemInDeck(DeckSelectionProfile::Deck(), index, card);
}

}  // namespace

void DeckSelectionHandler::Start() {
    // The deck copy is loaded first and the deck is shown last, once slots, cards and filter are
    // in place.
    DeckSelectionProfile::SetData();
    view_->InitOptions(*this);
    view_->HideOptionPopup();
    slotCount_ = DeckSelectionProfile::DeckCapacity();
    view_->CreateSlots(slotCount_);
    const auto& gameParam = KCache::GameParam().Value();
    // Without game parameters the list is empty, so GetCard finds nothing and PlaceCardToSlot
    // refuses each card.
    cards_ = gameParam ? ShownCardTypes(*gameParam) : std::vector<WeaponType>{};
    view_->CreateCards(cards_);
    view_->ShowPlacingContainer(false);
    selectedFilter_.clear();
    selectedCard_ = WeaponType::None;
    FilterChanged(defaultFilter);
    view_->ShowDeck(showDeckStartDelay);
}

std::optional<WeaponType> DeckSelectionHandler::GetCard(WeaponType target) const {
    if (std::find(cards_.begin(), cards_.end(), target) == cards_.end())
        return std::nullopt;
    return target;
}

// The target is passed by value on purpose: DeselectSelected hands over selectedCard_, which is
// cleared at the end of this method.
void DeckSelectionHandler::DeselectCard(WeaponType target) {
    view_->CardNormalMode(target);
    view_->ClearScrollToThis(target);
    view_->HideOptionPopup();
    selectedCard_ = WeaponType::None;
}

void DeckSelectionHandler::DeselectSelected() {
    if (selectedCard_ != WeaponType::None)
        DeselectCard(selectedCard_);
}

void DeckSelectionHandler::CardClicked(WeaponType target) {
    if (isInUsingMode_) {
        int index = -1;
        // A second tap on the waiting card cancels use mode; a tap on a deck card names the slot
        // to be taken over.
        if (target == selectedCard_) {
            CancelUseModeAndReturnSelectedCard();
        } else if (InDeck(target, index)) {
            ReplaceCard(selectedCard_, index);
            EndUseMode();
        } else {
            throw std::logic_error(
                "Code most not reach here, how you are in using mode and selecting a card other than cards "
                "in deck "
                "because other card have to be hidden in this state");
        }
        return;
    }
    if (target != selectedCard_) {
        DeselectSelected();
        SelectCard(target);
    } else {
        // Tapping the selected card again deselects it.
        DeselectCard(target);
    }
}

void DeckSelectionHandler::SelectCard(WeaponType target) {
    sfx_->CardClicked();
    int index = -1;
    // A card outside the deck sits in the grid, so the list scrolls there first.
    if (!InDeck(target, index))
        view_->ScrollToAllCards();
    selectedCard_ = target;
    view_->CardSelect(target);
}

void DeckSelectionHandler::Use() {
    sfx_->CardUsing();
    // The Use button belongs to the open popup of a selected card; without one there is nothing to use.
    if (selectedCard_ == WeaponType::None) {
        Utility::Log::Error("Use without a selected card", kSection);
        return;
    }
    // A deck holds each card once; a card already in it is never placed again.
    if (int index = -1; InDeck(selectedCard_, index)) {
        Utility::Log::Error("Use of card " + std::to_string(static_cast<int>(selectedCard_)) +
                                ", which is already in deck slot " + std::to_string(index),
                            kSection);
        return;
    }
    const auto& deck = DeckSelectionProfile::Deck();
    const int capacity = slotCount_;
    // Full means at least as many entries as slots and no None among them. With 8 slots and 8
    // cards, Use waits for a replacement; if entry 2 is None, the card goes straight into slot 2.
    const bool full = static_cast<int>(deck.size()) >= capacity &&
                      std::find(deck.begin(), deck.end(), WeaponType::None) == deck.end();
    if (full) {
        // The flag is set before the event, so listeners that ask IsInUsingMode already get true.
        isInUsingMode_ = true;
        view_->CardUseMode(selectedCard_);
        view_->ShowPlacingContainer(true);
        OnUseModeChanged.Invoke(true);
        return;
    }
    // A stored deck longer than the capacity may have its free entry beyond the slots: nothing happens.
    for (int i = 0; i < capacity && i < static_cast<int>(deck.size()); ++i) {
        if (deck[static_cast<std::size_t>(i)] == WeaponType::None) {
            const WeaponType card = selectedCard_;
            PlaceCardToSlot(card, i);
            DeselectCard(card);
            return;
        }
    }
}

void DeckSelectionHandler::PlaceCardToSlot(WeaponType target, int slot) {
    const auto card = GetCard(target);
    // Valid slots run from 0 to slotCount_ - 1. A refused placement is logged and leaves view,
    // deck and daily task untouched.
    if (!card || slot < 0 || slot >= slotCount_) {
        Utility::Log::Error("Cannot place card " + std::to_string(static_cast<int>(target)) + " in slot " +
                                std::to_string(slot),
                            kSection);
        return;
    }
    view_->SlotPlaceCard(slot, *card);
    DeckSelectionProfile::PlaceItem(slot, *card);
    view_->RecomputeListSize();
    dailyTasks_->DailyTaskIsDone(CxShared::DailyTaskType::ChangeDeck);
}

void DeckSelectionHandler::RemoveCardFromSlot(int slot) {
    const auto& deck = DeckSelectionProfile::Deck();
    if (slot < 0 || slot >= slotCount_ || static_cast<std::size_t>(slot) >= deck.size()) {
        Utility::Log::Error("There is no deck slot " + std::to_string(slot) + " to empty", kSection);
        return;
    }
    // Taken before PlaceItem writes None over the entry. A stored card that the editor does not
    // show gives no value here: its slot is still emptied, but the steps that move a card object
    // are skipped.
    const auto card = GetCard(deck[static_cast<std::size_t>(slot)]);
    DeckSelectionProfile::PlaceItem(slot, WeaponType::None);
    if (card) {
        view_->ReturnCardToGrid(*card, selectedFilter_);
        view_->CardNormalMode(*card);
        view_->ClearScrollToThis(*card);
        view_->HideOptionPopup();
    }
    view_->SlotRemoveItem(slot);
    if (card)
        view_->SetCardStatusBasedOnSelectedFilter(*card, selectedFilter_);
    view_->RecomputeListSize();
}

void DeckSelectionHandler::Remove() {
    sfx_->CardRemoved();
    int index = -1;
    // Both conditions are the caller's duty, as Remove is offered only for a card in the deck; the
    // check also finds the slot to empty.
    if (selectedCard_ == WeaponType::None || !InDeck(selectedCard_, index))
        throw std::logic_error("You want to remove a none object or a object that is not in deck");
    RemoveCardFromSlot(index);
}

// Empties an occupied slot first, so that the old card returns to the grid before the new one
// takes its place. With card A waiting and B in slot 3, B leaves slot 3 and A enters it.
void DeckSelectionHandler::ReplaceCard(WeaponType target, int slot) {
    const auto& deck = DeckSelectionProfile::Deck();
    if (slot >= 0 && static_cast<std::size_t>(slot) < deck.size() &&
        deck[static_cast<std::size_t>(slot)] != WeaponType::None)
        RemoveCardFromSlot(slot);
    PlaceCardToSlot(target, slot);
}

// Only resets the state. Callers place the waiting card or return it to the grid beforehand,
// because selectedCard_ is cleared here. The event comes last, when the controller is idle again.
void DeckSelectionHandler::EndUseMode() {
    isInUsingMode_ = false;
    view_->ShowPlacingContainer(false);
    if (selectedCard_ != WeaponType::None)
        view_->CardNormalMode(selectedCard_);
    selectedCard_ = WeaponType::None;
    OnUseModeChanged.Invoke(false);
}

void DeckSelectionHandler::CancelUseModeAndReturnSelectedCard() {
    if (isInUsingMode_) {
        // Must precede EndUseMode, which forgets the card.
        view_->ReturnCardToGrid(selectedCard_, selectedFilter_);
        EndUseMode();
    } else {
        DeselectSelected();
    }
}

// In use mode the tapped slot receives the waiting card; otherwise the tap just drops the
// selection.
void DeckSelectionHandler::SlotClicked(int slot) {
    if (isInUsingMode_) {
        if (selectedCard_ == WeaponType::None)
            throw std::logic_error("No card is selected!");
        view_->CardNormalMode(selectedCard_);
        PlaceCardToSlot(selectedCard_, slot);
        EndUseMode();
        return;
    }
    DeselectSelected();
}

void DeckSelectionHandler::ScrollStarted() {
    // Scrolling must not cancel use mode, as the player may scroll to reach the card to be
    // replaced.
    if (!isInUsingMode_)
        DeselectSelected();
}

void DeckSelectionHandler::SelectedDeckChanged(int index) {
    // A card waiting in use mode belongs to the deck being left: it goes back to the grid first, so
    // that a tap in the new deck is never taken for its placement.
    if (isInUsingMode_)
        CancelUseModeAndReturnSelectedCard();
    DeselectSelected();
    Command::Execute("UpdateDeckIndex", index);
    // The deck copy is reloaded after the index command and shown after that. The slot count stays
    // the one read in Start.
    DeckSelectionProfile::SetData();
    view_->ShowDeck(0);
}

void DeckSelectionHandler::ItemUpdated(WeaponType type) {
    // The profile is marked as updated before listeners run. The open option popup is one of them
    // and accepts only the type of its own card.
    KCache::OurProfile().Updated();
    OnItemUpdated.Invoke(type);
}

void DeckSelectionHandler::FilterChanged(std::span<const ItemClass> filter) {
    // The filter must not be a view of selectedFilter_, which is overwritten here. It is stored
    // first because later card moves use the stored copy.
    selectedFilter_.assign(filter.begin(), filter.end());
    view_->ApplyFilter(selectedFilter_);
    OnFilterChanged.Invoke(selectedFilter_);
}

}  // namespace Korvane::CxClient::DeckSelectionV2
