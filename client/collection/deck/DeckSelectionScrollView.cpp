/*
 * Settles the deck screen's list at one of two resting positions, measured by GetState as a
 * fraction of the way from TopOffset to SpaceSize. In frames without touches, Update first follows
 * a pending request to go to the cards, then picks an end from where the list is and where it last
 * rested, and MoveTowards covers part of the distance. Separately, SetListSize starts a routine
 * that fits the grid's height to its active cards once the layout is on again.
 */
#include "client/collection/deck/DeckSelectionScrollView.h"

#include <algorithm>
#include <cmath>

#include "client/collection/deck/DeckSelectionHandler.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace Korvane::CxClient::DeckSelectionV2 {

float DeckSelectionScrollView::SpaceSize() const {
    const Engine::RectTransform* space = spaceBeforeList.Get();
    return space ? space->Size().y : 0.0f;
}

float DeckSelectionScrollView::TopOffset() const {
    // The upper offset of a rectangle: its top edge from the anchors' top.
    const Engine::RectTransform* parent = contentParent.Get();
    if (!parent)
        return 0.0f;
    return std::fabs(parent->AnchoredPosition().y + parent->SizeDelta().y * (1.0f - parent->Pivot().y));
}

float DeckSelectionScrollView::GetState() const {
    const Engine::ScrollRect* area = scrollRect.Get();
    const Engine::RectTransform* content = area ? area->Content() : nullptr;
    const float span = SpaceSize() - TopOffset();
    if (!content || span == 0.0f)
        return 0.0f;
    // With a top offset of 100 and a space of 600, a content y of 350 gives 0.5. The result is not
    // clamped, so an overscrolled list can give less than 0 or more than 1.
    return (content->AnchoredPosition().y - TopOffset()) / span;
}

float DeckSelectionScrollView::ContentPosition() const {
    const Engine::ScrollRect* area = scrollRect.Get();
    const Engine::RectTransform* content = area ? area->Content() : nullptr;
    return TopOffset() + SpaceSize() - (content ? content->GetTransform().LocalPosition().y : 0.0f);
}

void DeckSelectionScrollView::ScrollToDeck() {
    Engine::ScrollRect* area = scrollRect.Get();
    Engine::RectTransform* content = area ? area->Content() : nullptr;
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    if (!content || !presentation)
        return;
    presentation->Tweens().AnchorPos(*content, {content->AnchoredPosition().x, 0}, kScrollToDeckSeconds);
}

void DeckSelectionScrollView::ScrollToTopOfCardsPanel() {
    Engine::ScrollRect* area = scrollRect.Get();
    Engine::RectTransform* content = area ? area->Content() : nullptr;
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    // Beyond 0.99 Update no longer moves the list, so the small remainder is tweened here. Further
    // away only the flag is set, and Update does the moving.
    if (GetState() > 0.99f && content && presentation) {
        presentation->Tweens().AnchorPos(*content, {content->AnchoredPosition().x, SpaceSize()},
                                         kScrollToTopSeconds);
        return;
    }
    _scrollingToAllCards = true;
}

void DeckSelectionScrollView::OnDragStart() {
    if (DeckSelectionHandler* h = handler.Get())
        h->ScrollStarted();  // outside use mode the selected card is deselected
}

bool DeckSelectionScrollView::LayoutGroupEnabled() const {
    const Engine::GridLayoutGroup* grid = layoutGroup.Get();
    return grid && grid->Enabled();
}

void DeckSelectionScrollView::SetListSize() {
    if (IsActiveAndEnabled())
        StartRoutine(SizeList());
}

Engine::Routine DeckSelectionScrollView::SizeList() {
    co_await Engine::EndOfFrame{};
    // While cards move the layout is off and the grid's children are not where they will rest.
    co_await Engine::WaitUntil{[this] { return LayoutGroupEnabled() || !layoutGroup; }};
    Engine::GridLayoutGroup* grid = layoutGroup.Get();
    if (!grid)
        co_return;
    auto* rect = grid->GetComponent<Engine::RectTransform>();
    if (!rect)
        co_return;
    int active = 0;
    const Engine::GameObject& node = grid->GetGameObject();
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        active += node.ChildAt(i).ActiveSelf() ? 1 : 0;
    const int columns = std::max(1, grid->Columns(*rect));
    // Rounds up: 10 active cards in 4 columns give 13 / 4 = 3 rows. With the extra one and a half
    // cells and a cell height of 200, the height becomes 900.
    const int rows = (active + columns - 1) / columns;
    const float height = std::max((static_cast<float>(rows) + 1.5f) * grid->cellSize.y,
                                  grid->padding.top + grid->padding.bottom);
    // The height beyond the anchors' span is what the size delta holds; the span comes from the
    // parent, since the own size is stale until the next layout.
    const Engine::GameObject* parent = node.Parent();
    const auto* parentRect = parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
    const float span =
        (rect->AnchorMax().y - rect->AnchorMin().y) * (parentRect ? parentRect->Size().y : 0.0f);
    // Under a parent 600 high, with anchors from 0 to 1, the span is 600 and a height of 900 is
    // stored as 300.
    rect->SetSizeDelta({rect->SizeDelta().x, height - span});
}

void DeckSelectionScrollView::Update() {
    Engine::ScrollRect* area = scrollRect.Get();
    if (!area)
        return;
    const bool dragging = area->Dragging();
    if (dragging && !wasDragging_)
        OnDragStart();
    if (!dragging && wasDragging_)
        OnDragEnded();
    wasDragging_ = dragging;

    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    // Comes after the drag checks, because a drag by finger starts while a touch is down and would
    // go unnoticed below this return.
    if (presentation && presentation->GetInput().TouchCount() > 0)
        return;
    const float s = GetState();
    if (s < 0.5f && _scrollingToAllCards) {
        MoveTowards(SpaceSize());
        return;
    }
    _scrollingToAllCards = false;
    if (s > 0.99f || s < 0.01f) {
        // The last rest is updated only at the ends, so it keeps its value while the list travels.
        // An overscrolled 1.6 rounds to 2, which the tests below still take as the card end
        // because they compare with > 0 and < 1.
        _lastState = static_cast<int>(std::nearbyint(s));  // halves to the even neighbour
        return;
    }
    float target = 0;
    // With a threshold of 0.2, a list that last rested at the deck goes on to the cards once past
    // 0.2 and falls back otherwise. One that last rested at the cards returns to the deck once
    // below 0.8.
    if (s > 0.5f)
        target = _lastState > 0 && s < 1.0f - autoScrollSnapThreshold ? TopOffset() : SpaceSize();
    else
        target = _lastState < 1 && s > autoScrollSnapThreshold ? SpaceSize() : TopOffset();
    MoveTowards(target);
}

void DeckSelectionScrollView::MoveTowards(float target) {
    Engine::ScrollRect* area = scrollRect.Get();
    Engine::RectTransform* content = area ? area->Content() : nullptr;
    if (!content)
        return;
    const float y = content->AnchoredPosition().y;
    float t = area->elasticity * static_cast<float>(autoScrollMultiplier) * GetEngine().Time().DeltaTime();
    // The share of the remaining distance covered in this frame: an elasticity of 0.1, a
    // multiplier of 300 and a frame of 0.01 seconds give 0.3. A long frame could exceed 1 and
    // overshoot the target without the clamp.
    t = std::clamp(t, 0.0f, 1.0f);
    content->SetAnchoredPosition({0, y + (target - y) * t});
    // Leftover scroll momentum would otherwise pull the list off the position just set.
    area->SetVelocity({0, 0});
}

}  // namespace Korvane::CxClient::DeckSelectionV2
