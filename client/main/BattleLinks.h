#pragma once
// What the battle model and the battle scene's board reach outside the battle in the running
// client: the connection for orders and results, the guided tutorial's step machine, and the
// daily task of a battle start. One instance of each lives in the composition for the whole run.

#include <optional>

#include "battle/BattleServices.h"
#include "client/battle/BoardLinks.h"
#include "client/net/handlers/ClientBattleServices.h"
#include "client/net/handlers/ResponseServices.h"

namespace Korvane::CxClient::Main {

// Orders of an online battle go to the server (an offline battle's into the local event list, as
// the request sender does for it); results and validations on their routes; the blocking-request
// state is the cached network state.
class ClientBoardNetwork final : public IBoardNetwork {
public:
    void sendEventRequestToServer(BattleEvent e) override;
    void SendBattleEnd(const CxShared::BattleEndRequest& request) override;
    void SendBattleValidation(const CxShared::BattleValidationResponse& validation) override;
    bool WaitingForResponse() const override;
    void SetWaitingForResponse(const std::string& actor) override;
};

// What the board tells the menus: a card owned during the tutorial's battles is seen, so the deck
// editor greets the new player without a new-card badge on every starting card.
class ClientBoardHost final : public IBoardHost {
public:
    void CardSeen(const CxShared::Item& item) override;
};

// The step machine data asset as the battle reads it; with no step machine loaded, no tutorial.
class ClientTutorial final : public ITutorial, public IBoardTutorial {
public:
    bool IsInTutorial() const override;
    std::string CurrentStepKey() const override;
    CxShared::StepType CurrentStepType() const override;

    std::optional<CxShared::TutorialStep> CurrentStep() const override;
    std::optional<CxShared::TutorialStep> NextStep() const override;
    int CurrentStepIndex() const override;
    void MoveNext(const void* sender) override;
    void RestartBattle() override;
    TutorialStepBus* StepBus() override;
};

// The battle scene's board as the response handlers reach it: the result, the forced end and the
// server's validation request go to the board of the loaded battle scene, if any.
class ClientBoardLink final : public IBattleBoardLink {
public:
    bool Exists() const override;
    void BattleResultReceived() override;
    bool ResultReceived() const override;
    void ForceConcludeBattle(int delay) override;
    void CheckAndSendBattleValidationResult(const std::string& battleId) override;
};

// The connection's battle host, and the battle start counted as a daily task.
class ClientBattleStart final : public IBattleHost {
public:
    void SwitchToBattleScene() override { host_.SwitchToBattleScene(); }
    void MatchmakeBotVsMan(CxShared::GameMode mode) override { host_.MatchmakeBotVsMan(mode); }
    void MatchmakeTime(double milliseconds) override { host_.MatchmakeTime(milliseconds); }
    void DailyTaskStartBattle() override;

private:
    ClientBattleHost host_;
};

}  // namespace Korvane::CxClient::Main
