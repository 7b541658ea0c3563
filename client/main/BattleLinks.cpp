/*
 * Connects the battle's outside interfaces to the running client by forwarding each call to the
 * request sender, the cached network state, the tutorial's step machine, the board or the
 * notification store. The methods here keep no state and look their target up on each call, so a
 * board or asset that comes or goes between calls is noticed. When the board or the step machine
 * is absent, commands do nothing and queries answer with a neutral value such as false, 0, null or
 * None.
 */
#include "client/main/BattleLinks.h"

#include <memory>

#include "client/app/NetworkStateData.h"
#include "client/app/cache/KCache.h"
#include "client/battle/Board.h"
#include "client/menu/badges/SOInGameNotificationStores.h"
#include "client/net/NetReqHandler.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient::Main {

using Utility::Cache::KCache;

namespace {
// The loaded step machine, without the error the singleton logs when there is none.
SOTutorialEventHandler* StepMachine() {
    // Exactly one loaded asset is required: with none or with two the callers get null and act as
    // if no step machine were there.
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    if (engine == nullptr || engine->DataAssets().FindAll<SOTutorialEventHandler>().size() != 1)
        return nullptr;
    return SOTutorialEventHandler::Instance();
}
}  // namespace

void ClientBoardNetwork::sendEventRequestToServer(BattleEvent e) {
    NetReqHandler::sendEventRequestToServer(e);  // offline: into the local event list
}

void ClientBoardNetwork::SendBattleEnd(const CxShared::BattleEndRequest& request) {
    NetReqHandler::sendRequestToServer(request, CxShared::ServerRoutes::BattleEnd);
}

void ClientBoardNetwork::SendBattleValidation(const CxShared::BattleValidationResponse& validation) {
    NetReqHandler::sendRequestToServer(validation, CxShared::ServerRoutes::ValidateBattleResult);
}

bool ClientBoardNetwork::WaitingForResponse() const {
    // An empty cache counts as not waiting.
    const auto& state = KCache::NetworkState().Value();
    return state && state->State == Network::NetworkState::WaitingForResponse;
}

void ClientBoardNetwork::SetWaitingForResponse(const std::string& actor) {
    // A new state object replaces the cached one instead of being edited in place, so whoever
    // still holds the old one sees no change in it.
    KCache::NetworkState().SetValue(
        std::make_shared<Network::NetworkStateData>(Network::NetworkState::WaitingForResponse, actor));
}

bool ClientTutorial::IsInTutorial() const {
    const SOTutorialEventHandler* machine = StepMachine();
    return machine != nullptr && machine->IsInTutorial();
}

std::string ClientTutorial::CurrentStepKey() const {
    const auto step = CurrentStep();
    // The key is optional, so no current step and a step without a key both give an empty string.
    return step ? step->stepKey.value_or(std::string()) : std::string();
}

CxShared::StepType ClientTutorial::CurrentStepType() const {
    const auto step = CurrentStep();
    return step ? step->stepType : CxShared::StepType::None;
}

// Outside the tutorial this gives nothing even if the machine still has a step; the step key and
// step type above rely on that.
std::optional<CxShared::TutorialStep> ClientTutorial::CurrentStep() const {
    const SOTutorialEventHandler* machine = StepMachine();
    if (machine == nullptr || !machine->IsInTutorial())
        return std::nullopt;
    return machine->GetCurrentStep();
}

// Unlike CurrentStep, this does not ask whether the tutorial is running. The step is copied, so
// the caller holds no pointer into the machine.
std::optional<CxShared::TutorialStep> ClientTutorial::NextStep() const {
    const SOTutorialEventHandler* machine = StepMachine();
    const CxShared::TutorialStep* next = machine ? machine->GetNextStep() : nullptr;
    return next ? std::optional(*next) : std::nullopt;
}

// 0 is also the answer without a machine, so it does not prove that one is loaded.
int ClientTutorial::CurrentStepIndex() const {
    const SOTutorialEventHandler* machine = StepMachine();
    return machine ? machine->CurrentTutStep() : 0;
}

void ClientTutorial::MoveNext(const void* sender) {
    if (SOTutorialEventHandler* machine = StepMachine())
        machine->MoveNext(sender);
}

void ClientTutorial::RestartBattle() {
    if (SOTutorialEventHandler* machine = StepMachine())
        machine->RestartBattle();
}

// The pointer leads into the step machine, which keeps ownership, so fetch it again rather than
// store it.
TutorialStepBus* ClientTutorial::StepBus() {
    SOTutorialEventHandler* machine = StepMachine();
    return machine ? &machine->EventController : nullptr;
}

bool ClientBoardLink::Exists() const {
    return Board::instance() != nullptr;
}

void ClientBoardLink::BattleResultReceived() {
    if (Board* board = Board::instance())
        board->BattleResultReceived();
}

// False can mean no result yet or no board at all; Exists tells the two apart.
bool ClientBoardLink::ResultReceived() const {
    const Board* board = Board::instance();
    return board != nullptr && board->BattleResultReady();
}

void ClientBoardLink::ForceConcludeBattle(int delay) {
    if (Board* board = Board::instance())
        board->ForceConcludeBattle(static_cast<float>(delay));
}

void ClientBoardLink::CheckAndSendBattleValidationResult(const std::string& battleId) {
    if (Board* board = Board::instance())
        board->CheckAndSendBattleValidationResult(battleId);
}

void ClientBattleStart::DailyTaskStartBattle() {
    DailyTaskListener::Report(CxShared::DailyTaskType::StartBattle);
}

// With no engine or no store the card is passed over silently.
void ClientBoardHost::CardSeen(const CxShared::Item& item) {
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    if (auto* store = engine ? engine->DataAssets().Single<InGameNotification::SOInGameNotificationItemList>()
                             : nullptr)
        store->UpdateCache(item);
}

}  // namespace Korvane::CxClient::Main
