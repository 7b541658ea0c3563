#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "client/app/analytics/AnalyticsClients.h"
#include "client/app/analytics/IAnalyticEvent.h"
#include "engine/assets/DataAsset.h"
#include "engine/async/Task.h"
#include "engine/core/Log.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

// The handlers of one analytics adapter by the record type they take, built once when the adapter
// is activated. Handlers are registered explicitly, each under its method's name.
class AnalyticHandlerMap {
public:
    using Handler = std::function<void(const void* record)>;

    AnalyticHandlerMap() = default;
    AnalyticHandlerMap(std::string adapterName, Engine::EngineLog* log)
        : adapter_(std::move(adapterName)), log_(log) {}

    // Maps the record type T to the handler. A T that is not a proper record (not derived from
    // IAnalyticEvent, or the marker itself) is reported and mapped all the same; a second handler
    // for one record type is a programming error and fails the map.
    template <class T, class Adapter>
    void Add(std::string_view method, Adapter& adapter, void (Adapter::*handler)(const T&)) {
        if constexpr (!std::derived_from<T, IAnalyticEvent> || std::same_as<T, IAnalyticEvent>) {
            if (log_) {
                log_->Error("The type of first parameter of " + adapter_ + "." + std::string(method) +
                            " isn't derived from IAnalyticEvent");
            }
        }
        Handler call = [&adapter, handler](const void* record) {
            (adapter.*handler)(*static_cast<const T*>(record));
        };
        if (!handlers_.emplace(std::type_index(typeid(T)), std::move(call)).second)
            throw std::logic_error("Two analytics handlers for one record type in " + adapter_ + "." +
                                   std::string(method));
    }

    const Handler* Find(std::type_index type) const {
        auto it = handlers_.find(type);
        return it == handlers_.end() ? nullptr : &it->second;
    }
    bool Empty() const { return handlers_.empty(); }
    std::size_t Size() const { return handlers_.size(); }

private:
    std::string adapter_;
    Engine::EngineLog* log_ = nullptr;
    std::map<std::type_index, Handler> handlers_;
};

// An analytics adapter: an authored asset that translates event records into calls on its
// analytics client. Until it is activated its map is empty and it ignores every record.
class SOAnalytic : public Engine::DataAsset {
public:
    void Read(const nlohmann::json& fields) override;

    // Runs when the asset is loaded and enabled; a failure ends the activation and keeps the map
    // built so far.
    Engine::Task<void> Activate(Engine::GameEngine& engine, const Analytics::AnalyticsClients& clients);
    // Runs when the asset is disabled or unloaded.
    Engine::Task<void> Deactivate(Engine::GameEngine& engine);

    // Runs the handler declared for the record type T (the type named by the call), if any.
    template <class T>
    void SendEvent(const T& data) const {
        if (const AnalyticHandlerMap::Handler* handler = map_.Find(typeid(T)))
            (*handler)(&data);
    }
    bool HasHandlers() const { return !map_.Empty(); }
    const AnalyticHandlerMap& Handlers() const { return map_; }
    virtual std::string_view TypeName() const = 0;

protected:
    // The activation step of the adapter; the base builds the handler map.
    virtual Engine::Task<void> OnActivated(Engine::GameEngine& engine,
                                           const Analytics::AnalyticsClients& clients);
    virtual Engine::Task<void> OnDeactivated(Engine::GameEngine& engine);
    // This adapter's handlers; the base has none.
    virtual AnalyticHandlerMap CreateMethodMap(Engine::EngineLog& log);
    void BuildMap(Engine::EngineLog& log) { map_ = CreateMethodMap(log); }

private:
    AnalyticHandlerMap map_;
};

}  // namespace Korvane::CxClient
