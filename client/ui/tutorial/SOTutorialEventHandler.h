#pragma once

#include <string>
#include <string_view>

#include "client/app/EventController.h"
#include "client/app/Singletons.h"
#include "client/app/scenes/SceneName.h"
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

    enum class SubscriptionName : int {
        None = -1,
        A_Tower_Deployment = 0,
        A_Tower_TargetSelection = 1,
        A_Unit_Deployment = 2,
        A_Unit_TargetSelection = 3,
        A_Unit_Deployment2 = 4,
        W_Fight_End = 5,
        D_Battle2_Intro = 6,
        A_AskName = 7,
        A_Chest_Click = 8,
        A_Chest_Open = 9,
        A_Deck_Click = 10,
        A_Drag_Weapon = 11,
        A_Drag_Tower = 12,
        A_Back_Click = 13,
        A_Battle_Click = 14,
        A_Weapon_Click = 15,
        A_Weapon_Target_Click = 16,
        A_Victory_Battle = 17,
        A_Drag_Unit = 18,
        A_Tower_Click = 19,
        A_More_Click = 20,
        A_Upgrade_Click = 21,
        A_Close_Click = 22,
        A_Drag_System = 23,
        A_System_Click = 24,
        A_System_Target_Click = 25,
        A_Drag_Tower_2 = 26,
        D_Battle2_Intro_2 = 27,
        D_Battle3_Intro = 28,
        D_Battle3_DeployTower = 29,
        A_Battle3_Tower_Deployment = 30,
        A_Battle3_Tower_TargetSelection = 31,
        D_Battle4_Intro = 32,
        D_Welcome_01 = 33,
        R_Tutorial_Completed = 34
    };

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
    static SubscriptionName CastToSubsName(std::string_view stepKey);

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
