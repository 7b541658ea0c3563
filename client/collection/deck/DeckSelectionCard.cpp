/*
 * Runs one card of the deck screen: its face, its lock and selection state, a canvas of its own
 * that lifts it above the menu, and the scrolling that brings it into view. Init ties the card to
 * an item kind, the options popup, the handler and the scroll view, and comes before taps and
 * events can do anything useful. A tap goes to the handler, while Select either opens the
 * information panel or makes the card shine and shows the options. The three modes share one
 * state, and entering the current mode again does nothing.
 */
#include "client/collection/deck/DeckSelectionCard.h"

#include <cmath>
#include <random>
#include <string>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/collection/card/CardData.h"
#include "client/collection/deck/DeckSelectionCardOptions.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/DeckSelectionProfile.h"
#include "client/collection/deck/DeckSelectionScrollView.h"
#include "client/collection/deck/RectPlacement.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"
#include "shared/model/config/ItemConfig.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using CxShared::PlayerProfileEx;
using CxShared::WeaponType;
using Utility::Cache::KCache;

namespace {

constexpr const char* kSection = "DeckSelectionCard";

bool Owned(WeaponType type) {
    const auto& profile = KCache::OurProfile().Value();
    // Until a profile is cached every card counts as not owned and is shown locked.
    return profile && PlayerProfileEx::HasItemInItems(*profile, type);
}

}  // namespace

// ---- the face

void DeckSelectionCardInfoSetter::SetImage(const Engine::Ref<Engine::UiImage>& image,
                                           const SpriteReference& reference) {
    if (Engine::UiImage* target = image.Get())
        target->SetSprite(UI::SpritesOr(sprites_).GetSprite(reference));
}

const CxShared::Item* DeckSelectionCardInfoSetter::OwnedItem() const {
    const auto& profile = KCache::OurProfile().Value();
    return profile ? PlayerProfileEx::FindItem(*profile, _type) : nullptr;
}

void DeckSelectionCardInfoSetter::SetLook(WeaponType type) {
    // The type is stored before anything can return, because OwnedItem looks it up and UpdateData
    // compares against it.
    _type = type;
    if (itemsImageMap)
        SetImage(itemImage, itemsImageMap->GetValue(type));
    const CxShared::ItemConfig* config = UI::Card::ConfigOf(type);
    // Without a configuration the item image is already set, but the border, type icon and name
    // keep what they showed before.
    if (!config) {
        Utility::Log::Error("No configuration for card " + std::to_string(static_cast<int>(type)), kSection);
        return;
    }
    if (boarderImageMap)
        SetImage(boarder, boarderImageMap->GetValue(config->rarityType));
    if (itemTypesImageMap)
        SetImage(itemTypeImage, itemTypesImageMap->GetValue(config->itemClass));
    if (Engine::LocalizedLabel* name = itemName.Get(); name && itemNamesMap)
        name->SetTerm(itemNamesMap->GetValue(type).TermKey);
}

void DeckSelectionCardInfoSetter::Set(WeaponType type) {
    SetLook(type);
    // A card that is not owned gets only its look; mana, level, card count and badges stay
    // untouched.
    if (!OwnedItem())
        return;
    const CxShared::ItemConfig* config = UI::Card::ConfigOf(type);
    if (!config)
        return;
    if (Engine::UiText* mana = manaText.Get())
        mana->SetText(std::to_string(config->mana));
    if (levelBackImageMap)
        SetImage(levelBackImage, levelBackImageMap->GetValue(config->rarityType));
    UpdateData(type);
}

void DeckSelectionCardInfoSetter::UpdateData(WeaponType type) {
    // The handler's update event reaches every card with the kind that changed, so each face drops
    // the updates meant for others.
    if (type != _type)
        return;
    // The record may have been replaced since the face was set: the owned item is read again.
    const CxShared::Item* card = OwnedItem();
    if (!card)
        return;
    if (Engine::LocalizedLabel* level = levelText.Get())
        level->SetParam("LEVEL", std::to_string(card->level));
    // When no required amount is available, the indicator, count and bar stay as they were, while
    // the level and the badges are still refreshed. With 15 cards of 20 the text is "15/20" and
    // the bar 0.75; the indicator turns on from 20.
    if (const auto required = UI::Card::RequiredCards(*card, kSection)) {
        if (Engine::GameObject* ready = readyToUpgradeIndicator.Get())
            ready->SetActive(card->cardAmount >= *required);
        if (Engine::UiText* count = cardAmountText.Get())
            count->SetText(std::to_string(card->cardAmount) + "/" + std::to_string(*required));
        // A table asking for no cards would divide by zero: the bar shows full instead.
        if (Engine::UiImage* fill = cardAmountFill.Get())
            fill->SetFillAmount(
                *required > 0 ? static_cast<float>(card->cardAmount) / static_cast<float>(*required) : 1.0f);
    }
    badges_->InitNewCard(type);
    badges_->InitUpgrade(type);
}

void DeckSelectionCardInfoSetter::SetHarborBoost(WeaponType type) {
    // None leaves the face as it was. For other kinds this is a shorter form of Set, with the look
    // and the level but no mana, card count, upgrade state or badges.
    if (type == WeaponType::None)
        return;
    SetLook(type);
    const CxShared::Item* card = OwnedItem();
    const CxShared::ItemConfig* config = UI::Card::ConfigOf(type);
    if (!card || !config)
        return;
    if (levelBackImageMap)
        SetImage(levelBackImage, levelBackImageMap->GetValue(config->rarityType));
    if (Engine::LocalizedLabel* level = levelText.Get())
        level->SetParam("LEVEL", std::to_string(card->level));
}

// ---- the card's own canvas

void DeckSelectionCardCanvas::SetCanvas(bool value) {
    if (value) {
        // The canvas is created only once; calling this again with true just takes the sorting
        // order anew.
        if (!_canvas) {
            auto& canvas = GetGameObject().AddComponent<Engine::Canvas>();
            canvas.SetOverrideSorting(true);
            canvas.SetSortingLayer(overlaySortingName);
            // Above the screen from the first frame on; taken again at the end of the frame.
            const Engine::Canvas* menu = _menuCanvas.Get();
            canvas.SetSortingOrder((menu ? menu->SortingOrder() : 0) + 1);
            _canvas = &canvas;
        }
        SetSortingOrder();
        // A nonzero id means subscribed. The check keeps a repeated call from subscribing twice
        // and losing the first id.
        if (!opened_)
            opened_ = Utility::Cache::KCache::PanelOpened.Subscribe(
                [this](UIComponent* panel) { PanelOpened(panel); });
        if (!closed_)
            closed_ = Utility::Cache::KCache::PanelClosed.Subscribe([this] { SetSortingOrder(); });
        return;
    }
    // The engine's pointer events reach every graphic of a canvas, so the canvas is all there is to remove.
    if (Engine::Canvas* canvas = _canvas.Get())
        GetEngine().DestroyImmediate(canvas);
    // With the reference cleared, the next SetCanvas(true) builds a new canvas. There is no
    // sorting order left to maintain, so the panel events are dropped too.
    _canvas = nullptr;
    Unsubscribe();
}

void DeckSelectionCardCanvas::SetSortingOrder() {
    if (!GetGameObject().ActiveInHierarchy() || !IsActiveAndEnabled())
        return;
    // The wait until the end of the frame lets sorting changes made to the menu canvas in this
    // frame take effect first. The reference is passed as a parameter, not captured: parameters
    // are copied into the coroutine's frame, while captures would die with the temporary lambda at
    // the first suspension.
    StartRoutine([](Engine::Ref<DeckSelectionCardCanvas> self) -> Engine::Routine {
        co_await Engine::EndOfFrame{};
        DeckSelectionCardCanvas* card = self.Get();
        if (!card)
            co_return;
        // Both the card and its canvas may have gone during the wait, for instance through
        // NormalMode in the same frame.
        if (Engine::Canvas* own = card->_canvas.Get()) {
            const Engine::Canvas* menu = card->_menuCanvas.Get();
            own->SetSortingOrder((menu ? menu->SortingOrder() : 0) + 1);
        }
    }(Engine::Ref<DeckSelectionCardCanvas>(this)));
}

void DeckSelectionCardCanvas::PanelOpened(UIComponent*) {
    SetSortingOrder();
}

void DeckSelectionCardCanvas::Unsubscribe() {
    if (opened_)
        Utility::Cache::KCache::PanelOpened.Unsubscribe(opened_);
    if (closed_)
        Utility::Cache::KCache::PanelClosed.Unsubscribe(closed_);
    opened_ = closed_ = 0;
}

void DeckSelectionCardCanvas::OnDestroy() {
    Unsubscribe();
}

// ---- the card

void DeckSelectionCard::Awake() {
    if (Engine::Button* b = button.Get())
        b->OnClick.Subscribe([this] { Clicked(); });
}

void DeckSelectionCard::Init(WeaponType item, DeckSelectionCardOptions* options,
                             DeckSelectionHandler* handler, DeckSelectionScrollView* scroll) {
    // This has to come before _handler is replaced, because the ids belong to the old handler's
    // events. It also lets Init be called again for another item.
    Unsubscribe();
    targetItem_ = item;
    _options = options;
    _handler = handler;
    _scroll = scroll;
    if (DeckSelectionCardCanvas* c = canvas.Get())
        c->Init(handler ? handler->Canvas() : nullptr);
    SetLockState();
    DeckSelectionCardInfoSetter* face = infoSetter.Get();
    if (face)
        face->Set(item);
    if (handler) {
        // The face is a component of its own and may go before the card, so this callback checks a
        // reference. The one below captures this and relies on Unsubscribe being called in
        // OnDestroy.
        Engine::Ref<DeckSelectionCardInfoSetter> faceRef(face);
        itemUpdated_ = handler->OnItemUpdated.Subscribe([faceRef](WeaponType type) {
            if (DeckSelectionCardInfoSetter* f = faceRef.Get())
                f->UpdateData(type);
        });
        useModeChanged_ = handler->OnUseModeChanged.Subscribe([this](bool value) { UseModeChanged(value); });
    }
}

void DeckSelectionCard::SetLockState() {
    if (Engine::Animator* a = animator.Get())
        a->SetBool(kLocked, !Owned(targetItem_));
}

void DeckSelectionCard::OnEnable() {
    // A card that has no item yet has no ownership to show.
    if (targetItem_ != WeaponType::None)
        SetLockState();
}

void DeckSelectionCard::Clicked() {
    if (DeckSelectionHandler* h = _handler.Get())
        h->CardClicked(targetItem_);
}

void DeckSelectionCard::Select() {
    DeckSelectionCardOptions* options = _options.Get();
    // A card that is not owned cannot be selected: it opens the information panel and keeps its
    // state, canvas and scroll flag.
    if (!Owned(targetItem_)) {
        if (options)
            options->OpenInfoPanel(targetItem_);
        return;
    }
    // Update does the scrolling over the following frames and clears the flag when the card is
    // close enough.
    _scrollToThis = true;
    ShineMode();
    if (options)
        options->Show(*this);
}

void DeckSelectionCard::ShineMode() {
    if (!CheckAndSetState(DeckSelectionElementState::Shining))
        return;
    if (DeckSelectionCardCanvas* c = canvas.Get())
        c->SetCanvas(true);
    if (Engine::Animator* a = animator.Get())
        a->SetBool(kSelected, true);
}

void DeckSelectionCard::NormalMode() {
    // Leaving the shining or using mode takes the card back into the screen's own drawing order
    // and stops a wobble that may still run.
    if (!CheckAndSetState(DeckSelectionElementState::Normal))
        return;
    if (DeckSelectionCardCanvas* c = canvas.Get())
        c->SetCanvas(false);
    if (Engine::Animator* a = animator.Get()) {
        a->SetBool(kSelected, false);
        a->SetBool(kShake, false);
    }
}

void DeckSelectionCard::UseMode() {
    // The canvas is not touched here, so a card that was shining stays above the screen until
    // NormalMode removes it.
    if (!CheckAndSetState(DeckSelectionElementState::Using))
        return;
    if (DeckSelectionCardOptions* options = _options.Get())
        options->Hide();
    if (Engine::Animator* a = animator.Get())
        a->SetTrigger(kUse);
}

void DeckSelectionCard::Deselect() {
    NormalMode();
    // The scroll flag and the options are reset even if the card was already in normal mode and
    // the call above did nothing.
    _scrollToThis = false;
    if (DeckSelectionCardOptions* options = _options.Get())
        options->Hide();
}

bool DeckSelectionCard::CheckAndSetState(DeckSelectionElementState target) {
    // The result tells the caller whether the mode really changed, so animator triggers and canvas
    // changes run once per change.
    if (_state == target)
        return false;
    _state = target;
    return true;
}

void DeckSelectionCard::UseModeChanged(bool value) {
    Engine::Animator* a = animator.Get();
    if (!a)
        return;
    // Leaving the use mode resets every card, in the deck or not, because the deck may have
    // changed since the wobble began. The speed goes back to 1, since it applies to the whole
    // animator and not just to the wobble.
    if (!value) {
        a->SetBool(kShake, false);
        a->SetSpeed(1);
        return;
    }
    if (PlayerProfileEx::HasItemInDeck(DeckSelectionProfile::Deck(), targetItem_)) {
        // The deck cards wobble out of step: a fresh, unseeded speed for each.
        static thread_local std::mt19937 generator{std::random_device{}()};
        a->SetBool(kShake, true);
        a->SetSpeed(std::uniform_real_distribution<float>(0.8f, 1.2f)(generator));
    }
}

void DeckSelectionCard::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

void DeckSelectionCard::Unsubscribe() {
    // If the handler is gone, its events went with it, and only the ids have to be cleared. Zero
    // ids make a second call harmless.
    if (DeckSelectionHandler* h = _handler.Get()) {
        if (itemUpdated_)
            h->OnItemUpdated.Unsubscribe(itemUpdated_);
        if (useModeChanged_)
            h->OnUseModeChanged.Unsubscribe(useModeChanged_);
    }
    itemUpdated_ = useModeChanged_ = 0;
}

void DeckSelectionCard::OnDestroy() {
    Unsubscribe();
}

void DeckSelectionCard::Update() {
    if (!_scrollToThis)
        return;
    DeckSelectionScrollView* scroll = _scroll.Get();
    Engine::ScrollRect* area = scroll ? scroll->ScrollRect() : nullptr;
    Engine::RectTransform* content = area ? area->Content() : nullptr;
    if (!content)
        return;
    const Engine::Transform& contentTransform = content->GetTransform();
    float d = 0;
    Engine::Vec3 target{};
    if (PlayerProfileEx::HasItemInDeck(DeckSelectionProfile::Deck(), targetItem_)) {
        // For a card in the deck the value only gives a direction: its size equals the range, so
        // the nearness test below does not stop the scroll, which ends once the normalized
        // position exceeds 0.99. The target stays the zero vector.
        d = -selectionRange;
    } else {
        // For a card in the grid, d is how far the content must move to bring the card level with
        // the scroll area's position. With the area at y = 5 and the card at y = 2, the content
        // has to rise by 3.
        d = area->GetTransform().Position().y - GetTransform().Position().y;
        target = contentTransform.Position() + Engine::Vec3{0, d, 0};
    }
    const float normalized = area->NormalizedPosition().y;
    // Scrolling ends at either end of the list, when the content can go no further in the wanted
    // direction, or when the card is within selectionRange. Without the first two tests a card
    // near an end could hold the list there for good.
    if ((d < 0 && normalized > 0.99f) || (d > 0 && normalized < 0) || std::fabs(d) < selectionRange) {
        _scrollToThis = false;
        return;
    }
    // Each frame covers a share of the distance that is left, so the move slows down as it nears
    // the target. An elasticity of 0.1 at 60 frames a second gives 0.1 * 100 / 60, about 0.17.
    float t = area->elasticity * 100.0f * GetEngine().Time().DeltaTime();
    // After a long frame the share could exceed 1 and carry the content past the target, so it is
    // limited to the full distance.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    MoveByWorldOffset(*content, (target - contentTransform.Position()) * t);
}

}  // namespace Korvane::CxClient::DeckSelectionV2
