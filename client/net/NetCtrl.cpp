/*
 * Owns the connection's lifetime and its sending side. Awake builds the I/O context and timers,
 * Run starts the ping wait and the connect, and ConnectToServer makes a fresh client whose hooks
 * carry frames and failures from the I/O thread to the main thread. Requests pass from SendString,
 * which checks, logs and builds them, through SendTCPData to the current client's write queue, and
 * a failed send leads into network recovery. The static methods find the live object through
 * `instance` and fall back to default services without it. Teardown releases the client before the
 * I/O context it runs on.
 */
#include "client/net/NetCtrl.h"

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/logstore/LogStoring.h"
#include "client/app/wiring/LinkSlot.h"
#include "client/net/AsioTimerFactory.h"
#include "client/net/BattleNetLink.h"
#include "client/net/CredentialMask.h"
#include "client/net/CredentialTransport.h"
#include "client/net/NetIo.h"
#include "client/net/NetReqHandler.h"
#include "client/net/ThreadManager.h"
#include "engine/scene/GameObject.h"
#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxClient {

using Utility::Log;

namespace {

// The route's name as logs show it; its number when the protocol gives it none.
std::string RouteName(ServerRoutes route) {
    const std::string_view name = CxShared::Serialization::Detail::EnumName(route);
    return name.empty() ? std::to_string(static_cast<int>(route)) : std::string(name);
}

INetSession& NullSession() {
    static INetSession session;
    return session;
}

// Unlike the other two fallbacks this is a BattleNetLink, not the bare interface, so battle calls
// have a working target before any service is installed.
INetBattle& ModelBattle() {
    static BattleNetLink battle;
    return battle;
}

INetAnalytics& NullAnalytics() {
    static INetAnalytics analytics;
    return analytics;
}

// The route table the composition root installs. Without it the connection stays alive on the
// default table and every other route goes to the listeners alone.
Wiring::LinkSlot<IResponseHandlers> routeTableSlot{"net", "IResponseHandlers"};

}  // namespace

// The bus is a function-local static, so subscriptions outlast a NetCtrl object and have to be
// removed explicitly when a connection is given up.
NetCtrl::NetworkStateBus& NetCtrl::EventPublisherNetworkState() {
    static NetworkStateBus bus;
    return bus;
}

NetCtrl::ServerResponseBus& NetCtrl::EventPublisherServerResponse() {
    static ServerResponseBus bus;
    return bus;
}

NetCtrl::~NetCtrl() {
    // A socket must not outlive its I/O context.
    tcp.reset();
    io_.reset();
}

// A second object marks itself duplicate and leaves before creating io_. That null io_ makes
// ConnectToServer return early, and the flag keeps OnDestroy away from the live object's sinks and
// timer.
void NetCtrl::Awake() {
    if (instance != nullptr && instance != this) {
        GetEngine().Log().Error("NetCtrl Instance already exists, destroying object!");
        duplicate_ = true;
        GetEngine().Destroy(&GetGameObject());
        return;
    }
    instance = this;
    // Received frames reach the main thread only through the hand-over; bind it if the root
    // object's component has not yet.
    if (!ThreadManager::IsBound())
        ThreadManager::Bind(GetEngine());
    Command::SetReportSink(&NetReqHandler::CommandReports());
    LoginScene::LogStoring::SetUploadSink(&NetReqHandler::ClientLogs());
    io_ = std::make_unique<NetIo>();
    // The default factory runs on io_'s context, so io_ has to exist first; an injected factory
    // takes precedence.
    timers_ = services_.timers ? services_.timers : std::make_shared<AsioTimerFactory>(io_->Context());
}

void NetCtrl::OnDestroy() {
    if (duplicate_)
        return;
    // Disconnect posts the socket's closing to the I/O context, so it has to come before io_ is
    // released below.
    if (tcp)
        tcp->Disconnect();
    // The time-out and the sinks belong to the live connection object; a newer one keeps its own.
    if (instance == this || instance == nullptr) {
        // After Shutdown, `instance` is already null when this runs, which is why null counts as
        // ownership too.
        if (_timeoutTimer_Ping) {
            _timeoutTimer_Ping->Stop();
            _timeoutTimer_Ping.reset();
        }
        if (Command::ReportSink() == &NetReqHandler::CommandReports())
            Command::SetReportSink(nullptr);
        LoginScene::LogStoring::SetUploadSink(nullptr);
        instance = nullptr;
    }
    tcp.reset();
    timers_.reset();
    io_.reset();
}

// Works on either side of Awake: before it, io_ is null and Awake picks the factory; after it, the
// default factory is rebuilt here.
void NetCtrl::SetServices(NetServices services) {
    services_ = std::move(services);
    if (services_.timers) {
        timers_ = services_.timers;
    } else if (io_) {
        timers_ = std::make_shared<AsioTimerFactory>(io_->Context());
    }
}

// Ownership stays in responseHandlers_, while the slot gets a bare pointer. Passing null empties
// both, and the next ResponseHandlers call creates the defaults without installing them in the
// slot.
void NetCtrl::SetResponseHandlers(std::shared_ptr<IResponseHandlers> handlers) {
    responseHandlers_ = std::move(handlers);
    routeTableSlot.Install(responseHandlers_.get());
}

std::shared_ptr<IResponseHandlers> NetCtrl::ResponseHandlers() {
    if (!responseHandlers_)
        responseHandlers_ = std::make_shared<IResponseHandlers>();
    return responseHandlers_;
}

INetSession& NetCtrl::Session() {
    if (instance != nullptr && instance->services_.session)
        return *instance->services_.session;
    return NullSession();
}

INetBattle& NetCtrl::Battle() {
    if (instance != nullptr && instance->services_.battle)
        return *instance->services_.battle;
    return ModelBattle();
}

INetAnalytics& NetCtrl::Analytics() {
    if (instance != nullptr && instance->services_.analytics)
        return *instance->services_.analytics;
    return NullAnalytics();
}

// The ping wait starts before the connect because a failed connect only logs; the first ping, 6
// seconds later, is what notices it.
Engine::Task<void> NetCtrl::Run() {
    StartPingWait(kFirstPingDelaySeconds);
    ConnectToServer();
    co_return;
}

void NetCtrl::Shutdown() {
    EventPublisherNetworkState().RemoveSubsriptions(NetworkMessage::Disconnected);
    if (_timeoutTimer_Ping) {
        _timeoutTimer_Ping->Stop();
        _timeoutTimer_Ping.reset();
    }
    Disconnect();
    GetEngine().Destroy(&GetGameObject());
    if (instance == this)
        instance = nullptr;
    NetworkRecovery = false;
}

void NetCtrl::ConnectToServer() {
    if (!io_)
        return;  // a duplicate that is destroying itself
    InitializeClientData();
    // The hooks run on the I/O thread and only hand work to the main thread.
    CxTcpClient::Hooks hooks;
    hooks.frameReceived = [](CxTcpClient::Self weak, FrameAssembler::Payload payload) {
        ThreadManager::ExecuteOnMainThread([weak = std::move(weak), payload = std::move(payload)] {
            auto c = weak.lock();
            if (!c)
                return;
            // Counted as handled whatever happens to it, so that reading resumes.
            struct Handled {
                // The destructor runs on each exit from the action, early return or exception
                // included. It gives back exactly what the client added on receipt: for a 100-byte
                // payload, one frame and 100 bytes. Without it the counts would stay high and a
                // paused read might not resume.
                CxTcpClient& client;
                std::size_t bytes;
                ~Handled() { client.FrameHandled(bytes); }
            } handled{*c, payload.size()};
            if (c->IsClosed())
                return;  // a frame of a closed or replaced connection
            DispatchFrame(payload, c.get());
        });
    };
    hooks.authenticationFailed = [](CxTcpClient::Self weak) {
        ThreadManager::ExecuteOnMainThread([weak = std::move(weak)] {
            auto c = weak.lock();
            // A late failure of a replaced client must not send the player back to the login while
            // a newer connection is running.
            if (!c || c->IsClosed() || instance == nullptr || instance->tcp != c)
                return;
            Log::Error("We have a problem in client SSL authentication process", "NetCtrl");
            EventPublisherNetworkState().Notify(&kCxTcpClientSender, NetworkMessage::RetryLogin,
                                                EmptyEventArgs{});
            EventPublisherNetworkState().Notify(&kCxTcpClientSender, NetworkMessage::Disconnected,
                                                EmptyEventArgs{});
        });
    };
    hooks.writeFailed = [](CxTcpClient::Self weak, const std::string& message) {
        ThreadManager::ExecuteOnMainThread([weak = std::move(weak), message] {
            auto c = weak.lock();
            if (c && instance != nullptr && instance->tcp == c)
                instance->OnWriteFailed(c, message);
        });
    };
    // Settings are copied into the client, so later changes apply from the next connect. Assigning
    // tcp just drops this reference to the previous client; closing that one is a separate step.
    tcp = std::make_shared<CxTcpClient>(io_->Context(), GetEngine().Log(), Session().ClientConfig(),
                                        std::move(hooks));

    // Disconnected closes this client.
    std::weak_ptr<CxTcpClient> weak = tcp;
    // The bus holds a weak reference, so a subscription left over from an earlier client neither
    // keeps it alive nor does anything once it is gone.
    EventPublisherNetworkState().Subscribe(
        NetworkMessage::Disconnected,
        NetworkStateBus::Action(tcp.get(),
                                [weak](KSystem::Events::EventSender, const EmptyEventArgs&) {
                                    if (auto c = weak.lock())
                                        c->Disconnect();
                                }),
        0);
    tcp->Connect();
}

void NetCtrl::SendString(std::string_view s, ServerRoutes packetType, bool /*hasTimeout*/) {
    if (instance != nullptr && RefusedInClear(Session().ClientConfig(), packetType)) {
        // The session's credentials never cross a network in clear.
        Log::Error(
            "Not sent: " + RouteName(packetType) + " needs TLS to a server that is not on this machine",
            "NetCtrl");
        return;
    }
    Log::Print(MaskCredentials(packetType, s), "SEND: " + RouteName(packetType), "NetCtrl",
               Utility::Color::White);
    // The payload is the route number, the client id (0 until the server has assigned one), then
    // the text; the byte count goes in front last, once the size is final.
    Packet packet(static_cast<std::int32_t>(packetType));
    packet.Write(instance != nullptr ? instance->myId : 0);
    packet.Write(s);
    SendTCPData(std::move(packet));
}

void NetCtrl::SendTCPData(Packet packet) {
    if (instance == nullptr || !instance->tcp)
        return;  // no connection: dropped
    packet.WriteLength();
    const auto client = instance->tcp;
    std::string error;
    // False means the stream is still connecting or authenticating, and the frame is not queued
    // for later. A closed client returns true, so sending on it drops the frame without starting
    // recovery.
    if (!client->SendData(packet.ToArray(), error)) {
        Log::Error(error, "NetCtrl");
        TryNetworkRecovery();
        Log::Error("Error sending data to server via TCP: " + error, "NetCtrl");
    }
}

// The hook has already checked that the client is current, and the client has emptied its write
// queue, so frames queued behind the failed one are not resent.
void NetCtrl::OnWriteFailed(const std::shared_ptr<CxTcpClient>&, const std::string& message) {
    Log::Error(message, "NetCtrl");
    TryNetworkRecovery();
    Log::Error("Error sending data to server via TCP: " + message, "NetCtrl");
}

// tcp keeps pointing at the closed client, so later sends are dropped quietly until
// ConnectToServer replaces it.
void NetCtrl::Disconnect() {
    if (tcp)
        tcp->Disconnect();
    GetEngine().Log().Log("Disconnected from server.");
}

// Each connect adds a Disconnected subscription; removing them here keeps them from piling up over
// reconnects.
void NetCtrl::ResetConnection() {
    EventPublisherNetworkState().RemoveSubsriptions(NetworkMessage::Disconnected);
    Disconnect();
}

}  // namespace Korvane::CxClient
