#pragma once
// One handler per server route, run on the main thread by the connection's route table before the
// screens' listeners: each parses the frame's body into the route's reply record and then fills
// the client data cache, sets the network request state, hands battle frames to the battle model,
// switches scenes, fills screens or shows a dialog.
//
// A body that does not parse as its record, or that lacks what the handler needs, is logged as an
// error and changes nothing: every handler parses and checks first and only then acts. The
// handler returns normally, so one bad frame never costs the frames queued behind it.

#include <string_view>

#include "client/net/handlers/ResponseServices.h"
#include "shared/net/PacketRes.h"

namespace Korvane::CxShared {
struct GiveRewardsResponse;
}

namespace Korvane::CxClient {

namespace Network {
enum class NetworkState : int;
}

class BattleState;
using CxShared::PacketRes;

class NetResHandler {
public:
    static void SetServices(ResponseServices services);
    static const ResponseServices& Services();

    static void WelcomeReceived(const PacketRes& res);
    static void EventReceived(const PacketRes& res);
    static void TimeReceived(const PacketRes& res);
    static void ProfileReceived(const PacketRes& res);
    static void LoginResponseReceived(const PacketRes& res);
    static void RegisterResponseReceived(const PacketRes& res);
    static void StartBattleResponse(const PacketRes& res);
    static void DontStartBattleResponse(const PacketRes& res);
    static void BattleEndResponse(const PacketRes& res);
    static void ExecuteCommandResponse(const PacketRes& res);
    static void LeaderboardResponse(const PacketRes& res);
    static void BattleValidationRequest(const PacketRes& res);
    static void PingResponseReceived(const PacketRes& res);
    static void ExecuteCommandBatchResponse(const PacketRes& res);
    static void GetOthersPlayerProfile(const PacketRes& res);
    static void RestartClient(const PacketRes& res);
    static void ReplaceId(const PacketRes& res);
    static void UserNotFound(const PacketRes& res);
    static void ServerCustomMessage(const PacketRes& res);
    static void OpenChest(const PacketRes& res);
    static void UnconsumedRewardReceived(const PacketRes& res);
    static void HarborEventReceived(const PacketRes& res);
    static void UpdateChatReceived(const PacketRes& res);
    static void ConsumeRewardReceived(const PacketRes& res);
    // The answer to a pack taken from the stand-in store: marked bought, its prizes shown to claim.
    static void PackBought(const CxShared::GiveRewardsResponse& answer);
    static void HarborUpdateMissionsReceived(const PacketRes& res);
    static void BourseConfigReceived(const PacketRes& res);

    // The restart dialog; its button restarts the application. Also the developer console's.
    static void Restart();
    // A refused login: the dialog offering a restart or a new account.
    static void LoginRefused();

    // A new network request state record, assigned to the cache.
    static void SetNetworkState(Network::NetworkState state, std::string_view lastActor);

private:
    // The battle state the battle frames go to; null (logged) when no battle state exists.
    static BattleState* LiveBattleState(std::string_view route);
    static void ShowOneButtonDialog(std::string_view term, std::string_view parameterName,
                                    std::string_view parameterText, std::string_view buttonTerm);
};

}  // namespace Korvane::CxClient
