/*
 * Turns the frame's pointer events into calls on UI handlers, with one PointerEventData per finger
 * id kept from its down to its up or cancel. Down records which objects own the press, click and
 * drag, and later events go to those objects, wherever the pointer is by then. A move or up
 * without a recorded down is ignored. Wheel scrolling stands apart and goes to the target under
 * the mouse.
 */
#include "engine/ui/EventSystem.h"

#include "engine/presentation/Presentation.h"
#include "engine/presentation/UiTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"

namespace Korvane::Engine {

GameObject* EventSystem::RaycastTop(Vec2 screen) {
    return TopRaycastTarget(CollectUi(presentation_), screen);
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object)
        return;
    // Stored before the callbacks, so a handler that asks Selected() sees the new object, and
    // selecting that object again from there ends at the check above.
    selected_ = Ref<GameObject>(object);
    if (old)
        if (auto* h = FindHandler<ISelectHandler>(old))
            h->OnDeselect();
    if (object)
        if (auto* h = FindHandler<ISelectHandler>(object))
            h->OnSelect();
}

void EventSystem::Process(const Input& input) {
    for (const PointerEvent& e : input.PointerEvents()) {
        switch (e.kind) {
            case PointerEventKind::Down:
                Down(e);
                break;
            case PointerEventKind::Move:
                Move(e);
                break;
            case PointerEventKind::Up:
                Up(e, false);
                break;
            case PointerEventKind::Cancel:
                Up(e, true);
                break;
        }
    }
    Vec2 wheel = input.ScrollDelta();
    if (wheel.x != 0 || wheel.y != 0) {
        PointerEventData data;
        data.position = input.MousePosition();
        data.scrollDelta = wheel;
        if (GameObject* hit = RaycastTop(data.position)) {
            data.hit = Ref<GameObject>(hit);
            if (auto* h = FindHandler<IScrollHandler>(hit))
                h->OnScroll(data);
        }
    }
}

void EventSystem::Down(const PointerEvent& e) {
    PointerEventData& data = pointers_[e.fingerId] = PointerEventData{};
    data.pointerId = e.fingerId;
    data.position = data.pressPosition = e.position;
    GameObject* hit = RaycastTop(e.position);
    data.hit = Ref<GameObject>(hit);
    GameObject* selectable = nullptr;
    if (hit)
        FindHandler<ISelectHandler>(hit, &selectable);
    // A press on nothing, or on something without a select handler, clears the selection. This
    // goes before the down handler, so the old object has had OnDeselect when the press acts.
    SetSelected(selectable);
    if (!hit)
        return;
    GameObject* owner = nullptr;
    if (auto* h = FindHandler<IPointerDownHandler>(hit, &owner)) {
        data.pointerDown = Ref<GameObject>(owner);
        h->OnPointerDown(data);
    }
    owner = nullptr;
    if (FindHandler<IPointerClickHandler>(hit, &owner))
        data.pointerPress = Ref<GameObject>(owner);
    owner = nullptr;
    if (FindHandler<IDragHandler>(hit, &owner))
        data.pointerDrag = Ref<GameObject>(owner);
}

void EventSystem::Move(const PointerEvent& e) {
    auto it = pointers_.find(e.fingerId);
    if (it == pointers_.end())
        return;
    PointerEventData& data = it->second;
    data.delta = e.position - data.position;
    data.position = e.position;
    GameObject* drag = data.pointerDrag.Get();
    if (!drag)
        return;
    // After a press at (100, 100), a move to (106, 108) is 10 pixels away and starts the drag at
    // the default threshold. The same event then also sends OnDrag.
    if (!data.dragging && (e.position - data.pressPosition).Length() >= dragThreshold_) {
        data.dragging = true;
        if (auto* h = FindHandler<IBeginDragHandler>(drag))
            h->OnBeginDrag(data);
    }
    if (data.dragging && data.pointerDrag)
        if (auto* h = FindHandler<IDragHandler>(data.pointerDrag.Get()))
            h->OnDrag(data);
}

void EventSystem::Up(const PointerEvent& e, bool cancel) {
    auto it = pointers_.find(e.fingerId);
    if (it == pointers_.end())
        return;
    PointerEventData data = it->second;
    // The entry is erased before handlers run, and they get a copy; the finger needs a new down to
    // be followed again.
    pointers_.erase(it);
    data.delta = e.position - data.position;
    data.position = e.position;
    if (GameObject* down = data.pointerDown.Get())
        if (auto* h = FindHandler<IPointerUpHandler>(down))
            h->OnPointerUp(data);
    // A cancel has no hit and so no click, but it still sends the up and the end of a drag.
    GameObject* hit = cancel ? nullptr : RaycastTop(e.position);
    data.hit = Ref<GameObject>(hit);
    if (!data.dragging && hit && data.pointerPress) {
        GameObject* owner = nullptr;
        // The release may land on another child of the control: it clicks if the walk up the
        // parents ends at the owner recorded at the press.
        if (auto* h = FindHandler<IPointerClickHandler>(hit, &owner); h && owner == data.pointerPress.Get())
            h->OnPointerClick(data);
    }
    if (data.dragging && data.pointerDrag)
        if (auto* h = FindHandler<IEndDragHandler>(data.pointerDrag.Get()))
            h->OnEndDrag(data);
}

}  // namespace Korvane::Engine
