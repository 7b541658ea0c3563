#include <algorithm>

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
    std::string CurrentStepKey() const override { return steps[static_cast<std::size_t>(index)].stepKey.value_or(""); }
    StepType CurrentStepType() const override { return steps[static_cast<std::size_t>(index)].stepType; }
    std::optional<TutorialStep> CurrentStep() const override { return steps[static_cast<std::size_t>(index)]; }
    std::optional<TutorialStep> NextStep() const override {
        if (index + 1 >= static_cast<int>(steps.size())) return std::nullopt;
        return steps[static_cast<std::size_t>(index) + 1];
    }
    int CurrentStepIndex() const override { return index; }
    void MoveNext(const void* sender) override {
        if (!IsInTutorial()) return;
        ++index;
        const TutorialStep& s = steps[static_cast<std::size_t>(index)];
        bus.Notify(sender, s.stepKey.value_or(""), s);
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
    struct Hint { Vector2 from, to; };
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
    FakeTutorial tutorial;
    RecordingTutorialUi ui;
};

class BoardTutorialTest : protected TutorialParts, public BoardFixture {
protected:
    explicit BoardTutorialTest(std::vector<TutorialStep> steps)
        : TutorialParts{Prepare(std::move(steps)), {}},
          BoardFixture(CxShared::GameMode::PVE, DefaultProfile(Owner::ours), DefaultGameParam(), &tutorial,
                       &tutorial, &ui) {}
    static FakeTutorial Prepare(std::vector<TutorialStep> steps) {
        FakeTutorial t;
        t.steps = std::move(steps);
        return t;
    }
    void Unlock() { ASSERT_TRUE(runner.RunUntil([] { return Board::_battleStarted(); }, 8.0)); }
    std::vector<BattleEvent> PendingOrders() const {
        std::vector<BattleEvent> orders;
        for (const PendingEvent& p : EventHandler::eventList()) {
            if (p.event.t == EventType::OrderAction) orders.push_back(p.event);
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
        : BoardTutorialTest({Step(StepType::None, "Start"), Step(StepType::Dialog, "D_Welcome_01", DialogCrewPos::Advice),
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

}  // namespace
}  // namespace Korvane::CxClient::Testing
