#pragma once
// What the battle's panels send to the server and where they lead: by default through the
// connection's request senders (NetReqHandler) and the scene switcher; tests give their own.

#include <memory>

#include "shared/net/records/BattleRecords.h"
#include "shared/net/records/ChatRecords.h"

namespace Korvane::CxClient {

class IBattleViewLinks {
public:
    virtual ~IBattleViewLinks() = default;
    // The empty profile request on GetProfile (4).
    virtual void SendGetProfile() = 0;
    // An emote to the opponent on BattleEmote (31), with the time-out flag.
    virtual void SendBattleEmote(const CxShared::BattleEmote& emote) = 0;
    // The chat poll on UpdateChat (38) and a typed line on SendChat (39), without the time-out flag.
    virtual void SendUpdateChat(const CxShared::UpdateChatRequest& request) = 0;
    virtual void SendChatLine(const CxShared::SendChatLineRequest& request) = 0;
    // A battle request on StartBattle (7), with the time-out flag.
    virtual void SendStartBattle(const CxShared::StartBattleRequest& request) = 0;
    // To the menu scene, without the waiting overlay and loading synchronously.
    virtual void SwitchToMenuScene() = 0;
};

// The links every panel uses unless given others.
IBattleViewLinks& BattleViewLinks();
// Null puts the connection's senders and the scene switcher back.
void SetBattleViewLinks(std::shared_ptr<IBattleViewLinks> links);

}  // namespace Korvane::CxClient
