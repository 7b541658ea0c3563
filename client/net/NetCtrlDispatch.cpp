// What a received frame does on the main thread: the route's handler, the screens' listeners of
// the route, then the server-response bus, in that fixed order.

#include "client/app/Logging.h"
#include "client/net/NetCtrl.h"
#include "client/net/RepeatedLines.h"
#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxClient {

using Utility::Log;

// Stores the server's client id in the live connection, where SendPing reads it for the next ping
// frame. Without a connection object the packet is ignored.
void IResponseHandlers::WelcomeReceived(const PacketRes& packet) {
    if (NetCtrl::instance != nullptr)
        NetCtrl::instance->myId = packet.Id;
}

// Passing true keeps the ping cycle going: if a time-out is still armed, StopTimeoutTimer_Ping
// disarms it, starts the wait for the next ping and hides the connection-lost overlay. An override
// must do the same, or the time-out runs out on a healthy link.
void IResponseHandlers::PingResponseReceived(const PacketRes&) {
    NetCtrl::StopTimeoutTimer_Ping(true);
}

void NetCtrl::InitializeClientData() {
    if (!responseHandlers_)
        responseHandlers_ = std::make_shared<IResponseHandlers>();
    // Bound to the handler object current now; SetResponseHandlers takes effect at the next connect.
    const std::shared_ptr<IResponseHandlers> h = responseHandlers_;
    using R = ServerRoutes;
    // The lambda holds its own shared_ptr, so the handler object lives as long as the table even
    // if responseHandlers_ is replaced. Calls through these member pointers are virtual, so an
    // override in the session's handlers is what runs.
    auto bind = [h](void (IResponseHandlers::*operation)(const PacketRes&)) {
        return [h, operation](const PacketRes& packet) { ((*h).*operation)(packet); };
    };
    // The assignment replaces the whole table, so calling this again leaves no entry bound to an
    // earlier handler object.
    packetHandlers = {
        {static_cast<int>(R::Welcome), bind(&IResponseHandlers::WelcomeReceived)},
        {static_cast<int>(R::EventPacket), bind(&IResponseHandlers::EventReceived)},
        {static_cast<int>(R::TimePacket), bind(&IResponseHandlers::TimeReceived)},
        {static_cast<int>(R::GetProfile), bind(&IResponseHandlers::ProfileReceived)},
        {static_cast<int>(R::Login), bind(&IResponseHandlers::LoginResponseReceived)},
        {static_cast<int>(R::Register), bind(&IResponseHandlers::RegisterResponseReceived)},
        {static_cast<int>(R::StartBattle), bind(&IResponseHandlers::StartBattleResponse)},
        {static_cast<int>(R::DontStartBattle), bind(&IResponseHandlers::DontStartBattleResponse)},
        {static_cast<int>(R::BattleEnd), bind(&IResponseHandlers::BattleEndResponse)},
        {static_cast<int>(R::ExecuteCommand), bind(&IResponseHandlers::ExecuteCommandResponse)},
        {static_cast<int>(R::GetLeaderBoard), bind(&IResponseHandlers::LeaderboardResponse)},
        {static_cast<int>(R::ValidateBattleResult), bind(&IResponseHandlers::BattleValidationRequest)},
        {static_cast<int>(R::Ping), bind(&IResponseHandlers::PingResponseReceived)},
        {static_cast<int>(R::ExecuteCommandBatch), bind(&IResponseHandlers::ExecuteCommandBatchResponse)},
        {static_cast<int>(R::GetOtherPlayersProfile), bind(&IResponseHandlers::GetOthersPlayerProfile)},
        {static_cast<int>(R::Restart), bind(&IResponseHandlers::RestartClient)},
        {static_cast<int>(R::ReplaceId), bind(&IResponseHandlers::ReplaceId)},
        {static_cast<int>(R::UserNotFound), bind(&IResponseHandlers::UserNotFound)},
        {static_cast<int>(R::ServerCustomMessage), bind(&IResponseHandlers::ServerCustomMessage)},
        {static_cast<int>(R::OpenChest), bind(&IResponseHandlers::OpenChest)},
        {static_cast<int>(R::UnconsumedRewards), bind(&IResponseHandlers::UnconsumedRewardReceived)},
        {static_cast<int>(R::HarborEvent), bind(&IResponseHandlers::HarborEventReceived)},
        {static_cast<int>(R::UpdateChat), bind(&IResponseHandlers::UpdateChatReceived)},
        {static_cast<int>(R::ConsumeReward), bind(&IResponseHandlers::ConsumeRewardReceived)},
        {static_cast<int>(R::HarborUpdateMissionStates),
         bind(&IResponseHandlers::HarborUpdateMissionsReceived)},
        {static_cast<int>(R::BourseConfig), bind(&IResponseHandlers::BourseConfigReceived)},
    };
    // The screens' listeners are kept across reconnects: a screen adds them once while it is shown
    // and still expects them after a recovery.
}

// Duplicates are not checked: a listener added twice to a route is called twice per packet and
// needs two removals.
void NetCtrl::AddListenerToEvent(ServerRoutes route, RouteListener listener) {
    _customEvents[route].push_back(std::move(listener));
}

// Takes away one registration, the most recent equal one. An unknown route or listener changes
// nothing.
void NetCtrl::RemoveListenerFromEvent(ServerRoutes route, const RouteListener& listener) {
    auto it = _customEvents.find(route);
    if (it == _customEvents.end())
        return;
    auto& list = it->second;
    for (auto l = list.rbegin(); l != list.rend(); ++l) {
        if (*l == listener) {
            // A reverse iterator's base() is one place past its element, hence the std::next. With
            // A, B, A and A to remove, the first l has base() 3, std::next(l).base() is index 2,
            // and A, B remain.
            list.erase(std::next(l).base());
            // The erase invalidates l, so the loop must not go on.
            return;
        }
    }
}

void NetCtrl::CallCustomEvent(ServerRoutes route, const PacketRes& packetRes) {
    auto it = _customEvents.find(route);
    if (it == _customEvents.end() || it->second.empty())
        return;
    // A listener may add or remove listeners; this call goes to those present when it began.
    const std::vector<RouteListener> listeners = it->second;
    // A listener removed by an earlier one in this loop is therefore still called for this packet,
    // and one added now waits for the next.
    for (const auto& listener : listeners) {
        if (listener)
            listener(packetRes);
    }
}

void NetCtrl::DispatchFrame(const std::vector<std::uint8_t>& payload, KSystem::Events::EventSender sender) {
    Packet packet(payload);
    PacketRes res;
    int route = 0;
    try {
        // Both reads sit in the try, so a PacketError from either drops the frame before any
        // handler has seen part of it.
        route = packet.ReadInt();
        res = packet.GetResultedPacketRes();
    } catch (const CxShared::PacketError& e) {
        // A frame that is not a server frame: dropped with a clear error, nothing else happens.
        static RepeatedLines lines;
        // The static collapser keeps its counts between frames: five equal errors within one
        // second give three lines and a count of two.
        lines.Write(std::string("Malformed frame dropped: ") + e.what(),
                    [](const std::string& line) { Log::Error(line, "TCPClient"); });
        packet.Dispose();
        return;
    }
    // Disposes the packet on every later exit, including an exception from a handler or listener.
    // The malformed path returned before this guard existed, so it disposes the packet itself.
    struct Release {
        Packet& p;
        ~Release() { p.Dispose(); }
    } release{packet};

    auto handler = packetHandlers.find(route);
    if (handler != packetHandlers.end()) {
        // Ping answers recur for as long as the link is up, so logging them would bury the other
        // routes.
        if (route != static_cast<int>(ServerRoutes::TimePacket) &&
            route != static_cast<int>(ServerRoutes::Ping)) {
            const std::string_view name =
                CxShared::Serialization::Detail::EnumName(static_cast<ServerRoutes>(route));
            Log::Print(std::string(name), "ReceivedPacket ", "TCPClient", Utility::Color::White);
        }
        // Runs before the listeners so that they see its effects, such as myId already set by a
        // Welcome.
        handler->second(res);
    }
    // Outside the table check: a route without a handler still reaches its listeners and the bus.
    CallCustomEvent(static_cast<ServerRoutes>(route), res);
    // The bus is keyed by the packet's own PacketType, not by the route read above.
    EventPublisherServerResponse().Notify(sender, res.PacketType, res);
}

}  // namespace Korvane::CxClient
