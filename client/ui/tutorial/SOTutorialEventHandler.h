#pragma once

#include <string>
#include <string_view>

#include "client/app/EventController.h"
#include "client/app/Singletons.h"
#include "client/app/scenes/SceneName.h"
#include "client/app/tutorial/TutorialSubscription.h"
#include "engine/core/Event.h"
#include "shared/model/config/TutorialStep.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

class SOSceneTransition;
class SOAnalyticCollection;

// The guided tutorial's position in the server's step list: whether the player is still in the
// tutorial and at which step; MoveNext finishes the current step (analytics, the save at steps
// marked for it, the announcement of the next step on the bus). The list and the position live in
// the client data cache (KCache::TutorialSteps, the record's currentTutorialStep). Main thread only.
class SOTutorialEventHandler : public SOSingleton<SOTutorialEventHandler> {
public:
    static constexpr std::string_view kAssetType = "SOTutorialEventHandler";
    static constexpr const char* kSection = "Tutorial";

    using SubscriptionName = CxClient::SubscriptionName;

    // "_sceneTransition" and "_analyticCollection": the names of the linked assets (optional).
    void Read(const nlohmann::json& fields) override;

    // Enabling subscribes to the scene switch's loaded event and starts the step clock; disabling
    // undoes both.
    void OnEnable(Engine::GameEngine& engine);
    void OnDisable();

    void SetSceneTransition(SOSceneTransition* transition) { _sceneTransition = transition; }
    void SetAnalyticCollection(SOAnalyticCollection* collection) { _analyticCollection = collection; }

    int CurrentTutStep() const;
    bool IsInTutorial() const;
    // The current step; throws when the position is outside the list.
    const CxShared::TutorialStep& GetCurrentStep() const;
    // The following step, or null at the end of the list.
    const CxShared::TutorialStep* GetNextStep() const;
    void MoveNext(KSystem::Events::EventSender sender);
    // A tutorial battle was lost: the position goes back to the step the battle is entered from
    // (nothing is saved: the server holds that step or an earlier one), so it is played again.
    void RestartBattle();
    bool LastBattlePassed() const;

    static std::string GetLocKey(std::string_view stepKey) { return "Tutorial/" + std::string(stepKey); }
    static SubscriptionName CastToSubsName(std::string_view stepKey) {
        return CxClient::CastToSubsName(stepKey);
    }

    void SceneTransitionController_OnSceneChanged(SceneName name);

    // The tutorial bus: (sender, step key, step) of every announced step.
    KSystem::Events::EventController<std::string, CxShared::TutorialStep> EventController;

    float LastFinishedStepTime() const { return _lastFinishedStepUnixTS; }

private:
    float Now() const;
    void Announce(KSystem::Events::EventSender sender);

    Engine::GameEngine* engine_ = nullptr;
    SOSceneTransition* _sceneTransition = nullptr;
    SOAnalyticCollection* _analyticCollection = nullptr;
    std::string sceneTransitionName_, analyticCollectionName_;
    float _lastFinishedStepUnixTS = -1;
    Engine::SubscriptionId loadedSubscription_ = 0;
};

}  // namespace Korvane::CxClient
