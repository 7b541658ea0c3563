#pragma once
// The operations of the route table: what runs on the main thread for each route the client
// handles, before the screens' listeners and the response bus. The response handlers of the
// session implement this; the default answers only what the connection needs to stay alive (the
// Welcome's client id, the ping answer) and leaves every other route to the listeners.

#include "shared/net/PacketRes.h"

namespace Korvane::CxClient {

using CxShared::PacketRes;

class IResponseHandlers {
public:
    virtual ~IResponseHandlers() = default;

    // The client id the server gave; written into every outgoing frame.
    virtual void WelcomeReceived(const PacketRes&);
    virtual void EventReceived(const PacketRes&) {}
    virtual void TimeReceived(const PacketRes&) {}
    virtual void ProfileReceived(const PacketRes&) {}
    virtual void LoginResponseReceived(const PacketRes&) {}
    virtual void RegisterResponseReceived(const PacketRes&) {}
    virtual void StartBattleResponse(const PacketRes&) {}
    virtual void DontStartBattleResponse(const PacketRes&) {}
    virtual void BattleEndResponse(const PacketRes&) {}
    virtual void ExecuteCommandResponse(const PacketRes&) {}
    virtual void LeaderboardResponse(const PacketRes&) {}
    virtual void BattleValidationRequest(const PacketRes&) {}
    // Ends the ping's time-out and schedules the next ping.
    virtual void PingResponseReceived(const PacketRes&);
    virtual void ExecuteCommandBatchResponse(const PacketRes&) {}
    virtual void GetOthersPlayerProfile(const PacketRes&) {}
    virtual void RestartClient(const PacketRes&) {}
    virtual void ReplaceId(const PacketRes&) {}
    virtual void UserNotFound(const PacketRes&) {}
    virtual void ServerCustomMessage(const PacketRes&) {}
    virtual void OpenChest(const PacketRes&) {}
    virtual void UnconsumedRewardReceived(const PacketRes&) {}
    virtual void HarborEventReceived(const PacketRes&) {}
    virtual void UpdateChatReceived(const PacketRes&) {}
    virtual void ConsumeRewardReceived(const PacketRes&) {}
    virtual void HarborUpdateMissionsReceived(const PacketRes&) {}
    virtual void BourseConfigReceived(const PacketRes&) {}
};

}  // namespace Korvane::CxClient
