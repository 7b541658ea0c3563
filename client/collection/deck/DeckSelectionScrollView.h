#pragma once
// The deck screen's vertical list between its two ends: the deck in view (state 0) and the card
// grid moved up to the top (state 1). It snaps the released list to either end with a hysteresis,
// scrolls to the grid when a card outside the deck is selected, and sizes the grid.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler;

class DeckSelectionScrollView : public Engine::Component {
public:
    static constexpr float kScrollToDeckSeconds = 0.5f, kScrollToTopSeconds = 0.3f;

    Engine::Ref<DeckSelectionHandler> handler;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::RectTransform> spaceBeforeList, contentParent;
    Engine::Ref<Engine::GridLayoutGroup> layoutGroup;
    int autoScrollMultiplier = 300;
    float autoScrollSnapThreshold = 0.2f;

    Engine::ScrollRect* ScrollRect() const { return scrollRect.Get(); }
    float GetState() const;
    float SpaceSize() const;
    float TopOffset() const;
    float ContentPosition() const;

    void ScrollToDeck();
    void ScrollToAllCards() { _scrollingToAllCards = true; }
    void ScrollToTopOfCardsPanel();
    void OnDragStart();
    void OnDragEnded() {}
    void SetListSize();
    bool LayoutGroupEnabled() const;

    bool ScrollingToAllCards() const { return _scrollingToAllCards; }
    int LastState() const { return _lastState; }

protected:
    // The drag start (the scroll area began dragging since the last frame) and the snap, in frames
    // without touches.
    void Update() override;

private:
    Engine::Routine SizeList();
    void MoveTowards(float target);

    bool _scrollingToAllCards = false;
    int _lastState = 0;
    bool wasDragging_ = false;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
