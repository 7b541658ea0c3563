#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "client/app/IGameService.h"
#include "client/app/analytics/AnalyticsClients.h"
#include "client/app/analytics/AnalyticsServiceEvents.h"

namespace Korvane::CxClient::Analytics {

// The application service of the manager path: it keeps the analytics services grouped by the
// interfaces they implement and forwards every call to each service of the matching interface,
// in registration order.
class AnalyticsManager final : public IGameService,
                               public IInit,
                               public IEventConsumeGem,
                               public IEventConsumeCoin,
                               public IEventSetRecording,
                               public IEventTutorial,
                               public IEventItemUsage {
public:
    // The design-event client of the one service registered at start.
    explicit AnalyticsManager(IDesignEventClient& designEvents) : designEvents_(designEvents) {}

    // Registers the design-event service and initialises analytics; completes at once.
    Engine::Task<void> Run() override;
    void Shutdown() override {}

    void InitAnalytics() override;
    void ConsumeGem(int amount) override;
    void ConsumeCoin(int amount) override;
    void SetRecording(bool set) override;
    void TutorialStep(int stepIndex, const std::string& stepKey, StepType stepType,
                      std::int64_t diffFromPreviousStep) override;
    void ItemUsage(int arenaIndex, const std::string& itemName, BattleResult usageType) override;

    void RegisterAnalyticsService(std::unique_ptr<IAnalyticsServiceEvent> service);

    // The services registered under T, in order (a new list; empty when there are none).
    template <class T>
    std::vector<T*> GetServiceList() const {
        std::vector<T*> list;
        if (auto it = analytics_.find(typeid(T)); it != analytics_.end()) {
            for (IAnalyticsServiceEvent* s : it->second)
                list.push_back(dynamic_cast<T*>(s));
        }
        return list;
    }
    // The first registered service that implements T, or null.
    template <class T>
    T* GetService() const {
        for (const auto& s : serviceList_) {
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        }
        return nullptr;
    }

private:
    template <class T>
    void AddAnalyticsService(T& service) {
        analytics_[typeid(T)].push_back(&service);
    }
    template <class T>
    void AddIfImplemented(IAnalyticsServiceEvent& service) {
        if (auto* t = dynamic_cast<T*>(&service))
            AddAnalyticsService<T>(*t);
    }

    IDesignEventClient& designEvents_;
    std::map<std::type_index, std::vector<IAnalyticsServiceEvent*>> analytics_;
    std::vector<std::unique_ptr<IAnalyticsServiceEvent>> serviceList_;
};

}  // namespace Korvane::CxClient::Analytics
