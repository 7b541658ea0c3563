#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "client/app/GameServiceList.h"
#include "client/app/IGameService.h"
#include "client/app/UIElementContainer.h"
#include "engine/async/Future.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {

namespace Analytics {
class AnalyticsManager;
}
class GraphicController;
class SOSceneTransition;

// The connection's network-state bus as the root object uses it: its RetryLogin message.
class IRetryLoginSource {
public:
    using Listener = std::function<void(std::string_view senderName)>;
    virtual ~IRetryLoginSource() = default;
    // Subscribes with priority 0; the token unsubscribes.
    virtual std::uint64_t SubscribeRetryLogin(Listener listener) = 0;
    virtual void UnsubscribeRetryLogin(std::uint64_t token) = 0;
};

// The battle model's flag that a battle runs on a live connection.
class IBattleConnectionFlag {
public:
    virtual ~IBattleConnectionFlag() = default;
    virtual bool InBattleAndConnected() const = 0;
    virtual void ClearInBattleAndConnected() = 0;
};

// What the scene gives the root object besides its services.
struct GameControllerLinks {
    SOSceneTransition* sceneTransition = nullptr;  // restarts the game; null: the switcher asset, if any
    IRetryLoginSource* retryLogin = nullptr;       // null: no connection to listen to
    IBattleConnectionFlag* battle = nullptr;       // null: never in a battle
};

// The application's root object. The first one created becomes the instance, survives every scene
// load, registers the services of its list in order and starts them one after another, logging
// "RUN: " and each key type. A restart stops them in reverse order, destroys the root and reloads
// the first scene, where a new root starts afresh. A lost connection outside a battle shows the
// connect-error dialog, whose button restarts.
class GameController final : public Engine::Component {
public:
    enum class InitializeState { Started = 0, Completed = 1, Restarting = 2 };

    explicit GameController(GameServiceList services, GameControllerLinks links = {})
        : list_(std::move(services)), links_(links) {}

    // The live root object, or null.
    static GameController* Instance() { return instance_.Get(); }
    static InitializeState GameInitializeState() { return state_; }
    // A new run in the same process (a second engine, a test) starts from Started again.
    static void ResetInitializeState() { state_ = InitializeState::Started; }

    // The service registered under T. Without a live root object, or for a type never registered,
    // the lookup fails (std::logic_error, std::out_of_range).
    template <class T>
    static T& GetService() {
        GameController* root = Instance();
        if (!root)
            throw std::logic_error("There is no root object to ask for " + ServiceTypeName(typeid(T)));
        return *static_cast<T*>(root->Find(typeid(T), true));
    }
    // The service registered under T, or null when there is no root or no such service.
    template <class T>
    static T* TryGetService() {
        GameController* root = Instance();
        return root ? static_cast<T*>(root->Find(typeid(T), false)) : nullptr;
    }
    static IUIElementContainer& UIElementManager() { return GetService<IUIElementContainer>(); }
    static Analytics::AnalyticsManager& AnalyticsManager();
    static CxClient::GraphicController& GraphicController();

    void RestartApplication();
    // The listener of the connection's RetryLogin message.
    void NetworkHandler_OnDisconnected(std::string_view senderName);

    // The creation task (registry and start-up); invalid for an inert second root.
    const Engine::Future<void>& Creation() const { return creation_; }
    // Registered services in registration order.
    const std::vector<RegisteredService>& Services() const { return services_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<void> Create();
    Engine::Task<void> StartApplication();
    void* Find(std::type_index key, bool required) const;
    void Unsubscribe();

    static inline Engine::Ref<GameController> instance_;
    static inline InitializeState state_ = InitializeState::Started;

    GameServiceList list_;
    GameControllerLinks links_;
    std::vector<RegisteredService> services_;
    Engine::Future<void> creation_;
    std::uint64_t retryLoginToken_ = 0;
    bool subscribed_ = false;
    bool inert_ = false;
};

}  // namespace Korvane::CxClient
