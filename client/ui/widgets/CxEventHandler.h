#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Korvane::CxClient::UI {

// Relays the drags its object receives: each is written to the engine log with the pointer's
// screen position ("OnBeginDrag: (x, y)", ...) and raised as an event with the pointer event.
class CxEventHandler : public Engine::Component,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    Engine::Event<Engine::PointerEventData&> OnBeginDragEvent;
    Engine::Event<Engine::PointerEventData&> OnDragEvent;
    Engine::Event<Engine::PointerEventData&> OnEndDragEvent;

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
};

}  // namespace Korvane::CxClient::UI
