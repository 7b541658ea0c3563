/*
 * Checks what a board sets up without any touch from the player: coordinates, base items, arena,
 * the split between hand and queue, and the path from versus panel to running ticks. The fixture's
 * constructor has already run one frame, so tests that do not wait see the state right after that
 * frame. Teardown is covered too: destroying the board must empty the event list, clear the views
 * and stop the ticks, since the battle is reached through static functions that outlive the
 * object.
 */
#include <algorithm>
#include <set>

#include "battle/BoardModel.h"
#include "battle/NetCtrlBattle.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"
#include "tests/battle_board/BoardTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::BattleResult;

// The boundary case is exact: 18.5 / 4 is 4.625, which still counts as ours, while 4.7 is theirs.
// For the distance, 3 * 3 + 4 * 4 = 25, so code that compares pointDistance with a reach must
// square the reach first.
TEST(BoardCoordinatesTest, LocationsAndCoordinatesOfBothHalves) {
    const Point ours = Board::locToCoordinate(Owner::ours, 24.3f, 3.85f);
    EXPECT_FLOAT_EQ(ours.x, 5);
    EXPECT_FLOAT_EQ(ours.y, 1);
    const Point theirs = Board::locToCoordinate(Owner::theirs, 15.7f, 0.85f);
    EXPECT_FLOAT_EQ(theirs.x, 10);
    EXPECT_FLOAT_EQ(theirs.y, 9);
    EXPECT_EQ(Board::coordinateToLoc(Point(1, 18.5f / 4)).owner, Owner::ours) << "the middle line is ours";
    EXPECT_EQ(Board::coordinateToLoc(Point(1, 4.7f)).owner, Owner::theirs);
    EXPECT_FLOAT_EQ(Board::pointDistance(Point(0, 0), Point(3, 4)), 25) << "squared, not the root";
}

// Uses the fixture's default arguments. GoogleTest builds a new fixture for each test, so every
// one starts with its own engine and battle.
class BoardSetUpTest : public BoardFixture {};

// The slot decides the parent on both sides: item 0 hangs under the ship, item 1 under the bottom
// socket and item 2 under the top socket. Code that looks for placed items relies on these first
// three slots being taken.
TEST_F(BoardSetUpTest, BaseItemsGetObjectsUnderTheirSocketsAndViewsForEverySlot) {
    const BoardScene& scene = board().Scene();
    ASSERT_EQ(ours().item(0).weaponType, WeaponType::Base);
    GameObject* base = board().ItemObject(Owner::ours, 0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetTransform().Parent(), &scene.ally.ship->GetTransform());
    const Point at = ours().item(0).realPosition;
    EXPECT_FLOAT_EQ(base->GetTransform().Position().x, at.x);
    EXPECT_FLOAT_EQ(base->GetTransform().Position().y, at.y);
    ASSERT_NE(board().ItemObject(Owner::ours, 1), nullptr);
    EXPECT_EQ(board().ItemObject(Owner::ours, 1)->GetTransform().Parent(),
              &scene.ally.bottomSocket->GetTransform());
    EXPECT_EQ(board().ItemObject(Owner::ours, 2)->GetTransform().Parent(),
              &scene.ally.topSocket->GetTransform());
    EXPECT_EQ(board().ItemObject(Owner::theirs, 1)->GetTransform().Parent(),
              &scene.enemy.bottomSocket->GetTransform());
    EXPECT_EQ(board().ItemObject(Owner::theirs, 2)->GetTransform().Parent(),
              &scene.enemy.topSocket->GetTransform());
    EXPECT_EQ(board().ItemObject(Owner::theirs, 0)->GetTransform().Parent(),
              &scene.enemy.ship->GetTransform());
    // Each base tower stands where the model placed it, not at its ship's origin.
    for (Owner side : {Owner::ours, Owner::theirs}) {
        for (int i = 1; i <= 2; ++i) {
            // Names the side and slot in a failure message, which the shared line numbers inside
            // the loop could not do.
            SCOPED_TRACE(std::string(side == Owner::ours ? "ours " : "theirs ") + std::to_string(i));
            const Point placed = Battle::ship(side).item(i).realPosition;
            const Engine::Vec3 drawn = board().ItemObject(side, i)->GetTransform().Position();
            EXPECT_NEAR(drawn.x, placed.x, 1e-4f);
            EXPECT_NEAR(drawn.y, placed.y, 1e-4f);
        }
    }
    // The base point of the enemy is mirrored.
    const Point loc = theirs().item(0).getOriginalPosition();
    const Point expected = BoardModel::locToCoordinate(Owner::theirs, loc.x, loc.y);
    EXPECT_FLOAT_EQ(theirs().item(0).realPosition.x, expected.x);
    EXPECT_FLOAT_EQ(theirs().item(0).realPosition.y, expected.y);
    EXPECT_EQ(view.initViews, 1);
    int ourBound = 0, theirBound = 0;
    // The conditional yields the counter itself, so += changes the one for that side. Three per
    // side matches item slots 0 to 2.
    for (const auto& b : view.bound)
        (b.side == Owner::ours ? ourBound : theirBound) += 1;
    EXPECT_EQ(ourBound, 3);
    EXPECT_EQ(theirBound, 3);
}

TEST_F(BoardSetUpTest, ArenaBackdropAndItemUsageOfTheDeck) {
    const int arena = CxShared::GameParamEx::CalculateArena(param, state->ownProfile.trophy);
    EXPECT_EQ(board().arenaIndex, arena);
    const auto& socket = board().Scene().arenaEnvSocket;
    ASSERT_EQ(socket->ChildCount(), 1u);
    EXPECT_EQ(socket->ChildAt(0).Name(), *(*param.arenaConfig)[static_cast<std::size_t>(arena)].id);
    const auto& deck = CxShared::PlayerProfileEx::GetDeck(state->ownProfile);
    // Usages are reported in deck order, one for each card, so index i means the same card in both
    // lists. The ASSERT stops the test before the loop could index a shorter usage list.
    ASSERT_EQ(host.usages.size(), deck.size());
    for (std::size_t i = 0; i < deck.size(); ++i) {
        EXPECT_EQ(host.usages[i].name, board().GetItemConfig(deck[i]).name.value_or(""));
        EXPECT_EQ(host.usages[i].result, BattleResult::InGame);
        EXPECT_EQ(host.usages[i].arena, arena);
    }
}

// Three stages must stay apart: the panel is up, then the panel is gone but input is locked, then
// the battle has started. The check at 2.1 seconds falls in the middle stage, where ticks must
// still be 0.
TEST_F(BoardSetUpTest, VersusPanelThenInputUnlockThenTicks) {
    EXPECT_TRUE(board()._inVersusPanel);
    EXPECT_FALSE(Board::_battleStarted());
    runner.RunFor(2.1);
    EXPECT_FALSE(board()._inVersusPanel);
    EXPECT_FALSE(Board::_battleStarted());
    EXPECT_EQ(state->events.ticksRun, 0);
    // The result is not tested here; if the 6 seconds run out, the next line fails instead.
    runner.RunUntil([] { return Board::_battleStarted(); }, 6.0);
    EXPECT_TRUE(Board::_battleStarted());
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0], state->ownProfile.numBattles);
    EXPECT_EQ(state->events.ticksRun, 0) << "no tick while input was locked";
    runner.RunFor(13.0);
    EXPECT_GT(state->events.ticksRun, 0);
    EXPECT_EQ(shown.clock.size(), 5u);
}

// A deck of eight playable cards and a hand of four.
PlayerProfile EightCardProfile() {
    PlayerProfile p = DefaultProfile(Owner::ours);
    // The reference matters: a plain auto would copy the deck, and the assignment would never
    // reach the profile.
    auto& deck = CxShared::PlayerProfileEx::GetDeck(p);
    deck = {WeaponType(13), WeaponType(16), WeaponType(21), WeaponType(12),
            WeaponType(14), WeaponType(13), WeaponType(16), WeaponType(21)};
    return p;
}

GameParam HandOfFour() {
    GameParam p = DefaultGameParam();
    p.deckConfig->cardsInHandCount = 4;
    return p;
}

class BoardHandSplitTest : public BoardFixture {
protected:
    BoardHandSplitTest() : BoardFixture(CxShared::GameMode::PVE, EightCardProfile(), HandOfFour()) {}
};

// Sizes of 4 and 4 with a union of eight different indices show that no card is lost or dealt
// twice. A card present in both lists would leave fewer than eight in the set. The order is left
// unchecked because it is shuffled.
TEST_F(BoardHandSplitTest, ShuffledHandOfFourAndTheOtherFourQueued) {
    ASSERT_EQ(board().CardsInHand.size(), 4u);
    ASSERT_EQ(board().CardsInQueue.size(), 4u);
    std::set<int> all(board().CardsInHand.begin(), board().CardsInHand.end());
    all.insert(board().CardsInQueue.begin(), board().CardsInQueue.end());
    EXPECT_EQ(all, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(BoardSetUpTest, ASecondBoardIsDestroyedAndTheBoardsEndStopsTheBattle) {
    auto second = engine.CreateObject("Second Board");
    second->AddComponent<Board>();
    runner.Step();
    EXPECT_FALSE(second) << "one board per scene";
    ASSERT_NE(Board::instance(), nullptr);
    EXPECT_EQ(Board::instance(), &board());

    // Ticks must be running first, or the unchanged count at the end would prove nothing.
    ASSERT_TRUE(runner.RunUntil([&] { return state->events.ticksRun > 0; }, 25.0));
    BattleEvent e;
    e.t = EventType::AddMana;
    e.o = Owner::ours;
    // A time this far ahead keeps the event pending, so an empty list after the destruction comes
    // from the board's teardown and not from the event having run.
    e.tm = 1e15;
    EventHandler::addEvent(e);
    const int clears = view.clearViews;
    // The fixture's destructor looks up Board::instance() again and skips its own destruction when
    // this has already left it null.
    engine.DestroyImmediate(&board().GetGameObject());
    EXPECT_EQ(Board::instance(), nullptr);
    EXPECT_EQ(view.clearViews, clears + 1);
    EXPECT_EQ(EventHandler::EventListCount(), 0);
    EXPECT_FALSE(BoardRelay::Shared().Exists());
    EXPECT_FALSE(Board::_battleStarted());
    const auto ticks = state->events.ticksRun;
    runner.RunFor(2.0);
    // Update is also called directly, so the check covers a caller other than the runner's frame
    // loop.
    NetCtrlBattle::Update();
    EXPECT_EQ(state->events.ticksRun, ticks) << "no board, no ticks";
}

TEST(BoardShuffleTest, OneGeneratorForTheProcessSoHandsDiffer) {
    // Sixteen elements: two equal shuffles in a row would be a 1 in 16! coincidence.
    std::vector<int> first(16), second(16);
    // Both vectors start in the same order, so a generator seeded alike on each call would give
    // equal results and fail the comparison.
    for (int i = 0; i < 16; ++i)
        first[static_cast<std::size_t>(i)] = second[static_cast<std::size_t>(i)] = i;
    Board::Shuffle(first);
    Board::Shuffle(second);
    EXPECT_NE(first, second);
    // Sorting a copy back to 0 to 15 shows that Shuffle only reorders, without dropping or
    // repeating an element.
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
