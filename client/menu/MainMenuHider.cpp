/*
 * Switches the menu's canvases by the panel events of KCache. An opened full-screen panel leads to
 * Hide, which records the enabled flags, turns the canvases off and starts listening for closed
 * panels. A close then runs CheckToShowMenu, which restores the flags through ShowMainMenu and
 * ends that listening when a black screen is the container's last child or the container is gone.
 */
#include "client/menu/MainMenuHider.h"

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/ui/screens/UIComponent.h"

#include <exception>

namespace Korvane::CxClient::UI::MainMenu {

using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "MainMenuHider";
}

void MainMenuHider::OnEnable() {
    opened_ = KCache::PanelOpened.Subscribe([this](UIComponent* panel) { CheckToHide(panel); });
}

void MainMenuHider::OnDisable() {
    KCache::PanelOpened.Unsubscribe(opened_);
    opened_ = 0;
    StopWaitingForClose();
}

void MainMenuHider::StopWaitingForClose() {
    if (closed_ != 0)
        KCache::PanelClosed.Unsubscribe(closed_);
    closed_ = 0;
}

void MainMenuHider::CheckToHide(UIComponent* panel) {
    if (panel != nullptr && panel->FullScreen())
        Hide();
}

void MainMenuHider::Hide() {
    // The flags are taken once, before the first switch-off. Taking them again when a second
    // full-screen panel opens would record the canvases as off, and ShowMainMenu would then leave
    // them off.
    if (!_initialized) {
        _canvasesActiveStatuses.clear();
        // A missing canvas is stored as false, so that index i means the same canvas in both
        // lists.
        for (const auto& canvas : menuCanvases)
            _canvasesActiveStatuses.push_back(canvas && canvas->Enabled());
        _initialized = true;
    }
    for (const auto& canvas : menuCanvases) {
        if (Engine::Canvas* c = canvas.Get())
            c->SetEnabled(false);
    }
    if (closed_ == 0)  // one listener however many full-screen screens open
        closed_ = KCache::PanelClosed.Subscribe([this] { CheckToShowMenu(); });
}

void MainMenuHider::CheckToShowMenu() {
    UIComponentContainer* container = uiContainer.Get();
    if (container == nullptr) {
        Utility::Log::Error("SOMETHING IS WRONG", kSection);
        Utility::Log::Print("UIContainer is null", kSection);
        try {
            ShowMainMenu();
        } catch (const std::exception&) {
            // the menu is shown again as far as it can be
        }
        return;
    }
    Engine::GameObject& root = container->GetGameObject();
    const std::size_t children = root.ChildCount();
    // The count is unsigned, so the test for zero must come first: 0 - 1 would wrap to a huge
    // index.
    if (children > 0 && root.ChildAt(children - 1).GetComponent<UIBlackScreen>() != nullptr)
        ShowMainMenu();
}

void MainMenuHider::ShowMainMenu() {
    // Flags are restored by index, so lists of different length restore nothing; the close
    // listener is dropped either way.
    if (_canvasesActiveStatuses.size() != menuCanvases.size()) {
        Utility::Log::Print("Canvasses or ActiveStatusArray is null too", kSection);
    } else {
        for (std::size_t i = 0; i < menuCanvases.size(); ++i) {
            if (Engine::Canvas* c = menuCanvases[i].Get())
                c->SetEnabled(_canvasesActiveStatuses[i]);
        }
    }
    StopWaitingForClose();
}

}  // namespace Korvane::CxClient::UI::MainMenu
