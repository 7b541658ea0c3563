#pragma once

#include <string>

#include "client/app/analytics/SOAnalytic.h"

namespace Korvane::CxClient {

// Feeds the design-event client: one design event (with or without a value) per record, and the
// custom dimensions of the arena and the A/B test group.
class SOAnalyticDesignEvents final : public SOAnalytic {
public:
    static constexpr std::string_view kAssetType = "SOAnalyticDesignEvents";
    std::string_view TypeName() const override { return kAssetType; }

    void MatchmakeTime(const IAnalyticEvent::MatchmakeTimeEvent& e);
    void MatchmakeBotVsMan(const IAnalyticEvent::MatchmakeBotVsManEvent& e);
    void GameTime(const IAnalyticEvent::GameDurationEvent& e);
    void FirstBattlesStart(const IAnalyticEvent::FirstBattlesStartEvent& e);
    void FirstBattlesEnd(const IAnalyticEvent::FirstBattlesEndEvent& e);
    void CriticalPing(const IAnalyticEvent::CriticalPingEvent& e);
    void MeanPing(const IAnalyticEvent::MeanPingEvent& e);
    void ResolutionRatio(const IAnalyticEvent::ResolutionRatioEvent& e);
    void MeanFPS(const IAnalyticEvent::MeanFPS& e);
    void Rate(const IAnalyticEvent::RateUs& e);
    void SendingBattleEmote(const IAnalyticEvent::SendingBattleEmote& e);
    void TutorialStep(const IAnalyticEvent::TutorialStepEvent& e);
    void SetArena(const IAnalyticEvent::SetArenaEvent& e);
    void ConsumeGem(const IAnalyticEvent::ConsumeGemEvent& e);
    void ConsumeCoin(const IAnalyticEvent::ConsumeCoinEvent& e);

    // The decimal text of the value left-padded with "0" to at least three characters.
    static std::string PadWithZeros(int value);
    // The arena index in decimal, with a "0" in front when it has a single character.
    static std::string PadArena(int arena);
    // Custom dimension 3: "N" for an empty group, else its first two characters, trimmed.
    static std::string TestGroupDimension(const std::string& abTestGroup);

protected:
    Engine::Task<void> OnActivated(Engine::GameEngine& engine,
                                   const Analytics::AnalyticsClients& clients) override;
    AnalyticHandlerMap CreateMethodMap(Engine::EngineLog& log) override;

private:
    void Send(const std::string& name);
    void Send(const std::string& name, float value);

    Analytics::IDesignEventClient* client_ = nullptr;
    Engine::EngineLog* log_ = nullptr;
};

}  // namespace Korvane::CxClient
