// The card widget on the menu's card objects: the reward screens show a card prize's face once
// the collection's dresser is installed, and stay whole without one.

#include "client/collection/card/PrizeCardView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/menu/battlepass/BattlePassTemplates.h"
#include "client/menu/profile/ProfileTemplates.h"
#include "client/menu/rewards/ConsumedRewardView.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/rewards/UnconsumedRewardItem.h"
#include "client/menu/rewards/UnconsumedRewardsGroup.h"
#include "client/menu/rewards/UnconsumedRewardsView.h"
#include "client/menu/trophyroad/TrophyRoadTemplates.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "tests/menu/RewardTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::RewardType;
using CxShared::WeaponType;
using UI::Card::CardUI;
using UI::Card::PrizeCardView;

// Every address becomes a picture named after it.
class NamedSprites final : public UI::ISpriteSource {
public:
    // Each call makes a new sprite, so pictures can be compared by name but not by pointer.
    Engine::SpritePtr GetSprite(const SpriteReference& reference) override {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = reference.address;
        return sprite;
    }
};

// The image reference itself must be set; only a missing sprite is covered, and gives "(none)".
std::string SpriteOf(const Engine::Ref<Engine::UiImage>& image) {
    const auto& sprite = image.Get()->GetSprite();
    return sprite ? sprite->name : "(none)";
}

// The reward screens of the menu scene, with the collection's dresser installed and every card
// picture named after its address.
class PrizeCardViewTest : public MenuSceneTest {
protected:
    // Dresser and sprite source are static settings that have to be in place before a screen
    // builds its cards.
    PrizeCardViewTest() {
        PrizeDisplay::SetCardViewDresser(&UI::Card::DressPrizeCardView);
        UI::SetDefaultSprites(&sprites_);
    }
    // sprites_ is a member, so the raw pointer must be withdrawn before the member is destroyed.
    // The destructor body runs early enough for that, and clearing the dresser keeps it from
    // reaching other tests.
    ~PrizeCardViewTest() override {
        PrizeDisplay::SetCardViewDresser(nullptr);
        UI::SetDefaultSprites(nullptr);
    }

    // A card's reward value is its type number and its count joined by an underscore; the count is
    // what the item later shows as its amount.
    static CxShared::UnconsumedReward CardReward(WeaponType type, int count) {
        return Reward("P", RewardType::Card,
                      std::to_string(static_cast<int>(type)) + "_" + std::to_string(count));
    }
    // The card objects of the first group of the stack, or of the consumed summary.
    std::vector<Engine::GameObject*> UnconsumedCards() {
        // Returns an empty list when the screen is not open, so the caller's size assertion fails
        // instead of a null pointer being followed. The pointers belong to the open screen and
        // should not be used once it closes.
        std::vector<Engine::GameObject*> cards;
        auto* view = UI::UnconsumedRewards::UnconsumedRewardsView::_();
        if (!view)
            return cards;
        auto* group = view->parent->ChildAt(0).GetComponent<UI::UnconsumedRewards::UnconsumedRewardsGroup>();
        for (const auto& item : group->Items())
            cards.push_back(item->cardUI.Get());
        return cards;
    }
    // Same contract as UnconsumedCards, but the items are read from the children of rewardsParent
    // because there is no group in between.
    std::vector<Engine::GameObject*> ConsumedCards() {
        std::vector<Engine::GameObject*> cards;
        auto* view = engine_.FindObjectOfType<UI::ConsumedRewardView>();
        if (!view)
            return cards;
        for (std::size_t i = 0; i < view->rewardsParent->ChildCount(); ++i)
            cards.push_back(
                view->rewardsParent->ChildAt(i).GetComponent<UI::ConsumedRewardItem>()->cardUI.Get());
        return cards;
    }

    // Both reward screens, each opened with the given rewards.
    struct Screen {
        const char* name;
        // Takes the fixture as an argument because Screens is static and its lambdas have no
        // object to capture.
        std::function<std::vector<Engine::GameObject*>(PrizeCardViewTest&,
                                                       const std::vector<CxShared::UnconsumedReward>&)>
            open;
    };
    // The order matters to callers: the stack of unconsumed rewards comes first, the summary of
    // consumed ones second.
    static std::vector<Screen> Screens() {
        return {{"unconsumed item",
                 [](PrizeCardViewTest& t, const std::vector<CxShared::UnconsumedReward>& rewards) {
                     t.Deliver(ServerRoutes::UnconsumedRewards, Unconsumed(rewards));
                     return t.UnconsumedCards();
                 }},
                {"consumed item",
                 [](PrizeCardViewTest& t, const std::vector<CxShared::UnconsumedReward>& rewards) {
                     t.Deliver(ServerRoutes::ConsumeReward, Consumed(rewards));
                     return t.ConsumedCards();
                 }}};
    }

    NamedSprites sprites_;
};

TEST_F(PrizeCardViewTest, ACardRewardShowsTheCardsNamePortraitAndFrame) {
    // The terms need a loaded table and a chosen language; otherwise the checks on the displayed
    // names, as opposed to their keys, would have nothing to compare.
    presentation_.Texts().LoadTable(R"({"code": "en", "name": "English", "terms": {
        "Item/Item_Name_Cannon": "Cannon", "Item/Item_Name_HeavyFreeze": "Heavy Freeze"}})");
    presentation_.Texts().SetLanguage("en");
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        // The coin between the two cards shows that the items keep their order and that a card
        // object is switched off for a reward that is no card.
        const auto cards =
            screen.open(*this, {CardReward(WeaponType::Cannon, 3), Reward("P", RewardType::Coin, "40"),
                                CardReward(WeaponType::HeavyFreeze, 1)});
        ASSERT_EQ(cards.size(), 3u);
        runner_.Step();

        auto* view = cards[0]->GetComponent<PrizeCardView>();
        ASSERT_NE(view, nullptr);
        // The menu reaches the widget through its own interface, across the component base.
        EXPECT_EQ(cards[0]->GetComponent<IPrizeCardView>(), static_cast<IPrizeCardView*>(view));
        EXPECT_TRUE(cards[0]->ActiveSelf());
        EXPECT_EQ(SpriteOf(view->imagePortrait), "Assets/Sprites/Cards/Cannon.png");
        EXPECT_EQ(SpriteOf(view->imageFrame), "Assets/Sprites/Rarity/Common.png");
        EXPECT_EQ(view->textItemName->Term(), "Item/Item_Name_Cannon");
        EXPECT_EQ(view->textItemName->GetComponent<Engine::UiText>()->Text(), "Cannon");

        EXPECT_FALSE(cards[1]->ActiveSelf()) << "a coin shows its picture, not a card";
        auto* other = cards[2]->GetComponent<PrizeCardView>();
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(SpriteOf(other->imagePortrait), "Assets/Sprites/Cards/HeavyFreeze.png");
        EXPECT_EQ(other->textItemName->GetComponent<Engine::UiText>()->Text(), "Heavy Freeze");

        // Both screens are closed after each pass because the summary opens only while the stack
        // is closed. Left open, the first pass would block the second.
        screens_->Close(MenuScreen::UnconsumedRewardsView);
        screens_->Close(MenuScreen::ConsumedRewardView);
        runner_.Step();
    }
}

TEST_F(PrizeCardViewTest, WithoutADresserTheCardObjectStaysEmptyAndTheRewardIsStillShownAndClaimable) {
    // Undoes what the constructor installed, before a screen is opened.
    PrizeDisplay::SetCardViewDresser(nullptr);
    PrizeDisplay::DressCardView(*engine_.CreateObject("Loose"));  // nothing installed: nothing happens
    // The summary first: it opens only while the stack is not open.
    const auto screens = Screens();
    // Walks the list backwards to get the summary before the stack.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        const Screen& screen = *it;
        SCOPED_TRACE(screen.name);
        const auto cards = screen.open(*this, {CardReward(WeaponType::Cannon, 3)});
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_TRUE(cards[0]->ActiveSelf());
        // The object is switched on as for a dressed card, but it has neither a view nor children.
        EXPECT_EQ(cards[0]->GetComponent<IPrizeCardView>(), nullptr);
        EXPECT_EQ(cards[0]->ChildCount(), 0u);
        // Closes the summary only. The stack, opened in the last pass, stays open because the
        // checks after the loop use its item.
        screens_->Close(MenuScreen::ConsumedRewardView);
        runner_.Step();
    }
    auto* item = UI::UnconsumedRewards::UnconsumedRewardsView::_()
                     ->parent->ChildAt(0)
                     .GetComponent<UI::UnconsumedRewards::UnconsumedRewardsGroup>()
                     ->Items()
                     .at(0)
                     .Get();
    // The amount 3 is the count from the reward value and does not depend on the card's face.
    EXPECT_EQ(item->txtAmount->Text(), "3");
    // One click must lead to exactly one consume request, so the reward can be claimed without a
    // face.
    item->button->OnClick.Invoke();
    EXPECT_EQ(requests_->consumed.size(), 1u);
}

// Guards against a template whose card object was never dressed. A template that gains or loses a
// card needs its number in the table changed.
TEST_F(PrizeCardViewTest, EveryCardObjectOfTheMenusScreensCarriesTheView) {
    TrophyRoadTemplates::Register(engine_);
    BattlePassTemplates::Register(engine_);
    ProfileTemplates::Register(engine_);
    struct Case {
        const char* address;
        std::size_t views;
    };
    const Case cases[] = {
        {RewardTemplates::kUnconsumedItem, 1},
        {RewardTemplates::kConsumedItem, 1},
        {TrophyRoadTemplates::kPrize, 1},
        {TrophyRoadTemplates::kArena, 3},
        {BattlePassTemplates::kStep, 2},
        {ProfileTemplates::kOwnProfile, ProfileTemplates::kFavoriteSlots},
    };
    // Built under an inactive holder, so only the templates' construction runs.
    auto holder = engine_.CreateObject("Holder");
    holder->SetActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Engine::Ref<Engine::GameObject> built = engine_.Instantiate(c.address, holder.Get());
        ASSERT_TRUE(built);
        // The argument true includes inactive objects; under the inactive holder the search would
        // otherwise find nothing.
        const auto views = built->GetComponentsInChildren<IPrizeCardView>(true);
        EXPECT_EQ(views.size(), c.views);
        // A portrait that is already set shows that the face was built during construction, since
        // no step has run.
        for (IPrizeCardView* view : views)
            EXPECT_NE(dynamic_cast<PrizeCardView*>(view)->imagePortrait.Get(), nullptr);
    }
}

// Dressing is repeated on the same object to show that the second call adds no second view. The
// two larger cards get a name label and the 30 by 42 one gets none, so the limit lies between that
// size and 60 by 84.
TEST_F(PrizeCardViewTest, TheFaceFollowsTheObjectsRectangleAndIsBuiltOnce) {
    auto parent = engine_.CreateObject("Parent");
    parent->AddComponent<Engine::RectTransform>();
    parent->AddComponent<Engine::Canvas>();
    struct Case {
        Engine::Vec2 size;
        bool named;
    };
    for (const Case c : {Case{{110, 150}, true}, Case{{60, 84}, true}, Case{{30, 42}, false}}) {
        SCOPED_TRACE(c.size.y);
        Engine::GameObject& card = UI::TemplateParts::Rect(*parent, "CardUI", {0, 0}, c.size);
        UI::Card::DressPrizeCardView(card);
        UI::Card::DressPrizeCardView(card);
        ASSERT_EQ(card.GetComponents<IPrizeCardView>().size(), 1u);
        auto* view = card.GetComponent<PrizeCardView>();
        EXPECT_EQ(view->hasName, c.named);
        EXPECT_EQ(view->textItemName.Get() != nullptr, c.named);
        runner_.Step();  // lays the face out inside the object's rectangle
        const Engine::Vec2 portrait = view->imagePortrait->GetComponent<Engine::RectTransform>()->Size();
        const Engine::Vec2 frame = view->imageFrame->GetComponent<Engine::RectTransform>()->Size();
        // The frame covers the whole rectangle, while the portrait stays inside it: for a card 110
        // wide the portrait must be wider than 88 and narrower than 110.
        EXPECT_FLOAT_EQ(frame.x, c.size.x);
        EXPECT_FLOAT_EQ(frame.y, c.size.y);
        EXPECT_GT(portrait.x, 0.8f * c.size.x);
        EXPECT_LT(portrait.x, c.size.x);
        EXPECT_LT(portrait.y, c.size.y);
        // Set must also work on the smallest card, where textItemName is null.
        view->Set(WeaponType::Cannon);
        EXPECT_EQ(SpriteOf(view->imagePortrait), "Assets/Sprites/Cards/Cannon.png");
    }
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
