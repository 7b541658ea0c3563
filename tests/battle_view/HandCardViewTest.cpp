// A card of the battle hand: its template, the kind's name in the player's language, the class
// face and the mana cost, dimmed and covered while the mana does not cover it, and its selection.

#include "client/battle_view/HandCardView.h"

#include "client/battle_view/BarFill.h"
#include "client/battle_view/ItemComponent.h"

#include <gtest/gtest.h>

namespace Korvane::CxClient::Testing {
namespace {

class HandCardViewTest : public ::testing::Test {
protected:
    HandCardViewTest() {
        presentation.Texts().LoadTable(R"({"code": "en", "name": "English", "terms": {
            "Item/Item_Name_SniperTower": "Sniper Tower", "Item/Item_Name_BaseCommonPirate": "Pirates"}})");
        presentation.Texts().SetLanguage("en");
        engine.Templates().Register(HandCardView::kTemplate, &HandCardView::BuildTemplate);
        card = engine.Instantiate(HandCardView::kTemplate);
        view = HandCardOf(*card);
    }
    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(64, 64)};
    Engine::Ref<Engine::GameObject> card;
    HandCardView* view = nullptr;
};

TEST_F(HandCardViewTest, ShowsTheKindAndItsCostAndDimsWhatCannotBePaid) {
    ASSERT_NE(view, nullptr);
    view->Dress(CxShared::WeaponType::SniperTower, CxShared::ItemClass::Tower);
    runner.Step();
    EXPECT_EQ(view->title->GetComponent<Engine::UiText>()->Text(), "Sniper Tower");
    const Engine::SpritePtr towerFace = view->face->GetSprite();

    view->SetMana(3, 4);
    EXPECT_EQ(view->cost->Text(), "4");
    EXPECT_FALSE(view->Affordable());
    EXPECT_LT(view->face->GetColor().r, 1.0f);
    view->SetMana(4, 4);
    EXPECT_TRUE(view->Affordable());
    EXPECT_EQ(view->face->GetColor(), Engine::Color::White());

    view->Dress(CxShared::WeaponType::BaseCommonPirate, CxShared::ItemClass::Unit);
    runner.Step();
    EXPECT_EQ(view->title->GetComponent<Engine::UiText>()->Text(), "Pirates");
    EXPECT_NE(view->face->GetSprite(), towerFace) << "each class has its own face";
}

// The card's camp view: the recharge cover shows the share of the cost still missing and shrinks
// toward the next point, greying the face; paid, the cover goes and the face takes its own look.
TEST_F(HandCardViewTest, TheRechargeCoverFollowsTheMissingMana) {
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->camp);
    view->Dress(CxShared::WeaponType::SniperTower, CxShared::ItemClass::Tower);
    Engine::GameObject* cover = view->camp->RechargingImage.Get();
    ASSERT_NE(cover, nullptr);
    auto* fill = cover->GetComponent<BarFill>();
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(cover->ActiveSelf());

    view->SetMana(3, 5);
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_FLOAT_EQ(fill->Fill(), 0.4f) << "two of five points missing";
    EXPECT_EQ(view->face->GetMaterial(), view->camp->_grayscaleMat);
    runner.RunFor(1.5);
    EXPECT_NEAR(fill->Fill(), 0.2f, 0.02f) << "toward the next point in a second";

    view->SetMana(5, 5);
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_FLOAT_EQ(fill->Fill(), 0.0f);
    EXPECT_NE(view->face->GetMaterial(), view->camp->_grayscaleMat);
}

// Selected, the card grows and shows its glow and frame; deselected it shrinks back and hides
// them; a card that was never selected only hides them.
TEST_F(HandCardViewTest, SelectionGrowsTheCardWithItsHighlights) {
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->camp);
    Engine::GameObject* glow = view->camp->SelectionHighlightBG.Get();
    Engine::GameObject* frame = view->camp->SelectionHighlightFG.Get();
    ASSERT_TRUE(glow && frame);
    view->camp->PlayDeselectEffectIfNeeded();
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(glow->ActiveSelf());

    view->camp->PlaySelectEffect();
    runner.RunFor(0.5);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, HandCardView::kSelectedScale);
    EXPECT_TRUE(glow->ActiveSelf());
    EXPECT_TRUE(frame->ActiveSelf());

    view->camp->PlayDeselectEffectIfNeeded();
    runner.RunFor(0.5);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_FALSE(frame->ActiveSelf());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
