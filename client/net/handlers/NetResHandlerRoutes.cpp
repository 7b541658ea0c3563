/*
 * Turns the virtual calls of the connection's handler interface into calls of the static functions
 * of NetResHandler. Install gives NetCtrl an instance, and a frame's PacketRes then passes by
 * reference through one override to the static function of the same name. The adapter has no
 * fields, so whatever the handlers share lives behind NetResHandler. It parses, checks and catches
 * nothing, so an exception that leaves a static handler goes on to the caller.
 */
#include "client/net/handlers/NetResHandlerRoutes.h"

#include <memory>

#include "client/net/NetCtrl.h"
#include "client/net/handlers/NetResHandler.h"

namespace Korvane::CxClient {

void NetResHandlerRoutes::Install() {
    // Ownership goes to NetCtrl and no pointer is kept here. Since the object is stateless, a
    // further call loses nothing by handing over a new one.
    NetCtrl::SetResponseHandlers(std::make_shared<NetResHandlerRoutes>());
}

void NetResHandlerRoutes::WelcomeReceived(const PacketRes& res) {
    // The NetResHandler:: qualifier matters here and in the forwarders below: without it the name
    // would find this override itself and recurse without end.
    NetResHandler::WelcomeReceived(res);
}
void NetResHandlerRoutes::EventReceived(const PacketRes& res) {
    NetResHandler::EventReceived(res);
}
void NetResHandlerRoutes::TimeReceived(const PacketRes& res) {
    NetResHandler::TimeReceived(res);
}
void NetResHandlerRoutes::ProfileReceived(const PacketRes& res) {
    NetResHandler::ProfileReceived(res);
}
void NetResHandlerRoutes::LoginResponseReceived(const PacketRes& res) {
    NetResHandler::LoginResponseReceived(res);
}
void NetResHandlerRoutes::RegisterResponseReceived(const PacketRes& res) {
    NetResHandler::RegisterResponseReceived(res);
}
void NetResHandlerRoutes::StartBattleResponse(const PacketRes& res) {
    NetResHandler::StartBattleResponse(res);
}
void NetResHandlerRoutes::DontStartBattleResponse(const PacketRes& res) {
    NetResHandler::DontStartBattleResponse(res);
}
void NetResHandlerRoutes::BattleEndResponse(const PacketRes& res) {
    NetResHandler::BattleEndResponse(res);
}
void NetResHandlerRoutes::ExecuteCommandResponse(const PacketRes& res) {
    NetResHandler::ExecuteCommandResponse(res);
}
void NetResHandlerRoutes::LeaderboardResponse(const PacketRes& res) {
    NetResHandler::LeaderboardResponse(res);
}
void NetResHandlerRoutes::BattleValidationRequest(const PacketRes& res) {
    // Here the server asks and the client answers, yet the frame takes the same path as a reply.
    NetResHandler::BattleValidationRequest(res);
}
void NetResHandlerRoutes::PingResponseReceived(const PacketRes& res) {
    NetResHandler::PingResponseReceived(res);
}
void NetResHandlerRoutes::ExecuteCommandBatchResponse(const PacketRes& res) {
    NetResHandler::ExecuteCommandBatchResponse(res);
}
void NetResHandlerRoutes::GetOthersPlayerProfile(const PacketRes& res) {
    NetResHandler::GetOthersPlayerProfile(res);
}
void NetResHandlerRoutes::RestartClient(const PacketRes& res) {
    NetResHandler::RestartClient(res);
}
void NetResHandlerRoutes::ReplaceId(const PacketRes& res) {
    NetResHandler::ReplaceId(res);
}
void NetResHandlerRoutes::UserNotFound(const PacketRes& res) {
    NetResHandler::UserNotFound(res);
}
void NetResHandlerRoutes::ServerCustomMessage(const PacketRes& res) {
    NetResHandler::ServerCustomMessage(res);
}
void NetResHandlerRoutes::OpenChest(const PacketRes& res) {
    NetResHandler::OpenChest(res);
}
void NetResHandlerRoutes::UnconsumedRewardReceived(const PacketRes& res) {
    NetResHandler::UnconsumedRewardReceived(res);
}
void NetResHandlerRoutes::HarborEventReceived(const PacketRes& res) {
    NetResHandler::HarborEventReceived(res);
}
void NetResHandlerRoutes::UpdateChatReceived(const PacketRes& res) {
    NetResHandler::UpdateChatReceived(res);
}
void NetResHandlerRoutes::ConsumeRewardReceived(const PacketRes& res) {
    // PackBought of NetResHandler has no counterpart among these forwarders, because it takes a
    // GiveRewardsResponse rather than a PacketRes.
    NetResHandler::ConsumeRewardReceived(res);
}
void NetResHandlerRoutes::HarborUpdateMissionsReceived(const PacketRes& res) {
    NetResHandler::HarborUpdateMissionsReceived(res);
}
void NetResHandlerRoutes::BourseConfigReceived(const PacketRes& res) {
    NetResHandler::BourseConfigReceived(res);
}

}  // namespace Korvane::CxClient
