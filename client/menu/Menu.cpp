/*
 * Turns a battle press into a request and keeps the waiting overlay and the tournament button in
 * step with the cache. StartMatchMake raises IsInMatchMakeProcess in the shared battle record,
 * picks the mode and sends through requests_, at once or, for tutorial battles, from a delayed
 * routine. Update polls the cache for the overlay and the button, but does neither while that flag
 * is up. A path that ends without a request has to lower the flag, or the next press is refused.
 */
#include "client/menu/Menu.h"

#include <memory>
#include <stdexcept>

#include "battle/BattleState.h"
#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/audio/MusicPlayer.h"
#include "client/app/cache/KCache.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "client/app/utility/Utilities.h"
#include "client/ui/elements/DialogText.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "client/ui/elements/WaitingOverlay.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/core/GameEngine.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

using CxShared::GameMode;
using Network::NetworkState;
using Network::NetworkStateData;
using Utility::Cache::KCache;

namespace {

// The service is looked up under one interface and cast across to the one in UI. The result is
// null when there is no service or it does not implement both, so callers test it.
UI::IUIElementContainer* Elements() {
    return dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
}

// The tournament's start and end (ms since 1970 UTC); zeros when the record holds none.
std::pair<double, double> TournamentTimes() {
    const auto& profile = KCache::OurProfile().Value();
    if (profile && profile->tournamentStatus && profile->tournamentStatus->activeTournament) {
        const auto& t = *profile->tournamentStatus->activeTournament;
        return {t.startTimestamp, t.endTimestamp};
    }
    return {0, 0};
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get())
        o->SetActive(active);
}

}  // namespace

void Menu::Awake() {
    // The newest menu wins: an earlier one is destroyed and the instance is pointed here.
    if (Menu* other = instance_.Get(); other && other != this)
        GetEngine().Destroy(other);
    instance_ = Engine::Ref<Menu>(this);
}

void Menu::OnDestroy() {
    // A replaced menu may be destroyed after its successor has registered; without this test it
    // would clear the successor's entry.
    if (instance_.Get() == this)
        instance_ = {};
}

void Menu::Start() {
    const auto& battle = KCache::Battle().Value();
    // The flag outlives the scene in the cached battle record, so a menu loaded with it set
    // returns to the tournament panel.
    if (battle && battle->IsInTournamentPanel)
        StartRoutine(OpenTournamentPanel());

    // Sets only which button shows; the countdown texts are first written by Update.
    UpdateTournamentButton(false);

    if (::MusicPlayer* music = ::MusicPlayer::instance())
        music->playMenuMusic();  // only when another track is playing

    if (InTutorial() && _tutorialHandler->GetCurrentStep().stepType == CxShared::StepType::Waiting)
        _tutorialHandler->MoveNext(this);

    requests_->SendUnconsumedRewards();
}

void Menu::Update() {
    const auto& battle = KCache::Battle().Value();
    // While a match is being sought, the overlay does not follow the network state and the
    // countdown is not rewritten.
    if (battle && battle->IsInMatchMakeProcess)
        return;
    CheckWaiting();
    UpdateTournamentButton(true);
}

void Menu::UpdateTournamentButton(bool withTimer) {
    const auto [start, end] = TournamentTimes();
    const double now = CxShared::TimeModule::GetTimestamp();
    const bool running = start < now;
    SetActive(TournamentButtonActive, running);
    SetActive(TournamentButtonDeactive, !running);
    if (!withTimer)
        return;
    if (running) {
        // The timestamps are in milliseconds and the text takes seconds: an end at 70000 with now
        // at 10000 gives 60.
        if (Engine::UiText* text = TournamentTimerActive.Get())
            text->SetText(Utility::Utilities::GetTournamentTime((end - now) / 1000));
    } else if (Engine::UiText* text = TournamentTimerDeactive.Get()) {
        text->SetText(Utility::Utilities::GetTournamentTime((start - now) / 1000));
    }
}

void Menu::CheckWaiting() {
    const auto state = KCache::NetworkState().Value();
    UI::IUIElementContainer* elements = Elements();
    const bool overlayActive = elements && elements->IsElementActivated<UI::WaitingOverlay>();
    // Call this only when overlayActive is true, since that implies elements is not null; the
    // lambda does not test it.
    const auto closeOverlay = [&] {
        if (UI::WaitingOverlay* overlay = elements->GetElement<UI::WaitingOverlay>())
            overlay->Close(false);
    };
    // With no network state in the cache, the case is the same as NoRequest.
    switch (state ? state->State : NetworkState::NoRequest) {
        case NetworkState::WaitingForResponse:
            // Runs every frame, so the overlay is enabled only when it is not already active, and
            // not before the game has finished initializing.
            if (elements && !overlayActive &&
                GameController::GameInitializeState() == GameController::InitializeState::Completed) {
                if (UI::WaitingOverlay* overlay = elements->GetElement<UI::WaitingOverlay>())
                    overlay->EnableOverlay(false);
            }
            break;
        case NetworkState::UpdateNeeded:
            // UpdateNeeded is used up here: the state goes back to NoRequest, so the next frame
            // does not handle it again. The second argument names this object as the one that set
            // it.
            KCache::NetworkState().SetValue(std::make_shared<NetworkStateData>(
                NetworkState::NoRequest, GetGameObject().Name() + " : CheckWaiting"));
            if (overlayActive)
                closeOverlay();
            break;
        case NetworkState::NoRequest: {
            const SOSceneTransition* transition = SOSceneTransition::Instance();
            // During a scene transition the overlay stays up although no request is pending; a
            // later frame closes it once the transition is over.
            if (overlayActive && !(transition && transition->IsInTransition()))
                closeOverlay();
            break;
        }
    }
}

bool Menu::InTutorial() const {
    return _tutorialHandler != nullptr && _tutorialHandler->IsInTutorial();
}

bool Menu::DeckIsFull() const {
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    // Throws instead of answering false, so that missing data does not bring up the fill-your-deck
    // dialog; StartMatchMake catches it and sends the request without the check.
    if (!profile || !param || !param->deckConfig)
        throw std::runtime_error("no player record or deck settings in the cache");
    const std::vector<CxShared::WeaponType>& deck = CxShared::PlayerProfileEx::GetDeck(*profile);
    // Size alone is not enough, because a slot may hold None. With a capacity of 8, seven cards
    // fail here, and eight entries with one None fail in the loop below.
    if (static_cast<long long>(deck.size()) < param->deckConfig->deckCapacity)
        return false;
    for (CxShared::WeaponType card : deck) {
        if (card == CxShared::WeaponType::None)
            return false;
    }
    return true;
}

void Menu::ShowFillYourDeck() {
    UI::IUIElementContainer* elements = Elements();
    UI::DialogText* dialog = elements ? elements->GetElement<UI::DialogText>() : nullptr;
    if (dialog == nullptr)
        return;  // logged by the element manager
    UIDataDialogText data;
    data.LocKeyDialog = kFillDeckTerm;
    data.LocKeyFirstBtnTxt = kGoToDeckTerm;
    // The click comes later, when the menu or the dialog may be gone, so the handler holds Refs
    // and tests each before use instead of capturing raw pointers.
    Engine::Ref<Menu> self(this);
    Engine::Ref<UI::DialogText> shown(dialog);
    data.OnClickFirstBtn = [self, shown](const std::any&) {
        if (UI::DialogText* d = shown.Get()) {
            if (UI::IUIElementContainer* c = Elements())
                c->CloseElement(*d, true);
        }
        if (Menu* menu = self.Get()) {
            if (UIComponent* deck = menu->deckView.Get())
                deck->Open();
        }
    };
    dialog->ShowDialog(data);
}

void Menu::StartMatchMake() {
    const auto& battle = KCache::Battle().Value();
    if (!battle || battle->IsInMatchMakeProcess)
        return;
    // Raised before any request goes out, so a second press is turned away by the test above, even
    // during the delay of a tutorial battle.
    battle->IsInMatchMakeProcess = true;
    battle->MatchMakeStartTime = CxShared::TimeModule::GetTimestamp();

    try {
        if (!InTutorial()) {
            if (!DeckIsFull()) {
                // Lowered again because no search starts; the return also skips the searching
                // animation.
                battle->IsInMatchMakeProcess = false;
                ShowFillYourDeck();
                return;
            }
            SendBattleRequest(battle->IsInTournamentPanel ? GameMode::Tournament : GameMode::PVP);
        } else {
            // The tutorial's battles are played offline; the battle start sets the flag again
            // from the answer's mode, so only a battle state that already exists is told.
            if (BattleState* state = BattleState::TryCurrent())
                state->general.isOfflineMode = true;
            // The step after the current one decides the battle: its key selects one of four
            // tutorial modes, and a step without a key counts as empty text and ends in the last
            // branch.
            const CxShared::TutorialStep* next = _tutorialHandler->GetNextStep();
            if (next == nullptr)
                throw std::runtime_error("the tutorial has no next step");
            const std::string key = next->stepKey.value_or("");
            // The request leaves only after the routine's delay, while the searching animation
            // below starts at once.
            if (key == "D_Welcome_01")
                StartRoutine(BattleRequestRoutine(GameMode::Tutorial_1));
            else if (key == "D_Battle2_Intro")
                StartRoutine(BattleRequestRoutine(GameMode::Tutorial_2));
            else if (key == "D_Battle3_Intro")
                StartRoutine(BattleRequestRoutine(GameMode::Tutorial_3));
            else if (key == "D_Battle4_Intro")
                StartRoutine(BattleRequestRoutine(GameMode::Tutorial_4));
            else {
                // No tutorial battle comes next: nothing is asked for, so the button does not
                // turn into a search that no answer would ever end.
                battle->IsInMatchMakeProcess = false;
                GetEngine().Log().Warning("The battle button was pressed at tutorial step " + key +
                                          ", which is no battle");
                return;
            }
        }
    } catch (const std::exception& e) {
        // Reached when the deck check lacks its data or the tutorial has no next step. The press
        // still leads to a request, in tournament or PVP mode, and the flag stays up for it.
        GetEngine().Log().Error(kFailureMarker);
        GetEngine().Log().Error(e.what());
        SendBattleRequest(battle->IsInTournamentPanel ? GameMode::Tournament : GameMode::PVP);
    }

    if (UI::MainMenu::MainMenuAnimation* animation = menuAnimation.Get())
        animation->StartSearching();
}

void Menu::StopMatchMake() {
    if (UI::MainMenu::MainMenuAnimation* animation = menuAnimation.Get())
        animation->StopSearching();
    requests_->SendDontStartBattle();
    const auto& battle = KCache::Battle().Value();
    if (battle && battle->IsInTournamentPanel) {
        if (UIComponent* panel = tournamentPanel.Get())
            panel->Open();
    }
}

void Menu::SendBattleRequest(GameMode mode) {
    // The mode is recorded before sending, so the battle record already holds it when an answer
    // arrives.
    if (const auto& battle = KCache::Battle().Value())
        battle->LastGameMode = mode;
    CxShared::StartBattleRequest request;
    request.deckId = 0;
    request.mode = mode;
    requests_->SendStartBattle(request);
}

void Menu::SendBattleRequestWithDelay(GameMode mode) {
    StartRoutine(BattleRequestRoutine(mode));
}

// The mode is taken by value: the coroutine keeps its own copy across the wait, where a reference
// could outlive the caller's variable.
Engine::Routine Menu::BattleRequestRoutine(GameMode mode) {
    co_await Engine::WaitForSeconds{2.2f};
    SendBattleRequest(mode);
}

Engine::Routine Menu::OpenTournamentPanel() {
    // Puts the opening after Start has returned instead of inside it.
    co_await Engine::EndOfFrame{};
    if (UIComponent* panel = tournamentPanel.Get())
        panel->Open();
}

}  // namespace Korvane::CxClient
