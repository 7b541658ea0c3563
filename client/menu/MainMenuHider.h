#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace Korvane::CxClient {
class UIComponent;
class UIComponentContainer;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::UI::MainMenu {

// Switches the menu's own canvases off while a full-screen screen of the stack covers them, and
// back to the flags they had when first hidden once no stacked screen is left. Main thread only.
class MainMenuHider : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Canvas>> menuCanvases;
    Engine::Ref<UIComponentContainer> uiContainer;

    void CheckToHide(UIComponent* panel);
    void Hide();
    void CheckToShowMenu();
    void ShowMainMenu();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopWaitingForClose();

    bool _initialized = false;
    std::vector<bool> _canvasesActiveStatuses;
    Engine::SubscriptionId opened_ = 0, closed_ = 0;
};

}  // namespace Korvane::CxClient::UI::MainMenu
