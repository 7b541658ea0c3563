// The unconsumed-rewards stack and the consumed-rewards summary, filled from the server's answers
// and claimed through the recorded requests.

#include "client/menu/rewards/ConsumedRewardView.h"
#include "client/menu/rewards/UnconsumedRewardItem.h"
#include "client/menu/rewards/UnconsumedRewardsGroup.h"
#include "client/menu/rewards/UnconsumedRewardsView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/menu/RewardTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::ChestType;
using CxShared::ResponseCode;
using CxShared::RewardType;
using UI::ConsumedRewardItem;
using UI::ConsumedRewardView;
using UI::UnconsumedRewards::UnconsumedRewardItem;
using UI::UnconsumedRewards::UnconsumedRewardsGroup;
using UI::UnconsumedRewards::UnconsumedRewardsView;

// Each test delivers an UnconsumedRewards answer to build the screen, finds groups and items by
// index, taps their buttons, then delivers ConsumeReward or OpenChest answers and reads the
// widgets back. The helpers look everything up again on each call, so an index means the current
// child, not the one it named before a group left.
class UnconsumedRewardsTest : public MenuSceneTest {
protected:
    UnconsumedRewardsView* View() { return UnconsumedRewardsView::_(); }
    // Index 0 is the group furthest back and the highest index the one in front. The view is
    // dereferenced unchecked, so the screen must be open.
    UnconsumedRewardsGroup& Group(std::size_t i) {
        return *View()->parent->ChildAt(i).GetComponent<UnconsumedRewardsGroup>();
    }
    // The reference is good only while the item lives. Tests that go on using it after a claim
    // keep a second, unclaimed reward in the group.
    UnconsumedRewardItem& Item(std::size_t group, std::size_t i) { return *Group(group).Items().at(i).Get(); }
    static void Tap(UnconsumedRewardItem& item) { item.button->OnClick.Invoke(); }
    static std::string AmountText(UnconsumedRewardItem& item) { return item.txtAmount->Text(); }
};

TEST_F(UnconsumedRewardsTest, PackagesFormGroupsInFirstAppearanceOrderWithTheLastOneInFront) {
    // Battle comes first and again third, so the key must join the coin's group instead of
    // starting a third one.
    Deliver(ServerRoutes::UnconsumedRewards,
            Unconsumed({Reward("Battle", RewardType::Coin, "100"), Reward("B", RewardType::Gem, "5"),
                        Reward("Battle", RewardType::Key, "2")}));
    ASSERT_NE(View(), nullptr) << "the answer opens the screen";
    UnconsumedRewardsView& view = *View();
    // The template's spacing (negative: the groups behind sit higher), read back below.
    ASSERT_LT(view.groupsSpace, 0.0f);
    ASSERT_EQ(view.parent->ChildCount(), 2u);

    UnconsumedRewardsGroup& back = Group(0);
    EXPECT_EQ(back.txtGroupName->Text(), "Battle rewards") << "the title term's translation";
    ASSERT_EQ(back.Items().size(), 2u);
    EXPECT_EQ(AmountText(*back.Items()[0]), "100");
    EXPECT_EQ(AmountText(*back.Items()[1]), "2");
    auto* backRect = back.GetGameObject().GetComponent<Engine::RectTransform>();
    // One place behind the front, the group is moved by the negated spacing: a spacing of -30
    // would put it at y = 30, higher up. Its scale loses one multiplier, while its alpha is the
    // multiplier itself.
    EXPECT_FLOAT_EQ(backRect->AnchoredPosition().y, -view.groupsSpace);
    EXPECT_FLOAT_EQ(back.GetTransform().LocalScale().x, 1.0f - view.groupsScaleMultiplier);
    EXPECT_FLOAT_EQ(back.GetGameObject().GetComponent<Engine::CanvasGroup>()->Alpha(),
                    view.groupAlphaMultiplier);

    UnconsumedRewardsGroup& front = Group(1);
    EXPECT_EQ(front.txtGroupName->Text(), "B") << "a package without a title term shows its own name";
    ASSERT_EQ(front.Items().size(), 1u);
    EXPECT_FLOAT_EQ(front.GetGameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(front.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(front.GetGameObject().GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);

    // A second answer rebuilds the open screen from scratch.
    Deliver(ServerRoutes::UnconsumedRewards, Unconsumed({Reward("C", RewardType::Coin, "7")}));
    // The addresses are compared, which also shows that the reference taken before the second
    // answer may still be used below.
    EXPECT_EQ(View(), &view) << "the open screen is reused";
    // C replaces both earlier groups. Had it been added to them, the count would be 3.
    ASSERT_EQ(view.parent->ChildCount(), 1u);
    EXPECT_EQ(AmountText(Item(0, 0)), "7");
    Deliver(ServerRoutes::UnconsumedRewards, Unconsumed({}));
    EXPECT_EQ(view.parent->ChildCount(), 1u) << "an empty list changes nothing";
}

TEST_F(UnconsumedRewardsTest, ChestsOfOneTypeMergeIntoOneItemAfterThePlainRewards) {
    Deliver(ServerRoutes::UnconsumedRewards,
            Unconsumed({Reward("P", RewardType::Chest, "0"), Reward("P", RewardType::Chest, "1"),
                        Reward("P", RewardType::Chest, "0"), Reward("P", RewardType::Coin, "40")}));
    ASSERT_NE(View(), nullptr);
    const auto& items = Group(0).Items();
    // Four rewards give three items: the coin moves ahead although it came last, the two chests of
    // value 0 become one item, and the chest of value 1 stays on its own.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->Data().Prize->Type, RewardType::Coin);
    EXPECT_EQ(AmountText(*items[0]), "40");
    // For a chest the value names the type and the amount text shows how many were merged, so
    // value 0 appears here with the amount 2.
    EXPECT_EQ(items[1]->Data().Prize->Value, "0");
    EXPECT_EQ(AmountText(*items[1]), "2") << "Bronze x2";
    EXPECT_EQ(items[2]->Data().Prize->Value, "1");
    EXPECT_EQ(AmountText(*items[2]), "1") << "Giant x1";
    for (const auto& item : items) {
        EXPECT_TRUE(item->readyToClaimIndicator->ActiveSelf());
        EXPECT_FALSE(item->claimedIndicator->ActiveSelf());
        EXPECT_FALSE(item->cardUI->ActiveSelf()) << "no card among these prizes";
    }
}

TEST_F(UnconsumedRewardsTest, APlainRewardIsClaimedOnlyByASuccessfulAnswerThatCarriesIt) {
    const auto coin = Reward("P", RewardType::Coin, "40");
    const auto gem = Reward("P", RewardType::Gem, "3");
    // The gem is there to keep the group alive. With the coin alone, the claim would empty the
    // last group and close the screen, and the item read after the loop would be gone.
    Deliver(ServerRoutes::UnconsumedRewards, Unconsumed({coin, gem}));
    UnconsumedRewardItem& item = Item(0, 0);

    Tap(item);
    ASSERT_EQ(requests_->consumed.size(), 1u);
    // Comparing the JSON checks every serialized field of the reward at once.
    EXPECT_EQ(Serializer::ToJson(requests_->consumed[0]), Serializer::ToJson(coin))
        << "the tapped reward goes back";

    struct Case {
        const char* what;
        std::string answer;
        bool claimed;
    };
    // Each copy differs from the coin in a single field, so a wrong result points to that field.
    // The time is the one difference that must not prevent the claim.
    auto sameButLater = coin;
    sameButLater.GivenTime = CxShared::DateTime::FromUnixMilliseconds(1700000000000);
    auto otherPackage = coin;
    otherPackage.PackageType = "Q";
    auto otherReason = coin;
    otherReason.Reason = CxShared::RewardReason::League;
    // The claiming case has to stay last: once the item is claimed, a later case could no longer
    // expect false. It also puts the gem ahead of the coin, so the match must look past the first
    // reward in the answer.
    const std::vector<Case> cases = {
        {"a failed answer", Consumed({coin}, ResponseCode::Failed), false},
        {"another item's answer", Consumed({gem}), false},
        {"another package", Consumed({otherPackage}), false},
        {"another reason", Consumed({otherReason}), false},
        {"an unreadable body", "{\"status\":", false},
        {"its reward, given at another time", Consumed({gem, sameButLater}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An answer uses up the listener even when it does not match, so every case needs a tap of
        // its own.
        Tap(item);
        Deliver(ServerRoutes::ConsumeReward, c.answer);
        EXPECT_EQ(item.IsClaimed(), c.claimed);
    }
    // One tap before the loop and six inside it make 7 requests, so no refused answer keeps a
    // later tap from sending.
    EXPECT_EQ(requests_->consumed.size(), 1u + cases.size());
    EXPECT_TRUE(item.claimedIndicator->ActiveSelf());
    EXPECT_FALSE(item.readyToClaimIndicator->ActiveSelf());
    EXPECT_FALSE(item.txtAmount->GetGameObject().ActiveSelf());
    EXPECT_FALSE(item.button->Interactable());
    // Two of the answers carried the gem, but it was never tapped and so was not listening for
    // them.
    EXPECT_FALSE(Item(0, 1).IsClaimed()) << "the group stays while the gem is unclaimed";
    EXPECT_NE(View(), nullptr);
}

TEST_F(UnconsumedRewardsTest, AnAnswerReachesAnItemOnlyOncePerTap) {
    const auto coin = Reward("P", RewardType::Coin, "40");
    Deliver(ServerRoutes::UnconsumedRewards, Unconsumed({coin, Reward("P", RewardType::Gem, "3")}));
    UnconsumedRewardItem& item = Item(0, 0);
    Tap(item);
    // This successful answer is for the other item, yet it ends the wait that the tap began. The
    // coin's own answer then finds nobody listening, and only another tap could claim it.
    Deliver(ServerRoutes::ConsumeReward, Consumed({Reward("P", RewardType::Gem, "3")}));
    Deliver(ServerRoutes::ConsumeReward, Consumed({coin}));
    EXPECT_FALSE(item.IsClaimed()) << "the first answer after the tap took the listener";
}

TEST_F(UnconsumedRewardsTest, AMergedChestItemCountsDownOneOpenChestAnswerOfItsTypePerTap) {
    Deliver(ServerRoutes::UnconsumedRewards,
            Unconsumed({Reward("P", RewardType::Chest, "0"), Reward("P", RewardType::Chest, "0"),
                        Reward("P", RewardType::Coin, "1")}));
    // The merged chests sit at index 1 because the coin goes ahead of them, although it was
    // delivered last.
    UnconsumedRewardItem& bronze = Item(0, 1);
    ASSERT_EQ(AmountText(bronze), "2");

    Tap(bronze);
    EXPECT_EQ(requests_->consumed.size(), 1u) << "a chest is claimed on the consume route too";
    Deliver(ServerRoutes::ConsumeReward, Consumed({bronze.Data()}));
    EXPECT_EQ(AmountText(bronze), "2") << "a chest waits for its OpenChest answer";
    Deliver(ServerRoutes::OpenChest, ChestOpened(ChestType::Giant));
    EXPECT_EQ(AmountText(bronze), "2") << "a Giant chest leaves a Bronze item as it was";

    Tap(bronze);
    Deliver(ServerRoutes::OpenChest, ChestOpened(ChestType::Bronze, ResponseCode::Failed));
    EXPECT_EQ(AmountText(bronze), "2");
    Tap(bronze);
    Deliver(ServerRoutes::OpenChest, ChestOpened(ChestType::Bronze));
    // The item has been tapped three times by now, but one matching answer takes off just one
    // chest: 2 becomes 1.
    EXPECT_EQ(AmountText(bronze), "1");
    EXPECT_FALSE(bronze.IsClaimed());
    Tap(bronze);
    Deliver(ServerRoutes::OpenChest, ChestOpened(ChestType::Bronze));
    EXPECT_EQ(AmountText(bronze), "0");
    // Two merged chests took two successful Bronze answers. The unclaimed coin keeps the group in
    // place, so the item can still be read here.
    EXPECT_TRUE(bronze.IsClaimed());
}

TEST_F(UnconsumedRewardsTest, AClaimedGroupFliesOffAndTheNextMovesToTheFrontAndTheLastClosesTheScreen) {
    const auto back = Reward("A", RewardType::Coin, "1");
    const auto front = Reward("B", RewardType::Gem, "2");
    Deliver(ServerRoutes::UnconsumedRewards, Unconsumed({back, front}));
    UnconsumedRewardsView& view = *View();
    // These references turn false once their object is destroyed, which a plain C++ reference
    // could not show. They are taken before the claim because the indices shift when the front
    // group leaves.
    Engine::Ref<Engine::GameObject> leaving(&view.parent->ChildAt(1));
    Engine::Ref<Engine::GameObject> staying(&view.parent->ChildAt(0));

    Tap(Item(1, 0));
    Deliver(ServerRoutes::ConsumeReward, Consumed({front}));
    runner_.RunFor(0.35);
    ASSERT_TRUE(leaving) << "the front group is destroyed after its exit";
    // At 0.35 seconds the group is caught midway, already moving up and fading. At 0.8 seconds in
    // all it must be gone.
    EXPECT_GT(leaving->GetComponent<Engine::RectTransform>()->AnchoredPosition().y, 100.0f);
    EXPECT_LT(leaving->GetComponent<Engine::CanvasGroup>()->Alpha(), 0.9f);
    runner_.RunFor(0.45);
    EXPECT_FALSE(leaving);
    ASSERT_TRUE(staying);
    // Within the same 0.8 seconds the group behind has reached the front values: no offset, full
    // scale and full alpha.
    EXPECT_FLOAT_EQ(staying->GetComponent<Engine::RectTransform>()->AnchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(staying->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(staying->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);

    Tap(*staying->GetComponent<UnconsumedRewardsGroup>()->Items().at(0).Get());
    Deliver(ServerRoutes::ConsumeReward, Consumed({back}));
    // A single step is allowed here, against 0.8 seconds for the earlier group, so an exit
    // animation for the last group would fail the test.
    runner_.Step();
    EXPECT_EQ(View(), nullptr) << "the last group closes the screen at once";
    EXPECT_FALSE(staying);
}

TEST_F(UnconsumedRewardsTest, TwoTapsAndOneAnswerClaimTheRewardOnceAndSendOnlyItsGroupAway) {
    const auto back = Reward("A", RewardType::Coin, "1");
    const auto front = Reward("B", RewardType::Gem, "2");
    Deliver(ServerRoutes::UnconsumedRewards, Unconsumed({back, front}));
    Tap(Item(1, 0));
    Tap(Item(1, 0));
    EXPECT_EQ(requests_->consumed.size(), 2u) << "each tap sends one more request";
    // Both taps are pending when this one answer comes. If the claim counted twice, group A could
    // be sent away as well.
    Deliver(ServerRoutes::ConsumeReward, Consumed({front}));
    runner_.RunFor(0.8);
    ASSERT_NE(View(), nullptr) << "only the claimed group left";
    ASSERT_EQ(View()->parent->ChildCount(), 1u);
    EXPECT_FALSE(Item(0, 0).IsClaimed());
    // The same answer again, now that its item is gone, must not claim the coin of group A. One
    // step would be enough to show the screen closing.
    Deliver(ServerRoutes::ConsumeReward, Consumed({front}));
    runner_.Step();
    EXPECT_NE(View(), nullptr);
}

TEST_F(UnconsumedRewardsTest, APrizeValueThatCannotBeReadIsShownAsOneAndStaysClaimable) {
    Deliver(ServerRoutes::UnconsumedRewards,
            Unconsumed({Reward("P", RewardType::Card, "not-a-card"), Reward("P", RewardType::Chest, "x")}));
    ASSERT_NE(View(), nullptr);
    // Plain rewards come before chests, so the card is at index 0 and the chest at index 1.
    const auto& items = Group(0).Items();
    ASSERT_EQ(items.size(), 2u) << "an unreadable chest is not merged with anything";
    EXPECT_EQ(AmountText(*items[0]), "1");
    EXPECT_TRUE(items[0]->cardUI->ActiveSelf());
    EXPECT_EQ(AmountText(*items[1]), "1");
    Tap(*items[1]);
    EXPECT_EQ(requests_->consumed.size(), 1u);
}

TEST_F(UnconsumedRewardsTest, AnswersAfterTheScreenIsGoneReachNoItem) {
    const auto coin = Reward("P", RewardType::Coin, "40");
    Deliver(ServerRoutes::UnconsumedRewards, Unconsumed({coin, Reward("P", RewardType::Chest, "0")}));
    // The taps leave both a plain reward and a chest waiting when the screen closes, one for each
    // answer route delivered below.
    Tap(Item(0, 0));
    Tap(Item(0, 0));
    Tap(Item(0, 1));
    screens_->Close(MenuScreen::UnconsumedRewardsView);
    runner_.Step();
    ASSERT_EQ(View(), nullptr);
    // If a destroyed item were still listening, these answers would run its handler on a dead
    // object.
    Deliver(ServerRoutes::OpenChest, ChestOpened(ChestType::Bronze));
    Deliver(ServerRoutes::ConsumeReward, Consumed({coin}));
    // With no reward screen open, the consume answer shows the summary instead.
    EXPECT_TRUE(screens_->IsOpen(MenuScreen::ConsumedRewardView));
}

TEST_F(UnconsumedRewardsTest,
       TheConsumedSummaryOpensOnlyWithoutTheStackAndItsItemsAppearAFifthOfASecondApart) {
    Deliver(ServerRoutes::UnconsumedRewards, Unconsumed({Reward("P", RewardType::Coin, "40")}));
    // No item of the stack matches this reward, so it is the open stack itself that holds the
    // summary back.
    Deliver(ServerRoutes::ConsumeReward, Consumed({Reward("Z", RewardType::Gem, "9")}));
    EXPECT_FALSE(screens_->IsOpen(MenuScreen::ConsumedRewardView)) << "the stack is open";
    screens_->Close(MenuScreen::UnconsumedRewardsView);
    runner_.Step();

    Deliver(ServerRoutes::ConsumeReward,
            Consumed({Reward("Z", RewardType::Gem, "9"), Reward("Z", RewardType::Coin, "250"),
                      Reward("Z", RewardType::Key, "1")}));
    ASSERT_TRUE(screens_->IsOpen(MenuScreen::ConsumedRewardView));
    auto* view = engine_.FindObjectOfType<ConsumedRewardView>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->rewardsParent->ChildCount(), 3u);
    // Items follow the order of the answer, with no grouping or sorting: gem, coin, key.
    auto item = [&](std::size_t i) {
        return view->rewardsParent->ChildAt(i).GetComponent<ConsumedRewardItem>();
    };
    EXPECT_EQ(item(0)->txtAmount->Text(), "9");
    EXPECT_EQ(item(1)->txtAmount->Text(), "250");
    EXPECT_EQ(item(2)->txtAmount->Text(), "1");
    // Gives one digit per item, 1 only if its objects are active and its animator is enabled. So
    // 110 means that the third is still hidden.
    auto shown = [&] {
        std::string s;
        for (std::size_t i = 0; i < 3; ++i)
            s += item(i)->objectsParent->ActiveSelf() && item(i)->_animator->Enabled() ? '1' : '0';
        return s;
    };
    // The items are due at about 0, 0.2 and 0.4 seconds and are checked at 0.05, 0.25 and 0.45,
    // which leaves a small margin after each.
    runner_.RunFor(0.05);
    EXPECT_EQ(shown(), "100");
    runner_.RunFor(0.2);
    EXPECT_EQ(shown(), "110");
    runner_.RunFor(0.2);
    EXPECT_EQ(shown(), "111");
    screens_->Close(MenuScreen::ConsumedRewardView);
    runner_.Step();
    EXPECT_FALSE(screens_->IsOpen(MenuScreen::ConsumedRewardView));
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
