/*
 * Turns the list's scroll state into the place, scale and opacity of the bars around it: as the
 * state goes from 0 to 1 the slot row fades out and the mini deck fades in, while the filter bar
 * follows the content position. Deck contents arrive by another path: the OnDataChanged event of
 * the edited deck refreshes the mean mana, the deck options and the mini deck slots. Taps go the
 * other way, to the handler. Whoever subscribes keeps the id and a flag, and must unsubscribe
 * before going away because the callbacks capture a plain this.
 */
#include "client/collection/deck/DeckSelectionBars.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/app/cache/KCache.h"
#include "client/collection/card/CardData.h"
#include "client/collection/deck/DeckSelectionFilter.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/DeckSelectionProfile.h"
#include "client/collection/deck/DeckSelectionScrollView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ItemConfig.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using CxShared::WeaponType;
using Utility::Cache::KCache;

namespace {

float ClampedState(const Engine::Ref<DeckSelectionScrollView>& scroll) {
    const DeckSelectionScrollView* view = scroll.Get();
    // Without a scroll view the state is 0, which leaves the slot row opaque and the mini deck
    // invisible.
    return view ? std::clamp(view->GetState(), 0.0f, 1.0f) : 0.0f;
}

void Follow(Engine::RectTransform* rect, Engine::CanvasGroup* group, float y, float scale, float alpha) {
    if (rect) {
        rect->SetAnchoredPosition({0, y});
        rect->GetTransform().SetLocalScale({scale, scale, scale});
    }
    if (group)
        group->SetAlpha(alpha);
}

}  // namespace

// ---- deck selector

void DeckSelectionDeckOption::Init(DeckSelectionHandler* handler) {
    _handler = handler;
    // The first option, sibling index 0, shows "1".
    const std::string number = std::to_string(GetTransform().GetSiblingIndex() + 1);
    for (const auto& text : numbers)
        if (Engine::UiText* t = text.Get())
            t->SetText(number);
    SetStatus();
}

void DeckSelectionDeckOption::SetStatus() {
    const auto& profile = KCache::OurProfile().Value();
    if (Engine::GameObject* indicator = selectedIndicator.Get())
        indicator->SetActive(profile && profile->selectedDeck == GetTransform().GetSiblingIndex());
}

void DeckSelectionDeckOption::Clicked() {
    if (DeckSelectionHandler* h = _handler.Get())
        h->SelectedDeckChanged(GetTransform().GetSiblingIndex());
}

// ---- slot row

std::string MeanManaText(const std::vector<WeaponType>& deck) {
    float sum = 0;
    int n = 0;
    for (WeaponType type : deck) {
        if (type == WeaponType::None)
            continue;
        if (const CxShared::ItemConfig* config = UI::Card::ConfigOf(type))
            sum += static_cast<float>(config->mana);
        // A card without a configuration adds no mana but still counts as a card; empty slots do
        // not count.
        ++n;
    }
    if (n == 0)
        return "0";
    // One decimal, a half rounded away from zero, from the float mean's exact value.
    const double mean = static_cast<double>(sum / static_cast<float>(n));
    // Costs 3, 4, 4 and 2 give 3.25, which becomes 32.5, then 33, then "3.3". Formatting 3.25
    // directly would print "3.2", since an exact tie goes to the even digit.
    return fmt::format("{:.1f}", std::round(mean * 10.0) / 10.0);
}

void DeckSelectionSlotContainer::Awake() {
    _deckOptions.clear();
    if (Engine::GameObject* parent = deckOptionsParent.Get()) {
        // Only direct children that carry the option component are taken. They are kept as plain
        // pointers, so they have to live as long as this row.
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (auto* option = parent->ChildAt(i).GetComponent<DeckSelectionDeckOption>())
                _deckOptions.push_back(option);
    }
    for (DeckSelectionDeckOption* option : _deckOptions)
        option->Init(handler.Get());
    dataChanged_ = DeckSelectionProfile::OnDataChanged.Subscribe([this] { UpdateValues(); });
    subscribed_ = true;
}

void DeckSelectionSlotContainer::UpdateValues() {
    if (Engine::UiText* text = meanMana.Get())
        text->SetText(MeanManaText(DeckSelectionProfile::Deck()));
    for (DeckSelectionDeckOption* option : _deckOptions)
        option->SetStatus();
}

void DeckSelectionSlotContainer::Update() {
    const float t = ClampedState(scrollView);
    // With the default offset of 400, a state of 0.25 puts the row at y = 100 with an opacity of
    // 0.75.
    Follow(rectTransform.Get(), mainCanvasGroup.Get(), t * _topOffset, scaleAnimationCurve.Evaluate(t),
           1 - t);
}

void DeckSelectionSlotContainer::OnDestroy() {
    if (subscribed_)
        DeckSelectionProfile::OnDataChanged.Unsubscribe(dataChanged_);
    subscribed_ = false;
}

// ---- filter bar

void DeckSelectionFilterContainer::Awake() {
    for (DeckSelectionFilter* filter : GetGameObject().GetComponentsInChildren<DeckSelectionFilter>(true))
        filter->Init(selectIndicator.Get());
}

void DeckSelectionFilterContainer::LateUpdate() {
    const DeckSelectionScrollView* view = scrollView.Get();
    Engine::RectTransform* rect = rectTransform.Get();
    if (!view || !rect)
        return;
    // Up to the top offset the bar rests at a fixed place; past it, y falls by one for each unit
    // the content position gains. With a height of 100 and an offset of 300, positions 0 to 300
    // give y = -200, and position 500 gives -400.
    const float p = std::max(view->TopOffset(), view->ContentPosition());
    rect->SetAnchoredPosition({0, rect->Size().y - p});
}

}  // namespace Korvane::CxClient::DeckSelectionV2

namespace Korvane::CxClient::DeckSelectionV2::MiniDeck {

// ---- mini deck

void DeckSelectionMiniDeck::ItemClicked(int index) {
    // The list scrolls to the deck even if the slot turns out to be empty or out of range; only
    // the card tap below depends on a card being there.
    if (DeckSelectionScrollView* view = scrollView.Get())
        view->ScrollToDeck();
    const auto& deck = DeckSelectionProfile::Deck();
    if (index < 0 || static_cast<std::size_t>(index) >= deck.size())
        return;
    const WeaponType type = deck[static_cast<std::size_t>(index)];
    if (DeckSelectionHandler* h = handler.Get(); h && type != WeaponType::None)
        h->CardClicked(type);
}

void DeckSelectionMiniDeck::Update() {
    const float t = ClampedState(scrollView);
    Follow(rectTransform.Get(), mainCanvasGroup.Get(), positionAnimationCurve.Evaluate(t),
           scaleAnimationCurve.Evaluate(t), t);
}

void DeckSelectionMiniDeckSlot::OnEnable() {
    // The flag keeps a repeated enable from adding a second subscription, whose id would replace
    // the first and leave that one impossible to remove.
    if (!subscribed_)
        dataChanged_ = DeckSelectionProfile::OnDataChanged.Subscribe([this] { SetFromDeckProfile(); });
    subscribed_ = true;
}

void DeckSelectionMiniDeckSlot::OnDisable() {
    if (subscribed_)
        DeckSelectionProfile::OnDataChanged.Unsubscribe(dataChanged_);
    subscribed_ = false;
}

void DeckSelectionMiniDeckSlot::Clicked() {
    if (DeckSelectionMiniDeck* deck = miniDeck.Get())
        deck->ItemClicked(GetTransform().GetSiblingIndex());
}

void DeckSelectionMiniDeckSlot::Set(const std::vector<WeaponType>& deck) {
    const auto index = static_cast<std::size_t>(GetTransform().GetSiblingIndex());
    // The slot's sibling index is its deck position. A deck shorter than the slot row gives None,
    // which hides the card face.
    const WeaponType type = index < deck.size() ? deck[index] : WeaponType::None;
    UI::Card::CardUI* card = cardUi.Get();
    if (!card)
        return;
    card->GetGameObject().SetActive(type != WeaponType::None);
    if (type != WeaponType::None)
        card->Set(type);
}

void DeckSelectionMiniDeckSlot::SetFromDeckProfile() {
    Set(DeckSelectionProfile::Deck());
}

void DeckSelectionMiniDeckSlot::SetFromProfile() {
    const auto& profile = KCache::OurProfile().Value();
    // Here the deck comes from the player's record, not from the one being edited. The selected
    // index is checked against the stored decks before GetDeck is called; if it does not fit, an
    // empty deck clears the slot.
    if (!profile || !profile->decks || profile->selectedDeck < 0 ||
        static_cast<std::size_t>(profile->selectedDeck) >= profile->decks->size()) {
        Set({});
        return;
    }
    Set(CxShared::PlayerProfileEx::GetDeck(*profile));
}

}  // namespace Korvane::CxClient::DeckSelectionV2::MiniDeck
