/*
 * Gathers an element's canvases and renderers, moves them together to a given layer and order, and
 * signals when the element is hidden. Awake fills the lists through OnCreated, and the two setters
 * work on those lists alone, so a canvas added later needs another UpdateCanvasSortingLayers.
 * Close only asks the manager; OnClosed is raised once the element is really disabled.
 */
#include "client/ui/elements/CxUIElementBase.h"

#include <algorithm>

#include "client/app/GameController.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene2d/RendererComponent.h"
#include "engine/ui/Canvas.h"

namespace Korvane::CxClient::UI {

void CxUIElementBase::Close(bool closeImmediately) {
    // The root object registers the manager under the application's narrow interface; the full
    // interface is the same object.
    auto* container = dynamic_cast<IUIElementContainer*>(&GameController::UIElementManager());
    if (!container)
        throw std::logic_error("The registered element container is not a UI element manager");
    container->CloseElement(*this, closeImmediately);
}

Engine::Task<void> CxUIElementBase::WaitUntilClosed() {
    co_return;
}

void CxUIElementBase::UpdateCanvasSortingLayers() {
    std::vector<Engine::Canvas*> canvases = GetGameObject().GetComponentsInChildren<Engine::Canvas>(true);
    _childCanvases.clear();
    _childRenderers.clear();
    rootCanvas_ = nullptr;
    // The first canvas found is taken as the element's own and leaves the list, so the child shift
    // never touches it.
    if (!canvases.empty()) {
        rootCanvas_ = canvases.front();
        canvases.front()->SetSortingOrder(0);
        canvases.erase(canvases.begin());
    }
    // The sort is stable, so canvases with equal orders stay in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Engine::Canvas* a, const Engine::Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    for (Engine::Canvas* c : canvases) {
        c->SetOverrideSorting(true);
        _childCanvases.emplace_back(c);
    }
    std::vector<Engine::RendererComponent*> renderers =
        GetGameObject().GetComponentsInChildren<Engine::RendererComponent>(true);
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Engine::RendererComponent* a, const Engine::RendererComponent* b) {
                         return a->SortingOrder() < b->SortingOrder();
                     });
    for (Engine::RendererComponent* r : renderers)
        _childRenderers.emplace_back(r);
}

void CxUIElementBase::SetSortingLayer(const std::string& sortingLayer) {
    if (Engine::Canvas* c = rootCanvas_.Get())
        c->SetSortingLayer(sortingLayer);
    // A reference whose target is gone is skipped, here and in the loops below.
    for (const auto& c : _childCanvases)
        if (c)
            c->SetSortingLayer(sortingLayer);
    for (const auto& r : _childRenderers)
        if (r)
            r->SetSortingLayer(sortingLayer);
}

void CxUIElementBase::SetOrderInLayer(int orderInLayer) {
    if (Engine::Canvas* c = rootCanvas_.Get())
        c->SetSortingOrder(orderInLayer);
    // The lists stay sorted, so the first entry is the lowest and the spacing is kept.
    if (!_childCanvases.empty() && _childCanvases.front()) {
        // The shift is taken once, before the loop changes the first entry. With child orders 2
        // and 5 and a requested 10 it is 8, giving 11 and 14.
        const int shift = orderInLayer - _childCanvases.front()->SortingOrder();
        for (const auto& c : _childCanvases)
            if (c)
                c->SetSortingOrder(c->SortingOrder() + shift + 1);
    }
    // Renderers are measured from their own lowest entry, so the lowest renderer and the lowest
    // child canvas both land on the requested order plus 1.
    if (!_childRenderers.empty() && _childRenderers.front()) {
        const int shift = orderInLayer - _childRenderers.front()->SortingOrder();
        for (const auto& r : _childRenderers)
            if (r)
                r->SetSortingOrder(r->SortingOrder() + shift + 1);
    }
}

void CxUIElementBase::OnCreated() {
    UpdateCanvasSortingLayers();
}

void CxUIElementBase::OnShown() {
    _isFirstOpen = false;
}

void CxUIElementBase::OnHidden() {
    // Set before the raise, so subscribers already read IsFirstOpen() as true.
    _isFirstOpen = true;
    OnClosed.Invoke(*this);
    // Clearing keeps listeners of this opening from being called when the pooled element is hidden
    // again.
    OnClosed.Clear();
}

}  // namespace Korvane::CxClient::UI
