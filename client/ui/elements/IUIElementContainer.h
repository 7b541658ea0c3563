#pragma once

#include <concepts>
#include <string_view>

#include "client/app/UIElementContainer.h"
#include "client/ui/elements/CxUIElementBase.h"
#include "client/ui/elements/WaitingOverlay.h"
#include "engine/async/Task.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::UI {

// The kind of an element, which decides its sorting layer and order in layer.
enum class UIElementKind { None, Dialog, Pointer, Panel, Alert, WaitingOverlay };

// The sorting layers of the element canvas.
inline constexpr std::string_view kLayerDialog = "UIElementDialog";
inline constexpr std::string_view kLayerPointer = "UIElementPointer";
inline constexpr std::string_view kLayerPanel = "UIElementPanel";
inline constexpr std::string_view kLayerAlert = "UIElementAlert";

// The kind of an element instance: tested as dialog, pointer, panel, alert, waiting overlay; the
// last match wins (the kinds are disjoint).
UIElementKind KindOf(const CxUIElementBase& element);

// What the manager needs to know of a requested element type, taken from the type itself.
struct UIElementType {
    std::string_view name;                                         // the type's name: the key of its template
    std::string_view sortingLayer;                                 // from the type's kind
    bool isBase = false;                                           // CxUIElementBase itself
    CxUIElementBase* (*find)(Engine::GameObject& root) = nullptr;  // the type's component on a root
    bool (*is)(const CxUIElementBase& element) = nullptr;          // the element is of the type
};

template <class T>
requires std::derived_from<T, CxUIElementBase> UIElementType ElementTypeOf() {
    UIElementType type;
    if constexpr (std::same_as<T, CxUIElementBase>) {
        type.name = "CxUIElementBase";
        type.isBase = true;
    } else {
        type.name = T::kElementType;
    }
    if constexpr (std::derived_from<T, DialogBase> || std::same_as<T, WaitingOverlay>)
        type.sortingLayer = kLayerDialog;
    else if constexpr (std::derived_from<T, PointerBase>)
        type.sortingLayer = kLayerPointer;
    else if constexpr (std::derived_from<T, PanelBase>)
        type.sortingLayer = kLayerPanel;
    else if constexpr (std::derived_from<T, AlertBase>)
        type.sortingLayer = kLayerAlert;
    type.find = [](Engine::GameObject& root) -> CxUIElementBase* { return root.GetComponent<T>(); };
    type.is = [](const CxUIElementBase& e) {
        const CxUIElementBase* p = &e;
        return dynamic_cast<const T*>(p) != nullptr;
    };
    return type;
}

// The pooled UI element container: one instance per element type, made from the type's template on
// first request and reused from then on. It is also the application's narrow container (text dialog
// and waiting overlay), under which the root object registers it.
class IUIElementContainer : public CxClient::IUIElementContainer {
public:
    // Loads T's template; completes when it has loaded (it is not instantiated).
    template <class T>
    Engine::Task<void> PreloadTemplate() {
        return PreloadTemplate(ElementTypeOf<T>());
    }
    // The one instance of T, shown; null (logged) when T's template has not loaded.
    // reuseOpenedElement has no effect: a pooled instance is always returned.
    template <class T>
    T* GetElement(bool reuseOpenedElement = false, bool setSortingToTop = false) {
        return dynamic_cast<T*>(GetElement(ElementTypeOf<T>(), reuseOpenedElement, setSortingToTop));
    }
    // Pooled, active and not closing.
    template <class T>
    bool IsElementActivated() {
        return IsElementActivated(ElementTypeOf<T>());
    }
    // The panel on top is a T.
    template <class T>
    bool IsPanelOnStackTop() {
        return IsPanelOnStackTop(ElementTypeOf<T>());
    }
    // Destroys T's instance and releases its template.
    template <class T>
    void ReleaseElement() {
        ReleaseElement(ElementTypeOf<T>());
    }
    // Closes the element: at once, or after its WaitUntilClosed.
    virtual void CloseElement(CxUIElementBase& element, bool closeImmediately = false) = 0;

    virtual Engine::Task<void> PreloadTemplate(const UIElementType& type) = 0;
    virtual CxUIElementBase* GetElement(const UIElementType& type, bool reuseOpenedElement,
                                        bool setSortingToTop) = 0;
    virtual bool IsElementActivated(const UIElementType& type) = 0;
    virtual bool IsPanelOnStackTop(const UIElementType& type) = 0;
    virtual void ReleaseElement(const UIElementType& type) = 0;
};

}  // namespace Korvane::CxClient::UI
