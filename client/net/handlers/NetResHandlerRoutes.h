/*
 * Declares the object through which the connection reaches the static response handlers. Static
 * functions cannot override virtual ones, so this class supplies an instance whose overrides stand
 * for them. Install comes first, before the connect whose frames should arrive here.
 */
#pragma once
// The response handlers as the connection's route table calls them (NetCtrl::SetResponseHandlers).

#include "client/net/ResponseHandlers.h"

namespace Korvane::CxClient {

// It has no fields, so one instance can serve successive connections and nothing needs resetting
// between them. It is final: other handling is given to NetCtrl as another IResponseHandlers, not
// derived from this class.
class NetResHandlerRoutes final : public IResponseHandlers {
public:
    // Installs the handlers in the connection; they take effect at its next connect.
    static void Install();

    // The override on these functions makes the compiler reject one whose name or parameters no
    // longer match the interface.
    void WelcomeReceived(const PacketRes& res) override;
    void EventReceived(const PacketRes& res) override;
    void TimeReceived(const PacketRes& res) override;
    void ProfileReceived(const PacketRes& res) override;
    void LoginResponseReceived(const PacketRes& res) override;
    void RegisterResponseReceived(const PacketRes& res) override;
    void StartBattleResponse(const PacketRes& res) override;
    void DontStartBattleResponse(const PacketRes& res) override;
    void BattleEndResponse(const PacketRes& res) override;
    void ExecuteCommandResponse(const PacketRes& res) override;
    void LeaderboardResponse(const PacketRes& res) override;
    void BattleValidationRequest(const PacketRes& res) override;
    void PingResponseReceived(const PacketRes& res) override;
    void ExecuteCommandBatchResponse(const PacketRes& res) override;
    void GetOthersPlayerProfile(const PacketRes& res) override;
    void RestartClient(const PacketRes& res) override;
    void ReplaceId(const PacketRes& res) override;
    void UserNotFound(const PacketRes& res) override;
    void ServerCustomMessage(const PacketRes& res) override;
    void OpenChest(const PacketRes& res) override;
    void UnconsumedRewardReceived(const PacketRes& res) override;
    void HarborEventReceived(const PacketRes& res) override;
    void UpdateChatReceived(const PacketRes& res) override;
    void ConsumeRewardReceived(const PacketRes& res) override;
    void HarborUpdateMissionsReceived(const PacketRes& res) override;
    void BourseConfigReceived(const PacketRes& res) override;
};

}  // namespace Korvane::CxClient
