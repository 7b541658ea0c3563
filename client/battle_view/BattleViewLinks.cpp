/*
 * Holds the one set of links through which the battle's panels reach the server and the menu.
 * Callers go through BattleViewLinks, which picks the installed links or else the network ones.
 */
#include "client/battle_view/BattleViewLinks.h"

#include "client/app/Logging.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "client/net/NetReqHandler.h"
#include "shared/net/records/ProfileRecords.h"

namespace Korvane::CxClient {

namespace {

using CxShared::ServerRoutes;

class NetBattleViewLinks final : public IBattleViewLinks {
public:
    void SendGetProfile() override {
        NetReqHandler::sendRequestToServer(CxShared::GetProfileRequest{}, ServerRoutes::GetProfile, true);
    }
    void SendBattleEmote(const CxShared::BattleEmote& emote) override {
        NetReqHandler::sendRequestToServer(emote, ServerRoutes::BattleEmote, true);
    }
    void SendUpdateChat(const CxShared::UpdateChatRequest& request) override {
        NetReqHandler::sendRequestToServer(request, ServerRoutes::UpdateChat, false);
    }
    void SendChatLine(const CxShared::SendChatLineRequest& request) override {
        NetReqHandler::sendRequestToServer(request, ServerRoutes::SendChat, false);
    }
    void SendStartBattle(const CxShared::StartBattleRequest& request) override {
        NetReqHandler::sendRequestToServer(request, ServerRoutes::StartBattle, true);
    }
    void SwitchToMenuScene() override {
        SOSceneTransition* transition = SOSceneTransition::Instance();
        // Without a switcher the battle scene stays as it is and the failure is just logged.
        if (transition == nullptr) {
            Utility::Log::Error("No scene switcher to leave the battle", "AfterBattle");
            return;
        }
        transition->SwitchScene(SceneName::MenuScene, false, true);
    }
};

// A function-local static is made on first use, so links can be set before other statics exist.
std::shared_ptr<IBattleViewLinks>& Installed() {
    static std::shared_ptr<IBattleViewLinks> links;
    return links;
}

}  // namespace

// Don't keep the returned reference across SetBattleViewLinks: replacing the links can destroy the
// object it refers to.
IBattleViewLinks& BattleViewLinks() {
    static NetBattleViewLinks net;
    return Installed() ? *Installed() : net;
}

void SetBattleViewLinks(std::shared_ptr<IBattleViewLinks> links) {
    Installed() = std::move(links);
}

}  // namespace Korvane::CxClient
