/*
 * Moves the cached profile through the cached step list and tells listeners about the step
 * reached. Every query reads the cache afresh, so this object keeps no position of its own, only
 * the linked assets, the scene subscription and the time of the last finished step. MoveNext
 * reports the finished step, raises the position, saves it where marked and then calls Announce. A
 * loaded scene also leads to Announce, so a listener can receive the same step more than once.
 * OnEnable has to run before scene loads are heard.
 */
#include "client/ui/tutorial/SOTutorialEventHandler.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/app/Command.h"
#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/analytics/AnalyticsManager.h"
#include "client/app/analytics/IAnalyticEvent.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/cache/KCache.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/TutorialBattles.h"

namespace Korvane::CxClient {

namespace {

// Falls back to a static empty list, so the returned reference stays valid while the cache holds
// no steps; callers then see a tutorial of length zero.
const std::vector<CxShared::TutorialStep>& Steps() {
    static const std::vector<CxShared::TutorialStep> none;
    const auto& steps = Utility::Cache::KCache::TutorialSteps().Value();
    return steps && steps->steps ? *steps->steps : none;
}

}  // namespace

void SOTutorialEventHandler::Read(const nlohmann::json& fields) {
    sceneTransitionName_ = fields.value("_sceneTransition", std::string());
    analyticCollectionName_ = fields.value("_analyticCollection", std::string());
}

void SOTutorialEventHandler::OnEnable(Engine::GameEngine& engine) {
    engine_ = &engine;
    // A link already set through a setter wins over the configured name, and an empty name means
    // no lookup.
    if (!_sceneTransition && !sceneTransitionName_.empty())
        _sceneTransition = engine.DataAssets().Get<SOSceneTransition>(sceneTransitionName_);
    if (!_analyticCollection && !analyticCollectionName_.empty())
        _analyticCollection = engine.DataAssets().Get<SOAnalyticCollection>(analyticCollectionName_);
    // The zero check keeps a repeated enable from subscribing twice. The handler captures this, so
    // OnDisable must run before the object goes away.
    if (_sceneTransition && loadedSubscription_ == 0)
        loadedSubscription_ = _sceneTransition->OnLoaded.Subscribe(
            [this](SceneName name) { SceneTransitionController_OnSceneChanged(name); });
    _lastFinishedStepUnixTS = Now();
}

void SOTutorialEventHandler::OnDisable() {
    if (_sceneTransition && loadedSubscription_ != 0)
        _sceneTransition->OnLoaded.Unsubscribe(loadedSubscription_);
    loadedSubscription_ = 0;
    _lastFinishedStepUnixTS = 0;
}

float SOTutorialEventHandler::Now() const {
    Engine::GameEngine* engine = engine_ ? engine_ : Engine::GameEngine::Current();
    return engine ? static_cast<float>(engine->Time().RealtimeSinceStartup()) : 0.0f;
}

int SOTutorialEventHandler::CurrentTutStep() const {
    const auto& profile = Utility::Cache::KCache::OurProfile().Value();
    return profile ? profile->currentTutorialStep : 0;
}

// The last step counts as finished: with 10 steps this holds for positions up to 8 and fails at 9.
// The size is cast before 1 is subtracted, so an empty list gives -1 and false instead of wrapping
// round.
bool SOTutorialEventHandler::IsInTutorial() const {
    return CurrentTutStep() < static_cast<int>(Steps().size()) - 1;
}

const CxShared::TutorialStep& SOTutorialEventHandler::GetCurrentStep() const {
    const int index = CurrentTutStep();
    const auto& steps = Steps();
    if (index < 0 || index >= static_cast<int>(steps.size()))
        throw std::out_of_range("The tutorial position " + std::to_string(index) +
                                " is outside the step list");
    return steps[static_cast<std::size_t>(index)];
}

const CxShared::TutorialStep* SOTutorialEventHandler::GetNextStep() const {
    const int next = CurrentTutStep() + 1;
    const auto& steps = Steps();
    return next >= 0 && next < static_cast<int>(steps.size()) ? &steps[static_cast<std::size_t>(next)]
                                                              : nullptr;
}

// With the key at index 12, position 12 gives false and 13 gives true. If the key is not in the
// list, index stays -1 and position 0 already counts as passed.
bool SOTutorialEventHandler::LastBattlePassed() const {
    const auto& steps = Steps();
    int index = -1;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].stepKey && *steps[i].stepKey == "D_Battle3_Intro") {
            index = static_cast<int>(i);
            break;
        }
    return index < CurrentTutStep();
}

void SOTutorialEventHandler::MoveNext(KSystem::Events::EventSender sender) {
    if (!IsInTutorial())
        return;
    const float now = Now();
    // Whole seconds, halves to even (the default rounding mode).
    const std::int64_t elapsed = static_cast<std::int64_t>(std::nearbyint(now - _lastFinishedStepUnixTS));
    const int finishedIndex = CurrentTutStep();
    // Copied before the position moves, because the analytics below describe the step being left.
    const CxShared::TutorialStep finished = GetCurrentStep();
    _lastFinishedStepUnixTS = now;

    const std::string key = finished.stepKey.value_or(std::string());
    if (auto* analytics = GameController::TryGetService<Analytics::AnalyticsManager>())
        analytics->TutorialStep(finishedIndex, key, finished.stepType, elapsed);
    if (_analyticCollection) {
        IAnalyticEvent::TutorialStepEvent event;
        event.StepIndex = finishedIndex;
        event.StepKey = key;
        event.StepType = finished.stepType;
        event.DiffFromPreviousStep = elapsed;
        _analyticCollection->SendEvent(event);
    }

    const auto& profile = Utility::Cache::KCache::OurProfile().Value();
    if (!profile)
        return;
    const int index = ++profile->currentTutorialStep;
    Utility::Log::Print("Move to: " + std::to_string(index), kSection);
    const auto& steps = Steps();
    // The flag belongs to the step just reached, not the finished one. Reaching the last step can
    // still save, but is not announced, since IsInTutorial is false by then.
    if (index < static_cast<int>(steps.size()) && steps[static_cast<std::size_t>(index)].shouldSaved)
        Command::Execute("UpdateTutorialStep", index);
    if (IsInTutorial())
        Announce(sender);
}

// Neither announces the step nor resets the step clock, so the next elapsed time includes the lost
// battle. A negative entry step leaves the position as it is.
void SOTutorialEventHandler::RestartBattle() {
    const auto& profile = Utility::Cache::KCache::OurProfile().Value();
    if (!profile || !IsInTutorial())
        return;
    const int entry = CxShared::TutorialBattles::EntryStep(Steps(), profile->currentTutorialStep);
    if (entry < 0)
        return;
    profile->currentTutorialStep = entry;
    Utility::Log::Print("Battle lost, back to: " + std::to_string(entry), kSection);
}

// An exception from a listener is logged and goes no further, so the caller carries on.
// GetCurrentStep sits outside the try, so a position outside the list still throws to the caller.
void SOTutorialEventHandler::Announce(KSystem::Events::EventSender sender) {
    const CxShared::TutorialStep step = GetCurrentStep();
    try {
        EventController.Notify(sender, step.stepKey.value_or(std::string()), step);
    } catch (const std::exception& e) {
        if (Engine::GameEngine* engine = engine_ ? engine_ : Engine::GameEngine::Current())
            engine->Log().Exception(e);
    }
}

void SOTutorialEventHandler::SceneTransitionController_OnSceneChanged(SceneName) {
    if (IsInTutorial())
        Announce(this);
}

}  // namespace Korvane::CxClient
