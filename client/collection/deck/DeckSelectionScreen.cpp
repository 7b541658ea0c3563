/*
 * Builds the deck screen's slots and cards and moves the cards about on request. The initializer
 * fills the slot parent and the grid from templates, and the screen keeps the results in two
 * lists, which later calls search by type or by index. Where a card belongs is read from
 * DeckSelectionProfile: a card in the deck goes to the slot of the same index, the others go to
 * the grid and are shown or hidden by the filter. CreateSlots and CreateCards have to run before
 * ShowDeck, which otherwise has nothing to place.
 */
#include "client/collection/deck/DeckSelectionScreen.h"

#include <string>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/collection/deck/DeckSelectionAllCardsPanel.h"
#include "client/collection/deck/DeckSelectionCard.h"
#include "client/collection/deck/DeckSelectionCardOptions.h"
#include "client/collection/deck/DeckSelectionFilter.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/DeckSelectionProfile.h"
#include "client/collection/deck/DeckSelectionSFX.h"
#include "client/collection/deck/DeckSelectionScrollView.h"
#include "client/collection/deck/DeckSelectionSlot.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"
#include "shared/model/config/GameParam.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using CxShared::PlayerProfileEx;
using CxShared::WeaponType;
using Utility::Cache::KCache;

namespace {

constexpr const char* kSection = "DeckSelectionScreen";

// The components T under the parent's children, in child order (one per child at most).
template <class T>
std::vector<T*> ChildrenWith(Engine::GameObject& parent) {
    std::vector<T*> found;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        if (T* t = parent.ChildAt(i).GetComponent<T>())
            found.push_back(t);
    }
    return found;
}

// Reuses the existing T's in order, instantiates the template for the missing ones and destroys
// the ones left over.
template <class T>
std::vector<T*> ReuseOrCreate(Engine::GameEngine& engine, Engine::GameObject& parent,
                              const std::string& address, std::size_t count) {
    // Taken before anything is created or destroyed, so new copies are not counted as existing
    // ones. With 5 found and 8 wanted, 3 are made; with 10 found and 8 wanted, the last 2 are
    // destroyed.
    std::vector<T*> existing = ChildrenWith<T>(parent);
    std::vector<T*> result;
    for (std::size_t i = 0; i < count; ++i) {
        if (i < existing.size()) {
            result.push_back(existing[i]);
            continue;
        }
        Engine::Ref<Engine::GameObject> copy = engine.Instantiate(address, &parent);
        T* made = copy ? copy->GetComponent<T>() : nullptr;
        if (!made) {
            Utility::Log::Error("The template \"" + address + "\" has no " + std::string(typeid(T).name()),
                                kSection);
            if (copy)
                engine.DestroyImmediate(copy);
            // Stops at the first failing copy instead of logging the same error for each remaining
            // one. The result is then shorter than count, so callers have to go by its size.
            break;
        }
        result.push_back(made);
    }
    for (std::size_t i = count; i < existing.size(); ++i)
        engine.DestroyImmediate(&existing[i]->GetGameObject());
    return result;
}

}  // namespace

// ---- initializer

void DeckSelectionInitializer::InitOptions() {
    if (DeckSelectionCardOptions* options = optionsObject.Get())
        options->Init(handler.Get());
}

std::vector<DeckSelectionSlot*> DeckSelectionInitializer::CreateSlots(int count) {
    Engine::GameObject* parent = slotsParent.Get();
    if (!parent)
        return {};
    // A negative count becomes 0 before the cast to unsigned, so it removes the existing slots
    // instead of asking for a huge number.
    auto slots = ReuseOrCreate<DeckSelectionSlot>(GetEngine(), *parent, slotTemplate,
                                                  static_cast<std::size_t>(count < 0 ? 0 : count));
    for (DeckSelectionSlot* slot : slots)
        slot->Init(handler.Get());
    return slots;
}

std::vector<DeckSelectionCard*> DeckSelectionInitializer::CreateCards(const std::vector<WeaponType>& types) {
    DeckSelectionAllCardsPanel* grid = allCardsContainer.Get();
    if (!grid)
        return {};
    auto cards =
        ReuseOrCreate<DeckSelectionCard>(GetEngine(), grid->GetGameObject(), cardTemplate, types.size());
    // Runs over the cards obtained, not over the types, since a failed copy leaves fewer cards
    // than types. Both lists match by position, and a reused card gets its new type here.
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i]->Init(types[i], optionsObject.Get(), handler.Get(), scroll.Get());
    return cards;
}

// ---- screen

void DeckSelectionScreen::Awake() {
    if (DeckSelectionHandler* h = handler.Get()) {
        h->SetView(this);
        h->SetSounds(sfx.Get());
    }
    for (const auto& animator : useModeAnimators)
        if (animator)
            animator->Init(handler.Get());
}

DeckSelectionCard* DeckSelectionScreen::GetCard(WeaponType type) const {
    for (const auto& card : cards_) {
        if (card && card->TargetItem() == type)
            return card.Get();
    }
    return nullptr;
}

DeckSelectionSlot* DeckSelectionScreen::GetSlot(int index) const {
    // The sign test comes before the cast, which would turn -1 into a huge index. Callers rely on
    // null for an index outside the list, as ShowDeck does for a deck longer than the slots.
    if (index < 0 || static_cast<std::size_t>(index) >= slots_.size())
        return nullptr;
    return slots_[static_cast<std::size_t>(index)].Get();
}

bool DeckSelectionScreen::SetCardStatusBasedOnSelectedFilter(DeckSelectionCard& card,
                                                             std::span<const ItemClass> filter) {
    // The deck is asked before the filter, so a card in a slot stays visible whatever the filter
    // is. The false result tells ApplyFilter to leave the card out of the grid, not that it is
    // hidden.
    if (PlayerProfileEx::HasItemInDeck(DeckSelectionProfile::Deck(), card.TargetItem())) {
        card.SetActive(true);
        return false;
    }
    const auto& gameParam = KCache::GameParam().Value();
    // Without a cached configuration nothing matches, so a card outside the deck is hidden.
    const bool shown =
        gameParam && CxShared::GameParamEx::MatchClasses(*gameParam, card.TargetItem(), filter);
    card.SetActive(shown);
    return shown;
}

void DeckSelectionScreen::FilterClicked(const std::vector<ItemClass>& target) {
    if (DeckSelectionScrollView* s = scroll.Get())
        s->ScrollToTopOfCardsPanel();
    DeckSelectionHandler* h = handler.Get();
    // Tapping the filter that is already selected only scrolls.
    if (h && !ThisOneIsSelected(h->SelectedFilter(), target))
        h->FilterChanged(target);
}

void DeckSelectionScreen::InitOptions(DeckSelectionHandler&) {
    if (DeckSelectionInitializer* init = initializer.Get())
        init->InitOptions();
}

void DeckSelectionScreen::CreateSlots(int count) {
    // Emptied before the initializer runs, since that call may destroy slots the old list refers
    // to. Without an initializer the list stays empty.
    slots_.clear();
    if (DeckSelectionInitializer* init = initializer.Get())
        for (DeckSelectionSlot* slot : init->CreateSlots(count))
            slots_.emplace_back(slot);
}

void DeckSelectionScreen::CreateCards(const std::vector<WeaponType>& cards) {
    cards_.clear();
    if (DeckSelectionInitializer* init = initializer.Get())
        for (DeckSelectionCard* card : init->CreateCards(cards))
            cards_.emplace_back(card);
}

void DeckSelectionScreen::ShowDeck(float delay) {
    DeckSelectionHandler* h = handler.Get();
    DeckSelectionAllCardsPanel* grid = allCardsContainer.Get();
    if (!h || !grid)
        return;
    const std::vector<ItemClass>& filter = h->SelectedFilter();
    grid->SetItemsOrder(filter);
    // Every slot becomes clickable first, and PlaceCard below locks those that receive a card. In
    // the reverse order filled slots would end up clickable.
    for (const auto& slot : slots_)
        if (slot)
            slot->RemoveItem();
    DeckSelectionSFX* sounds = sfx.Get();
    // The callback may run only after the card's delay, so it captures a reference that is checked
    // at that moment rather than a bare pointer.
    Engine::Ref<DeckSelectionSFX> soundsRef(sounds);
    for (const auto& cardRef : cards_) {
        DeckSelectionCard* card = cardRef.Get();
        if (!card)
            continue;
        SetCardStatusBasedOnSelectedFilter(*card, filter);
        int index = -1;
        if (PlayerProfileEx::HasItemInDeck(DeckSelectionProfile::Deck(), index, card->TargetItem())) {
            if (DeckSelectionSlot* slot = GetSlot(index)) {
                // The index also staggers the cards: slot n waits for delay plus n times the
                // slot's own delay. With 0.2 and 0.05, slot 3 starts after 0.35 seconds.
                slot->PlaceCard(*card, index, delay, [soundsRef] {
                    if (DeckSelectionSFX* s = soundsRef.Get())
                        s->PlaceCardOnSlot();
                });
                continue;
            }
            // A stored deck longer than the slots: the card beyond them has no place on the screen.
            card->SetActive(false);
            continue;
        }
        // Cards the filter hides are handed to the grid too; the list size leaves them out because
        // it counts active children only.
        grid->PlaceCard(*card);
    }
    RecomputeListSize();
}

void DeckSelectionScreen::ApplyFilter(std::span<const ItemClass> filter) {
    DeckSelectionAllCardsPanel* grid = allCardsContainer.Get();
    if (!grid)
        return;
    grid->SetItemsOrder(filter);
    for (const auto& cardRef : cards_) {
        // A card in the deck gives false here and keeps its slot, and a hidden one is left where
        // it is. Unlike in ShowDeck, no slot is emptied or filled.
        if (DeckSelectionCard* card = cardRef.Get();
            card && SetCardStatusBasedOnSelectedFilter(*card, filter))
            grid->PlaceCard(*card);
    }
    RecomputeListSize();
}

void DeckSelectionScreen::ShowPlacingContainer(bool shown) {
    if (DeckSelectionPlacingCardContainer* placing = placingCardContainer.Get())
        placing->SetActive(shown);
}

void DeckSelectionScreen::HideOptionPopup() {
    if (DeckSelectionCardOptions* popup = options.Get())
        popup->Hide();
}

void DeckSelectionScreen::CardNormalMode(WeaponType type) {
    if (DeckSelectionCard* card = GetCard(type))
        card->NormalMode();
}

void DeckSelectionScreen::CardSelect(WeaponType type) {
    if (DeckSelectionCard* card = GetCard(type))
        card->Select();
}

void DeckSelectionScreen::CardUseMode(WeaponType type) {
    DeckSelectionCard* card = GetCard(type);
    if (!card)
        return;
    card->UseMode();
    if (DeckSelectionPlacingCardContainer* placing = placingCardContainer.Get())
        placing->PlaceCard(*card);
}

void DeckSelectionScreen::ClearScrollToThis(WeaponType type) {
    if (DeckSelectionCard* card = GetCard(type))
        card->ClearScrollToThis();
}

void DeckSelectionScreen::ReturnCardToGrid(WeaponType type, std::span<const ItemClass> filter) {
    DeckSelectionCard* card = GetCard(type);
    if (DeckSelectionAllCardsPanel* grid = allCardsContainer.Get(); card && grid)
        grid->PlaceCardWithRefresh(*card, filter);
}

void DeckSelectionScreen::SetCardStatusBasedOnSelectedFilter(WeaponType type,
                                                             std::span<const ItemClass> filter) {
    if (DeckSelectionCard* card = GetCard(type))
        SetCardStatusBasedOnSelectedFilter(*card, filter);
}

void DeckSelectionScreen::SlotPlaceCard(int slot, WeaponType type) {
    DeckSelectionCard* card = GetCard(type);
    // Both zeros mean no waiting: the stagger serves the showing of a whole deck, while a single
    // card moves at once and without a callback.
    if (DeckSelectionSlot* target = GetSlot(slot); card && target)
        target->PlaceCard(*card, 0, 0);
}

void DeckSelectionScreen::SlotRemoveItem(int slot) {
    // Only frees the slot's button. The card object has to be moved away by another call, such as
    // ReturnCardToGrid.
    if (DeckSelectionSlot* target = GetSlot(slot))
        target->RemoveItem();
}

void DeckSelectionScreen::ScrollToAllCards() {
    if (DeckSelectionScrollView* s = scroll.Get())
        s->ScrollToAllCards();
}

void DeckSelectionScreen::RecomputeListSize() {
    if (DeckSelectionScrollView* s = scroll.Get())
        s->SetListSize();
}

}  // namespace Korvane::CxClient::DeckSelectionV2
