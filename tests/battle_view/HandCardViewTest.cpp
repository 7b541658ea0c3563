// A card of the battle hand: its template, the kind's name in the player's language, the class
// face and the mana cost, dimmed while the mana does not cover it.

#include "client/battle_view/HandCardView.h"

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

}  // namespace
}  // namespace Korvane::CxClient::Testing
