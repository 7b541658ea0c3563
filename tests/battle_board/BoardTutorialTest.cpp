#include <algorithm>

#include "battle/GeneralConfig.h"
#include "battle/TimeModule.h"
#include "battle/headless/BattleRunner.h"
#include "shared/rules/TutorialBattles.h"
#include "tests/battle_board/BoardTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::DialogCrewPos;
using CxShared::StepType;
using CxShared::TutorialStep;

TutorialStep Step(StepType type, const std::string& key, DialogCrewPos pos = DialogCrewPos::None) {
    TutorialStep s;
    s.stepType = type;
    s.stepKey = key;
    s.stepPos = pos;
    return s;
}

// The step machine over a fixed list: advancing announces the new step on the bus.
struct FakeTutorial : ITutorial, IBoardTutorial {
    std::vector<TutorialStep> steps;
    int index = 0;
    TutorialStepBus bus;

    bool IsInTutorial() const override { return index < static_cast<int>(steps.size()) - 1; }
    std::string CurrentStepKey() const override {
        return steps[static_cast<std::size_t>(index)].stepKey.value_or("");
    }
    StepType CurrentStepType() const override { return steps[static_cast<std::size_t>(index)].stepType; }
    std::optional<TutorialStep> CurrentStep() const override {
        return steps[static_cast<std::size_t>(index)];
    }
    std::optional<TutorialStep> NextStep() const override {
        if (index + 1 >= static_cast<int>(steps.size()))
            return std::nullopt;
        return steps[static_cast<std::size_t>(index) + 1];
    }
    int CurrentStepIndex() const override { return index; }
    void MoveNext(const void* sender) override {
        if (!IsInTutorial())
            return;
        ++index;
        const TutorialStep& s = steps[static_cast<std::size_t>(index)];
        bus.Notify(sender, s.stepKey.value_or(""), s);
    }
    void RestartBattle() override {
        const int entry = CxShared::TutorialBattles::EntryStep(steps, index);
        if (entry >= 0)
            index = entry;
    }
    TutorialStepBus* StepBus() override { return &bus; }
};

struct RecordingTutorialUi : IBoardTutorialUi {
    void ShowCrewDialog(const std::string& term, DialogCrewPos, std::function<void()> onClick) override {
        dialogs.push_back(term);
        dialogClick = std::move(onClick);
        dialogOpen = true;
    }
    void CloseCrewDialog() override { dialogOpen = false; }
    void PointTo(GameObject& target, float, bool, std::function<void()> onTap) override {
        pointed = &target;
        tap = std::move(onTap);
        pointer = true;
    }
    void ClosePointer() override { pointer = false; }
    void ShowDragHint(Vector2 from, Vector2 to, std::function<void()>) override {
        hints.push_back({from, to});
        hint = true;
    }
    void CloseDragHint() override { hint = false; }
    bool DragHintShowing() const override { return hint; }
    struct Hint {
        Vector2 from, to;
    };
    std::vector<Hint> hints;
    bool hint = false;
    bool PointerShowing() const override { return pointer; }
    std::vector<std::string> dialogs;
    std::function<void()> dialogClick, tap;
    GameObject* pointed = nullptr;
    bool dialogOpen = false, pointer = false;
};

// Constructed before the fixture, which hands them to the battle and the board.
struct TutorialParts {
    explicit TutorialParts(std::vector<TutorialStep> steps, int position = 0) {
        tutorial.steps = std::move(steps);
        tutorial.index = position;
    }
    FakeTutorial tutorial;  // holds a bus, which cannot be copied or moved
    RecordingTutorialUi ui;
};

class BoardTutorialTest : protected TutorialParts, public BoardFixture {
protected:
    explicit BoardTutorialTest(std::vector<TutorialStep> steps,
                               CxShared::GameMode mode = CxShared::GameMode::PVE, int position = 0,
                               PlayerProfile own = DefaultProfile(Owner::ours))
        : TutorialParts(std::move(steps), position),
          BoardFixture(mode, std::move(own), DefaultGameParam(), &tutorial, &tutorial, &ui) {}
    void Unlock() {
        ASSERT_TRUE(runner.RunUntil([] { return Board::_battleStarted(); }, 8.0));
    }
    std::vector<BattleEvent> PendingOrders() const {
        std::vector<BattleEvent> orders;
        for (const PendingEvent& p : EventHandler::eventList()) {
            if (p.event.t == EventType::OrderAction)
                orders.push_back(p.event);
        }
        return orders;
    }
};

class BoardTutorialWaitTest : public BoardTutorialTest {
protected:
    BoardTutorialWaitTest()
        : BoardTutorialTest({Step(StepType::None, "Start"), Step(StepType::Waiting, "W_Sec_2"),
                             Step(StepType::Waiting, "W_Pause_3"), Step(StepType::Dialog, "D_Later"),
                             Step(StepType::None, "End")}) {}
};

TEST_F(BoardTutorialWaitTest, WaitingStepAdvancesAfterItsSecondsAndOneWithoutSecIsIgnored) {
    EXPECT_EQ(board().arenaIndex, 0) << "tutorial battles are in the first arena";
    Unlock();
    EXPECT_EQ(tutorial.index, 1) << "input unlock advances the tutorial";
    runner.RunFor(1.9);
    EXPECT_EQ(tutorial.index, 1);
    runner.RunFor(0.2);
    EXPECT_EQ(tutorial.index, 2);
    runner.RunFor(5.0);
    EXPECT_EQ(tutorial.index, 2);
}

class BoardTutorialFirstIntroTest : public BoardTutorialTest {
protected:
    BoardTutorialFirstIntroTest()
        : BoardTutorialTest({Step(StepType::None, "Start"),
                             Step(StepType::Dialog, "D_Welcome_01", DialogCrewPos::Advice),
                             Step(StepType::Dialog, "D_Welcome_02"), Step(StepType::Information, "I_Info"),
                             Step(StepType::None, "End")}) {}
};

TEST_F(BoardTutorialFirstIntroTest, IntroLocksTheBotStagesTwoOrdersAndDialogsChain) {
    Unlock();
    EXPECT_TRUE(board().bot.lockBotActionInTutorial);
    EXPECT_TRUE(PendingOrders().empty());
    runner.RunFor(1.75);
    const auto orders = PendingOrders();
    ASSERT_EQ(orders.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(orders[static_cast<std::size_t>(i)].o, Owner::theirs);
        EXPECT_EQ(orders[static_cast<std::size_t>(i)].gid, i);
        EXPECT_EQ(orders[static_cast<std::size_t>(i)].tid, i);
        EXPECT_FLOAT_EQ(orders[static_cast<std::size_t>(i)].v, -99999);
        EXPECT_EQ(orders[static_cast<std::size_t>(i)].tm, EventHandler::globalCurrentTimestamp());
    }
    ASSERT_EQ(ui.dialogs, (std::vector<std::string>{"Tutorial/D_Welcome_01"}));
    EXPECT_TRUE(board().FreezeTime);
    runner.RunFor(2.9);
    EXPECT_TRUE(board().bot.lockBotActionInTutorial);
    runner.RunFor(0.2);
    EXPECT_FALSE(board().bot.lockBotActionInTutorial);

    // The next step is a dialog too: the dialog stays open and the time stays frozen.
    ui.dialogClick();
    EXPECT_EQ(tutorial.index, 2);
    EXPECT_TRUE(ui.dialogOpen);
    EXPECT_TRUE(board().FreezeTime);
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[1], "Tutorial/D_Welcome_02");
    runner.RunFor(1.1);
    EXPECT_TRUE(board().Scene().TutorialObjecstToActive[6]->ActiveSelf());
    // The next step is no dialog: closed, time runs, and the toast advances at once (null fade).
    ui.dialogClick();
    EXPECT_FALSE(ui.dialogOpen);
    EXPECT_FALSE(board().FreezeTime);
    EXPECT_FALSE(board().Scene().TutorialObjecstToActive[6]->ActiveSelf());
    EXPECT_EQ(tutorial.index, 4) << "the information step's toast faded and advanced";
}

class BoardTutorialSecondIntroTest : public BoardTutorialTest {
protected:
    BoardTutorialSecondIntroTest()
        : BoardTutorialTest({Step(StepType::None, "Start"), Step(StepType::Dialog, "D_Battle2_Intro"),
                             Step(StepType::Dialog, "D_Battle2_Intro_2"), Step(StepType::None, "End")}) {}
};

TEST_F(BoardTutorialSecondIntroTest, ManaIsSetAndTheSecondOrderComes300MsLater) {
    Unlock();
    EXPECT_EQ(theirs().mana, 24);
    EXPECT_EQ(ours().mana, 16);
    runner.RunFor(0.35);
    const auto orders = PendingOrders();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].gid, 3);
    EXPECT_EQ(orders[0].tid, 200);
    EXPECT_EQ(orders[1].gid, 2);
    EXPECT_EQ(orders[1].tid, 400);
    EXPECT_EQ(orders[1].tm - orders[0].tm, 300);
}

class BoardTutorialClickTest : public BoardTutorialTest {
protected:
    BoardTutorialClickTest()
        : BoardTutorialTest({Step(StepType::None, "Start"), Step(StepType::Waiting, "W_Sec_4"),
                             Step(StepType::ActionClick, "A_Tower_Deployment"),
                             Step(StepType::ActionClick, "A_Unknown_Key"), Step(StepType::None, "End")}) {}
};

TEST_F(BoardTutorialClickTest, PointerTapActsLikeATouchAndOnlyTheMappedCardIsSelectable) {
    Unlock();
    runner.RunFor(4.1);
    ASSERT_EQ(tutorial.index, 2);
    ASSERT_TRUE(ui.pointer);
    ASSERT_EQ(board().CardsInHand, (std::vector<int>{0, 1, 2, 3, 4})) << "dealt in deck order";
    EXPECT_EQ(ui.pointed, board().CardsInHandObjs[3].Get());
    EXPECT_TRUE(board().FreezeTime);
    const auto other = board().CardsInHandObjs[4]->GetTransform().Position();
    board().itemClicked(other.x, other.y);
    EXPECT_EQ(board().selectedWeapon, -1) << "not the card the step maps";
    ui.tap();
    EXPECT_EQ(board().selectedWeapon, 3);
    EXPECT_FALSE(ui.pointer);
    EXPECT_FALSE(board().FreezeTime);
    EXPECT_EQ(tutorial.index, 3);
    EXPECT_FALSE(ui.pointer) << "a click step of no known key is ignored";
}

class BoardTutorialSwipeTest : public BoardTutorialTest {
protected:
    BoardTutorialSwipeTest()
        : BoardTutorialTest({Step(StepType::None, "Start"),
                             Step(StepType::ActionSwipe, "A_Unit_Deployment", DialogCrewPos::Notice),
                             Step(StepType::Waiting, "W_Sec_1", DialogCrewPos::None),
                             Step(StepType::None, "End")}) {}
};

TEST_F(BoardTutorialSwipeTest, SwipeStepLoopsAHintUpFromTheMappedSlotAndTogglesItsOverlay) {
    Unlock();
    EXPECT_TRUE(board().Scene().TutorialObjecstToActive[4]->ActiveSelf());
    ASSERT_EQ(ui.hints.size(), 1u);
    const auto base = board().ItemObject(Owner::ours, 0)->GetTransform().Position();
    EXPECT_FLOAT_EQ(ui.hints[0].from.x, base.x);
    EXPECT_FLOAT_EQ(ui.hints[0].from.y, base.y);
    EXPECT_FLOAT_EQ(ui.hints[0].to.y, base.y + 2);
    EXPECT_TRUE(board().FreezeTime);
    EXPECT_TRUE(board().FreezeInput());
    // The next announced step closes the hint first.
    tutorial.MoveNext(nullptr);
    EXPECT_FALSE(ui.hint);
    // Slots 3, 4 and 6 hold no ready non-tower items: the reminder shows nothing.
    runner.RunFor(3.0);
    EXPECT_EQ(ui.hints.size(), 1u);
}

// The first tutorial battle as the server starts it (its own mode, so the client's clock), with
// the default step list. The player reads every dialog and hint for a while before tapping.
class FirstTutorialBattleTest : public BoardTutorialTest {
protected:
    FirstTutorialBattleTest() : BoardTutorialTest(DefaultSteps(), CxShared::GameMode::Tutorial_1) {}
    FirstTutorialBattleTest(CxShared::GameMode mode, int position, PlayerProfile own)
        : BoardTutorialTest(DefaultSteps(), mode, position, std::move(own)) {}
    static std::vector<TutorialStep> DefaultSteps() {
        return *ReadJsonFile<CxShared::TutorialSteps>(std::string(CX_SOURCE_DIR) +
                                                      "/assets/CacheDefaultValues/TutorialSteps.json")
                    .steps;
    }
    std::string Key() const { return tutorial.CurrentStepKey(); }
    // Taps every dialog and hint of the battle, reading each for `reading` seconds first, until
    // the fight step comes.
    void PlayTheSteps(double reading) {
        for (int guard = 0; guard < 40 && Key() != "W_Fight_End"; ++guard) {
            runner.RunFor(reading);
            // A copy runs: the step it finishes may show the next dialog, which replaces it.
            if (ui.pointer) {
                const std::function<void()> tap = ui.tap;
                tap();
            } else if (ui.dialogOpen) {
                const std::function<void()> click = ui.dialogClick;
                click();
            } else {
                runner.RunFor(0.5);  // an intro still on its timed waits
            }
        }
        ASSERT_EQ(Key(), "W_Fight_End");
    }
    // Plays the first card in hand the mana pays for as a player taps it: the card, then a target
    // it lit up (a free tower socket, the unit target or a standing enemy tower). False when no
    // card could be played.
    bool PlayACard() {
        Board& b = board();
        for (std::size_t p = 0; p < b.CardsInHand.size() && p < b.CardsInHandObjs.size(); ++p) {
            const int card = b.CardsInHand[p];
            const ItemConfig& config = b.GetItemConfig(card);
            if (!b.CardsInHandObjs[p] || config.mana > ours().mana)
                continue;
            GameObject* target = nullptr;
            if (config.itemClass == ItemClass::Weapon) {
                const Ship& enemy = theirs();
                for (int k = 0; k < enemy.itemCount() && target == nullptr; ++k) {
                    const ItemController& item = enemy.item(k);
                    if (item.getItemClass() == ItemClass::Tower && item.weaponType != WeaponType::BaseTower &&
                        item.isHealthy())
                        target = board().ItemObject(Owner::theirs, k);
                }
            }
            if (config.itemClass != ItemClass::Weapon && config.itemClass != ItemClass::Tower &&
                config.itemClass != ItemClass::TrainingCamp)
                continue;
            if (config.itemClass == ItemClass::Weapon && target == nullptr)
                continue;
            TouchAt(*b.CardsInHandObjs[p]);
            if (b.selectedWeapon != card)
                continue;
            if (config.itemClass == ItemClass::Tower) {
                for (const auto& h : b.Scene().towerTargetHighlights) {
                    if (h && h->ActiveSelf() && target == nullptr)
                        target = h.Get();
                }
            } else if (config.itemClass == ItemClass::TrainingCamp) {
                target = b.Scene().unitTargetHighlight.Get();
            }
            if (target == nullptr) {
                TouchAt(*b.CardsInHandObjs[p]);  // put it back
                continue;
            }
            TouchAt(*target);
            return true;
        }
        return false;
    }
    // What moves when the battle runs.
    struct Snapshot {
        double battleTime;
        std::int64_t ticks;
        float ourHull, theirHull;
        int ourMana, theirMana, ourUnits, theirUnits;
        std::size_t pending;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        return {TimeModule::currentTime(),
                state->events.ticksRun,
                ours().hullHealth,
                theirs().hullHealth,
                ours().mana,
                theirs().mana,
                ours().piratesCount,
                theirs().piratesCount,
                EventHandler::eventList().size()};
    }
};

// The third tutorial battle, entered from its step in the default list, with the deck the first two
// battles' chests leave (the hand dealt in reverse deck order).
class ThirdTutorialBattleTest : public FirstTutorialBattleTest {
protected:
    ThirdTutorialBattleTest()
        : FirstTutorialBattleTest(CxShared::GameMode::Tutorial_3, EntryOf(3), DeckOfBattle3()) {}
    static int EntryOf(int battle) {
        const std::vector<TutorialStep> steps = DefaultSteps();
        int seen = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (CxShared::TutorialBattles::IsBattleIntro(steps[i]) && ++seen == battle)
                return static_cast<int>(i) - 1;
        }
        return -1;
    }
    static PlayerProfile DeckOfBattle3() {
        PlayerProfile own = DefaultProfile(Owner::ours);
        for (WeaponType kind : {WeaponType::Gatling, WeaponType::BaseCommonRider, WeaponType::Healer,
                                WeaponType::FreezeTower}) {
            CxShared::Item card;
            card.weaponType = kind;
            card.level = 1;
            own.items->push_back(card);
            (*own.decks)[0].push_back(kind);
        }
        return own;
    }
};

// A player who taps every dialog at once comes to the tower's pointer before the deal has reached
// its card, and to the system's pointer before the tower ordered just before has been placed (the
// clock stood still under the dialog between them): each pointer comes once its target is there,
// and both items are placed.
TEST_F(ThirdTutorialBattleTest, AQuickReaderMeetsEachPointerOnceItsTargetIsThere) {
    Unlock();
    ASSERT_EQ(Key(), "D_Battle3_Intro");
    PlayTheSteps(0.05);
    runner.RunFor(2.0);
    std::string kinds;
    for (int i = 0; i < ours().itemCount(); ++i)
        kinds += std::to_string(static_cast<int>(ours().item(i).weaponType)) + " ";
    ASSERT_EQ(ours().itemCount(), 3 + 2) << "the tower and the system the pointers asked for: " << kinds
                                         << " selected " << board().selectedWeapon;
    EXPECT_EQ(ours().item(3).weaponType, WeaponType::SniperTower);
    EXPECT_EQ(ours().item(4).weaponType, WeaponType::Healer);
}

// The steps' orders wait under the frozen clock and are carried out once it runs; then the player
// goes on playing a card after every 5 s of looking, as the crew told them.
TEST_F(FirstTutorialBattleTest, APlayerWhoReadsFiveSecondsBeforeEveryTapWinsIt) {
    EXPECT_TRUE(GeneralConfig::isOfflineMode()) << "the tutorial runs on the client's clock";
    Unlock();
    PlayTheSteps(5.0);
    EXPECT_EQ(TimeModule::currentTime(), 0.0) << "the battle's clock stood still under every step";
    runner.RunFor(2.0);
    EXPECT_EQ(ours().itemCount(), 3 + 2) << "the tower and the unit camp the hints pointed at";
    for (int guard = 0; guard < 120 && network.ends.empty(); ++guard) {
        runner.RunFor(5.0);
        if (network.ends.empty())
            PlayACard();
    }
    ASSERT_FALSE(network.ends.empty()) << "the battle never ended";
    EXPECT_EQ(network.ends[0].result, CxShared::BattleResult::Win);
    EXPECT_GT(ours().hullHealth, 0.0f);

    // The server's answer: the tutorial moves on to the victory step, which is saved.
    CxShared::BattleEndResponse answer;
    answer.battleResult = CxShared::BattleResult::Win;
    answer.chestReward = CxShared::ChestType::Tutorial;
    GeneralConfig::latestBattleResponse() = answer;
    board().BattleResultReceived();
    board().ForceConcludeBattle(0);
    runner.RunFor(0.1);
    EXPECT_EQ(Key(), "A_Victory_Battle");
    EXPECT_EQ(host.savedSteps, (std::vector<int>{tutorial.index}));
    EXPECT_EQ(shown.panels, (std::vector<bool>{true}));
}

TEST_F(FirstTutorialBattleTest, APlayerWhoDoesNothingForAMinuteFindsTheBattleWhereItWas) {
    Unlock();
    ASSERT_TRUE(runner.RunUntil([&] { return ui.dialogOpen; }, 5.0));
    runner.RunFor(13.0);  // past the first offline tick's 12 s, all under the dialog
    const Snapshot before = Take();
    const int selectedBefore = board().selectedWeapon;
    runner.RunFor(60.0);
    EXPECT_EQ(Take(), before) << "the clock, the bot and the simulation stood still";
    // Touches are frozen too: a card is not picked up under the dialog.
    RunUntilDealt();
    TouchAt(*board().CardsInHandObjs[3]);
    EXPECT_EQ(board().selectedWeapon, selectedBefore);

    // Reading on from here still plays the battle.
    PlayTheSteps(1.0);
    runner.RunFor(5.0);
    EXPECT_GT(Take().ticks, before.ticks);
}

// Losing the tutorial battle does not lead on to the victory's steps (its chest was never given):
// the tutorial goes back to the battle's entry, nothing is saved, and the battle's steps come
// again when it is played again.
TEST_F(FirstTutorialBattleTest, ALostBattleGoesBackToItsEntryAndSavesNothing) {
    Unlock();
    PlayTheSteps(0.5);
    Battle::EndBattle(Owner::ours, true);
    ASSERT_TRUE(runner.RunUntil([&] { return !network.ends.empty(); }, 2.0));
    EXPECT_EQ(network.ends[0].result, CxShared::BattleResult::Lose);
    CxShared::BattleEndResponse answer;
    answer.battleResult = CxShared::BattleResult::Lose;
    answer.chestReward = CxShared::ChestType::None;
    GeneralConfig::latestBattleResponse() = answer;
    board().BattleResultReceived();
    board().ForceConcludeBattle(0);
    runner.RunFor(0.1);
    EXPECT_EQ(tutorial.index, 0);
    EXPECT_EQ(Key(), "D_Welcome_01");
    EXPECT_TRUE(host.savedSteps.empty());
    EXPECT_EQ(shown.panels, (std::vector<bool>{false}));
    EXPECT_EQ(CxShared::TutorialBattles::EntryStep(tutorial.steps, 9), 0);
    EXPECT_EQ(CxShared::TutorialBattles::EntryStep(tutorial.steps, 21), 15) << "the second battle's entry";
    EXPECT_EQ(tutorial.steps[15].stepKey, "A_Battle_Click");
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
