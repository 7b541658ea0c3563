/*
 * Turns the authored list into live adapters in three steps. Read checks the list and stores type
 * and name pairs, Resolve looks them up among the data assets, and Activate starts the found
 * adapters one after another. Activate also stores the main-thread queue that SendEvent posts to,
 * so records are dropped until it has run. Adapters set in code bypass the lookup. A failure in
 * one adapter is logged and the next one still gets its turn.
 */
#include "client/app/analytics/SOAnalyticCollection.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "client/app/analytics/SOAnalyticActivation.h"
#include "client/app/analytics/SOAnalyticAttribution.h"
#include "client/app/analytics/SOAnalyticDesignEvents.h"
#include "client/app/analytics/SOAnalyticInstallStats.h"
#include "client/app/analytics/SOAnalyticLoginEvent.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

namespace {

using Finder = std::function<SOAnalytic*(Engine::DataAssetStore&, std::string_view)>;

// The store's lookup needs the adapter type at compile time; wrapping it in a common function type
// lets a type name read from data choose it at run time.
template <class T>
Finder FinderOf() {
    return [](Engine::DataAssetStore& store, std::string_view name) -> SOAnalytic* {
        return store.Get<T>(name);
    };
}

// The adapter kinds an authored list may name.
const std::map<std::string, Finder, std::less<>>& AdapterKinds() {
    static const std::map<std::string, Finder, std::less<>> kinds = {
        {std::string(SOAnalyticDesignEvents::kAssetType), FinderOf<SOAnalyticDesignEvents>()},
        {std::string(SOAnalyticActivation::kAssetType), FinderOf<SOAnalyticActivation>()},
        {std::string(SOAnalyticLoginEvent::kAssetType), FinderOf<SOAnalyticLoginEvent>()},
        {std::string(SOAnalyticInstallStats::kAssetType), FinderOf<SOAnalyticInstallStats>()},
        {std::string(SOAnalyticAttribution::kAssetType), FinderOf<SOAnalyticAttribution>()},
    };
    return kinds;
}

}  // namespace

void SOAnalyticCollection::Read(const nlohmann::json& fields) {
    entries_.clear();
    const auto list = fields.find("AnalyticsList");
    if (list == fields.end())
        return;
    if (!list->is_array())
        throw std::runtime_error("AnalyticsList is not a list");
    for (const nlohmann::json& item : *list) {
        Entry entry{item.at("type").get<std::string>(), item.at("name").get<std::string>()};
        // Rejecting an unknown type here is what lets Resolve use the result of its own find
        // without testing it.
        if (!AdapterKinds().contains(entry.type))
            throw std::runtime_error("AnalyticsList names an unknown adapter type " + entry.type);
        entries_.push_back(std::move(entry));
    }
}

void SOAnalyticCollection::SetAnalyticsList(std::vector<SOAnalytic*> adapters) {
    // Marking the list as resolved keeps Resolve from appending the authored entries to these
    // adapters.
    adapters_ = std::move(adapters);
    resolved_ = true;
}

void SOAnalyticCollection::Resolve(Engine::GameEngine& engine) {
    if (resolved_)
        return;
    resolved_ = true;
    for (const Entry& entry : entries_) {
        // An entry whose asset is not found is skipped without a message, so the adapter list can
        // be shorter than the authored one.
        if (SOAnalytic* adapter = AdapterKinds().find(entry.type)->second(engine.DataAssets(), entry.name))
            adapters_.push_back(adapter);
    }
}

Engine::Task<void> SOAnalyticCollection::Activate(Engine::GameEngine& engine,
                                                  Analytics::AnalyticsClients clients) {
    Resolve(engine);
    clients_ = std::move(clients);
    log_ = &engine.Log();
    {
        // SendEvent reads queue_ from any thread, hence the lock. It is set before the loop, so
        // records sent while adapters are still starting are posted too.
        std::lock_guard lock(queueMutex_);
        queue_ = engine.MainThreadShared();
    }
    for (SOAnalytic* adapter : adapters_) {
        try {
            co_await adapter->Activate(engine, clients_);
        } catch (const std::exception& error) {
            engine.Log().Error(std::string(adapter->TypeName()) + " activation failed: " + error.what());
        }
    }
}

Engine::Task<void> SOAnalyticCollection::Deactivate(Engine::GameEngine& engine) {
    for (SOAnalytic* adapter : adapters_) {
        try {
            co_await adapter->Deactivate(engine);
        } catch (const std::exception& error) {
            engine.Log().Error(std::string(adapter->TypeName()) + " deactivation failed: " + error.what());
        }
    }
}

void SOAnalyticCollection::ReportFailure(const SOAnalytic& adapter, const std::string& message) {
    if (log_)
        log_->Error(std::string(adapter.TypeName()) + " analytics handler failed: " + message);
}

}  // namespace Korvane::CxClient
