#include <algorithm>

#include "battle/GeneralConfig.h"
#include "battle/NetCtrlBattle.h"
#include "battle/OrderCard.h"
#include "shared/rules/PlayerProfileEx.h"
#include "tests/battle_board/BoardTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::BattleResult;
using CxShared::GameMode;

TEST(BoardClockTest, ClockTextCountsDownAndStopsAtZero) {
    struct Case {
        double t;
        const char* text;
    };
    for (const Case& c : {Case{0, "03:00"}, Case{175500, "00:04"}, Case{200000, "00:00"},
                          Case{120000, "01:00"}, Case{59000, "02:01"}, Case{179999, "00:00"}}) {
        EXPECT_EQ(Board::ClockText(c.t), c.text) << c.t;
    }
    EXPECT_EQ(Board::appendZeros("7"), "07");
    EXPECT_EQ(Board::appendZeros("12"), "12");
}

// The cases sit on both sides of each threshold. The third crown comes slightly above zero: a hull
// of 0.0011 still gives two, one of 0.0005 already three.
TEST(BoardClockTest, CrownsAreTheHullPhase) {
    struct Case {
        float hull;
        int crowns;
    };
    for (const Case& c : {Case{1.0f, 0}, Case{0.67f, 0}, Case{0.66f, 1}, Case{0.5f, 1}, Case{0.33f, 2},
                          Case{0.0011f, 2}, Case{0.0005f, 3}, Case{0.0f, 3}}) {
        EXPECT_EQ(Board::CrownCount(c.hull), c.crowns) << c.hull;
    }
}

// Offline by default; the online fixture below passes another mode through the same constructor,
// because the mode must be known when the board is built.
class BoardEndTest : public BoardFixture {
protected:
    explicit BoardEndTest(GameMode mode = GameMode::PVE) : BoardFixture(mode) {}
    void Unlock() {
        // ASSERT needs a function that returns void, and on failure it leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(runner.RunUntil([] { return Board::_battleStarted(); }, 8.0));
    }
};

TEST_F(BoardEndTest, DoublePaceBadgeOnceAndThePaceFollowsTheSegment) {
    const auto& badge = board().Scene().objectsToActive[0];
    board().updateTimer(1000, 0);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_FLOAT_EQ(board().TimePace, 1);
    EXPECT_EQ(shown.clock, "02:59");
    board().updateTimer(121000, 1);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_FLOAT_EQ(board().TimePace, 2);
    // Hidden by hand, so that a second showing at the next change of segment would be noticed.
    badge->SetActive(false);
    board().updateTimer(181000, 2);
    EXPECT_FALSE(badge->ActiveSelf()) << "shown once per battle";
    board().updateTimer(211000, 3);
    EXPECT_FLOAT_EQ(board().TimePace, 3);
    // The index lies outside the table, so the update must leave the pace as it is instead of
    // reading past the end.
    board().updateTimer(211000, 99);  // no such segment: nothing changes
    EXPECT_FLOAT_EQ(board().TimePace, 3);
    (*param.timePace)[3].multiplier = "fast";  // not a number: the pace in force stays
    board().updateTimer(212000, 3);
    EXPECT_FLOAT_EQ(board().TimePace, 3);
    EXPECT_EQ(shown.clock, "00:00");
}

TEST_F(BoardEndTest, OfflineEndRequestOnTheNextFrameWithCrownsOfBothHulls) {
    // The battle must have started, or the duration reported to the host would not be above zero.
    Unlock();
    ours().hullHealth = 0.5f;
    // The hulls are set so that each side's crowns differ: 0.0005 gives us three for the enemy's
    // hull, and our own 0.5 costs us one.
    theirs().hullHealth = 0.0005f;
    board().EndBattle(Owner::theirs, false);
    EXPECT_EQ(board().BattleState, BattleResult::Win);
    EXPECT_TRUE(network.ends.empty());
    // The result is known before this step, but the request leaves only with the next frame.
    runner.Step();
    ASSERT_EQ(network.ends.size(), 1u);
    const auto& r = network.ends[0];
    EXPECT_EQ(r.result, BattleResult::Win);
    EXPECT_EQ(r.gameMode, GameMode::PVE);
    EXPECT_EQ(r.gainedCrowns, 3);
    EXPECT_EQ(r.lostCrowns, 1);
    ASSERT_EQ(network.actors.size(), 1u);
    EXPECT_EQ(network.actors[0], "Board : _endGameRequest");
    ASSERT_EQ(host.durations.size(), 1u);
    EXPECT_GT(host.durations[0], 0);
    ASSERT_EQ(host.battleEnds.size(), 1u);
    EXPECT_EQ(host.battleEnds[0].result, BattleResult::Win);
    // Item usage again, with the result.
    EXPECT_EQ(std::count_if(host.usages.begin(), host.usages.end(),
                            [](const auto& u) { return u.result == BattleResult::Win; }),
              static_cast<long>(CxShared::PlayerProfileEx::GetDeck(state->ownProfile).size()));
}

TEST_F(BoardEndTest, RequestInFlightBlocksTheEndRequestAndNoAnswerLeadsToLogin) {
    // Pretends that another request is still unanswered. The end request is then held back, and
    // when the wait runs out, between 12.5 and 13.1 seconds, the player is sent to the login.
    network.waiting = true;
    board().EndBattle(Owner::ours, true);
    runner.RunFor(12.5);
    EXPECT_TRUE(network.ends.empty());
    EXPECT_EQ(host.loginSwitches, 0);
    runner.RunFor(0.6);
    EXPECT_EQ(host.loginSwitches, 1);
}

TEST_F(BoardEndTest, AnswerInTimeShowsTheResultPanelInsteadOfLogin) {
    board().EndBattle(Owner::ours, true);
    runner.RunFor(2.0);
    CxShared::BattleEndResponse answer;
    answer.battleResult = BattleResult::Lose;
    // The answer must be stored before the board is told that it arrived, since the result panel
    // is built from it.
    GeneralConfig::latestBattleResponse() = answer;
    board().BattleResultReceived();
    board().ForceConcludeBattle(0);
    runner.Step();
    ASSERT_EQ(shown.panels.size(), 1u);
    EXPECT_FALSE(shown.panels[0]) << "a lost battle shows the defeat";
    EXPECT_TRUE(board().Scene().afterBattlePanel->ActiveSelf());
    // Together with the first two seconds this goes past the 13.1 seconds after which the login
    // appears when no answer came, so the answer must have ended that wait.
    runner.RunFor(12.0);
    EXPECT_EQ(host.loginSwitches, 0);
}

TEST_F(BoardEndTest, ExplosionDestroysTheLosersShipAfterTheClosingWait) {
    board().EndBattle(Owner::theirs, true);
    // The wait ends between 0.15 and 0.3 seconds: too early for the explosion here, certain after
    // the second half.
    runner.RunFor(0.15);
    EXPECT_TRUE(shown.destructed.empty());
    runner.RunFor(0.15);
    ASSERT_EQ(shown.destructed.size(), 1u);
    EXPECT_EQ(shown.destructed[0], Owner::theirs);
    EXPECT_EQ(shown.endPhases, 1);
}

TEST_F(BoardEndTest, WinnerKeepsItsTowersUnitsLeaveTheScreenButStayInTheModel) {
    // Places an item straight into the model and sets its health to 1, so that a later zero can
    // come only from the clean-up being tested.
    auto place = [&](Owner owner, WeaponType kind, int socket) {
        CxShared::Item card;
        card.weaponType = kind;
        card.level = 1;
        card.owner = owner;
        const int i = BoardModel::InstantiateItem(ItemController(card), owner, Point(5, 2), socket);
        Battle::ship(owner).item(i).health = 1;
        return i;
    };
    const int ourTower = place(Owner::ours, WeaponType(12), 0);
    const int theirTower = place(Owner::theirs, WeaponType(12), 0);
    const int theirCamp = place(Owner::theirs, WeaponType(13), 0);
    ours().initPirate(Point(3, 3), CxShared::PirateType(0), 1, 1);
    const std::size_t units = ours().pirates.size();
    ASSERT_GT(units, 0u);
    // The argument names the loser, so the towers and camps of the other side are expected to go
    // to zero.
    board().KillAllPiratesNTowers(Owner::theirs);
    EXPECT_FLOAT_EQ(ours().item(ourTower).health, 1) << "the winner's tower stays";
    EXPECT_FLOAT_EQ(theirs().item(theirTower).health, 0);
    EXPECT_FLOAT_EQ(theirs().item(theirCamp).health, 0);
    EXPECT_FLOAT_EQ(ours().item(0).health, theirs().item(0).health) << "bases are left alone";
    // The units are taken off the display, but the model's table keeps its size; code that still
    // walks over it finds them.
    EXPECT_EQ(view.removedUnits.size(), units);
    EXPECT_EQ(ours().pirates.size(), units);
}

TEST_F(BoardEndTest, DamagePhasesShakeWeighTheCoreAndPhaseThreeEnds) {
    auto* core = board().Scene().enemy.coreDestruction->GetComponent<Engine::Animator>();
    ASSERT_FLOAT_EQ(core->GetLayerWeight(1), 0);
    // The cache may already hold entries from setting up the board, so the test counts from here.
    const std::size_t phasesBefore = cache.phases.size();
    board().ShipDamagePhase(Owner::theirs, 1);
    EXPECT_FLOAT_EQ(core->GetLayerWeight(1), 1);
    ours().hullHealth = 0.9f;
    theirs().hullHealth = 0.3f;
    // At phase 2 the hulls decide the bot's emote: its 0.3 is below our 0.9. The battle itself
    // goes on until phase 3.
    board().ShipDamagePhase(Owner::theirs, 2);
    EXPECT_FLOAT_EQ(core->GetLayerWeight(2), 1);
    EXPECT_EQ(shown.emotes, (std::vector<int>{2})) << "the bot is losing";
    EXPECT_EQ(board().BattleState, BattleResult::InGame);
    board().ShipDamagePhase(Owner::theirs, 3);
    EXPECT_FLOAT_EQ(core->GetLayerWeight(3), 1);
    // The shake strength is the phase minus one.
    EXPECT_EQ(shown.shakes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(board().BattleState, BattleResult::Win);
    ASSERT_EQ(cache.phases.size(), phasesBefore + 3);
    EXPECT_EQ(cache.phases.back().value, 3);
    EXPECT_EQ(cache.phases.back().owner, Owner::theirs);
}

TEST_F(BoardEndTest, ValidationAnswerWaitsForThePendingEventsToDrain) {
    BattleEvent e;
    e.t = EventType::AddMana;
    e.o = Owner::ours;
    // A time so far ahead that no frame can run the event, so it stays pending until the list is
    // emptied by hand.
    e.tm = 1e15;
    EventHandler::addEvent(e);
    board().BattleState = BattleResult::Lose;
    board().CheckAndSendBattleValidationResult("battle-7");
    // Three frames pass with an event still in the list. An answer sent now would describe a
    // battle whose last effects are missing.
    runner.Step(3);
    EXPECT_TRUE(network.validations.empty());
    EventHandler::emptyEventList();
    runner.Step();
    ASSERT_EQ(network.validations.size(), 1u);
    EXPECT_EQ(network.validations[0].battleId.value_or(""), "battle-7");
    EXPECT_EQ(network.validations[0].battleResult, BattleResult::Lose);
    EXPECT_EQ(network.validations[0].gainedCrowns, 0);
}

class BoardOnlineEndTest : public BoardEndTest {
protected:
    BoardOnlineEndTest() : BoardEndTest(GameMode::PVP) {}
};

TEST_F(BoardOnlineEndTest, OnlineLossWaitsOneSecondAndWinThree) {
    board().EndBattle(Owner::ours, false);
    runner.RunFor(0.9);
    EXPECT_TRUE(network.ends.empty());
    runner.RunFor(0.2);
    ASSERT_EQ(network.ends.size(), 1u);
    EXPECT_EQ(network.ends[0].result, BattleResult::Lose);
    EXPECT_EQ(network.ends[0].gameMode, GameMode::PVP);

    // Clears the mark of an unanswered request, which would hold back the second end request.
    network.waiting = false;
    board().EndBattle(Owner::theirs, false);
    runner.RunFor(2.9);
    EXPECT_EQ(network.ends.size(), 1u);
    runner.RunFor(0.2);
    ASSERT_EQ(network.ends.size(), 2u);
    EXPECT_EQ(network.ends[1].result, BattleResult::Win);
}

TEST_F(BoardOnlineEndTest, OnlineOrdersGoToTheSenderNotTheLocalList) {
    RunUntilDealt();
    const int camp = HandCardOfClass(ItemClass::TrainingCamp);
    ASSERT_GE(camp, 0);
    // The hand keeps card numbers and their objects in two parallel lists, so the position found
    // in one is used in the other. The assertion above makes sure that the card is in the hand.
    TouchAt(*board().CardsInHandObjs[static_cast<std::size_t>(
        std::find(board().CardsInHand.begin(), board().CardsInHand.end(), camp) -
        board().CardsInHand.begin())]);
    // The second touch gives the order; the first only selects the card and lights up its targets.
    TouchAt(*board().Scene().unitTargetHighlight);
    ASSERT_EQ(network.orders.size(), 1u);
    EXPECT_TRUE(std::none_of(EventHandler::eventList().begin(), EventHandler::eventList().end(),
                             [](const PendingEvent& p) { return p.event.t == EventType::OrderAction; }))
        << "an online order waits for the server's relay";
}

// A whole offline battle against the built-in bot, our side played through touches on the board.
class BoardOfflineBattleTest : public BoardFixture {};

TEST_F(BoardOfflineBattleTest, PlayedThroughTheBoardToItsEndAndTheEndRequest) {
    RunUntilDealt();
    int playedOrders = 0;
    // The condition runs once a frame and also plays our side, so the bot and the model move on
    // between two touches. It returns true only when the battle has an outcome, and the limit of
    // 400 seconds ends a battle that never gets one.
    const bool ended = runner.RunUntil(
        [&] {
            if (state->outcome.ended)
                return true;
            // Every half second: the first affordable card with a target, then its target.
            if (runner.Engine().Time().FrameCount() % 15 != 0)
                return false;
            for (std::size_t p = 0; p < board().CardsInHand.size(); ++p) {
                const int card = board().CardsInHand[p];
                if (!board().CardsInHandObjs[p] || !board().CardsInHandObjs[p]->ActiveSelf())
                    continue;
                if (!board().isSelectable(card, Owner::ours))
                    continue;
                const std::size_t before = network.orders.size();
                board().itemClicked(board().CardsInHandObjs[p]->GetTransform().Position().x,
                                    board().CardsInHandObjs[p]->GetTransform().Position().y);
                // A touch may select nothing, or a card without a target; the next card is tried
                // then.
                if (board().selectedWeapon != card || board().selectedTargets.empty())
                    continue;
                const int target = board().selectedTargets.front();
                Point at;
                if (board().selectedTargetOwner == Owner::theirs) {
                    for (int i = 0; i < theirs().itemCount(); ++i) {
                        // Targets on sockets are numbered posIndex x 100 + 200, so socket 2 is
                        // 400. For the enemy side the touch goes to the real position of the tower
                        // with that number.
                        if (theirs().item(i).posIndex * 100 + 200 == target &&
                            theirs().item(i).getItemClass() == ItemClass::Tower) {
                            at = theirs().item(i).realPosition;
                        }
                    }
                } else if (target == 100 || target == card) {
                    const auto pos = board().Scene().unitTargetHighlight->GetTransform().Position();
                    at = Point(pos.x, pos.y);
                } else {
                    const auto pos =
                        board()
                            .Scene()
                            .towerTargetHighlights[static_cast<std::size_t>((target - 200) / 100)]
                            ->GetTransform()
                            .Position();
                    at = Point(pos.x, pos.y);
                }
                board().itemClicked(at.x, at.y);
                // An order counts only if the touch really sent one, since a touch can miss.
                if (network.orders.size() > before)
                    ++playedOrders;
                // At most one card is tried with a target each half second, as the hand and the
                // means to pay have changed after an order.
                break;
            }
            return false;
        },
        400.0);
    ASSERT_TRUE(ended) << "the battle ends within the regular time and the tie-breaker";
    EXPECT_GT(playedOrders, 3);
    EXPECT_GT(ours().itemCount(), 3) << "our orders were placed by the model";
    EXPECT_GT(theirs().itemCount(), 3) << "the bot played through the board's step";
    const Owner loser = state->outcome.loser;
    EXPECT_EQ(board().BattleState, loser == Owner::ours ? BattleResult::Lose : BattleResult::Win);
    // Two frames are enough for the offline request, and exactly one must have gone out, although
    // the end could be noticed in more than one frame.
    runner.Step(2);
    ASSERT_EQ(network.ends.size(), 1u);
    EXPECT_EQ(network.ends[0].result, board().BattleState);
    EXPECT_EQ(network.ends[0].gameMode, GameMode::PVE);
    // Crowns are the damage phase of the other side's hull, so the request has to agree with the
    // hulls as the battle left them.
    EXPECT_EQ(network.ends[0].gainedCrowns, Ship::GetHealthPhase(theirs().hullHealth));
    EXPECT_EQ(network.ends[0].lostCrowns, Ship::GetHealthPhase(ours().hullHealth));
    EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
