#pragma once
// The client's single connection to the game server (one TCP stream, optionally in TLS, carrying
// length-prefixed frames), its dispatch of received frames on the main thread, its two event buses
// and per-route listeners, and the ping that detects a dead link and starts recovery.
//
// Threads: everything here runs on the main thread, except the connection client's completions and
// the ping time-out's expiry, which run on the connection's own I/O thread (or the injected timer's
// thread) and only hand actions to the main thread through ThreadManager. The one lock besides the
// main-thread queue is the client's write queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/app/EventController.h"
#include "client/net/CxTcpClient.h"
#include "client/net/NetIo.h"
#include "client/net/NetServices.h"
#include "client/net/NetworkMessage.h"
#include "client/net/ResponseHandlers.h"
#include "engine/core/GameEngine.h"
#include "shared/net/Packet.h"
#include "shared/net/PacketRes.h"
#include "shared/net/ServerRoutes.h"

namespace Korvane::CxClient {

using CxShared::Packet;
using CxShared::ServerRoutes;

// A scene component and the fourth application service.
class NetCtrl : public Engine::Component {
public:
    using CxTcpClient = CxClient::CxTcpClient;
    using PacketHandler = std::function<void(const PacketRes&)>;
    // A screen's listener of one route; removed by equality (same target, same operation).
    using RouteListener = KSystem::Events::Delegate<void(const PacketRes&)>;
    using NetworkStateBus = KSystem::Events::EventController<NetworkMessage, EmptyEventArgs>;
    using ServerResponseBus = KSystem::Events::EventController<ServerRoutes, PacketRes>;

    static constexpr int dataBufferSize = static_cast<int>(CxTcpClient::dataBufferSize);

    // Created once per process.
    static NetworkStateBus& EventPublisherNetworkState();
    static ServerResponseBus& EventPublisherServerResponse();

    // The live connection object; set at creation, cleared by Shutdown.
    static inline NetCtrl* instance = nullptr;

    // What the connection needs of the rest of the client (null members: null implementations).
    // Set by the root object before Run.
    void SetServices(NetServices services);
    static void SetResponseHandlers(std::shared_ptr<IResponseHandlers> handlers);
    // The installed route operations (the connection's defaults when none was installed), for
    // code that runs a route's handling without a frame.
    static std::shared_ptr<IResponseHandlers> ResponseHandlers();
    // The running battle as the live connection object was given it (the battle model's own state
    // without one).
    static INetBattle& Battle();

    // The client id from the server's Welcome; written into every outgoing frame.
    std::int32_t myId = 0;
    // The current connection client; a new one for every connect.
    std::shared_ptr<CxTcpClient> tcp;

    // --- service ---
    // Starts the first-ping wait and the connect; completes as soon as the connect has begun.
    Engine::Task<void> Run();
    // Closes the connection and destroys the connection object.
    void Shutdown();

    // --- connection ---
    void ConnectToServer();
    // Main thread. Logs the body (credentials masked) and sends one request frame.
    // `hasTimeout` has no effect.
    static void SendString(std::string_view s, ServerRoutes packetType, bool hasTimeout = false);
    // Puts the payload's byte count in front of the packet and hands it to the current client.
    static void SendTCPData(Packet packet);
    void Disconnect();
    // Drops the clients' Disconnected listeners, then Disconnect.
    void ResetConnection();

    // --- dispatch ---
    static void InitializeClientData();
    static void AddListenerToEvent(ServerRoutes route, RouteListener listener);
    static void RemoveListenerFromEvent(ServerRoutes route, const RouteListener& listener);
    static void CallCustomEvent(ServerRoutes route, const PacketRes& packetRes);
    // The main-thread action of one received frame: route handler, listeners, response bus.
    static void DispatchFrame(const std::vector<std::uint8_t>& payload, KSystem::Events::EventSender sender);
    static bool HasPacketHandler(int route) { return packetHandlers.contains(route); }
    // Drops every screen listener (a fresh process state, for tests).
    static void RemoveAllListeners() { _customEvents.clear(); }

    // --- ping, time-out and recovery ---
    static void SendPing();
    static void StartTimeoutTimer_Ping();
    static void StopTimeoutTimer_Ping(bool sendNextPing);
    static void TryNetworkRecovery();
    // The login page's way out when the server cannot be reached: no recovery (there is no
    // session to recover), Disconnected, then RetryLogin, which shows the connect-error dialog.
    static void ReportLoginConnectError();

    static inline std::shared_ptr<OneShotTimer> _timeoutTimer_Ping;
    static inline double _pingSentTimestamp = 0;
    static inline float _meanPing = 100;
    static inline int _pingCounter = 1;
    static inline bool NetworkRecovery = false;

    // The tagged scene object whose first child is the connection-lost overlay.
    static constexpr std::string_view kConnectionLostTag = "ConnectionLost";
    static constexpr double kFirstPingDelaySeconds = 6.0;
    static constexpr double kNextPingDelaySeconds = 1.0;

    ~NetCtrl() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The session's state and settings as the static operations see them.
    static INetSession& Session();
    static INetAnalytics& Analytics();
    static double PingTimeoutMilliseconds();
    static void SetConnectionLostOverlay(bool visible);
    static void OnPingTimeout(std::uint64_t timer);
    void StartPingWait(double seconds);
    Engine::Routine PingAfter(double seconds);
    void OnWriteFailed(const std::shared_ptr<CxTcpClient>& client, const std::string& message);

    static inline std::map<int, PacketHandler> packetHandlers;
    static inline std::unordered_map<ServerRoutes, std::vector<RouteListener>> _customEvents;
    static inline std::shared_ptr<IResponseHandlers> responseHandlers_;
    // Which arming of the time-out is current; an expiry of an older one does nothing.
    static inline std::uint64_t armedPingTimer_ = 0;

    NetServices services_;
    std::shared_ptr<ITimerFactory> timers_;
    std::unique_ptr<NetIo> io_;
    Engine::RoutineHandle pingRoutine_{};
    bool duplicate_ = false;
};

}  // namespace Korvane::CxClient
