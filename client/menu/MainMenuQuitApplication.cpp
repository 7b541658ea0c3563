/*
 * Quits the application on a double press of the back key while no panel is counted as open. The
 * panel events keep the count, and Update runs the timer and reads the key.
 */
#include "client/menu/MainMenuQuitApplication.h"

#include "client/app/cache/KCache.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/Toasts.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::UI::MainMenu {

using Utility::Cache::KCache;

void MainMenuQuitApplication::OnEnable() {
    // Counting restarts here, as panel events are not heard while the component is disabled.
    _panelCounts = 0;
    opened_ = KCache::PanelOpened.Subscribe([this](UIComponent*) { PanelOpened(); });
    closed_ = KCache::PanelClosed.Subscribe([this] { PanelClosed(); });
}

void MainMenuQuitApplication::OnDisable() {
    KCache::PanelOpened.Unsubscribe(opened_);
    KCache::PanelClosed.Unsubscribe(closed_);
}

void MainMenuQuitApplication::PanelOpened() {
    ++_panelCounts;
}
void MainMenuQuitApplication::PanelClosed() {
    --_panelCounts;
}

void MainMenuQuitApplication::Update() {
    // The timer runs down before the early return, so an armed quit also expires while a panel is
    // open.
    _backTapTimer -= GetEngine().Time().DeltaTime();
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    // A new press only: a key still held in the frames after the toast must not quit.
    if (presentation == nullptr || !presentation->GetInput().GetKeyDown(Engine::Key::Escape) ||
        _panelCounts > 0)
        return;
    if (_backTapTimer < 0) {
        _ShowAndroidToastMessage(presentation->Texts().Get(exitMessage));
        // Arms the quit: a press 2 s later finds about 1 left and quits, one 4 s later finds about
        // -1 and shows the toast again.
        _backTapTimer = 3;
    } else {
        GetEngine().Quit();
    }
}

void MainMenuQuitApplication::_ShowAndroidToastMessage(const std::string& message) {
    if (Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine()))
        presentation->Toasts().Show(message);
}

}  // namespace Korvane::CxClient::UI::MainMenu
