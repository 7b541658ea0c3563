// The ping that detects a dead link: a ping frame, a one-shot time-out, statistics of the round
// trips, and recovery (reconnect and log in again) or, on the login page, the connect-error path.

#include "client/app/Logging.h"
#include "client/net/NetCtrl.h"
#include "client/net/ThreadManager.h"
#include "engine/scene/GameObject.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

using Utility::Log;

double NetCtrl::PingTimeoutMilliseconds() {
    if (Battle().InBattle())
        return 5000;
    if (Session().LoginPageExists())
        return 15000;
    return 6000;
}

void NetCtrl::SendPing() {
    Packet packet(static_cast<std::int32_t>(ServerRoutes::Ping));
    packet.Write(instance != nullptr ? instance->myId : 0);
    packet.Write(std::string_view("p"));
    SendTCPData(std::move(packet));  // not logged
    StartTimeoutTimer_Ping();
}

void NetCtrl::StartTimeoutTimer_Ping() {
    if (_timeoutTimer_Ping)
        StopTimeoutTimer_Ping(false);
    if (instance == nullptr || !instance->timers_)
        return;
    const std::uint64_t armed = ++armedPingTimer_;
    const bool timeoutEnabled = Session().ClientConfig().ServerResTimeoutEnabled;
    Engine::EngineLog* log = &instance->GetEngine().Log();
    // The expiry runs on the timer's thread: it only logs and hands the time-out to the main thread.
    _timeoutTimer_Ping = instance->timers_->Start(PingTimeoutMilliseconds(), [armed, timeoutEnabled, log] {
        log->Log("Timer Elapsed Ping!");
        if (!timeoutEnabled)
            return;
        ThreadManager::ExecuteOnMainThread([armed] { OnPingTimeout(armed); });
    });
    _pingSentTimestamp = CxShared::TimeModule::GetTimestamp();
}

void NetCtrl::StopTimeoutTimer_Ping(bool sendNextPing) {
    const float rtt = static_cast<float>(CxShared::TimeModule::GetTimestamp() - _pingSentTimestamp);
    _pingCounter += 1;
    _meanPing = rtt * 0.01f + _meanPing * 0.99f;
    if (_pingCounter % 100 == 0)
        Analytics().MeanPingEvent(_meanPing);
    if (rtt > 2000)
        Analytics().CriticalPingEvent(rtt);
    if (!_timeoutTimer_Ping)
        return;
    _timeoutTimer_Ping->Stop();
    _timeoutTimer_Ping.reset();
    if (sendNextPing && instance != nullptr) {
        instance->StartPingWait(kNextPingDelaySeconds);
        SetConnectionLostOverlay(false);
    }
}

void NetCtrl::OnPingTimeout(std::uint64_t timer) {
    // Answered, or re-armed by a newer ping, before this action ran.
    if (timer != armedPingTimer_ || !_timeoutTimer_Ping)
        return;
    StopTimeoutTimer_Ping(false);
    if (Battle().InBattle() || !Session().LoginPageExists()) {
        TryNetworkRecovery();
        return;
    }
    ReportLoginConnectError();
}

void NetCtrl::ReportLoginConnectError() {
    NetworkRecovery = false;
    EventPublisherNetworkState().Notify(&kNetCtrlBattleSender, NetworkMessage::Disconnected,
                                        EmptyEventArgs{});
    EventPublisherNetworkState().Notify(&kNetCtrlBattleSender, NetworkMessage::RetryLogin, EmptyEventArgs{});
}

void NetCtrl::TryNetworkRecovery() {
    NetworkRecovery = true;
    // A time-out armed for a ping of the old connection must not judge the new one: left armed,
    // it would drop the new, healthy connection a few seconds after it came up.
    if (_timeoutTimer_Ping) {
        _timeoutTimer_Ping->Stop();
        _timeoutTimer_Ping.reset();
    }
    ++armedPingTimer_;  // an expiry already handed to the main thread is stale too
    if (instance == nullptr)
        return;
    instance->ResetConnection();
    Engine::Future<void> run = instance->StartTask(instance->Run());
    (void)run;  // Run completes at once; a failure reaches the engine's log through the scheduler
    SetConnectionLostOverlay(true);
}

void NetCtrl::StartPingWait(double seconds) {
    if (pingRoutine_ != Engine::RoutineHandle{})
        StopRoutine(pingRoutine_);
    pingRoutine_ = StartRoutine(PingAfter(seconds));
}

Engine::Routine NetCtrl::PingAfter(double seconds) {
    co_await Engine::WaitForSecondsRealtime{static_cast<float>(seconds)};
    SendPing();
}

void NetCtrl::SetConnectionLostOverlay(bool visible) {
    if (instance == nullptr)
        return;
    Engine::GameObject* holder = instance->GetEngine().FindWithTag(kConnectionLostTag);
    if (holder == nullptr || holder->ChildCount() == 0)
        return;
    holder->ChildAt(0).SetActive(visible);
}

}  // namespace Korvane::CxClient
