/*
 * Starts the application's services, hands them out by type and tears everything down for a
 * restart. Awake claims the single instance, then Start launches Create, which resolves the whole
 * service list before StartApplication runs the services one by one. The static lookups go through
 * Find on that instance. A retry-login message leads either to clearing the battle flag or to a
 * dialog whose button calls RestartApplication.
 */
#include "client/app/GameController.h"

#include "client/app/Logging.h"
#include "client/app/analytics/AnalyticsManager.h"
#include "client/app/graphics/GraphicController.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

using Korvane::Utility::Log;

Analytics::AnalyticsManager& GameController::AnalyticsManager() {
    return GetService<Analytics::AnalyticsManager>();
}

CxClient::GraphicController& GameController::GraphicController() {
    return GetService<CxClient::GraphicController>();
}

void GameController::Awake() {
    if (Instance() && Instance() != this) {
        inert_ = true;  // a second root does nothing: no registry, no start-up, no subscription
        return;
    }
    instance_ = this;
}

void GameController::Start() {
    if (inert_)
        return;
    GetEngine().DontDestroyOnLoad(GetGameObject());
    creation_ = StartTask(Create());
}

void GameController::OnDestroy() {
    Unsubscribe();
}

Engine::Task<void> GameController::Create() {
    try {
        // The whole list is resolved before any service runs, so a Run can look up services listed
        // after its own. During resolving, only earlier entries can be found.
        services_.clear();
        for (const GameServiceList::Entry& entry : list_.entries_) {
            RegisteredService s = entry.resolve(*this, GetGameObject());
            s.key = entry.key;
            s.keyName = entry.keyName;
            services_.push_back(std::move(s));
        }
        co_await StartApplication();
        // Reached only when every Run has finished; after a failure the state keeps its earlier
        // value, such as Restarting after a restart.
        state_ = InitializeState::Completed;
    } catch (const Engine::OperationCanceledError&) {
        throw;  // the root was destroyed while it started
    } catch (const std::exception& error) {
        Log::Error(std::string("Application start-up failed: ") + error.what(), GetGameObject().Name());
    }
}

Engine::Task<void> GameController::StartApplication() {
    if (links_.retryLogin && !subscribed_) {
        // The listener holds a Ref, so a message that arrives after the root is destroyed does
        // nothing.
        Engine::Ref<GameController> self(this);
        retryLoginToken_ = links_.retryLogin->SubscribeRetryLogin([self](std::string_view sender) {
            if (GameController* root = self.Get())
                root->NetworkHandler_OnDisconnected(sender);
        });
        subscribed_ = true;
    }
    for (const RegisteredService& s : services_) {
        Log::Print(s.keyName, "RUN: ", GetGameObject().Name(), Utility::Color::White);
        // Each service finishes before the next begins. An exception here skips the remaining
        // services and ends in Create.
        co_await s.service->Run();
    }
}

void* GameController::Find(std::type_index key, bool required) const {
    for (const RegisteredService& s : services_) {
        if (s.key != key)
            continue;
        // The entry is still listed but its service is gone, so the stored pointer must not be
        // handed out.
        if (!s.owned && !s.component) {
            if (required)
                throw Engine::MissingObjectError("The service " + s.keyName + " has been destroyed");
            return nullptr;
        }
        // GetService casts this void pointer straight to T, so it must have been stored as a
        // pointer to exactly the key type.
        return s.keyed;
    }
    if (required)
        throw std::out_of_range("No service is registered under " + ServiceTypeName(key));
    return nullptr;
}

// A repeated call does nothing, which matters because a restart unsubscribes and OnDestroy then
// does so again.
void GameController::Unsubscribe() {
    if (subscribed_ && links_.retryLogin)
        links_.retryLogin->UnsubscribeRetryLogin(retryLoginToken_);
    subscribed_ = false;
}

void GameController::RestartApplication() {
    state_ = InitializeState::Restarting;
    Unsubscribe();
    // Reverse order lets a service still use those started before it while it shuts down.
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) {
        if (it->owned || it->component)
            it->service->Shutdown();
    }
    Engine::GameEngine& engine = GetEngine();
    // The scene switcher must take part: it forgets the scene it switched to, which the restart
    // unloads, so its next switch does not try to unload that scene again.
    SOSceneTransition* transition =
        links_.sceneTransition ? links_.sceneTransition : engine.DataAssets().Single<SOSceneTransition>();
    // This object may be gone after this call, so the engine and the transition were put in locals
    // first and no member is used below.
    engine.DestroyImmediate(&GetGameObject());
    if (transition)
        transition->RestartGame();
    else
        engine.Scenes().ReloadFirstScene();
}

void GameController::NetworkHandler_OnDisconnected(std::string_view senderName) {
    Log::Print("Disconnect Sender: " + std::string(senderName), "GameController");
    // The battle flag absorbs one message: it is cleared without a dialog, and the next message
    // shows one unless the flag has been raised again.
    if (links_.battle && links_.battle->InBattleAndConnected()) {
        links_.battle->ClearInBattleAndConnected();
        return;
    }
    IDialogText* dialog = UIElementManager().GetDialogText(true, false);
    if (!dialog)
        return;
    UIDataDialogText data;
    data.LocKeyDialog = "UI/UIE_ConnectError";
    data.IsError = true;
    data.LocKeyFirstBtnTxt = "UI/UIE_Retry";
    Engine::Ref<GameController> self(this);
    // The dialog is closed first because the restart destroys the root; if the root is already
    // gone, the button only closes the dialog.
    data.OnClickFirstBtn = [self, dialog](const std::any&) {
        dialog->Close(true);
        if (GameController* root = self.Get())
            root->RestartApplication();
    };
    dialog->ShowDialog(data);
}

}  // namespace Korvane::CxClient
