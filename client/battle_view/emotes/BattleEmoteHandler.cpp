/*
 * Carries emotes between the picker, the two bubbles and the opponent. A sent code goes to our own
 * bubble and then either to the server or, offline, to a delayed bot answer. Codes from the server
 * and from the bot meet in one receiving step, which applies the mute before the enemy's bubble
 * queues them. The route is listened to between enabling and disabling, except in the tutorial.
 */
#include "client/battle_view/emotes/BattleEmoteHandler.h"

#include "battle/BattleState.h"
#include "battle/GeneralConfig.h"
#include "client/app/Logging.h"
#include "client/app/analytics/IAnalyticEvent.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/cache/KCache.h"
#include "client/battle_view/BattleViewLinks.h"
#include "client/battle_view/emotes/BattleEmoteMute.h"
#include "client/battle_view/emotes/BattleEmotePreview.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "shared/net/PacketContent.h"

namespace Korvane::CxClient::Battle::Emote {

using CxShared::ServerRoutes;

// Built afresh for adding and for removing, so removal relies on the same method and object making
// an equal listener.
NetCtrl::RouteListener BattleEmoteHandler::Listener() {
    return NetCtrl::RouteListener::Bind<&BattleEmoteHandler::EmoteReceived>(this);
}

bool BattleEmoteHandler::InTutorial() const {
    return tutorial != nullptr && tutorial->IsInTutorial();
}

bool BattleEmoteHandler::OfflineBattle() {
    return BattleState::TryCurrent() != nullptr && GeneralConfig::isOfflineMode();
}

void BattleEmoteHandler::OnEnable() {
    if (InTutorial()) {
        if (mainObject)
            mainObject->SetActive(false);
        // The listening flag stays false here, so a disable that follows has nothing to remove.
        return;
    }
    NetCtrl::AddListenerToEvent(ServerRoutes::BattleEmote, Listener());
    listening_ = true;
}

void BattleEmoteHandler::OnDisable() {
    if (!listening_)
        return;
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::BattleEmote, Listener());
    listening_ = false;
}

void BattleEmoteHandler::SendEmoteToEnemy(const std::string& code) {
    if (analytics != nullptr) {
        IAnalyticEvent::SendingBattleEmote event;
        event.Code = code;
        analytics->SendEvent(event);
    }
    // Sending an emote lifts the mute, so the opponent's reply can be seen.
    if (muteHandler && muteHandler->Muted())
        muteHandler->ToggleMute();
    if (our) {
        our->Enqueue(code);
        // Does nothing while an earlier emote is still showing; the code then waits in the
        // bubble's queue.
        our->ShowNext();
    }
    if (OfflineBattle()) {
        if (botEmotesMap != nullptr)
            StartBotAnswer(botEmotesMap->RespondToEmote());
    } else {
        CxShared::BattleEmote emote;
        emote.emoteCode = code;
        BattleViewLinks().SendBattleEmote(emote);
    }
    DailyTaskListener::Report(CxShared::DailyTaskType::UseEmote);
}

void BattleEmoteHandler::SendEmoteOnCondition(BotCondition condition) {
    if (!OfflineBattle() || InTutorial() || botEmotesMap == nullptr)
        return;
    StartBotAnswer(botEmotesMap->GetEmoteOnCondition(condition));
}

void BattleEmoteHandler::EmoteReceived(const CxShared::PacketRes& res) {
    std::optional<std::string> code;
    try {
        code = res.GetContent<CxShared::BattleEmote>().emoteCode;
    } catch (const std::exception& error) {
        // A malformed packet costs only this emote: the exception goes no further than the log.
        Utility::Log::Warn(std::string("An emote that could not be read was dropped: ") + error.what(),
                           "BattleEmote");
        return;
    }
    if (code)
        Receive(*code);
}

void BattleEmoteHandler::Receive(const std::string& code) {
    // Muted codes are discarded, not queued, so unmuting does not bring them back. For the bot
    // this is checked after its wait, so muting in the meantime also drops its answer.
    if (muteHandler && muteHandler->Muted())
        return;
    if (!enemy)
        return;
    enemy->Enqueue(code);
    enemy->ShowNext();
}

void BattleEmoteHandler::StartBotAnswer(std::string code) {
    if (code.empty())
        return;  // the bot has nothing to send for it
    StartRoutine(BotAnswer(std::move(code)));
}

// Takes the code by value, because the routine still needs it after the wait, when the caller's
// string may be gone.
Engine::Routine BattleEmoteHandler::BotAnswer(std::string code) {
    const auto& param = Utility::Cache::KCache::GameParam().Value();
    if (param && param->botConfig) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // With a probability of 0.3 a draw of 0.5 ends the routine and a draw of 0.2 goes on.
        // Without a bot config the bot answers each time.
        if (unit(random_) > param->botConfig->emoteProbability)
            co_return;
    }
    // Both ends are included: a whole number of seconds from 4 to 8.
    std::uniform_int_distribution<int> seconds(kBotMinWaitSeconds, kBotMaxWaitSeconds);
    co_await Engine::WaitForSeconds{static_cast<float>(seconds(random_))};
    Receive(code);
}

}  // namespace Korvane::CxClient::Battle::Emote
