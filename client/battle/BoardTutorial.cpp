// Scripted tutorial battles: the board's reactions to the announced tutorial steps (dialogs,
// toasts, drag hints, tap pointers, timed waits) and the staged enemy orders of the intros.
#include <charconv>
#include <sstream>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/EventHandler.h"
#include "client/battle/Board.h"

namespace Korvane::CxClient {

namespace {

using CxShared::StepType;
using CxShared::TutorialStep;

std::string LocKey(const std::string& key) {
    return "Tutorial/" + key;
}

// The whole seconds written as the third "_"-separated part of a waiting step's key.
std::optional<float> SecondsOf(const std::string& key) {
    // A key such as "Wait_Sec_2.5" splits into "Wait", "Sec" and "2.5", and gives 2.5 seconds.
    // Parts after the third are ignored.
    std::vector<std::string> parts;
    std::stringstream in(key);
    for (std::string part; std::getline(in, part, '_');)
        parts.push_back(part);
    // With fewer than three parts there is no number to read; the caller turns the empty result
    // into a logged error instead of a wait of zero.
    if (parts.size() < 3)
        return std::nullopt;
    float seconds = 0;
    const std::string& text = parts[2];
    // The whole part has to be a number, so "5s" is refused because the parse stops before the
    // end. The test written as !(seconds >= 0) also refuses NaN, and 3600 itself is still
    // accepted.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !(seconds >= 0) || seconds > 3600) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace

// An index outside the list or an empty entry is passed over silently, so a scene with few or no
// overlays can still run the steps that switch them.
void Board::SetTutorialObjectActive(int index, bool active) {
    auto& objects = scene_.TutorialObjecstToActive;
    if (index >= 0 && index < static_cast<int>(objects.size()) && objects[static_cast<std::size_t>(index)]) {
        objects[static_cast<std::size_t>(index)]->SetActive(active);
    }
}

// Prefers the object on the board, which may have been moved, and falls back to the model's
// position turned into view coordinates. With neither it throws, so callers outside the error
// handling of CheckTutorialSteps must know beforehand that the slot is filled.
Vector2 Board::SlotPosition(Owner owner, int slot) const {
    if (const GameObject* object = ItemObject(owner, slot)) {
        const Engine::Vec3 p = object->GetTransform().Position();
        return {p.x, p.y};
    }
    const Ship& ship = Battle::ship(owner);
    if (ship.HasItem(slot))
        return IView::pToV2(ToView(ship.item(slot).realPosition));
    throw std::out_of_range("no item at slot " + std::to_string(slot));
}

// Queues an order for the enemy ship as an ordinary battle event, to be run by the event handling
// when its time comes. The time is on the scale of EventHandler::globalCurrentTimestamp(), so
// callers pass that value, with an offset for a later order.
void Board::AddScriptedOrder(int gid, int tid, double tm) {
    BattleEvent order;
    order.eid = 0;
    order.t = EventType::OrderAction;
    order.o = Owner::theirs;
    order.gid = gid;
    order.tm = tm;
    order.v = -99999;
    order.tid = tid;
    EventHandler::addEvent(order);
}

// The click rule of a dialog step. It looks at the next step before moving on: if that is another
// dialog, the window stays open and the clock stays frozen, so the battle does not run for a
// moment between two pages. Otherwise, or when no step is left, the window closes and the clock
// runs again.
void Board::IntroClickRule() {
    const auto next = links_.tutorial->NextStep();
    if (!next || next->stepType != StepType::Dialog) {
        links_.tutorialUi->CloseCrewDialog();
        FreezeTime = false;
    }
    MoveToNextStepOfTutorial();
}

// Stops the battle clock as long as the dialog is up. Nothing here starts it again, so onClick, or
// a step that follows it, has to clear FreezeTime.
void Board::ShowStepDialog(const TutorialStep& step, std::function<void()> onClick) {
    FreezeTime = true;
    links_.tutorialUi->ShowCrewDialog(LocKey(step.stepKey.value_or("")), step.stepPos, std::move(onClick));
}

// Reacts to one announced step by its type. Dialogs, toasts, pointers and timed waits advance the
// tutorial from their callbacks or routines, not from here. StepWhenReady calls this again with
// the same step once its condition holds, so the code before the switch must bear being run twice
// for one step.
void Board::CheckTutorialSteps(KSystem::Events::EventSender, const std::string& stepKey,
                               const TutorialStep& step) {
    if (!registered_)
        return;
    IBoardTutorialUi& ui = *links_.tutorialUi;
    // A drag hint or pointer belongs to the step before, so it goes before the new step shows
    // anything.
    if (ui.DragHintShowing())
        ui.CloseDragHint();
    if (ui.PointerShowing())
        ui.ClosePointer();
    // The UI may call back after the board has gone with its scene.
    const Ref<Board> self(this);
    // Failed lookups in the switch, such as an unmapped key, an empty slot or a wait without a
    // number, are thrown and end as a log entry below. The step is then not advanced from here.
    try {
        switch (step.stepType) {
            case StepType::Dialog: {
                // The intros that return right after starting a routine leave the dialog to that
                // routine, which opens it after its own delay and staging.
                if (stepKey == "D_Welcome_01") {
                    StartRoutine(Battle1Intro(step));
                    return;
                }
                // No return here: the routine that raises the enemy base runs beside the dialog
                // opened further down.
                if (stepKey == "D_Welcome_02")
                    StartRoutine(Battle1IntroPart2());
                if (stepKey == "D_Battle2_Intro") {
                    StartRoutine(Battle2Intro(step));
                    return;
                }
                if (stepKey == "D_Battle2_Intro_2")
                    SetTutorialObjectActive(9, true);
                if (stepKey == "D_Battle3_Intro") {
                    StartRoutine(Battle3Intro(step));
                    return;
                }
                if (stepKey == "D_Battle3_DeployTower") {
                    StartRoutine(Battle3DeployTower(step));
                    return;
                }
                // The key is captured by value, as the click comes long after the announcing call
                // has ended.
                ShowStepDialog(step, [self, stepKey] {
                    if (!self)
                        return;
                    Board& b = *self.Get();
                    // Lowers the enemy base and hides its overlay at the click, without waiting
                    // for Battle1IntroPart2, which does the same when its time is up.
                    if (stepKey == "D_Welcome_02") {
                        b.links_.tutorialUi->SetEnemyBaseLayer("Foreground");
                        b.SetTutorialObjectActive(6, false);
                    }
                    b.IntroClickRule();
                    // Battle2Intro raised the sprites of enemy slots 3 and 4. Its own click puts
                    // slot 4 back; slot 3 stays raised through this second dialog and is put back
                    // here.
                    if (stepKey == "D_Battle2_Intro_2") {
                        b.links_.tutorialUi->SetSlotSpritesLayer(Owner::theirs, 3,
                                                                 "Towers_Weapons_Systems_Enemy");
                        b.SetTutorialObjectActive(9, false);
                    }
                });
                return;
            }
            // Unlike a dialog, a toast leaves FreezeTime as it was; the step advances from the
            // toast's callback.
            case StepType::Information:
                ui.ShowToast(LocKey(stepKey), 8.0f, [self] {
                    if (self)
                        self->MoveToNextStepOfTutorial();
                });
                return;
            case StepType::ActionSwipe: {
                // In swipe steps the dialog position only selects an overlay, 4 or 5, which is
                // flipped and not set: a second step with the same position switches it off again.
                // The at() call throws on a list that is too short, unlike
                // SetTutorialObjectActive.
                if (step.stepPos == CxShared::DialogCrewPos::Notice) {
                    SetTutorialObjectActive(4, !scene_.TutorialObjecstToActive.at(4)->ActiveSelf());
                } else if (step.stepPos == CxShared::DialogCrewPos::Laugh) {
                    SetTutorialObjectActive(5, !scene_.TutorialObjecstToActive.at(5)->ActiveSelf());
                }
                const int slot = _stepKey2ItemIdMapper.at(CastToSubsName(stepKey));
                // The hint drags from the item to a point 2 units above it.
                const Vector2 from = SlotPosition(Owner::ours, slot);
                FreezeTime = true;
                ui.ShowDragHint(from, Vector2{from.x, from.y + 2}, {});
                // Repeats the hint later on if the player lets it pass; with 0 the first check
                // comes after one second.
                StartRoutine(RemindUnitDeployement(0));
                return;
            }
            case StepType::ActionClick: {
                const SubscriptionName key = CastToSubsName(stepKey);
                if (key == SubscriptionName::None)
                    return;
                // What the number means depends on the key: an index into the tower highlights, a
                // slot on the enemy ship for the weapon target, a slot on our ship for the system
                // target, otherwise a position in the hand. The unit target does not use it.
                const int value = _stepKey2ItemIdMapper.at(key);
                const bool handCard = key != SubscriptionName::A_Tower_TargetSelection &&
                                      key != SubscriptionName::A_Battle3_Tower_TargetSelection &&
                                      key != SubscriptionName::A_Unit_TargetSelection &&
                                      key != SubscriptionName::A_Weapon_Target_Click &&
                                      key != SubscriptionName::A_System_Target_Click;
                if (handCard && !HandCardInPlace(value)) {
                    // A player who reads the dialogs quickly comes here before the deal has
                    // reached the card: the clock stands still and the pointer waits for it.
                    FreezeTime = true;
                    // The step is handed over unfinished; once the card hangs in its socket the
                    // routine comes back here and this test lets it through.
                    StartRoutine(
                        StepWhenReady(stepKey, step, [this, value] { return HandCardInPlace(value); }));
                    return;
                }
                if ((key == SubscriptionName::A_Weapon_Target_Click ||
                     key == SubscriptionName::A_System_Target_Click) &&
                    ItemObject(key == SubscriptionName::A_Weapon_Target_Click ? Owner::theirs : Owner::ours,
                               value) == nullptr) {
                    // The item pointed at comes from an order the frozen clock has not run yet (the
                    // tower ordered just before the dialog on systems): the clock runs on until
                    // the item is placed, then the pointer stops it again.
                    FreezeTime = false;
                    const Owner owner =
                        key == SubscriptionName::A_Weapon_Target_Click ? Owner::theirs : Owner::ours;
                    StartRoutine(StepWhenReady(
                        stepKey, step, [this, owner, value] { return ItemObject(owner, value) != nullptr; }));
                    return;
                }
                GameObject* target = nullptr;
                if (key == SubscriptionName::A_Tower_TargetSelection ||
                    key == SubscriptionName::A_Battle3_Tower_TargetSelection) {
                    target = scene_.towerTargetHighlights.at(static_cast<std::size_t>(value)).Get();
                } else if (key == SubscriptionName::A_Unit_TargetSelection) {
                    target = scene_.unitTargetHighlight.Get();
                } else if (key == SubscriptionName::A_Weapon_Target_Click) {
                    target = ItemObject(Owner::theirs, value);
                } else if (key == SubscriptionName::A_System_Target_Click) {
                    target = ItemObject(Owner::ours, value);
                } else {
                    // The card is known to be in place here, since the test above returned
                    // otherwise.
                    target = CardsInHandObjs.at(static_cast<std::size_t>(value)).Get();
                }
                // A highlight missing from the scene shows up here as an empty reference and is
                // reported, so the clock is not frozen for a pointer with nothing to point at.
                if (target == nullptr)
                    throw std::out_of_range("no object for the step " + stepKey);
                FreezeTime = true;
                // The object may be destroyed before the tap comes. The tap then clicks nothing
                // but still closes the pointer and advances, so the tutorial does not hang.
                const Ref<GameObject> targetRef(target);
                ui.PointTo(*target, 400, true, [self, targetRef] {
                    if (!self)
                        return;
                    Board& b = *self.Get();
                    if (targetRef) {
                        // The tap is passed on as a board click at the object's position at that
                        // moment, not at the one it had when the pointer appeared.
                        const Engine::Vec3 p = targetRef->GetTransform().Position();
                        b.itemClicked(p.x, p.y);
                    }
                    b.links_.tutorialUi->ClosePointer();
                    b.FreezeTime = false;
                    b.MoveToNextStepOfTutorial();
                });
                return;
            }
            case StepType::Waiting: {
                // A waiting step without "Sec" in its key has no time of its own, and nothing here
                // advances it.
                if (stepKey.find("Sec") == std::string::npos)
                    return;
                // Here the dialog position's numeric value is the overlay's index. Switching off
                // first makes sure that an overlay already showing is switched on anew.
                if (step.stepPos != CxShared::DialogCrewPos::None) {
                    const int index = static_cast<int>(step.stepPos);
                    SetTutorialObjectActive(index, false);
                    SetTutorialObjectActive(index, true);
                }
                const auto seconds = SecondsOf(stepKey);
                if (!seconds)
                    throw std::invalid_argument("no wait in the step key " + stepKey);
                StartRoutine(WaitThenAdvance(*seconds));
                return;
            }
            default:
                return;
        }
    } catch (const std::exception& error) {
        GetEngine().Log().Error("Board: tutorial step " + stepKey + " failed: " + error.what());
    }
}

// A card counts as in place only when its parent is its own hand socket, so one that exists but is
// still being dealt does not. StepWhenReady polls this, hence a missing card or socket answers
// false and does not throw.
bool Board::HandCardInPlace(int handPosition) const {
    if (handPosition < 0 || handPosition >= static_cast<int>(CardsInHandObjs.size()) ||
        handPosition >= static_cast<int>(scene_.cardsSocket.size()))
        return false;
    const Ref<GameObject>& card = CardsInHandObjs[static_cast<std::size_t>(handPosition)];
    const Ref<GameObject>& socket = scene_.cardsSocket[static_cast<std::size_t>(handPosition)];
    return card && socket && card->GetTransform().Parent() == &socket->GetTransform();
}

// Waits until ready() holds and then runs the step again from the start. The key and the step are
// taken by value because the coroutine outlives the caller's references.
Engine::Routine Board::StepWhenReady(std::string stepKey, TutorialStep step, std::function<bool()> ready) {
    const int index = links_.tutorial->CurrentStepIndex();
    auto wait = Engine::WaitUntil{std::move(ready)};
    co_await wait;
    // Still the step it waited for.
    const ITutorial& tutorial = *State().services.tutorial;
    // If the tutorial ended or moved on during the wait, say from step 7 to step 8, the late
    // pointer would belong to the wrong step, so it is dropped.
    if (!tutorial.IsInTutorial() || links_.tutorial->CurrentStepIndex() != index)
        co_return;
    // The card selected before its target was there lights the target up now.
    UpdateHighlights();
    CheckTutorialSteps(this, stepKey, step);
}

Engine::Routine Board::WaitThenAdvance(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    MoveToNextStepOfTutorial();
}

// Looks about once a second whether the drag hint should be shown again. The loop has no end of
// its own and runs until the routine is stopped from outside.
Engine::Routine Board::RemindUnitDeployement(float additionalWaiting) {
    // Only the first wait is lengthened: an argument of 2 gives a first check after 3 seconds and
    // further ones every second.
    float wait = additionalWaiting + 1.0f;
    for (;;) {
        co_await Engine::WaitForSeconds{wait};
        wait = 1.0f;
        // Without a battle model or its ships the checks below have nothing to read, so the pass
        // is skipped and tried again a second later.
        if (BattleModelState::TryCurrent() == nullptr || !State().ships)
            continue;
        static constexpr int slots[3] = {3, 4, 6};
        CxShared::Random pick(State().services.clock->ClockSeed());
        // The draw 0, 1 or 2 picks slot 3, 4 or 6. It is drawn anew on each pass, whether or not a
        // hint follows.
        randomIndex = slots[pick.Next(0, 3)];
        IBoardTutorialUi& ui = *links_.tutorialUi;
        const Ship& ours = Battle::ship(Owner::ours);
        bool ready = true;
        // All three slots must hold an item that is no tower and is ready for action; a single one
        // missing holds the hint back. The chain stops at an empty slot before asking for its
        // item.
        for (int slot : slots) {
            ready = ready && ours.HasItem(slot) && ours.item(slot).getItemClass() != ItemClass::Tower &&
                    ours.item(slot).getItemState() == ItemController::ItemState::ReadyForAction;
        }
        // A hint on screen is left alone. As ready covers the drawn slot too, SlotPosition finds
        // an item there and does not throw.
        if (!ui.DragHintShowing() && ready) {
            const Vector2 from = SlotPosition(Owner::ours, randomIndex);
            IBoardTutorialUi* hint = &ui;
            ui.ShowDragHint(from, Vector2{from.x, from.y + 2}, [hint] { hint->CloseDragHint(); });
        }
        if (ui.DragHintShowing() && !EventHandler::inBattle())
            ui.CloseDragHint();
    }
}

// The bot is locked so that the two staged orders are not mixed with its own. The lock ends 3
// seconds after the dialog opens, whether or not it has been clicked.
Engine::Routine Board::Battle1Intro(TutorialStep step) {
    bot.lockBotActionInTutorial = true;
    co_await Engine::WaitForSeconds{1.7f};
    // Read after the wait, so that the orders are dated at the moment they are queued.
    const double now = EventHandler::globalCurrentTimestamp();
    AddScriptedOrder(0, 0, now);
    AddScriptedOrder(1, 1, now);
    const Ref<Board> self(this);
    ShowStepDialog(step, [self] {
        if (self)
            self->IntroClickRule();
    });
    co_await Engine::WaitForSeconds{3.0f};
    bot.lockBotActionInTutorial = false;
}

Engine::Routine Board::Battle1IntroPart2() {
    co_await Engine::WaitForSeconds{1.0f};
    links_.tutorialUi->SetEnemyBaseLayer("UIElementAlert");
    SetTutorialObjectActive(6, true);
    co_await Engine::WaitForSeconds{6.0f};
    links_.tutorialUi->SetEnemyBaseLayer("Foreground");
    SetTutorialObjectActive(6, false);
}

// Sets both ships' mana, stages two enemy orders and opens the dialog once the item in enemy slot
// 4 can be seen. The bot stays locked until the dialog is clicked, not for a fixed time as in the
// other intros.
Engine::Routine Board::Battle2Intro(TutorialStep step) {
    bot.lockBotActionInTutorial = true;
    Battle::ship(Owner::theirs).mana = 24;
    Battle::ship(Owner::ours).mana = 16;
    co_await Engine::WaitForSeconds{0.3f};
    const double now = EventHandler::globalCurrentTimestamp();
    AddScriptedOrder(3, 200, now);
    AddScriptedOrder(2, 400, now + 300);
    // ShowStepDialog freezes the clock, and a frozen clock would not run the second order. The
    // dialog therefore waits until slot 4 has an object on the board or in the view.
    co_await Engine::WaitUntil{[this] {
        return ItemObject(Owner::theirs, 4) != nullptr || links_.view->HasItemObject(Owner::theirs, 4);
    }};
    co_await Engine::WaitForSeconds{0.5f};
    const Ref<Board> self(this);
    // This click does not use IntroClickRule: the window is not closed and the clock stays frozen,
    // which leaves both to the following step.
    ShowStepDialog(step, [self] {
        if (!self)
            return;
        Board& b = *self.Get();
        b.MoveToNextStepOfTutorial();
        b.links_.tutorialUi->SetSlotSpritesLayer(Owner::theirs, 4, "Towers_Weapons_Systems_Enemy");
        b.SetTutorialObjectActive(7, false);
        b.SetTutorialObjectActive(8, false);
        b.bot.lockBotActionInTutorial = false;
    });
    co_await Engine::WaitForSeconds{1.0f};
    links_.tutorialUi->SetSlotSpritesLayer(Owner::theirs, 3, "UIElementAlert");
    links_.tutorialUi->SetSlotSpritesLayer(Owner::theirs, 4, "UIElementAlert");
    SetTutorialObjectActive(7, true);
    SetTutorialObjectActive(8, true);
    // If the dialog is still open after 5 seconds the overlays go by themselves; the raised
    // sprites stay until the clicks put them back.
    co_await Engine::WaitForSeconds{5.0f};
    SetTutorialObjectActive(7, false);
    SetTutorialObjectActive(8, false);
}

Engine::Routine Board::Battle3Intro(TutorialStep step) {
    bot.lockBotActionInTutorial = true;
    co_await Engine::WaitForSeconds{1.0f};
    AddScriptedOrder(7, 7, EventHandler::globalCurrentTimestamp());
    const Ref<Board> self(this);
    ShowStepDialog(step, [self] {
        if (self)
            self->IntroClickRule();
    });
    // The bot is held back for 20 seconds from the opening of the dialog, so the reading time
    // counts.
    co_await Engine::WaitForSeconds{20.0f};
    bot.lockBotActionInTutorial = false;
}

Engine::Routine Board::Battle3DeployTower(TutorialStep step) {
    // The short wait lets the announcing call return before the dialog opens.
    co_await Engine::WaitForSeconds{0.01f};
    const Ref<Board> self(this);
    ShowStepDialog(step, [self] {
        if (!self)
            return;
        self->IntroClickRule();
        // Dated from the click and not from the opening of the dialog, so the order comes the same
        // 3200 after it however long the player reads.
        self->AddScriptedOrder(6, 300, EventHandler::globalCurrentTimestamp() + 3200);
    });
}

}  // namespace Korvane::CxClient
