#pragma once
// What the deck list's scroll state drives besides the list: the slot row (slides up, shrinks and
// fades; mean mana and the deck selector), the filter bar that sticks to the top, and the mini
// deck that fades in once the slot row has gone.

#include <vector>

#include "client/collection/card/CardUI.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler;
class DeckSelectionScrollView;

// One option of the deck selector: option k (its sibling index) stands for deck k of the record.
class DeckSelectionDeckOption : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> selectedIndicator;
    std::vector<Engine::Ref<Engine::UiText>> numbers;

    void Init(DeckSelectionHandler* handler);
    void SetStatus();
    void Clicked();

private:
    Engine::Ref<DeckSelectionHandler> _handler;
};

// "0" for an empty deck, else the mean mana of the deck's cards written "0.0".
std::string MeanManaText(const std::vector<CxShared::WeaponType>& deck);

class DeckSelectionSlotContainer : public Engine::Component {
public:
    Engine::Ref<DeckSelectionHandler> handler;
    Engine::Ref<Engine::UiText> meanMana;
    Engine::Ref<Engine::GameObject> deckOptionsParent;
    Engine::Ref<DeckSelectionScrollView> scrollView;
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::CanvasGroup> mainCanvasGroup;
    Engine::EaseCurve scaleAnimationCurve = Engine::EaseCurve({{0, 1}, {1, 1}});
    float _topOffset = 400;

    void UpdateValues();
    const std::vector<DeckSelectionDeckOption*>& DeckOptions() const { return _deckOptions; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<DeckSelectionDeckOption*> _deckOptions;
    Engine::SubscriptionId dataChanged_ = 0;
    bool subscribed_ = false;
};

class DeckSelectionFilterContainer : public Engine::Component {
public:
    Engine::Ref<DeckSelectionScrollView> scrollView;
    Engine::Ref<Engine::GameObject> selectIndicator;
    Engine::Ref<Engine::RectTransform> rectTransform;

    void SetActive(bool active) { GetGameObject().SetActive(active); }

protected:
    void Awake() override;
    // After the frame's updates: the bar follows the list, then sticks at the top.
    void LateUpdate() override;
};

}  // namespace Korvane::CxClient::DeckSelectionV2

namespace Korvane::CxClient::DeckSelectionV2::MiniDeck {

class DeckSelectionMiniDeck : public Engine::Component {
public:
    Engine::Ref<DeckSelectionScrollView> scrollView;
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::CanvasGroup> mainCanvasGroup;
    Engine::Ref<DeckSelectionHandler> handler;
    Engine::EaseCurve scaleAnimationCurve = Engine::EaseCurve({{0, 1}, {1, 1}});
    Engine::EaseCurve positionAnimationCurve = Engine::EaseCurve({{0, 0}, {1, 0}});

    // A tap on mini-deck slot `index`: to the deck, and the slot's card (if any) is tapped.
    void ItemClicked(int index);

protected:
    void Update() override;
};

class DeckSelectionMiniDeckSlot : public Engine::Component {
public:
    Engine::Ref<DeckSelectionMiniDeck> miniDeck;
    Engine::Ref<UI::Card::CardUI> cardUi;

    void Clicked();
    void Set(const std::vector<CxShared::WeaponType>& deck);
    void SetFromDeckProfile();
    void SetFromProfile();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::SubscriptionId dataChanged_ = 0;
    bool subscribed_ = false;
};

}  // namespace Korvane::CxClient::DeckSelectionV2::MiniDeck
