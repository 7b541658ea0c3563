#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient::UI::MainMenu {

// The back key on the menu with no stacked screen open: the first press shows a toast, a second
// press within 3 s quits the application.
class MainMenuQuitApplication : public Engine::Component {
public:
    std::string exitMessage;  // localization term of the toast

    void PanelOpened();
    void PanelClosed();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void _ShowAndroidToastMessage(const std::string& message);

    int _panelCounts = 0;
    float _backTapTimer = 0;
    Engine::SubscriptionId opened_ = 0, closed_ = 0;
};

}  // namespace Korvane::CxClient::UI::MainMenu
