/*
 * Translates analytics records into calls on the design-event client. OnActivated keeps the client
 * and the log and builds the handler map, in which CreateMethodMap ties a name to each handler.
 * Most handlers compose a colon-separated event name, sometimes with a number, and pass it to
 * Send, which does nothing without a client. The arena handler sets custom dimensions instead, and
 * the gem and coin handlers only write to the log.
 */
#include "client/app/analytics/SOAnalyticDesignEvents.h"

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "shared/rules/EnumText.h"

namespace Korvane::CxClient {

using Event = IAnalyticEvent;

Engine::Task<void> SOAnalyticDesignEvents::OnActivated(Engine::GameEngine& engine,
                                                       const Analytics::AnalyticsClients& clients) {
    client_ = clients.designEvents;
    log_ = &engine.Log();
    BuildMap(engine.Log());
    co_return;
}

// Each name is paired with the member that takes one record type; a new handler has to be added
// here as well as declared in the class.
AnalyticHandlerMap SOAnalyticDesignEvents::CreateMethodMap(Engine::EngineLog& log) {
    AnalyticHandlerMap map(std::string(kAssetType), &log);
    map.Add("MatchmakeTime", *this, &SOAnalyticDesignEvents::MatchmakeTime);
    map.Add("MatchmakeBotVsMan", *this, &SOAnalyticDesignEvents::MatchmakeBotVsMan);
    map.Add("GameTime", *this, &SOAnalyticDesignEvents::GameTime);
    map.Add("FirstBattlesStart", *this, &SOAnalyticDesignEvents::FirstBattlesStart);
    map.Add("FirstBattlesEnd", *this, &SOAnalyticDesignEvents::FirstBattlesEnd);
    map.Add("CriticalPing", *this, &SOAnalyticDesignEvents::CriticalPing);
    map.Add("MeanPing", *this, &SOAnalyticDesignEvents::MeanPing);
    map.Add("ResolutionRatio", *this, &SOAnalyticDesignEvents::ResolutionRatio);
    map.Add("MeanFPS", *this, &SOAnalyticDesignEvents::MeanFPS);
    map.Add("Rate", *this, &SOAnalyticDesignEvents::Rate);
    map.Add("SendingBattleEmote", *this, &SOAnalyticDesignEvents::SendingBattleEmote);
    map.Add("TutorialStep", *this, &SOAnalyticDesignEvents::TutorialStep);
    map.Add("SetArena", *this, &SOAnalyticDesignEvents::SetArena);
    map.Add("ConsumeGem", *this, &SOAnalyticDesignEvents::ConsumeGem);
    map.Add("ConsumeCoin", *this, &SOAnalyticDesignEvents::ConsumeCoin);
    return map;
}

void SOAnalyticDesignEvents::Send(const std::string& name) {
    if (client_)
        client_->NewDesignEvent(name);
}

// A separate overload, so that an event without a value stays distinct from one whose value is 0.
void SOAnalyticDesignEvents::Send(const std::string& name, float value) {
    if (client_)
        client_->NewDesignEvent(name, value);
}

void SOAnalyticDesignEvents::MatchmakeTime(const Event::MatchmakeTimeEvent& e) {
    Send("Matchmake:MatchmakeTime", static_cast<float>(e.MatchmakeTime));
}

void SOAnalyticDesignEvents::MatchmakeBotVsMan(const Event::MatchmakeBotVsManEvent& e) {
    // Any mode other than PVP is reported as Bot.
    Send(std::string("Matchmake:BattleType:") + (e.PVEorPVP == CxShared::GameMode::PVP ? "Human" : "Bot"));
}

void SOAnalyticDesignEvents::GameTime(const Event::GameDurationEvent& e) {
    Send("Battle:BattleTime", static_cast<float>(e.GameDuration));
}

void SOAnalyticDesignEvents::FirstBattlesStart(const Event::FirstBattlesStartEvent& e) {
    Send(fmt::format("Battle:BattleStart:{}", e.NthBattle));
}

void SOAnalyticDesignEvents::FirstBattlesEnd(const Event::FirstBattlesEndEvent& e) {
    // The value is 1 for a win and 0 for any other result, so its average over events is a win
    // rate. A win in battle 3 gives "Battle:BattleEnd:3:" plus the text of Win, with value 1.
    Send(fmt::format("Battle:BattleEnd:{}:{}", e.NthBattle, CxShared::EnumText(e.BattleResult)),
         e.BattleResult == CxShared::BattleResult::Win ? 1.0f : 0.0f);
}

void SOAnalyticDesignEvents::CriticalPing(const Event::CriticalPingEvent& e) {
    Send("Quality:Ping:CriticalPing", e.PingTime);
}

void SOAnalyticDesignEvents::MeanPing(const Event::MeanPingEvent& e) {
    Send("Quality:Ping:MeanPing", e.PingTime);
}

void SOAnalyticDesignEvents::ResolutionRatio(const Event::ResolutionRatioEvent& e) {
    Send("Quality:ResolutionRatio:" + e.ResolutionRatioString, e.ResolutionRatio);
}

void SOAnalyticDesignEvents::MeanFPS(const Event::MeanFPS& e) {
    Send("Quality:FPS:MeanFPS:" + e.Scene, static_cast<float>(e.FPS));
}

void SOAnalyticDesignEvents::Rate(const Event::RateUs& e) {
    Send("Quality:Rate", static_cast<float>(e.Rate));
}

void SOAnalyticDesignEvents::SendingBattleEmote(const Event::SendingBattleEmote& e) {
    Send("Battle:BattleEmote:" + e.Code);
}

void SOAnalyticDesignEvents::TutorialStep(const Event::TutorialStepEvent& e) {
    // The step key follows the padded index with no separator: index 7 with key "Move" gives
    // "TutorialStep:T_007Move:" and then the step type's text. The padding keeps names in step
    // order when they are sorted as text.
    Send(fmt::format("TutorialStep:T_{}{}:{}", PadWithZeros(e.StepIndex), e.StepKey,
                     CxShared::EnumText(e.StepType)),
         static_cast<float>(e.DiffFromPreviousStep));
}

void SOAnalyticDesignEvents::SetArena(const Event::SetArenaEvent& e) {
    const std::string arena = "Arena_" + PadArena(e.Arena);
    // The log line is written even when there is no client to receive the dimensions.
    if (log_)
        log_->Log("SetArena: " + arena);
    if (client_) {
        client_->SetCustomDimension02(arena);
        client_->SetCustomDimension03(TestGroupDimension(e.ABTestGroup));
    }
}

void SOAnalyticDesignEvents::ConsumeGem(const Event::ConsumeGemEvent& e) {
    if (log_)
        log_->Log(fmt::format("SendConsumeGem: {}", e.Amount));
}

void SOAnalyticDesignEvents::ConsumeCoin(const Event::ConsumeCoinEvent& e) {
    if (log_)
        log_->Log(fmt::format("SendConsumeCoin: {}", e.Amount));
}

std::string SOAnalyticDesignEvents::PadWithZeros(int value) {
    std::string text = std::to_string(value);
    // For example, 7 becomes "007" and 42 becomes "042", while 1000 is left whole. The test also
    // keeps the unsigned subtraction from wrapping on longer texts.
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), '0');
    return text;
}

std::string SOAnalyticDesignEvents::PadArena(int arena) {
    std::string text = std::to_string(arena);
    // So 3 becomes "03", while 12 and 100 stay as they are.
    if (text.size() == 1)
        text.insert(0, 1, '0');
    return text;
}

std::string SOAnalyticDesignEvents::TestGroupDimension(const std::string& abTestGroup) {
    if (abTestGroup.empty())
        return "N";
    // The cut comes before the trim, so blanks use up the two characters: "AB12" gives "AB", " B2"
    // gives "B", and a group starting with two blanks gives an empty string, not "N". A group of
    // one character is taken whole.
    std::string head = abTestGroup.substr(0, 2);
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!head.empty() && isSpace(head.front()))
        head.erase(head.begin());
    while (!head.empty() && isSpace(head.back()))
        head.pop_back();
    return head;
}

}  // namespace Korvane::CxClient
