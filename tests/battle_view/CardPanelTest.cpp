// The hand's mana bar: the point objects, the shine, the fill heading for the next point and the
// cost marker.

#include "client/battle_view/CardPanel.h"

#include <gtest/gtest.h>

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

class CardPanelTest : public ::testing::Test {
protected:
    CardPanelTest() {
        Ref<GameObject> canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        Ref<GameObject> fill = engine.CreateObject("Fill", canvas.Get());
        fill->AddComponent<Engine::RectTransform>();
        auto& image = fill->AddComponent<Engine::UiImage>();
        image.SetFillAmount(0);
        Ref<GameObject> usage = engine.CreateObject("Usage", canvas.Get());
        usage->AddComponent<Engine::RectTransform>().SetSizeDelta({400, 30});
        Ref<GameObject> shine = engine.CreateObject("Shine", canvas.Get());
        Ref<GameObject> host = engine.CreateObject("CardPanel", canvas.Get());
        panel = &host->AddComponent<CardPanel>();
        panel->ManaFillAmount = Ref<Engine::UiImage>(&image);
        panel->ManaUsageCard = usage;
        panel->ManaShineEffect = shine;
        for (int i = 0; i < 20; ++i)
            panel->ManaFillObjects.push_back(engine.CreateObject("Point", canvas.Get()));
        panel->Awake();  // again, now that its fields are set (a template sets them before)
        runner.Step();
    }
    float Fill() const { return panel->ManaFillAmount->FillAmount(); }

    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(64, 64)};
    CardPanel* panel = nullptr;
};

TEST_F(CardPanelTest, PointsAndShineFollowTheMana) {
    panel->SetMana(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(panel->ManaFillObjects[i]->ActiveSelf(), i < 7) << i;
    EXPECT_FALSE(panel->ManaShineEffect->ActiveSelf());
    panel->SetMana(19);
    EXPECT_FALSE(panel->ManaShineEffect->ActiveSelf());
    panel->SetMana(20);
    EXPECT_TRUE(panel->ManaShineEffect->ActiveSelf());
}

TEST_F(CardPanelTest, OnePointGainedHeadsForTheNextPointOtherChangesForTheValue) {
    panel->SetMana(7);
    runner.RunFor(0.3);
    EXPECT_FLOAT_EQ(Fill(), 7.0f / 20);
    panel->SetMana(3);  // a card played: 3/N in 0.2 s
    runner.RunFor(0.1);
    EXPECT_GT(Fill(), 3.0f / 20);
    runner.RunFor(0.2);
    EXPECT_FLOAT_EQ(Fill(), 3.0f / 20);
    panel->SetMana(4);  // one point gained: toward 5/N over 1.2 s
    runner.RunFor(0.6);
    EXPECT_GT(Fill(), 3.0f / 20);
    EXPECT_LT(Fill(), 5.0f / 20);
    runner.RunFor(0.8);
    EXPECT_FLOAT_EQ(Fill(), 5.0f / 20);
    panel->SetMana(8);
    runner.RunFor(0.3);
    panel->SetMana(9);  // a gain with the fill (8/N) below the next point: toward 10/N
    runner.RunFor(1.5);
    EXPECT_FLOAT_EQ(Fill(), 10.0f / 20);
    panel->SetMana(10);  // again: toward 11/N
    runner.RunFor(1.5);
    EXPECT_FLOAT_EQ(Fill(), 11.0f / 20);
}

TEST_F(CardPanelTest, AGainWhileTheFillIsPastTheNextPointLeavesIt) {
    panel->SetMana(12);
    runner.RunFor(0.3);
    panel->latestMana = 4;  // the shown mana fell behind the fill
    panel->SetMana(5);
    runner.RunFor(1.5);
    EXPECT_FLOAT_EQ(Fill(), 12.0f / 20);
}

TEST_F(CardPanelTest, TheCostMarkerIsAShareOfItsFullWidth) {
    panel->SetManaUsageHighlight(5);
    auto* rect = panel->ManaUsageCard->GetComponent<Engine::RectTransform>();
    EXPECT_TRUE(panel->ManaUsageCard->ActiveSelf());
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 100);
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, 30);
    panel->SetManaUsageHighlight(0);
    EXPECT_FALSE(panel->ManaUsageCard->ActiveSelf());
}

TEST_F(CardPanelTest, TheFillRunsFasterAtADoublePace) {
    panel->TimePace = 2;
    panel->SetMana(6);
    runner.RunFor(0.15);
    EXPECT_FLOAT_EQ(Fill(), 6.0f / 20);  // 0.2 s / 2
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
