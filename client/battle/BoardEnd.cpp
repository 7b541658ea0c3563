// The board's time line: input unlock after the versus panel, the clock and time-pace badge,
// hull damage phases, the end of the battle with its request, and the validation answer.
#include <charconv>
#include <cmath>

#include "battle/Battle.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "client/battle/Board.h"
#include "engine/animation/Animator.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient {

namespace {

// Drives a battle from the moment play opens to the result panel, mostly through routines that
// wait a fixed time and then act. InputUnlock opens play and stamps the start time that
// SendEndRequest later turns into a duration. Damage phase 3 leads to EndBattle, which stores the
// result in BattleState and starts three independent routines: the request, the closing scene and
// a timeout. The timeout reads the flag set by BattleResultReceived, so that flag must be set
// before it fires. Throughout the ending methods the Owner argument names the losing side.
constexpr int BotBattleStart = 0, BotBattleWin = 1, BotBattleLose = 2;
constexpr int ShakeTiny = 0, ShakeNormal = 1, ShakeIntense = 2;

double WallNow() {
    return State().services.clock->Now();
}

// Takes the loser but answers from the player's point of view, so a loser of Owner::theirs gives
// Win.
BattleResult ResultFor(Owner loser) {
    return loser == Owner::ours ? BattleResult::Lose : BattleResult::Win;
}

}  // namespace

std::string Board::appendZeros(const std::string& s) {
    // Pads a one-character string only; an empty string or a longer one comes back unchanged.
    return s.size() == 1 ? "0" + s : s;
}

std::string Board::ClockText(double t) {
    // Counts down from 180000 ms. For t = 61500 there are 118.5 s left, which the floors below
    // turn into 1 and 58, so "01:58". Any t past the limit is clamped to "00:00".
    float remaining = static_cast<float>((180000.0 - t) / 1000.0);
    remaining = std::max(remaining, 0.0f);
    const int minutes = static_cast<int>(std::floor(remaining / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(remaining, 60.0f)));
    return appendZeros(std::to_string(minutes)) + ":" + appendZeros(std::to_string(seconds));
}

int Board::CrownCount(float hull) {
    return Ship::GetHealthPhase(hull);
}

Engine::Routine Board::InputUnlock() {
    co_await Engine::WaitForSeconds{7.0f};
    // Until this flag is set isSelectable refuses every card, so it has to come before the
    // tutorial moves on to steps that may ask for a card.
    _battleStarted() = true;
    if (TutorialStepBus* bus = links_.tutorial->StepBus()) {
        // Subscribing comes before MoveNext, so that a step announced by that call can already
        // reach CheckTutorialSteps. The bus is remembered in subscribedTo_.
        bus->SubscribeToAll(TutorialStepBus::ActionToAll::Bind<&Board::CheckTutorialSteps>(this), 0);
        subscribedTo_ = bus;
    }
    links_.tutorial->MoveNext(this);
    _gameStartTime = WallNow();
    links_.host->FirstBattlesStart(State().ownProfile.numBattles);
    co_await Engine::WaitForSeconds{3.0f};
    links_.presentation->SendEmoteOnCondition(BotBattleStart);
}

void Board::updateTimer(double timeFromStartOfBattle, int timePaceIndex) {
    // The clock is refreshed before the segment index is checked, so a missing or out-of-range
    // pace segment still leaves the time correct.
    clockText = ClockText(timeFromStartOfBattle);
    links_.presentation->SetClockText(clockText);
    const auto& segments = Param().timePace;
    if (!segments || timePaceIndex < 0 || timePaceIndex >= static_cast<int>(segments->size()))
        return;
    const std::string multiplier =
        (*segments)[static_cast<std::size_t>(timePaceIndex)].multiplier.value_or("");
    // This compares text, so "2.0" would set the pace below without showing the badge. The flag
    // makes the badge switch on once.
    if (multiplier == "2" && !is2xShowen) {
        SetObjectActive(ObjectTitle::TimePace2X, true);
        is2xShowen = true;
    }
    float pace = 0;
    // The whole text must be a finite number above zero: "1.5" is taken, while "1.5x" stops short
    // of the end and an empty string fails to parse, and both leave TimePace alone.
    const auto parsed = std::from_chars(multiplier.data(), multiplier.data() + multiplier.size(), pace);
    // A segment whose multiplier is not a number keeps the pace in force.
    if (parsed.ec == std::errc() && parsed.ptr == multiplier.data() + multiplier.size() &&
        std::isfinite(pace) && pace > 0) {
        TimePace = pace;
    }
}

void Board::TriggerLast10Second() {
    if (last10SecTriggered)
        return;
    // Set even when there is no animator, so repeated calls during the last seconds don't restart
    // the animation.
    last10SecTriggered = true;
    if (Engine::Animator* a = AnimatorOf(scene_.timerAnimator))
        a->SetTrigger("Last10Seconds");
}

void Board::TriggerTimesUp() {
    if (Engine::Animator* a = AnimatorOf(scene_.timerAnimator))
        a->SetTrigger("TimesUp");
}

void Board::SetObjectActive(ObjectTitle title, bool active) {
    const auto i = static_cast<std::size_t>(title);
    // The enum value is the index into objectsToActive; a title beyond the list or an unset entry
    // is ignored.
    if (i < scene_.objectsToActive.size() && scene_.objectsToActive[i]) {
        scene_.objectsToActive[i]->SetActive(active);
    }
}

void Board::PlayTowerTargetAnimation(Owner side, int slot) {
    if (slot < 0 || slot >= 3)
        return;
    if (Engine::Animator* a = AnimatorOf(SideOf(side).towerSockets[static_cast<std::size_t>(slot)])) {
        a->SetTrigger("Target");
    }
}

void Board::ShipDamagePhase(Owner owner, int phase) {
    ShowDamagePhase(owner, phase);
    // The damaged side is passed on as the loser. Callers that must not finish the battle use
    // ShowDamagePhase instead.
    if (phase == 3)
        EndBattle(owner, true);
}

void Board::ShowDamagePhase(Owner owner, int phase) {
    // The phase is cached whatever its value; a value outside 1 to 3 has no further effect here.
    State().services.cache->SetShipHealthPhase(owner, phase);
    BoardSide& side = SideOf(owner);
    Engine::Animator* core = AnimatorOf(side.coreDestruction);
    // The phase number doubles as the animator layer. Layers are only raised, so one shown by an
    // earlier phase keeps its weight, and a missing animator or layer is skipped.
    auto weight = [&](int layer) {
        if (core != nullptr && layer < core->LayerCount())
            core->SetLayerWeight(layer, 1);
    };
    if (phase == 3) {
        weight(3);
        links_.presentation->ShakeCamera(ShakeIntense);
    } else if (phase == 2) {
        weight(2);
        links_.presentation->ShakeCamera(ShakeNormal);
        links_.presentation->PlaySmokeEffect(owner, 2, side.particleSockets[1].Get());
        links_.presentation->PlayBaseExplosion(owner, side.particleSockets[2].Get());
        const float ours = Battle::ship(Owner::ours).hullHealth;
        const float theirs = Battle::ship(Owner::theirs).hullHealth;
        // An emote goes out only if the ship just damaged is also the one behind: with 70 hull
        // against the enemy's 40, an enemy phase 2 sends BotBattleLose. Equal hulls send nothing.
        if (owner == Owner::theirs && ours > theirs)
            links_.presentation->SendEmoteOnCondition(BotBattleLose);
        if (owner == Owner::ours && ours < theirs)
            links_.presentation->SendEmoteOnCondition(BotBattleWin);
    } else if (phase == 1) {
        weight(1);
        links_.presentation->ShakeCamera(ShakeTiny);
        links_.presentation->PlaySmokeEffect(owner, 1, side.particleSockets[0].Get());
        links_.presentation->PlayBaseExplosion(owner, side.particleSockets[2].Get());
    }
}

void Board::EndBattle(Owner owner, bool explosion) {
    if (!registered_)
        return;
    // Must be set before the usage reports below, which carry it, and before ValidationWait copies
    // it into its answer.
    BattleState = ResultFor(owner);
    for (WeaponType kind : CxShared::PlayerProfileEx::GetDeck(State().ownProfile)) {
        if (kind == WeaponType::None)
            continue;
        links_.host->ItemUsage(arenaIndex, GetItemConfig(kind).name.value_or(""), BattleState);
    }
    links_.presentation->PlayOutroTrack();
    // The three routines overlap, each timed from this moment: the request after 0 to 3 s, the
    // closing after 0.2 s, the timeout after 13 s.
    StartRoutine(EndRequestWait(owner));
    StartRoutine(ClosingWait(owner, explosion));
    StartRoutine(NoAnswerWait());
}

Engine::Routine Board::EndRequestWait(Owner loser) {
    float wait = 0;
    // Offline the request goes out without a delay; online it waits 3 s after a win and 1 s after
    // a loss.
    if (!GeneralConfig::isOfflineMode())
        wait = loser == Owner::theirs ? 3.0f : 1.0f;
    co_await Engine::WaitForSeconds{wait};
    SendEndRequest(loser);
}

void Board::SendEndRequest(Owner loser) {
    const int nth = State().ownProfile.numBattles;
    links_.host->GameDuration(WallNow() - _gameStartTime);
    if (nth < 30)
        links_.host->FirstBattlesEnd(nth, ResultFor(loser));
    // The duration and first-battle reports above are made regardless; this check holds back just
    // the request while another answer is still pending.
    if (links_.network->WaitingForResponse())
        return;
    CxShared::BattleEndRequest request;
    request.result = ResultFor(loser);
    request.gameMode = GeneralConfig::isOfflineMode() ? CxShared::GameMode::PVE : CxShared::GameMode::PVP;
    // Crowns gained come from the damage to the enemy hull, crowns lost from the damage to the own
    // one.
    request.gainedCrowns = CrownCount(Battle::ship(Owner::theirs).hullHealth);
    request.lostCrowns = CrownCount(Battle::ship(Owner::ours).hullHealth);
    links_.network->SendBattleEnd(request);
    links_.network->SetWaitingForResponse(actorName + " : _endGameRequest");
}

Engine::Routine Board::ClosingWait(Owner loser, bool explosion) {
    co_await Engine::WaitForSeconds{0.2f};
    KillAllPiratesNTowers(loser);
    // Leaves one frame between removing the loser's items and blowing up the ship. EndBattlePhase
    // follows with or without an explosion.
    co_await Engine::NextFrame{};
    if (explosion)
        links_.presentation->DesctructShip(loser);
    links_.presentation->EndBattlePhase();
}

Engine::Routine Board::NoAnswerWait() {
    co_await Engine::WaitForSeconds{13.0f};
    // Falls back to the login scene if no result has arrived 13 s after EndBattle; otherwise it
    // does nothing.
    if (!_battleResultReady)
        links_.host->SwitchToLoginScene();
}

void Board::ForceConcludeBattle(float w) {
    StartRoutine(ForceConclude(w));
}

Engine::Routine Board::ForceConclude(float w) {
    co_await Engine::WaitForSeconds{w};
    const ITutorial& tutorial = *State().services.tutorial;
    // Read after the wait, so an answer that arrives in the meantime still counts.
    const auto& response = GeneralConfig::latestBattleResponse();
    const bool lost = response && response->battleResult == BattleResult::Lose;
    const bool won = response && response->battleResult == BattleResult::Win;
    if (tutorial.IsInTutorial() && won && tutorial.CurrentStepKey() == "W_Fight_End") {
        links_.tutorial->MoveNext(this);
        // The index is read after MoveNext, so the step reported is the one moved to.
        links_.host->UpdateTutorialStepCommand(links_.tutorial->CurrentStepIndex());
    } else if (tutorial.IsInTutorial() && !won) {
        // The steps after the fight celebrate a victory and open its chest: a lost battle is
        // played again instead (the result panel's button starts it).
        links_.tutorial->RestartBattle();
    }
    showBattleResultPanel(lost ? Owner::ours : Owner::theirs);
}

void Board::showBattleResultPanel(Owner owner) {
    if (scene_.afterBattlePanel)
        scene_.afterBattlePanel->SetActive(true);
    // The argument is the loser, so the presentation receives true when the player's ship won.
    links_.presentation->ShowBattleResultPanel(owner != Owner::ours);
}

void Board::CheckAndSendBattleValidationResult(const std::string& battleId) {
    if (registered_)
        StartRoutine(ValidationWait(battleId));
}

// The id is taken by value because the routine outlives the caller's string while suspended.
Engine::Routine Board::ValidationWait(std::string battleId) {
    // Waits for the event list to drain, or for the battle model to be gone. The null test comes
    // first, so the list is not consulted without a model.
    co_await Engine::WaitUntil{
        [] { return BattleModelState::TryCurrent() == nullptr || EventHandler::EventListCount() == 0; }};
    CxShared::BattleValidationResponse response;
    response.battleId = battleId;
    response.battleResult = BattleState;
    response.gainedCrowns = 0;
    response.lostCrowns = 0;
    links_.network->SendBattleValidation(response);
}

}  // namespace Korvane::CxClient
