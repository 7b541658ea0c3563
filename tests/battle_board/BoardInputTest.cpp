/*
 * Plays a dealt board through simulated touches and follows the result from the board's selection,
 * through the order recorded by the network, to the item the model places. SetUp runs the battle
 * until the hand lies on its sockets, because a touch works by position and needs cards that have
 * settled. The usual path is a touch on a card, which fills selectedWeapon and selectedTargets,
 * then a touch on a target, which adds to network.orders. Hand entries are deck indices, and the
 * last test uses a longer deck so that some cards wait in a queue.
 */
#include <algorithm>

#include "battle/BoardModel.h"
#include "shared/rules/PlayerProfileEx.h"
#include "tests/battle_board/BoardTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

class BoardInputTest : public BoardFixture {
protected:
    void SetUp() override { RunUntilDealt(); }

    // A card's place in CardsInHand is also its place in CardsInHandObjs. For a card that is not
    // in hand, such as the -1 of a failed HandCardOfClass, p equals the hand's size, and at()
    // throws while both lists are equally long.
    GameObject& CardObject(int indexInDeck) {
        const auto& hand = board().CardsInHand;
        const auto p =
            static_cast<std::size_t>(std::find(hand.begin(), hand.end(), indexInDeck) - hand.begin());
        return *board().CardsInHandObjs.at(p);
    }
    const GameObject& TowerHighlight(int socket) {
        return *board().Scene().towerTargetHighlights[static_cast<std::size_t>(socket)];
    }
    // Runs the battle until the model has executed every pending order.
    void RunUntilExecuted() {
        // Pending events of other types do not hold up the wait. On a timeout the ASSERT leaves
        // just this helper, so the calling test continues and its own checks have to notice the
        // missing item.
        ASSERT_TRUE(runner.RunUntil(
            [] {
                return EventHandler::EventListCount() == 0 ||
                       std::none_of(
                           EventHandler::eventList().begin(), EventHandler::eventList().end(),
                           [](const PendingEvent& p) { return p.event.t == EventType::OrderAction; });
            },
            10.0));
    }
    // A tower of a kind placed on a ship's socket as an executed order would.
    int PlaceTower(Owner owner, WeaponType kind, int socket) {
        // Goes straight to InstantiateItem without touching the network, so tests can still count
        // orders from touches alone. The returned index is the item's slot on the ship, which
        // differs from the socket number kept in posIndex.
        CxShared::Item card;
        card.weaponType = kind;
        card.level = 1;
        card.owner = owner;
        const Point& loc = (*param.shipSlotMap->towers)[static_cast<std::size_t>(socket)];
        const int index = BoardModel::InstantiateItem(ItemController(card), owner,
                                                      Board::locToCoordinate(owner, loc.x, loc.y), socket);
        Battle::ship(owner).item(index).health = 1;
        return index;
    }
    Engine::AnimatorStateInfo StateOf(const Ref<GameObject>& socket) {
        return socket->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0);
    }
};

TEST_F(BoardInputTest, TowerCardThenFreeSocketGivesOneOrderAndTheModelPlacesIt) {
    const int tower = HandCardOfClass(ItemClass::Tower);
    ASSERT_GE(tower, 0);
    TouchAt(CardObject(tower));
    EXPECT_EQ(board().selectedWeapon, tower);
    // Tower targets are numbered 200 + 100 * socket: sockets 0, 1 and 2 give 200, 300 and 400. The
    // touch on highlight 1 below therefore has to produce tid 300, and the placed tower posIndex
    // 1.
    EXPECT_EQ(board().selectedTargets, (std::vector<int>{200, 300, 400}));
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(TowerHighlight(s).ActiveSelf());

    // Read before the order goes out, since the expected anticipatedMana is this amount less the
    // card's cost.
    const int manaBefore = ours().mana;
    TouchAt(TowerHighlight(1));
    ASSERT_EQ(network.orders.size(), 1u);
    const BattleEvent& order = network.orders[0];
    EXPECT_EQ(order.t, EventType::OrderAction);
    EXPECT_EQ(order.o, Owner::ours);
    EXPECT_EQ(order.gid, tower);
    EXPECT_EQ(order.tid, 300);
    EXPECT_EQ(order.eid, 0);
    EXPECT_EQ(board().selectedWeapon, -1);
    EXPECT_TRUE(board().selectedTargets.empty());
    EXPECT_FALSE(TowerHighlight(1).ActiveSelf());
    const int cost = board().GetItemConfig(tower).mana;
    EXPECT_EQ(board().anticipatedMana, manaBefore - cost) << "the hand shows the spend before the model";

    RunUntilExecuted();
    int placed = -1;
    // Slots 0 to 2 hold the ship's base items, so the search for the new tower starts at 3 to
    // avoid mistaking a base tower for it.
    for (int i = 3; i < ours().itemCount(); ++i) {
        if (ours().item(i).getItemClass() == ItemClass::Tower)
            placed = i;
    }
    ASSERT_GE(placed, 0);
    EXPECT_EQ(ours().item(placed).posIndex, 1);
    GameObject* object = board().ItemObject(Owner::ours, placed);
    ASSERT_NE(object, nullptr);
    const auto& socket = board().Scene().ally.towerSockets[1];
    EXPECT_EQ(object->GetTransform().Parent(), &socket->GetTransform());
    EXPECT_EQ(object->Name(),
              "Enemy_Item_" + std::to_string(static_cast<int>(ours().item(placed).weaponType)))
        << "our towers come from the enemy's table";
    // The animator state and the view binding are read one frame later than the object itself,
    // because both follow the placement.
    runner.Step();
    EXPECT_EQ(StateOf(socket).name, "Open");
    EXPECT_TRUE(std::any_of(view.bound.begin(), view.bound.end(), [&](const RecordingView::Bound& b) {
        return b.side == Owner::ours && b.slot == placed && b.hasObject;
    })) << "the item view is bound at the end of the frame";
}

TEST_F(BoardInputTest, EnemyTowerUsesThePlayersTable) {
    // The template carries a SpriteRenderer so that the mask interaction can be read from the
    // created object. Its path ends in the weapon type, 12, which is also the type placed below.
    engine.Templates().Register("Assets/Prefabs/Battle/Ally/Ally_Item_12.prefab",
                                [](GameObject& root) { root.AddComponent<Engine::SpriteRenderer>(); });
    const int index = PlaceTower(Owner::theirs, WeaponType(12), 2);
    GameObject* object = board().ItemObject(Owner::theirs, index);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Name(), "Ally_Item_12");
    EXPECT_EQ(object->GetTransform().Parent(), &board().Scene().enemy.towerSockets[2]->GetTransform());
    EXPECT_EQ(object->GetComponent<Engine::SpriteRenderer>()->GetMaskInteraction(),
              Engine::MaskInteraction::VisibleInsideMask);
}

// A camp card has two valid targets: its own deck index, reached by touching the card again, and
// 100 for the unit highlight. The test plays the same card once each way and tells the two orders
// apart by tid.
TEST_F(BoardInputTest, CampCardOrdersByASecondTouchOrOnTheUnitTarget) {
    const int camp = HandCardOfClass(ItemClass::TrainingCamp);
    ASSERT_GE(camp, 0);
    TouchAt(CardObject(camp));
    EXPECT_TRUE(board().Scene().unitTargetHighlight->ActiveSelf());
    EXPECT_EQ(board().selectedTargets, (std::vector<int>{camp, 100}));
    TouchAt(CardObject(camp));
    ASSERT_EQ(network.orders.size(), 1u);
    EXPECT_EQ(network.orders[0].tid, camp);
    EXPECT_FALSE(board().Scene().unitTargetHighlight->ActiveSelf());

    // Wait for the replaced card to come back, then play it on the unit target.
    runner.RunFor(1.5);
    // The card object is looked up afresh, because the one touched before the first order may no
    // longer be the one in the hand.
    TouchAt(CardObject(camp));
    TouchAt(*board().Scene().unitTargetHighlight);
    ASSERT_EQ(network.orders.size(), 2u);
    EXPECT_EQ(network.orders[1].tid, 100);
    EXPECT_EQ(network.orders[1].gid, camp);
}

// Having no target does not cancel the selection. That lets the second half order the weapon
// without touching the card again, once UpdateHighlights has refilled selectedTargets from the
// model.
TEST_F(BoardInputTest, WeaponCardWithoutEnemyTowersShowsNoTargetAndStaysSelected) {
    const int weapon = HandCardOfClass(ItemClass::Weapon);
    ASSERT_GE(weapon, 0);
    TouchAt(CardObject(weapon));
    EXPECT_EQ(board().selectedWeapon, weapon);
    EXPECT_EQ(board().selectedTargetOwner, Owner::theirs);
    EXPECT_TRUE(board().selectedTargets.empty());
    ASSERT_FALSE(shown.messages.empty());
    EXPECT_EQ(shown.messages.back(), "UI/UIE_Feedback_NoTarget");

    // An enemy tower appears: a touch on it orders the weapon against its socket.
    const int tower = PlaceTower(Owner::theirs, WeaponType(12), 0);
    board().UpdateHighlights();  // as the rules do when targets change
    EXPECT_EQ(board().selectedTargets, (std::vector<int>{200})) << "highlights follow the model";
    const Point at = theirs().item(tower).realPosition;
    // The touch lands on the tower's own position, not on a highlight, yet the order names the
    // socket: socket 0 gives tid 200, whatever item slot the tower has.
    TouchAt(at.x, at.y);
    ASSERT_EQ(network.orders.size(), 1u);
    EXPECT_EQ(network.orders[0].tid, 200);
    EXPECT_EQ(network.orders[0].gid, weapon);
}

TEST_F(BoardInputTest, EveryTowerSocketTakenShowsNoSlot) {
    for (int s = 0; s < 3; ++s)
        PlaceTower(Owner::ours, WeaponType(12), s);
    const int tower = HandCardOfClass(ItemClass::Tower);
    TouchAt(CardObject(tower));
    EXPECT_TRUE(board().selectedTargets.empty());
    ASSERT_FALSE(shown.messages.empty());
    EXPECT_EQ(shown.messages.back(), "UI/UIE_Feedback_NoSlot");
    // TouchAt uses just the object's position, so it works on a highlight that is not shown. The
    // order must be held back by the empty target list.
    TouchAt(TowerHighlight(0));
    EXPECT_TRUE(network.orders.empty()) << "a card without targets cannot be ordered";
}

// The board's halves meet at y = 18.5 / 4 = 4.625. The touch at y 3.0 is therefore on our half,
// while those at 8.0 and 4.8 are on the enemy's, the last one just past the line.
TEST_F(BoardInputTest, TouchFarFromEverythingKeepsTheSelection) {
    const int tower = HandCardOfClass(ItemClass::Tower);
    TouchAt(CardObject(tower));
    TouchAt(13.5f, 3.0f);  // our half, far from cards, highlights and towers
    EXPECT_EQ(board().selectedWeapon, tower);
    EXPECT_TRUE(network.orders.empty());
    // With nothing selected, a touch on the enemy half near a target clears the highlights.
    board().selectedWeapon = -1;
    // Writing selectedWeapon directly leaves the highlights from the earlier card touch lit, which
    // is what the next two touches need: the first must leave them on and the second must turn
    // them off.
    TouchAt(7.0f, 8.0f);
    EXPECT_TRUE(TowerHighlight(0).ActiveSelf()) << "nothing within reach: nothing changes";
    TouchAt(1.0f, 4.8f);
    EXPECT_FALSE(TowerHighlight(0).ActiveSelf());
    EXPECT_TRUE(network.orders.empty());
}

TEST_F(BoardInputTest, UnaffordableCardIsNotSelectedAndFrozenInputIsIgnored) {
    const int tower = HandCardOfClass(ItemClass::Tower);
    // One mana short of the cost, the closest amount that must still refuse the card.
    board().UpdateMana(board().GetItemConfig(tower).mana - 1, -1);
    TouchAt(CardObject(tower));
    EXPECT_EQ(board().selectedWeapon, -1);
    // With mana restored, the freeze is the one remaining reason to refuse the card. The same
    // touch succeeding after FreezeGame(false) confirms that 10 was enough.
    board().UpdateMana(10, -1);
    board().FreezeGame(true);
    TouchAt(CardObject(tower));
    EXPECT_EQ(board().selectedWeapon, -1);
    board().FreezeGame(false);
    TouchAt(CardObject(tower));
    EXPECT_EQ(board().selectedWeapon, tower);
}

TEST_F(BoardInputTest, DestroyedWeaponClosesItsSocketAfterTheDelay) {
    // The delay is 0.5 seconds. The first check comes at 0.3, before it ends, and the second at
    // 0.7, after it. "Closed" and "Close" are different animator states, so the near-identical
    // names below are intended.
    board().DestroyWeapon(Owner::ours, 3, 0.5f, 7);
    runner.RunFor(0.3);
    EXPECT_EQ(StateOf(board().Scene().ally.weaponSockets[3]).name, "Closed");
    runner.RunFor(0.4);
    EXPECT_EQ(StateOf(board().Scene().ally.weaponSockets[3]).name, "Close");
}

// The second four cards repeat the types of the first four. They remain distinct in play because
// hand and queue hold deck indices: 0 and 4 are separate cards of the same type.
PlayerProfile EightCardProfile() {
    PlayerProfile p = DefaultProfile(Owner::ours);
    CxShared::PlayerProfileEx::GetDeck(p) = {WeaponType(13), WeaponType(16), WeaponType(12), WeaponType(14),
                                             WeaponType(13), WeaponType(16), WeaponType(12), WeaponType(14)};
    return p;
}

GameParam HandOfFour() {
    GameParam p = DefaultGameParam();
    p.deckConfig->cardsInHandCount = 4;
    return p;
}

// Eight cards with a hand of four leave four in the queue. There is no SetUp here, so a test has
// to call RunUntilDealt itself before touching cards.
class BoardHandQueueTest : public BoardFixture {
protected:
    BoardHandQueueTest() : BoardFixture(CxShared::GameMode::PVE, EightCardProfile(), HandOfFour()) {}
};

TEST_F(BoardHandQueueTest, PlayedCardGoesToTheQueueTailAndTheHeadTakesItsPlace) {
    RunUntilDealt();
    // Hand and queue are copied because playing the card changes both. With a queue of a, b, c, d
    // and card p played from place 2, the hand gets a at place 2 and the queue becomes b, c, d, p.
    const std::vector<int> hand = board().CardsInHand;
    const std::deque<int> queue = board().CardsInQueue;
    const int played = hand[2];
    const ItemClass cls = board().GetItemConfig(played).itemClass;
    board().itemClicked(board().CardsInHandObjs[2]->GetTransform().Position().x,
                        board().CardsInHandObjs[2]->GetTransform().Position().y);
    ASSERT_EQ(board().selectedWeapon, played);
    // The deal is shuffled, so the class at place 2 varies between runs. A camp is ordered by
    // touching its card again; the other classes in this deck go to tower socket 0.
    if (cls == ItemClass::TrainingCamp) {
        TouchAt(*board().CardsInHandObjs[2]);
    } else {
        TouchAt(*board().Scene().towerTargetHighlights[0]);
    }
    ASSERT_EQ(network.orders.size(), 1u);
    EXPECT_EQ(board().CardsInHand[2], queue.front());
    EXPECT_EQ(board().CardsInQueue.back(), played);
    EXPECT_EQ(board().CardsInQueue.size(), 4u);
    runner.RunFor(1.5);
    EXPECT_TRUE(board().Scene().nextCard->ActiveSelf());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
