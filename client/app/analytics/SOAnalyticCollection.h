#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "client/app/Singletons.h"
#include "client/app/analytics/AnalyticsClients.h"
#include "client/app/analytics/SOAnalytic.h"
#include "engine/assets/DataAsset.h"
#include "engine/async/Task.h"
#include "engine/core/MainThreadQueue.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

// The one way game code reports an analytics fact: SendEvent(record) from any thread. The record
// is offered, on the main thread at the next drain of the main-thread queue, to every adapter of
// AnalyticsList in list order; each runs the handler it declares for the record's type, if any.
class SOAnalyticCollection : public SOSingleton<SOAnalyticCollection> {
public:
    static constexpr std::string_view kAssetType = "SOAnalyticCollection";

    // "AnalyticsList": [{"type": "SOAnalyticDesignEvents", "name": "Default"}, ...]
    void Read(const nlohmann::json& fields) override;

    // Resolves AnalyticsList among the data assets and activates every adapter in list order.
    // Records sent before this have nowhere to go and are dropped.
    Engine::Task<void> Activate(Engine::GameEngine& engine, Analytics::AnalyticsClients clients);
    Engine::Task<void> Deactivate(Engine::GameEngine& engine);

    // Any thread: posts the delivery and returns; no handler runs inside the call.
    template <class T>
    void SendEvent(T data) {
        std::shared_ptr<Engine::MainThreadQueue> queue;
        {
            std::lock_guard lock(queueMutex_);
            queue = queue_.lock();
        }
        if (!queue)
            return;
        queue->Post([this, data = std::move(data)] { Deliver(data); });
    }

    const std::vector<SOAnalytic*>& AnalyticsList() const { return adapters_; }
    // Adapters given in code in place of the authored list (before Activate).
    void SetAnalyticsList(std::vector<SOAnalytic*> adapters);

private:
    struct Entry {
        std::string type;
        std::string name;
    };

    template <class T>
    void Deliver(const T& data) {
        for (SOAnalytic* adapter : adapters_) {
            // A failing handler must not keep the record from the other adapters.
            try {
                adapter->SendEvent(data);
            } catch (const std::exception& error) {
                ReportFailure(*adapter, error.what());
            }
        }
    }
    void ReportFailure(const SOAnalytic& adapter, const std::string& message);
    void Resolve(Engine::GameEngine& engine);

    std::vector<Entry> entries_;
    std::vector<SOAnalytic*> adapters_;
    bool resolved_ = false;
    Analytics::AnalyticsClients clients_;
    Engine::EngineLog* log_ = nullptr;
    std::mutex queueMutex_;
    std::weak_ptr<Engine::MainThreadQueue> queue_;
};

}  // namespace Korvane::CxClient
