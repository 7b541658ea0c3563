/*
 * Attaches a small button menu to a card and keeps its buttons in step with the deck and the owned
 * cards. Init comes first, as it supplies the controller that Use and Remove forward to. Show
 * makes the menu a child of the card, picks the buttons and subscribes to the controller's
 * OnItemUpdated; Hide drops that subscription. A change made in the information panel returns
 * through the controller's ItemUpdated, whose event runs SetButtonsActiveStatus again for the card
 * kept in _target.
 */
#include "client/collection/deck/DeckSelectionCardOptions.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/collection/card/CardData.h"
#include "client/collection/deck/DeckScreenLinks.h"
#include "client/collection/deck/DeckSelectionCard.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/DeckSelectionProfile.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using CxShared::PlayerProfileEx;
using CxShared::WeaponType;
using Utility::Cache::KCache;

namespace {

constexpr const char* kSection = "DeckSelectionCardOptions";

void ShowButton(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (Engine::Button* b = button.Get())
        b->GetGameObject().SetActive(shown);
}

}  // namespace

void DeckSelectionCardOptions::Awake() {
    if (Engine::Button* b = useBtn.Get())
        b->OnClick.Subscribe([this] { Use(); });
    if (Engine::Button* b = removeBtn.Get())
        b->OnClick.Subscribe([this] { Remove(); });
    if (Engine::Button* b = infoBtn.Get())
        b->OnClick.Subscribe([this] { Info(); });
    if (Engine::Button* b = upgradeBtn.Get())
        b->OnClick.Subscribe([this] { Upgrade(); });
}

void DeckSelectionCardOptions::Init(DeckSelectionHandler* handler) {
    _handler = handler;
    Hide();
}

void DeckSelectionCardOptions::Show(DeckSelectionCard& target) {
    // Set before the buttons are chosen, because SetButtonsActiveStatus throws for a type other
    // than _target.
    _target = target.TargetItem();
    Engine::Transform& transform = GetTransform();
    transform.SetParent(&target.GetTransform(), false);
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition({});
    }
    transform.SetLocalPosition({});
    transform.SetLocalScale({1, 1, 1});
    SetButtonsActiveStatus(_target);
    GetGameObject().SetActive(true);
    if (Engine::Animator* a = animator.Get())
        a->SetTrigger(kShow);
    // Show can run for another card without a Hide in between. The non-zero id then keeps the
    // first subscription, which still fits because its callback compares with the current _target.
    if (DeckSelectionHandler* h = _handler.Get(); h && !itemUpdated_)
        itemUpdated_ = h->OnItemUpdated.Subscribe([this](WeaponType type) { SetButtonsActiveStatus(type); });
}

void DeckSelectionCardOptions::Hide() {
    GetGameObject().SetActive(false);
    Unsubscribe();
}

void DeckSelectionCardOptions::SetButtonsActiveStatus(WeaponType type) {
    if (type != _target)
        throw std::logic_error(
            fmt::format("card option is open for {0} but item {1} changed! how does it possible?",
                        CxShared::EnumText(_target), CxShared::EnumText(type)));
    const bool inDeck = PlayerProfileEx::HasItemInDeck(DeckSelectionProfile::Deck(), type);
    ShowButton(removeBtn, inDeck);
    const auto& profile = KCache::OurProfile().Value();
    const CxShared::Item* item = profile ? PlayerProfileEx::FindItem(*profile, type) : nullptr;
    // A card that is not owned has no count to upgrade with and cannot be used, so Info is
    // offered. Remove was already decided above, from the deck alone.
    if (!item) {
        ShowButton(infoBtn, true);
        ShowButton(upgradeBtn, false);
        ShowButton(useBtn, false);
        return;
    }
    // Without a next level there are no cards to spend: the card offers its information only.
    const auto required = UI::Card::RequiredCards(*item, kSection);
    // Reaching the requirement exactly is enough: with 20 required, an amount of 20 shows Upgrade
    // and hides Info, and 19 does the opposite.
    const bool canUpgrade = required && item->cardAmount >= *required;
    ShowButton(infoBtn, !canUpgrade);
    ShowButton(upgradeBtn, canUpgrade);
    ShowButton(useBtn, !inDeck);
}

void DeckSelectionCardOptions::Use() {
    if (DeckSelectionHandler* h = _handler.Get())
        h->Use();
}

void DeckSelectionCardOptions::Remove() {
    if (DeckSelectionHandler* h = _handler.Get())
        h->Remove();
}

bool DeckSelectionCardOptions::OpenInfoPanel(WeaponType target) {
    UIComponent* screen = infoPanel.empty() ? nullptr : UIComponent::LoadTemplate(GetEngine(), infoPanel);
    UIComponent* opened = screen ? screen->OpenAndGet() : nullptr;
    IItemInfoPanel* panel = opened ? opened->GetGameObject().GetComponent<IItemInfoPanel>() : nullptr;
    if (!panel) {
        Utility::Log::Error("The item information panel \"" + infoPanel + "\" cannot be opened", kSection);
        // The screen may have opened and still lack an IItemInfoPanel; it is closed here so that a
        // failed call leaves no screen behind.
        if (opened)
            opened->Close();
        return false;
    }
    // The callback keeps its own reference to the controller and does not capture the popup, so a
    // change can be reported after the popup is gone.
    Engine::Ref<DeckSelectionHandler> handler = _handler;
    panel->Init(target, [handler](WeaponType type) {
        if (DeckSelectionHandler* h = handler.Get())
            h->ItemUpdated(type);
    });
    return true;
}

void DeckSelectionCardOptions::Unsubscribe() {
    if (DeckSelectionHandler* h = _handler.Get(); h && itemUpdated_)
        h->OnItemUpdated.Unsubscribe(itemUpdated_);
    // Cleared even when the controller no longer exists, since a zero id is what lets the next
    // Show subscribe.
    itemUpdated_ = 0;
}

void DeckSelectionCardOptions::OnDestroy() {
    Unsubscribe();
}

}  // namespace Korvane::CxClient::DeckSelectionV2
