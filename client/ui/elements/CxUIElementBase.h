#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene2d/RendererComponent.h"
#include "engine/ui/Canvas.h"

namespace Korvane::CxClient::UI {

// The base of every pooled UI element. It keeps the element's own canvas and its nested canvases
// and renderers sorted by their authored orders, so that the element manager puts the whole element
// on a layer and an order with two calls; closing goes through the manager, which may wait for the
// element (an exit animation) before it hides it. Hiding is the close.
//
// The lifecycle handlers are the engine's: the set-up when created runs on Awake, the handler when
// shown on OnEnable and the handler when hidden on OnDisable.
class CxUIElementBase : public Engine::Component {
public:
    // Asks the element manager to close this element; it does not hide the element itself.
    void Close(bool closeImmediately = false);
    // Close(false): a ready-made button action that closes after the wait.
    void CloseGracefully() { Close(false); }
    // Completes when the element may be hidden; the base completes at once.
    virtual Engine::Task<void> WaitUntilClosed();

    // Puts the own canvas, the child canvases and the renderers on the layer.
    void SetSortingLayer(const std::string& sortingLayer);
    // The own canvas gets the order; the lowest child canvas and the lowest renderer get order + 1,
    // the others keep their spacing above them.
    void SetOrderInLayer(int orderInLayer);
    // Collects and sorts the child canvases and the renderers; run by the set-up when created.
    void UpdateCanvasSortingLayers();

    // Raised with the element when it is hidden; every subscriber is dropped after each raise.
    Engine::Event<CxUIElementBase&> OnClosed;

    // The element's own root canvas (null when its template has none).
    Engine::Canvas* OwnCanvas() const { return rootCanvas_.Get(); }
    const std::vector<Engine::Ref<Engine::Canvas>>& ChildCanvases() const { return _childCanvases; }
    const std::vector<Engine::Ref<Engine::RendererComponent>>& ChildRenderers() const {
        return _childRenderers;
    }
    bool IsFirstOpen() const { return _isFirstOpen; }

    // The element type's name (the key of its template), set by the manager when it pools it.
    const std::string& ElementTypeName() const { return elementTypeName_; }
    void SetElementTypeName(std::string name) { elementTypeName_ = std::move(name); }

protected:
    virtual void OnCreated();
    virtual void OnShown();
    virtual void OnHidden();

    void Awake() final { OnCreated(); }
    void OnEnable() final { OnShown(); }
    void OnDisable() final { OnHidden(); }

    bool _isFirstOpen = true;

private:
    Engine::Ref<Engine::Canvas> rootCanvas_;
    std::vector<Engine::Ref<Engine::Canvas>> _childCanvases;
    std::vector<Engine::Ref<Engine::RendererComponent>> _childRenderers;
    std::string elementTypeName_;
};

// The kinds. The manager decides an element's sorting layer and order in layer from its kind.
class AlertBase : public CxUIElementBase {};
class DialogBase : public CxUIElementBase {};
class PanelBase : public CxUIElementBase {};
class PointerBase : public CxUIElementBase {
protected:
    // The object of the moving pointer graphic.
    Engine::Ref<Engine::GameObject> _pointerTransform;
};

}  // namespace Korvane::CxClient::UI
