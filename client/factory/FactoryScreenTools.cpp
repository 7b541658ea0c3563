/*
 * Ends the screen a component belongs to, choosing between the screen's own close and destroying
 * the object when no open screen is on it.
 */
#include "client/factory/FactoryScreenTools.h"

#include "client/ui/screens/UIComponent.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

void CloseScreenOf(Engine::Component& component) {
    UIComponent* screen = component.GetComponent<UIComponent>();
    if (screen && !screen->IsTemplate())
        screen->Close();
    else
        component.GetEngine().Destroy(&component.GetGameObject());
}

}  // namespace Korvane::CxClient
