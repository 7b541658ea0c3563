/*
 * Checks how the shop screen turns packages into widgets, how a purchase reaches them and how the
 * view scrolls to a section. Most tests fill profile_ or store_, add a section with its templates
 * and parent, step the runner and then read the widgets under that parent. The data has to be in
 * place before the step, since the widgets are made from it while the runner runs. ShopScrollTest
 * instead builds three bare rows inside a scroll view and compares scroll positions with their
 * offsets. The engine, runner, view and profile are fixture members shared through ShopTest.
 */
#include <gtest/gtest.h>

#include "client/collection/shop/ShopOpener.h"
#include "client/collection/shop/ShopSections.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/ui/Selectable.h"
#include "tests/collection/ShopTestSupport.h"

namespace Korvane::CxClient::UI::Shop::Testing {
namespace {

using Engine::GameObject;

class ShopViewTest : public ShopTest {
protected:
    // Stores the deals before the section is created and gives the section one template per kind
    // of slot: card, currency and locked. All slots end up under parents_.back(), so a test can
    // count that object's children to see how many were made.
    ShopUISectionDailyDeal& DailyDeals(std::vector<ShopItem> deals) {
        profile_->dailyDeals = std::move(deals);
        auto& section = Section<ShopUISectionDailyDeal>("DailyDeals");
        section.cardsParent = parents_.back();
        section.cardDealTemplate = {kDealCard};
        section.currencyDealTemplate = {kDealCurrency};
        section.lockedSlotTemplate = {kLocked};
        return section;
    }
    // Collects the label of each locked slot in the order Under returns them, going through the
    // slot's paramManager to reach its text.
    std::vector<std::string> LockedTexts(GameObject& parent) const {
        std::vector<std::string> texts;
        for (auto* locked : Under<ShopUIItemDailyDealLocked>(parent))
            texts.push_back(locked->paramManager->GetComponent<Engine::UiText>()->Text());
        return texts;
    }
};

// Three deals leave 6 - 3 = 3 places, and each is filled with a locked slot.
TEST_F(ShopViewTest, FewDailyDealsArePaddedWithLockedSlotsUpToSix) {
    DailyDeals({CardDeal("Deal0", WeaponType::Cannon, 5, 100),
                Item("Deal1", UXStoreGroupEnum::DailyDealGroup, ShopCurrency::Gem, 0, RewardType::Coin, 50),
                Item("Deal2", UXStoreGroupEnum::DailyDealGroup, ShopCurrency::Coin, 30, RewardType::Gem, 5)});
    runner_.Step(2);
    GameObject& parent = *parents_.back();
    ASSERT_EQ(parent.ChildCount(), 6u);
    // The widget kind follows the reward, not the price: Deal1 gives coins for gems and Deal2 gems
    // for coins, so both are currency deals and Deal0 is the one card.
    EXPECT_EQ(Under<ShopUIItemDailyDealCard>(parent).size(), 1u);
    EXPECT_EQ(Under<ShopUIItemDailyDealCurrency>(parent).size(), 2u);
    // The expected labels are built from the current level, so the test holds whatever level the
    // fixture starts at. At level 4 they would read Level 5, Level 6 and Level 7.
    const int level = Level();
    EXPECT_EQ(LockedTexts(parent), (std::vector<std::string>{"Level " + std::to_string(level + 1),
                                                             "Level " + std::to_string(level + 2),
                                                             "Level " + std::to_string(level + 3)}));
    // Locked slots are children of the section but not items of the view, hence 3 here against 6
    // children above.
    EXPECT_EQ(view_->Items().size(), 3u);
}

// Six is a minimum for padding, not a cap: with seven deals none is dropped and no padding is
// added.
TEST_F(ShopViewTest, SevenDailyDealsGetNoLockedSlot) {
    std::vector<ShopItem> deals;
    for (int i = 0; i < 7; ++i)
        deals.push_back(CardDeal("Deal" + std::to_string(i), WeaponType::Cannon, 2, 10));
    DailyDeals(deals);
    runner_.Step(2);
    EXPECT_EQ(parents_.back()->ChildCount(), 7u);
    EXPECT_TRUE(Under<ShopUIItemDailyDealLocked>(*parents_.back()).empty());
}

// The price carries the state of a deal. Zero means free, with a glow and a button; -1 means
// already bought, with neither, and the animator is put in its Purchased state.
TEST_F(ShopViewTest, AFreeDealGlowsAndABoughtDealCannotBeTapped) {
    DailyDeals(
        {Item("Free", UXStoreGroupEnum::DailyDealGroup, ShopCurrency::Coin, 0, RewardType::Gem, 3),
         Item("Bought", UXStoreGroupEnum::DailyDealGroup, ShopCurrency::Coin, -1, RewardType::Coin, 80)});
    runner_.Step(2);
    auto deals = Under<ShopUIItemDailyDealCurrency>(*parents_.back());
    ASSERT_EQ(deals.size(), 2u);
    ShopUIItemDailyDealCurrency& free = *deals[0];
    ShopUIItemDailyDealCurrency& bought = *deals[1];
    EXPECT_EQ(free.txtPrice->Text(), "Free");
    EXPECT_TRUE(free.freeItemGlow->ActiveSelf());
    EXPECT_EQ(SpriteName(free.image), "deal/gem");
    EXPECT_EQ(free.amount->Text(), "x3");
    // The title comes from the reward: the package is called Free, yet the term is the one for
    // gems.
    EXPECT_EQ(free.txtName->Term(), "Shop/Gems");
    EXPECT_NE(free.GetGameObject().GetComponent<Engine::Button>(), nullptr);
    EXPECT_FALSE(free._animator->GetBool("Purchased"));

    EXPECT_FALSE(bought.freeItemGlow->ActiveSelf());
    EXPECT_EQ(SpriteName(bought.image), "deal/coin");
    EXPECT_EQ(bought.GetGameObject().GetComponent<Engine::Button>(), nullptr);
    EXPECT_TRUE(bought._animator->GetBool("Purchased"));
}

TEST_F(ShopViewTest, ADealOfAnotherRewardTypeEndsTheSectionWithoutLockedSlots) {
    // A chest package is moved into the daily deal group, which has widgets for card and currency
    // rewards but none for chests.
    ShopItem chestDeal = ChestItem("Chest", ChestType::Bronze, 10);
    chestDeal.UXStoreGroup = UXStoreGroupEnum::DailyDealGroup;
    DailyDeals({CardDeal("Deal0", WeaponType::Cannon, 5, 100), chestDeal,
                CardDeal("Deal2", WeaponType::Cannon, 1, 1)});
    runner_.Step(2);
    // The section stops at the chest deal. Deal0 was already made and stays, Deal2 is never
    // reached, and the padding is left out too, so one child remains instead of six.
    EXPECT_EQ(parents_.back()->ChildCount(), 1u);
    EXPECT_TRUE(Logged("[KLOG Error][Shop] Daily deal of reward type Chest is not implemented"))
        << ::testing::PrintToString(engineLog_);
}

TEST_F(ShopViewTest, ACardDealShowsTheCardNameAndTheCardsAdded) {
    // The name table must hold the weapon before the runner steps, because the widget looks its
    // title up when it is filled.
    cardNames_._map = {{WeaponType::Cannon, {"Cards/Cannon"}}};
    DailyDeals({CardDeal("Deal0", WeaponType::Cannon, 5, 100)});
    runner_.Step(2);
    auto* deal = Under<ShopUIItemDailyDealCard>(*parents_.back()).at(0);
    EXPECT_EQ(deal->txtName->Term(), "Cards/Cannon");
    EXPECT_EQ(deal->txtAddingCount->Text(), "+5");
    EXPECT_EQ(deal->txtPrice->Text(), "<sprite name=\"Coin\">100");
}

// The store mixes groups and currencies on purpose: GemPack must be filtered out by targetType,
// and the two coin packs differ in whether they are paid for with real money.
TEST_F(ShopViewTest, AGeneralSectionShowsItsGroupAndOnlyInGamePricesOpenTheDialogue) {
    store_->ShopItem->push_back(
        Item("GemPack", UXStoreGroupEnum::GemGroup, ShopCurrency::RealMoney, 990, RewardType::Gem, 80));
    store_->ShopItem->push_back(
        Item("CoinPack", UXStoreGroupEnum::CoinGroup, ShopCurrency::Gem, 20, RewardType::Coin, 500));
    store_->ShopItem->push_back(
        Item("CoinPack2", UXStoreGroupEnum::CoinGroup, ShopCurrency::RealMoney, 5, RewardType::Coin, 9));
    auto& section = Section<ShopUISectionGeneral>("Coins");
    section.itemParent = parents_.back();
    section.itemTemplate = {kPack};
    section.targetType = UXStoreGroupEnum::CoinGroup;
    runner_.Step(2);
    auto packs = Under<ShopUIItemCurrency>(*parents_.back());
    ASSERT_EQ(packs.size(), 2u);
    // Packs keep their store order, so index 0 is CoinPack at 20 gems and index 1 is CoinPack2 at
    // a real-money price.
    EXPECT_EQ(packs[0]->PackageType, "CoinPack");
    EXPECT_EQ(SpriteName(packs[0]->imgIcon), "icon/coins");
    EXPECT_EQ(packs[0]->txtAmount->Text(), "<size=70%>x<size=100%>500");
    EXPECT_EQ(packs[0]->txtPrice->Text(), "<sprite name=\"Gem\">20");
    EXPECT_NE(packs[0]->GetGameObject().GetComponent<Engine::Button>(), nullptr);
    // A real-money pack gets no button component at all, rather than a disabled one.
    EXPECT_EQ(packs[1]->GetGameObject().GetComponent<Engine::Button>(), nullptr);
}

// Set is called twice on the same widget to show that hiding is undone: a package with a key must
// switch the name object on again after one without.
TEST_F(ShopViewTest, AnItemWithoutANameHidesTheNameText) {
    ShopItem nameless =
        Item("Plain", UXStoreGroupEnum::CoinGroup, ShopCurrency::Coin, 1, RewardType::Coin, 1);
    nameless.LocalizationKey.reset();
    auto made = engine_.Instantiate(kPlain);
    auto* item = made->GetComponent<ShopUIItem>();
    item->Set(nameless);
    EXPECT_FALSE(item->txtName->GetGameObject().ActiveSelf());
    item->Set(Item("Named", UXStoreGroupEnum::CoinGroup, ShopCurrency::Coin, 1, RewardType::Coin, 1));
    EXPECT_TRUE(item->txtName->GetGameObject().ActiveSelf());
    EXPECT_EQ(item->txtName->Term(), "Shop/Named");
}

// The three shop chests map to templates 0, 1 and 2. The other types tried here fall back to index
// 1, the middle template.
TEST_F(ShopViewTest, ChestTemplatesFollowTheShopChestType) {
    struct Case {
        ChestType type;
        std::size_t index;
    };
    for (Case c :
         {Case{ChestType::ChestShop_1, 0}, Case{ChestType::ChestShop_2, 1}, Case{ChestType::ChestShop_3, 2},
          Case{ChestType::Bronze, 1}, Case{ChestType::Giant, 1}, Case{ChestType::CrownChest, 1}})
        EXPECT_EQ(ShopUISectionChest::TemplateIndex(c.type), c.index) << static_cast<int>(c.type);

    // The chests are added out of order, 3, 1, 2, so the child names below show both that each got
    // its own template and that store order is kept without sorting.
    store_->ShopItem->push_back(ChestItem("C3", ChestType::ChestShop_3, 300));
    store_->ShopItem->push_back(ChestItem("C1", ChestType::ChestShop_1, 100));
    store_->ShopItem->push_back(ChestItem("C2", ChestType::ChestShop_2, 200));
    auto& section = Section<ShopUISectionChest>("Chests");
    section.itemParent = parents_.back();
    section.chestTemplates = {TemplateReference{"Test/Shop/Chest1"}, TemplateReference{"Test/Shop/Chest2"},
                              TemplateReference{"Test/Shop/Chest3"}};
    runner_.Step(2);
    GameObject& parent = *parents_.back();
    ASSERT_EQ(parent.ChildCount(), 3u);
    EXPECT_EQ(parent.ChildAt(0).Name(), "Chest3");
    EXPECT_EQ(parent.ChildAt(1).Name(), "Chest1");
    EXPECT_EQ(parent.ChildAt(2).Name(), "Chest2");
    EXPECT_NE(parent.ChildAt(0).GetComponent<Engine::Button>(), nullptr);
}

TEST_F(ShopViewTest, APurchaseReachesItsWidgetAndEndsEveryGemPackRibbon) {
    // The offer ribbons depend on this flag, so it has to be false before the gem packs are made.
    profile_->shopGemPurchased = false;
    store_->ShopItem->push_back(
        Item("GemPack", UXStoreGroupEnum::GemGroup, ShopCurrency::Coin, 990, RewardType::Gem, 80));
    store_->ShopItem->push_back(
        Item("GemPack2", UXStoreGroupEnum::GemGroup, ShopCurrency::Coin, 1990, RewardType::Gem, 200));
    auto& gems = Section<ShopUISectionGeneral>("Gems");
    gems.itemParent = parents_.back();
    gems.itemTemplate = {kPack};
    gems.targetType = UXStoreGroupEnum::GemGroup;
    runner_.Step(2);
    auto packs = Under<ShopUIItemCurrency>(*parents_.back());
    ASSERT_EQ(packs.size(), 2u);
    // The offer reads its amount from its own pack: GemPack2 gives 200 gems, hence +200.
    auto* offer = packs[1]->GetGameObject().GetComponent<ShopUIGemFirstPurchaseOffer>();
    EXPECT_TRUE(offer->ribbon->ActiveSelf());
    EXPECT_EQ(offer->textAmount->Text(), "+200");

    int raised = 0;
    packs[0]->onPurchase.Subscribe([&] { ++raised; });
    // A package that no widget shows raises nothing, and it leaves the ribbons alone even though
    // it belongs to the gem group.
    view_->PackagePurchased(
        Item("Unknown", UXStoreGroupEnum::GemGroup, ShopCurrency::Coin, 1, RewardType::Gem, 1));
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(offer->ribbon->ActiveSelf());

    // The event is raised on the widget of the bought package, while the ribbon goes from both
    // packs, because the offer is tied to the first gem purchase and not to one pack.
    view_->PackagePurchased(store_->ShopItem->at(0));
    EXPECT_EQ(raised, 1);
    for (auto* pack : packs)
        EXPECT_FALSE(pack->GetGameObject().GetComponent<ShopUIGemFirstPurchaseOffer>()->ribbon->ActiveSelf());
}

TEST_F(ShopViewTest, ABoughtDealPlaysItsEntranceAndLosesItsButton) {
    DailyDeals({Item("Deal", UXStoreGroupEnum::DailyDealGroup, ShopCurrency::Coin, 0, RewardType::Coin, 50)});
    runner_.Step(2);
    auto* deal = Under<ShopUIItemDailyDealCurrency>(*parents_.back()).at(0);
    // Both reactions are attached to onPurchase here, so PackagePurchased is enough to run them;
    // the test never calls them directly.
    deal->onPurchase.Subscribe([deal] { deal->PurchasedShowAnimation(); });
    deal->onPurchase.Subscribe([deal] { deal->PurchasedHideFreeItemGlow(); });
    view_->PackagePurchased(deal->Data);
    // The button component is still there and only stops being interactable. That differs from a
    // deal that was already bought when its widget was made, which has no button.
    EXPECT_FALSE(deal->GetGameObject().GetComponent<Engine::Button>()->Interactable());
    EXPECT_FALSE(deal->freeItemGlow->ActiveSelf());
}

// Two battle pass packages follow an unrelated one, so the widget has to skip by group and then
// stop at the first match in store order.
TEST_F(ShopViewTest, TheBattlePassWidgetTakesTheFirstBattlePassPackage) {
    store_->ShopItem->push_back(
        Item("Coins", UXStoreGroupEnum::CoinGroup, ShopCurrency::Coin, 1, RewardType::Coin, 1));
    store_->ShopItem->push_back(
        Item("Pass", UXStoreGroupEnum::BattlePass, ShopCurrency::Gem, 500, RewardType::Coin, 1));
    store_->ShopItem->push_back(
        Item("Pass2", UXStoreGroupEnum::BattlePass, ShopCurrency::Gem, 900, RewardType::Coin, 1));
    // The widget is placed under the view by hand, without a section or template, and still has to
    // fill itself and appear in the view's items.
    auto object = engine_.CreateObject("Pass", &view_->GetGameObject());
    auto& pass = object->AddComponent<ShopUIItemBattlePass>();
    runner_.Step();
    EXPECT_EQ(pass.PackageType, "Pass");
    ASSERT_EQ(view_->Items().size(), 1u);
    EXPECT_EQ(view_->Items()[0].Get(), &pass);
}

class ShopScrollTest : public ShopTest {
protected:
    // Builds a 100 x 200 view over content 1000 high, with three rows 200 apart, and leaves the
    // scroll at y = 1 so that tests start from a known place.
    ShopScrollTest() {
        auto canvas = engine_.CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        view_->GetTransform().SetParent(&canvas->GetTransform(), false);
        view_->GetComponent<Engine::RectTransform>()->SetSizeDelta({100, 200});
        auto content = engine_.CreateObject("Content", &view_->GetGameObject());
        content_ = &content->AddComponent<Engine::RectTransform>();
        content_->SetPivot({0.5f, 1});
        content_->SetAnchors({0.5f, 1}, {0.5f, 1});
        content_->SetSizeDelta({100, 1000});
        scroll_ = &view_->GetGameObject().AddComponent<Engine::ScrollRect>();
        scroll_->SetContent(content_);
        for (int i = 0; i < 3; ++i) {
            auto row = engine_.CreateObject("Row" + std::to_string(i), content.Get());
            auto& rect = row->AddComponent<Engine::RectTransform>();
            rect.SetAnchors({0.5f, 1}, {0.5f, 1});
            rect.SetPivot({0.5f, 1});
            rect.SetSizeDelta({100, 100});
            // With anchor and pivot both at the top, the anchored y is the offset of the row's top
            // edge from the top of the content: 0, -200 and -400.
            rect.SetAnchoredPosition({0, -200.0f * static_cast<float>(i)});
            rows_.push_back(&rect);
        }
        view_->scroll = scroll_;
        // Row 0 has no section of its own; it only serves as the reference for the offsets of the
        // others.
        view_->sections = {{UXStoreGroupEnum::ChestGroup, rows_[1]}, {UXStoreGroupEnum::CoinGroup, rows_[2]}};
        runner_.Step();
        scroll_->SetNormalizedPosition({0, 1});
        runner_.Step();
    }
    float Position() const { return scroll_->NormalizedPosition().y; }

    Engine::RectTransform* content_ = nullptr;
    Engine::ScrollRect* scroll_ = nullptr;
    std::vector<Engine::RectTransform*> rows_;
};

TEST_F(ShopScrollTest, ASectionIsReachedFromItsOffsetWithinTheContent) {
    // Rows at y 0, -200, -400: d = -400; the chest row's top edge is at -200.
    ASSERT_TRUE(view_->SectionPosition(UXStoreGroupEnum::ChestGroup).has_value());
    // The expected values match 1 - y / d: the chest row gives 1 - 200 / 400 = 0.5 and the coin
    // row 1 - 400 / 400 = 0.
    EXPECT_FLOAT_EQ(*view_->SectionPosition(UXStoreGroupEnum::ChestGroup), 0.5f);
    EXPECT_FLOAT_EQ(*view_->SectionPosition(UXStoreGroupEnum::CoinGroup), 0.0f);
    // A group without an entry in sections has no position, which callers must tell apart from
    // position 0.
    EXPECT_FALSE(view_->SectionPosition(UXStoreGroupEnum::GemGroup).has_value());
    // An inactive first row: the first active row is the reference.
    rows_[0]->GetGameObject().SetActive(false);
    // The span now runs from -200 to -400, so d = -200, while the coin row still lies at -400: 1 -
    // 400 / 200 = -1. The result is not clamped to the range 0 to 1.
    EXPECT_FLOAT_EQ(*view_->SectionPosition(UXStoreGroupEnum::CoinGroup), -1.0f);
}

// The two requests that must do nothing run first and get the same 1.5 seconds as the real one, so
// a late movement would show as well.
TEST_F(ShopScrollTest, ScrollingTweensToTheSectionAndNoneOrAMissingGroupStays) {
    const float start = Position();
    view_->StartRoutine(view_->ScrollToItem(UXStoreGroupEnum::None));
    view_->StartRoutine(view_->ScrollToItem(UXStoreGroupEnum::GemGroup));
    runner_.RunFor(1.5);
    EXPECT_FLOAT_EQ(Position(), start);

    view_->StartRoutine(view_->ScrollToItem(UXStoreGroupEnum::ChestGroup));
    runner_.RunFor(1.5);
    // The tween ends on the value SectionPosition gives for the chest row; the tolerance allows
    // for the scroll rect's own rounding.
    EXPECT_NEAR(Position(), 0.5f, 1e-3f);
}

TEST_F(ShopScrollTest, AContentOfOneRowDoesNotScroll) {
    rows_[1]->GetGameObject().SetActive(false);
    // Moving the last active row onto the first makes the span between them 0. No ratio can be
    // formed from that, so an empty result is expected.
    rows_[2]->GetTransform().SetLocalPosition(rows_[0]->GetTransform().LocalPosition());
    EXPECT_FALSE(view_->SectionPosition(UXStoreGroupEnum::ChestGroup).has_value());
}

TEST_F(ShopViewTest, TheOpenerHidesItselfUntilTheLastTutorialBattleIsPassed) {
    SOTutorialEventHandler tutorial;
    // Creates an opener and sets its fields before the runner steps, since the opener decides
    // whether to hide when it first runs. It keeps a plain pointer to the tutorial object, which
    // therefore has to outlive it.
    auto make = [&](const char* name, bool hideInTutorial) {
        auto object = engine_.CreateObject(name);
        auto& opener = object->AddComponent<ShopOpener>();
        opener.hideInTutorial = hideInTutorial;
        opener.tutorial = &tutorial;
        return object;
    };
    profile_->currentTutorialStep = 0;
    // Guards the premise: the handler's answer follows the profile's tutorial step, and the checks
    // below mean nothing if step 0 already counted as passed.
    ASSERT_FALSE(tutorial.LastBattlePassed());
    auto hidden = make("Hidden", true);
    auto shown = make("Shown", false);
    runner_.Step();
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(shown->ActiveSelf());

    profile_->currentTutorialStep = 1000;
    ASSERT_TRUE(tutorial.LastBattlePassed());
    // A new opener is made after the progress changes; the test says nothing about the hidden one
    // coming back.
    auto later = make("Later", true);
    runner_.Step();
    EXPECT_TRUE(later->ActiveSelf());
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Shop::Testing
