/*
 * Passes the start, the moves and the end of a drag on to subscribers, handing over the pointer
 * position and nothing else of the event data. No position is kept here, so a subscriber that
 * needs the distance dragged has to remember the earlier one itself.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Korvane::CxClient::UI {

// Relays the drags its object receives as events with the pointer's screen position.
class CxEventHandler : public Engine::Component,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    Engine::Event<Engine::Vec2> OnBeginDragEvent;
    Engine::Event<Engine::Vec2> OnDragEvent;
    Engine::Event<Engine::Vec2> OnEndDragEvent;

    void OnBeginDrag(Engine::PointerEventData& e) override { OnBeginDragEvent.Invoke(e.position); }
    void OnDrag(Engine::PointerEventData& e) override { OnDragEvent.Invoke(e.position); }
    void OnEndDrag(Engine::PointerEventData& e) override { OnEndDragEvent.Invoke(e.position); }
};

}  // namespace Korvane::CxClient::UI
