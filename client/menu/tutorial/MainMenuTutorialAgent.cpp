/*
 * Turns the tutorial steps announced on the event bus into dialogs, tap hints and save commands in
 * the main menu. CheckTutorialSteps starts one routine for each announcement, and PlayStep
 * branches on the step's type after waiting for the end of the frame. Dialogs and most hints
 * report back through MoveNext when the player taps; the name request, the battle hint and the
 * save step leave that to others. If a dialog or pointer cannot be shown, an error is logged and
 * MoveNext is not called, so the tutorial stays at that step.
 */
#include "client/menu/tutorial/MainMenuTutorialAgent.h"

#include <exception>

#include "client/app/Command.h"
#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/menu/chests/ChestPanel.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/ui/elements/DialogCrew.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "client/ui/elements/Pointers.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient {

using CxShared::StepType;
using Subs = SOTutorialEventHandler::SubscriptionName;
using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "MainMenuTutorialAgent";

// The service is looked up under one interface and cast across to the UI one. The result is null
// when there is no service or it does not implement that interface, so callers have to check it.
UI::IUIElementContainer* Elements() {
    return dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
}
}  // namespace

// The tutorial state is read only at this moment, so the handler has to be set before the
// component is enabled, and a tutorial that begins later is not followed until the next enable.
void MainMenuTutorialAgent::OnEnable() {
    if (!tutorialHandler || !tutorialHandler->IsInTutorial())
        return;
    tutorialHandler->EventController.SubscribeToAll(
        Bus::ActionToAll::Bind<&MainMenuTutorialAgent::CheckTutorialSteps>(this), 0);
    subscribed_ = true;
}

// Taken off the bus whenever it is on it, also once the tutorial has ended: a destroyed agent left
// there would be called by a later tutorial (another account in the same run).
void MainMenuTutorialAgent::OnDisable() {
    Unsubscribe();
}
void MainMenuTutorialAgent::OnDestroy() {
    Unsubscribe();
}

// Runs from both OnDisable and OnDestroy; the flag makes the second call do nothing.
void MainMenuTutorialAgent::Unsubscribe() {
    if (!subscribed_ || !tutorialHandler)
        return;
    tutorialHandler->EventController.UnsubscribeFromAll(
        Bus::ActionToAll::Bind<&MainMenuTutorialAgent::CheckTutorialSteps>(this));
    subscribed_ = false;
}

void MainMenuTutorialAgent::CheckTutorialSteps(KSystem::Events::EventSender, const std::string&,
                                               const CxShared::TutorialStep& step) {
    StartRoutine(PlayStep(step));
}

// The step is taken by value because the routine resumes after the announcement has returned, when
// a reference to the sender's step might no longer be valid.
Engine::Routine MainMenuTutorialAgent::PlayStep(CxShared::TutorialStep step) {
    // Every other listener and screen reacts to the same announcement first.
    co_await Engine::EndOfFrame{};
    switch (step.stepType) {
        case StepType::RequestToServer:
            // Saved only: the step stays current until the next finished step.
            Command::Execute("UpdateTutorialStep", tutorialHandler->CurrentTutStep());
            break;
        case StepType::ActionClick:
            switch (SOTutorialEventHandler::CastToSubsName(step.stepKey.value_or(std::string()))) {
                // Opening the dialog is all that happens here; this branch does not report the
                // step as finished.
                case Subs::A_AskName:
                    if (playerNameDialog)
                        playerNameDialog->Open();
                    break;
                case Subs::A_Chest_Click:
                    ClickOnChest1();
                    break;
                case Subs::A_Chest_Open:
                    ClickOnOpenButtonChestPanel();
                    break;
                case Subs::A_Deck_Click:
                    ClickOnDeckButton();
                    break;
                case Subs::A_Battle_Click:
                    // The battle hint is put off until the deck editor has closed.
                    StartRoutine(WaitForDeckClose());
                    break;
                default:
                    break;
            }
            break;
        case StepType::Dialog:
            ShowDialog(step);
            break;
        default:
            break;
    }
}

void MainMenuTutorialAgent::ShowDialog(const CxShared::TutorialStep& step) {
    UI::IUIElementContainer* elements = Elements();
    UI::DialogCrew* crew = elements ? elements->GetElement<UI::DialogCrew>(true) : nullptr;
    if (!crew) {
        Utility::Log::Error("No crew dialog for the tutorial step " + step.stepKey.value_or(std::string()),
                            kSection);
        return;
    }
    // Remembered so that DialogContinued can close this very dialog later.
    crew_ = crew;
    crew->ShowDialog(SOTutorialEventHandler::GetLocKey(step.stepKey.value_or(std::string())), step.stepPos);
    crew->SetOnClickOverlay([self = Engine::Ref<MainMenuTutorialAgent>(this)] {
        if (MainMenuTutorialAgent* agent = self.Get())
            agent->DialogContinued();
    });
}

// Runs when the overlay is tapped. From one dialog line to another the crew stays open; before a
// step of another kind it is closed first; after the last step it is closed and the profile is
// requested from the server, with the network state set to waiting.
void MainMenuTutorialAgent::DialogContinued() {
    UI::IUIElementContainer* elements = Elements();
    auto closeCrew = [this, elements] {
        if (elements && crew_)
            elements->CloseElement(*crew_);  // with its exit animation
    };
    // Looked up before MoveNext, which advances the tutorial and with it what the next step is.
    const CxShared::TutorialStep* next = tutorialHandler->GetNextStep();
    if (next && next->stepType != StepType::None) {
        // The next line replaces the text of the open dialog.
        if (next->stepType != StepType::Dialog)
            closeCrew();
        MoveNext();
        return;
    }
    closeCrew();
    MoveNext();
    RewardRequests().SendGetProfile();
    KCache::NetworkState().SetValue(std::make_shared<Network::NetworkStateData>(
        Network::NetworkState::WaitingForResponse, GetGameObject().Name() + " : CheckTutorialSteps"));
}

void MainMenuTutorialAgent::MoveNext() {
    tutorialHandler->MoveNext(this);
}

// With the pointer or the target missing, the action is dropped and never runs, so a MoveNext
// inside it does not happen either.
void MainMenuTutorialAgent::PointTo(Engine::Button* target, std::function<void()> action) {
    UI::IUIElementContainer* elements = Elements();
    UI::PointerSinglePoint* pointer = elements ? elements->GetElement<UI::PointerSinglePoint>() : nullptr;
    if (!pointer || !target) {
        Utility::Log::Error("No tap hint can be shown: the pointer or its target is missing", kSection);
        return;
    }
    pointer_ = pointer;
    pointer->PointTo(target->GetGameObject(), std::move(action), -1, true);
}

void MainMenuTutorialAgent::ClosePointer() {
    UI::IUIElementContainer* elements = Elements();
    if (elements && pointer_)
        elements->CloseElement(*pointer_);
}

namespace {
// Invoking OnClick runs the button's own listeners, as a real tap would. A button that has gone is
// skipped, and the caller's remaining steps still run.
void Press(Engine::Button* button) {
    if (button)
        button->OnClick.Invoke();
}
}  // namespace

// The button is pressed before MoveNext, so its listeners have been called by the time the
// tutorial advances.
void MainMenuTutorialAgent::ClickOnChest1() {
    PointTo(chest1Button.Get(), [self = Engine::Ref<MainMenuTutorialAgent>(this)] {
        if (MainMenuTutorialAgent* agent = self.Get()) {
            Press(agent->chest1Button.Get());
            agent->ClosePointer();
            agent->MoveNext();
        }
    });
}

// Keeps the order of ClickOnChest1: press, close the hint, then move on.
void MainMenuTutorialAgent::ClickOnDeckButton() {
    PointTo(deckButton.Get(), [self = Engine::Ref<MainMenuTutorialAgent>(this)] {
        if (MainMenuTutorialAgent* agent = self.Get()) {
            Press(agent->deckButton.Get());
            agent->ClosePointer();
            agent->MoveNext();
        }
    });
}

// No MoveNext: the tutorial battle's start moves the tutorial on.
void MainMenuTutorialAgent::ClickOnBattleButton() {
    PointTo(findRivalButton.Get(), [self = Engine::Ref<MainMenuTutorialAgent>(this)] {
        if (MainMenuTutorialAgent* agent = self.Get()) {
            Press(agent->findRivalButton.Get());
            agent->ClosePointer();
        }
    });
}

void MainMenuTutorialAgent::ClickOnOpenButtonChestPanel() {
    StartRoutine(PointAtOpenButton());
}

// The panel is searched for when the step plays, not held in a field like the other buttons. If it
// is missing, the routine ends without a hint and the tutorial does not move on.
Engine::Routine MainMenuTutorialAgent::PointAtOpenButton() {
    ChestPanel* panel = GetEngine().FindObjectOfType<ChestPanel>();
    // Kept as a Ref across the half-second wait: if the button disappears meanwhile, PointTo
    // receives null and logs an error.
    Engine::Ref<Engine::Button> open(panel ? panel->OpenChestButton() : nullptr);
    if (!open) {
        Utility::Log::Error("The chest panel or its open button is missing", kSection);
        co_return;
    }
    co_await Engine::WaitForSeconds{0.5f};
    // The tutorial moves on before the chest opens.
    PointTo(open.Get(), [self = Engine::Ref<MainMenuTutorialAgent>(this), open] {
        if (MainMenuTutorialAgent* agent = self.Get()) {
            agent->MoveNext();
            Press(open.Get());
            agent->ClosePointer();
        }
    });
}

Engine::Routine MainMenuTutorialAgent::WaitForDeckClose() {
    IScreenPresence& deck = deckEditor ? *deckEditor : noDeckEditor_;
    while (deck.Exists())
        co_await Engine::NextFrame{};
    ClickOnBattleButton();
}

}  // namespace Korvane::CxClient
