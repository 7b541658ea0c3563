/*
 * Runs the deck screen frame by frame and checks where its list comes to rest, who moves it, and
 * how the bars around it follow. The list's position is read as a state, the content's y divided
 * by the 420 units of the deck area, so 0 shows the deck and 1 the top of the grid. A test places
 * the content directly or goes through a tap, then steps the runner, because the snap, the scrolls
 * and the bars react during frames. The end the list last rested at is part of the state, so tests
 * settle it before a release. A finger held down keeps the snap from moving a list that a test has
 * placed.
 */
#include <gtest/gtest.h>

#include "client/collection/deck/DeckSelectionBars.h"
#include "engine/ui/EventSystem.h"
#include "shared/rules/PlayerProfileEx.h"
#include "tests/collection/DeckScreenTestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::Testing {
namespace {

using Utility::Cache::KCache;
constexpr WeaponType N = WeaponType::None;
constexpr float kSpace = 420;  // the template's deck area, the spacer before the grid

// The list on its own: no inertia or elastic pull of the scroll area, so only the snap moves it.
class DeckScrollTest : public DeckScreenTest {
protected:
    // The two asserts guard the arithmetic of the tests: with another space or a top offset, y = s
    // * kSpace would no longer give state s.
    void OpenList() {
        Open();
        Area().movementType = Engine::MovementType::Unrestricted;
        Area().inertia = false;
        ASSERT_FLOAT_EQ(Scroll().SpaceSize(), kSpace);
        ASSERT_FLOAT_EQ(Scroll().TopOffset(), 0.0f);
    }
    Engine::ScrollRect& Area() { return *Scroll().ScrollRect(); }
    Engine::RectTransform& Content() { return *Area().Content(); }
    // Moves the content at once and runs no frame: 0.25 puts it at y = 105. Whatever reacts to the
    // position sees it only after the next step.
    void SetState(float s) { Content().SetAnchoredPosition({0, s * kSpace}); }
    // Rests the list at an end, so that the snap records it.
    void RestAt(int end) {
        // An end is a fixed point of the snap, so one frame is enough to record it and the list
        // does not drift before the test goes on.
        SetState(static_cast<float>(end));
        runner_.Step();
        ASSERT_EQ(Scroll().LastState(), end);
    }
    // Finds the component below the screen's root and dereferences it at once, so the screen has
    // to be open first.
    template <class T>
    T& Bar() {
        return *root_->GetComponentInChildren<T>();
    }
};

struct SnapCase {
    const char* name;
    int from;       // the end the list last rested at
    float release;  // the state at which the finger leaves
    int to;         // the end it snaps to
};

class SnapTest : public DeckScrollTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTest, AReleasedListSnapsToAnEndWithAHysteresis) {
    const SnapCase& c = GetParam();
    OpenList();
    // Has to come before the release position, as the same state snaps to different ends depending
    // on where the list last rested.
    RestAt(c.from);
    SetState(c.release);
    runner_.RunFor(1.0);
    EXPECT_NEAR(Scroll().GetState(), static_cast<float>(c.to), 0.01f);
    EXPECT_EQ(Scroll().LastState(), c.to);
    // Speed left over after the snap would carry the list away from its end again.
    EXPECT_EQ(Area().Velocity(), (Engine::Vec2{0, 0}));
}

// The pairs 0.15 / 0.25 and 0.85 / 0.75 enclose the two switching points, which lie between them.
// The cases past the half show that nothing changes again further on.
INSTANTIATE_TEST_SUITE_P(
    Ends, SnapTest,
    ::testing::Values(SnapCase{"DeckBackToDeck", 0, 0.15f, 0}, SnapCase{"DeckOnToGrid", 0, 0.25f, 1},
                      SnapCase{"DeckPastHalfToGrid", 0, 0.6f, 1}, SnapCase{"GridBackToGrid", 1, 0.85f, 1},
                      SnapCase{"GridOnToDeck", 1, 0.75f, 0}, SnapCase{"GridPastHalfToDeck", 1, 0.4f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeckScrollTest, NothingSnapsWhileAFingerRestsOnTheScreen) {
    OpenList();
    // Far enough from the deck to snap on to the grid, as the snap cases show, so a list that
    // stays here is held by the finger alone.
    SetState(0.25f);
    presentation_.GetInput().PointerDown(1, {5, 5});
    runner_.RunFor(0.5);
    EXPECT_FLOAT_EQ(Scroll().GetState(), 0.25f);
    // The release alone sets the snap going; the content is not touched again, and the list still
    // ends at the grid.
    presentation_.GetInput().PointerUp(1, {5, 5});
    runner_.RunFor(1.0);
    EXPECT_NEAR(Scroll().GetState(), 1.0f, 0.01f);
}

TEST_F(DeckScrollTest, SelectingAGridCardScrollsTheListToTheGrid) {
    OpenList();
    // The Cannon lies in the grid, so the tap starts two scrolls, the list's to the grid and the
    // card's own. Both flags are up before a frame has run.
    handler_->CardClicked(kCannon);
    EXPECT_TRUE(Scroll().ScrollingToAllCards());
    EXPECT_TRUE(Card(kCannon).ScrollToThis());
    runner_.RunFor(1.0);
    // The grid comes up; the card in its first row is within reach, so its own scroll ends at once.
    EXPECT_NEAR(Scroll().GetState(), 1.0f, 0.01f);
    EXPECT_FALSE(Scroll().ScrollingToAllCards());
    EXPECT_FALSE(Card(kCannon).ScrollToThis());
    // A deck card does not move the list.
    SetState(0);
    runner_.Step();
    // The Cannon is still selected from above, so this tap deselects it, and the tap on the deck
    // card starts with no selection.
    handler_->CardClicked(kCannon);
    handler_->CardClicked(kDefence);
    EXPECT_FALSE(Scroll().ScrollingToAllCards());
}

TEST_F(DeckScrollTest, ASelectedCardLowInTheGridScrollsTheListUntilItIsWithinReach) {
    // Gives the profile each shown card it lacks, before the screen opens, so that the grid order
    // read below is that of a full collection.
    for (WeaponType t : ShownCardTypes(*KCache::GameParam().Value()))
        if (!CxShared::PlayerProfileEx::HasItemInItems(*profile_, t))
            Own(t);
    OpenList();
    RestAt(1);
    const WeaponType low = Grid().ItemsOrder()[20];  // row 5 of 4 columns
    const float areaY = Area().GetTransform().Position().y;
    // Makes sure the card really starts out of reach below the area, since y grows upwards;
    // otherwise the scroll would have nothing to do.
    ASSERT_GT(areaY - Card(low).GetTransform().Position().y, Card(low).selectionRange);
    handler_->CardClicked(low);
    // Read after the tap and before the first frame, so the difference below is the movement of a
    // single frame.
    const float before = Content().AnchoredPosition().y;
    runner_.Step();
    EXPECT_GT(Content().AnchoredPosition().y, before) << "the list moves up towards the card";
    ASSERT_TRUE(runner_.RunUntil([&] { return !Card(low).ScrollToThis(); }, 3.0));
    // The scroll ends as soon as the card is within selectionRange and does not centre it; one
    // unit of slack is allowed.
    EXPECT_LT(std::fabs(areaY - Card(low).GetTransform().Position().y), Card(low).selectionRange + 1.0f);
    EXPECT_EQ(handler_->SelectedCard(), low);
}

TEST_F(DeckScrollTest, AFilterTapAtTheGridEndGoesToTheTopOfTheGridElseScrollsThere) {
    OpenList();
    RestAt(1);
    Content().SetAnchoredPosition({0, kSpace + 300});  // scrolled down the grid
    runner_.Step();
    // At the grid end the call brings the content from y = 720 back to 420 without raising the
    // scroll flag. From the deck end, further down, the same call raises it.
    Scroll().ScrollToTopOfCardsPanel();
    EXPECT_FALSE(Scroll().ScrollingToAllCards());
    runner_.RunFor(0.5);
    EXPECT_NEAR(Content().AnchoredPosition().y, kSpace, 0.01f);
    SetState(0);
    runner_.Step();
    Scroll().ScrollToTopOfCardsPanel();
    EXPECT_TRUE(Scroll().ScrollingToAllCards());
}

TEST_F(DeckScrollTest, ADragStartDeselectsTheCardOutsideUseMode) {
    OpenList();
    handler_->CardClicked(kDefence);
    ASSERT_EQ(handler_->SelectedCard(), kDefence);
    Engine::PointerEventData drag;
    drag.position = {480, 300};
    // Press and current position are equal: the start of the drag deselects the card, with no
    // distance covered.
    drag.pressPosition = drag.position;
    Area().OnBeginDrag(drag);
    runner_.Step();
    EXPECT_EQ(handler_->SelectedCard(), N);
    EXPECT_EQ(Card(kDefence).State(), DeckSelectionElementState::Normal);
}

TEST_F(DeckScrollTest, TheGridIsTallEnoughForItsRowsAndAHalfMore) {
    // The grid is built by hand, so that the number of cards and the cell size, and with them the
    // expected height, are known exactly.
    Start();
    Engine::GameObject& object = UI::TemplateParts::Rect(*canvas_, "Grid", {0, 0}, {960, 100});
    auto& grid = object.AddComponent<Engine::GridLayoutGroup>();
    grid.fixedColumnCount = 4;
    grid.cellSize = {100, 150};
    for (int i = 0; i < 15; ++i)
        UI::TemplateParts::Rect(object, "Card" + std::to_string(i), {0, 0}, {100, 150}).SetActive(i < 13);
    auto& view = object.AddComponent<DeckSelectionScrollView>();
    view.layoutGroup = &grid;
    runner_.Step();
    // While a card moves the grid's layout is off: the size waits for it.
    grid.SetEnabled(false);
    // The request is kept while the layout is disabled: three frames leave the height at 100, and
    // enabling the layout is enough to apply it, without a second call.
    view.SetListSize();
    runner_.Step(3);
    EXPECT_FLOAT_EQ(object.GetComponent<Engine::RectTransform>()->Size().y, 100.0f);
    grid.SetEnabled(true);
    runner_.Step(2);
    // 13 cards in 4 columns: 4 rows + 1.5; sizing twice in one frame gives the same height.
    EXPECT_FLOAT_EQ(object.GetComponent<Engine::RectTransform>()->Size().y, 5.5f * 150.0f);
    view.SetListSize();
    view.SetListSize();
    runner_.Step(2);
    EXPECT_FLOAT_EQ(object.GetComponent<Engine::RectTransform>()->Size().y, 5.5f * 150.0f);
    EXPECT_FLOAT_EQ(object.GetComponent<Engine::RectTransform>()->Size().x, 960.0f);
}

TEST_F(DeckScrollTest, TheSlotRowFadesAndTheMiniDeckComesInAsTheListScrolls) {
    OpenList();
    auto& row = Bar<DeckSelectionSlotContainer>();
    auto& mini = Bar<MiniDeck::DeckSelectionMiniDeck>();
    presentation_.GetInput().PointerDown(1, {5, 5});  // holds the list where it is put
    // Both alphas are tied to the state and add up to 1: at 0.5 the content is at 210, the row at
    // 200 and each bar half visible. Scale and the mini deck's position come from the components'
    // own curves, so the test evaluates the same curves.
    for (float s : {0.0f, 0.5f, 1.0f}) {
        SetState(s);
        runner_.Step();
        EXPECT_NEAR(row.rectTransform->AnchoredPosition().y, s * 400.0f, 1e-3f) << s;
        EXPECT_NEAR(row.mainCanvasGroup->Alpha(), 1 - s, 1e-5f) << s;
        EXPECT_NEAR(row.GetTransform().LocalScale().x, row.scaleAnimationCurve.Evaluate(s), 1e-5f) << s;
        EXPECT_NEAR(mini.mainCanvasGroup->Alpha(), s, 1e-5f) << s;
        EXPECT_NEAR(mini.rectTransform->AnchoredPosition().y, mini.positionAnimationCurve.Evaluate(s), 1e-3f)
            << s;
    }
    // Beyond the grid's top the bars stay as at the end.
    SetState(1.6f);
    runner_.Step();
    EXPECT_NEAR(row.mainCanvasGroup->Alpha(), 0.0f, 1e-5f);
    EXPECT_NEAR(mini.mainCanvasGroup->Alpha(), 1.0f, 1e-5f);
}

TEST_F(DeckScrollTest, TheFilterBarFollowsTheListThenSticksAtTheTop) {
    OpenList();
    auto& bar = Bar<DeckSelectionFilterContainer>();
    // With no finger down, content at y = 50, a state of about 0.12, would be pulled back to the
    // deck.
    presentation_.GetInput().PointerDown(1, {5, 5});
    auto barY = [&](float contentY) {
        Content().SetAnchoredPosition({0, contentY});
        runner_.Step();
        return bar.rectTransform->AnchoredPosition().y;
    };
    const float y0 = barY(0), y1 = barY(50);
    EXPECT_NEAR(y1 - y0, 50.0f, 1e-3f) << "the bar moves with the list";
    const float stuck = barY(2000);
    EXPECT_NEAR(barY(2500), stuck, 1e-3f) << "and stops at the top";
    // The resting place depends on the bar's own height. The top offset is 0 here, so the bar
    // stops at exactly that height.
    EXPECT_NEAR(stuck, bar.rectTransform->Size().y - Scroll().TopOffset(), 1e-3f);
}

// None entries count neither in the sum nor in the divisor: 4 and 3 give 7 / 2 = 3.5.
TEST_F(DeckScrollTest, MeanManaIsZeroForAnEmptyDeckElseTheMeanWithOneDecimal) {
    EXPECT_EQ(MeanManaText({N, N}), "0");
    EXPECT_EQ(MeanManaText({WeaponType::Cannon, WeaponType::FastFreeze, N}), "3.5");  // 4, 3
    // 13 / 4 is exactly 3.25, so this case fixes that a half is rounded up; rounding halves to
    // even would give 3.2.
    EXPECT_EQ(
        MeanManaText({WeaponType::Healer, WeaponType::FastFreeze, WeaponType::DefenceTower,  // 3, 3, 3, 4
                      WeaponType::Cannon}),
        "3.3");
    EXPECT_EQ(MeanManaText({WeaponType::Cannon}), "4.0");
}

TEST_F(DeckScrollTest, TheSlotRowShowsMeanManaAndTheSelectedDeckAndSwitchesDecks) {
    OpenList();
    auto& row = Bar<DeckSelectionSlotContainer>();
    EXPECT_EQ(row.meanMana->Text(), "3.0");  // 3, 3, 2, 3, 4
    handler_->CardClicked(kCannon);
    Options().useBtn->OnClick.Invoke();
    EXPECT_EQ(row.meanMana->Text(), "3.2");  // + 4: 19 / 6
    const auto& options = row.DeckOptions();
    ASSERT_EQ(options.size(), 3u);
    for (std::size_t k = 0; k < options.size(); ++k) {
        // The label counts from 1, while the command sent below carries the index from 0.
        EXPECT_EQ(options[k]->numbers[0]->Text(), std::to_string(k + 1));
        EXPECT_EQ(options[k]->selectedIndicator->ActiveSelf(), k == 0);
    }
    // Using the Cannon has already sent a command, which must not count towards the deck switch.
    commands_.sent.clear();
    options[2]->Clicked();
    EXPECT_EQ(commands_.sent, (std::vector<std::string>{"UpdateDeckIndex 2"}));
    EXPECT_FALSE(options[0]->selectedIndicator->ActiveSelf());
    EXPECT_TRUE(options[2]->selectedIndicator->ActiveSelf());
    EXPECT_EQ(row.meanMana->Text(), "3.0");  // deck 2 has no Cannon
    // Deck 2 lands without a start delay.
    runner_.RunFor(0.35);
    EXPECT_FLOAT_EQ(Card(kPirate).GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(InGrid(kCannon));
}

TEST_F(DeckScrollTest, MiniDeckSlotsFollowTheDeckAndATapScrollsToTheDeckAndSelectsItsCard) {
    OpenList();
    std::vector<MiniDeck::DeckSelectionMiniDeckSlot*> slots =
        root_->GetComponentsInChildren<MiniDeck::DeckSelectionMiniDeckSlot>(true);
    // The search includes inactive objects, so the count holds whether or not an entry shows a
    // card.
    ASSERT_EQ(slots.size(), 9u);
    EXPECT_TRUE(slots[4]->cardUi->GetGameObject().ActiveSelf());
    EXPECT_FALSE(slots[5]->cardUi->GetGameObject().ActiveSelf());
    handler_->CardClicked(kCannon);
    Options().useBtn->OnClick.Invoke();
    EXPECT_TRUE(slots[5]->cardUi->GetGameObject().ActiveSelf()) << "refreshed by the deck's change";
    RestAt(1);
    // The finger keeps the snap out of it, so the way back to y = 0 is the work of the tapped
    // slot's own scroll.
    presentation_.GetInput().PointerDown(1, {5, 5});
    slots[7]->Clicked();  // an empty entry: only to the deck
    EXPECT_EQ(handler_->SelectedCard(), N);
    runner_.RunFor(0.6);
    EXPECT_NEAR(Content().AnchoredPosition().y, 0.0f, 0.01f);
    RestAt(1);
    slots[3]->Clicked();
    EXPECT_EQ(handler_->SelectedCard(), kDefence);
    EXPECT_EQ(Card(kDefence).State(), DeckSelectionElementState::Shining);
}

}  // namespace
}  // namespace Korvane::CxClient::DeckSelectionV2::Testing
