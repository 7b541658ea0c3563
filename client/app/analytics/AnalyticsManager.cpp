/*
 * Owns the registered services and passes each analytics call on to those that implement its
 * interface. Registration files a service in analytics_ once for every listed interface it
 * implements, and each forwarding method walks the list for its own interface. Calls made before
 * any registration find empty lists and do nothing.
 */
#include "client/app/analytics/AnalyticsManager.h"

#include "client/app/analytics/AnalyticsDesignEvents.h"

namespace Korvane::CxClient::Analytics {

Engine::Task<void> AnalyticsManager::Run() {
    // Registration must come first: InitAnalytics reaches only services already listed, so one
    // added later is not initialised by this call.
    RegisterAnalyticsService(std::make_unique<AnalyticsDesignEvents>(designEvents_));
    InitAnalytics();
    co_return;
}

void AnalyticsManager::RegisterAnalyticsService(std::unique_ptr<IAnalyticsServiceEvent> service) {
    // Taken before the move empties the pointer. The service itself stays put when serviceList_
    // grows, so the raw pointers in analytics_ remain valid.
    IAnalyticsServiceEvent& s = *service;
    serviceList_.push_back(std::move(service));
    AddIfImplemented<IInit>(s);
    AddIfImplemented<IEventConsumeGem>(s);
    AddIfImplemented<IEventConsumeCoin>(s);
    AddIfImplemented<IEventSetRecording>(s);
    AddIfImplemented<IEventTutorial>(s);
    AddIfImplemented<IEventItemUsage>(s);
}

void AnalyticsManager::InitAnalytics() {
    for (IInit* s : GetServiceList<IInit>())
        s->InitAnalytics();
}

void AnalyticsManager::ConsumeGem(int amount) {
    for (IEventConsumeGem* s : GetServiceList<IEventConsumeGem>())
        s->ConsumeGem(amount);
}

void AnalyticsManager::ConsumeCoin(int amount) {
    for (IEventConsumeCoin* s : GetServiceList<IEventConsumeCoin>())
        s->ConsumeCoin(amount);
}

void AnalyticsManager::SetRecording(bool set) {
    for (IEventSetRecording* s : GetServiceList<IEventSetRecording>())
        s->SetRecording(set);
}

void AnalyticsManager::TutorialStep(int stepIndex, const std::string& stepKey, StepType stepType,
                                    std::int64_t diffFromPreviousStep) {
    for (IEventTutorial* s : GetServiceList<IEventTutorial>())
        s->TutorialStep(stepIndex, stepKey, stepType, diffFromPreviousStep);
}

void AnalyticsManager::ItemUsage(int arenaIndex, const std::string& itemName, BattleResult usageType) {
    for (IEventItemUsage* s : GetServiceList<IEventItemUsage>())
        s->ItemUsage(arenaIndex, itemName, usageType);
}

}  // namespace Korvane::CxClient::Analytics
