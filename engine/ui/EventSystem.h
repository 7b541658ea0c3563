#pragma once
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

class Presentation;
class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;  // output pixels
    Vec2 delta;     // since the last event of this pointer
    Vec2 pressPosition;
    Vec2 scrollDelta;
    bool dragging = false;
    Ref<GameObject> pointerDown;   // the object whose down handler received the press
    Ref<GameObject> pointerPress;  // the object whose click handler a release over it triggers
    Ref<GameObject> pointerDrag;   // the object that receives the drag
    Ref<GameObject> hit;           // the topmost raycast target under the pointer
};

// Handlers a component implements to receive pointer events. An event goes to the first object,
// from the hit object up through its parents, that has a component with the handler.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Sends the frame's pointer events to the topmost raycast target of the UI: down, up, click (a
// release over the object that got the down, unless a drag began), begin drag, drag and end drag
// (after the pointer moved DragThreshold pixels), and scroll (the mouse wheel, at the mouse).
// Keeps the selected object (the focused input field).
class EventSystem {
public:
    explicit EventSystem(Presentation& presentation) : presentation_(presentation) {}

    void Process(const Input& input);
    // The topmost raycast target at a point of the output, or null.
    GameObject* RaycastTop(Vec2 screen);
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float px) { dragThreshold_ = px; }
    GameObject* Selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    bool IsPointerOverUi(Vec2 screen) { return RaycastTop(screen) != nullptr; }

    // The first component of type H on the object or its ancestors, with the object that has it.
    template <class H>
    static H* FindHandler(GameObject* from, GameObject** owner = nullptr) {
        for (GameObject* o = from; o; o = o->Parent()) {
            for (size_t i = 0; i < o->ComponentCount(); ++i) {
                Component& c = o->ComponentAt(i);
                if (!c.IsActiveAndEnabled())
                    continue;
                if (H* h = dynamic_cast<H*>(&c)) {
                    if (owner)
                        *owner = o;
                    return h;
                }
            }
        }
        return nullptr;
    }

private:
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e, bool cancel);

    Presentation& presentation_;
    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    float dragThreshold_ = 10;
};

}  // namespace Korvane::Engine
