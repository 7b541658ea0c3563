/*
 * Gives a screen's canvases and renderers their sorting orders from its place in the stack. Init
 * captures the orders they were built with as offsets, and RefreshOrder adds these to GetOrder,
 * which the subclasses define: by the object's own sibling index, or by the number of siblings for
 * an overlay that keeps to the top slot.
 */
#include "client/ui/screens/UIOrderSetter.h"

#include "client/app/cache/KCache.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient {

Engine::Canvas* UIOrderSetterBase::OwnCanvas() const {
    if (Engine::Canvas* c = canvas_.Get())
        return c;
    return GetComponent<Engine::Canvas>();
}

void UIOrderSetterBase::Init() {
    _renderersOffset.clear();
    for (const auto& r : renderers) {
        // Null entries still push a 0, because offsets are matched by position: renderers first,
        // then canvases. Init is meant for one run per instance; a second would capture orders
        // already raised.
        _renderersOffset.push_back(r ? r->SortingOrder() : 0);
        if (r)
            r->SetSortingLayer(kLayer);
    }
    for (const auto& c : canvases) {
        _renderersOffset.push_back(c ? c->SortingOrder() : 0);
        if (c) {
            c->SetOverrideSorting(true);
            c->SetSortingLayer(kLayer);
        }
    }
    if (Engine::Canvas* own = OwnCanvas()) {
        own->SetOverrideSorting(true);
        own->SetSortingLayer(kLayer);
    }
    RefreshOrder();
}

void UIOrderSetterBase::RefreshOrder() {
    const int n = GetOrder();
    if (Engine::Canvas* own = OwnCanvas())
        own->SetSortingOrder(n);
    // A setter never initialised (placed in a scene) has nothing captured and refreshes its canvas only.
    std::size_t i = 0;
    for (const auto& r : renderers) {
        // Adding to the captured offset rather than to the current order keeps refreshes from
        // piling up: order 20 and offset 3 give 23 each time.
        if (i < _renderersOffset.size() && r)
            r->SetSortingOrder(n + _renderersOffset[i]);
        ++i;
    }
    for (const auto& c : canvases) {
        if (i < _renderersOffset.size() && c)
            c->SetSortingOrder(n + _renderersOffset[i]);
        ++i;
    }
}

void UIOrderSetterBase::SetCanvasesActive(bool value) {
    if (Engine::Canvas* own = OwnCanvas())
        own->SetEnabled(value);
    for (const auto& c : canvases)
        if (c)
            c->SetEnabled(value);
}

int UIOrderSetterNormal::GetOrder() const {
    return offset + GetTransform().GetSiblingIndex() * Multiplier;
}

int UIOrderSetterOverlay::GetOrder() const {
    Engine::GameObject* parent = GetGameObject().Parent();
    const int children = parent ? static_cast<int>(parent->ChildCount()) : 1;
    // Three children give offset + 2 * Multiplier, the slot of the last child; without a parent
    // the result is just the offset.
    return offset + (children - 1) * Multiplier;
}

void UIOrderSetterOverlay::Start() {
    Engine::Ref<UIOrderSetterOverlay> self(this);
    // Opening and closing change the child count, so the order must be worked out again.
    opened_ = Utility::Cache::KCache::PanelOpened.Subscribe([self](UIComponent*) {
        if (UIOrderSetterOverlay* s = self.Get())
            s->RefreshOrder();
    });
    closed_ = Utility::Cache::KCache::PanelClosed.Subscribe([self] {
        if (UIOrderSetterOverlay* s = self.Get())
            s->RefreshOrder();
    });
}

void UIOrderSetterOverlay::OnDestroy() {
    Utility::Cache::KCache::PanelOpened.Unsubscribe(opened_);
    Utility::Cache::KCache::PanelClosed.Unsubscribe(closed_);
}

}  // namespace Korvane::CxClient
