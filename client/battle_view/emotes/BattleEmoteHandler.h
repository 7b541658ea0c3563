#pragma once
// The battle's emotes: ours go to the opponent over the server (route BattleEmote) or, against the
// built-in bot, are answered by the client itself; the opponent's arrive on the same route and are
// shown unless muted. Hidden during the guided tutorial.

#include <random>
#include <string>

#include "client/battle_view/emotes/SOBotEmotesMap.h"
#include "client/net/NetCtrl.h"
#include "engine/Engine.h"

namespace Korvane::CxClient {
class SOAnalyticCollection;
class SOTutorialEventHandler;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::Battle::Emote {

class BattleEmoteMute;
class BattleEmotePreview;

class BattleEmoteHandler final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> mainObject;
    Engine::Ref<BattleEmotePreview> enemy, our;
    Engine::Ref<BattleEmoteMute> muteHandler;
    SOTutorialEventHandler* tutorial = nullptr;
    SOBotEmotesMap* botEmotesMap = nullptr;
    SOAnalyticCollection* analytics = nullptr;

    static constexpr int kBotMinWaitSeconds = 4, kBotMaxWaitSeconds = 8;

    // The picker's send.
    void SendEmoteToEnemy(const std::string& code);
    // The battle scene controller's moments for the bot: only in an offline battle outside the tutorial.
    void SendEmoteOnCondition(BotCondition condition);
    // The listener of route BattleEmote.
    void EmoteReceived(const CxShared::PacketRes& res);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool InTutorial() const;
    static bool OfflineBattle();
    void Receive(const std::string& code);
    void StartBotAnswer(std::string code);
    Engine::Routine BotAnswer(std::string code);
    NetCtrl::RouteListener Listener();

    bool listening_ = false;
    std::minstd_rand random_{std::random_device{}()};  // only the look: never the battle's generator
};

}  // namespace Korvane::CxClient::Battle::Emote
