#include <gtest/gtest.h>

#include "client/ui/elements/Pointers.h"
#include "tests/collection/DeckScreenTestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::Testing {
namespace {

using UI::PointerSinglePoint;
using Utility::Cache::KCache;

const std::vector<std::string> kSteps{"D_Deck_Intro",        "A_Tower_Click",  "A_More_Click",
                                      "A_Upgrade_Click",     "A_Battle_Click", "A_Back_Click",
                                      "R_Tutorial_Completed"};

class DeckTutorialTest : public DeckScreenTest {
protected:
    DeckTutorialTest() { Owned(kDefence).cardAmount = 100; }

    DeckSelectionTutorialAgent& Agent() { return *root_->GetComponent<DeckSelectionTutorialAgent>(); }
    PointerSinglePoint& Pointer() { return *manager_->GetElement<PointerSinglePoint>(); }
    bool PointerShown() { return manager_->IsElementActivated<PointerSinglePoint>(); }
    // Where the hand is, next to where the target is.
    void ExpectPointingAt(const Engine::GameObject& target) {
        runner_.Step();
        ASSERT_TRUE(PointerShown());
        const Engine::Vec3 at = target.GetTransform().Position();
        EXPECT_NEAR(Pointer().Hand()->GetTransform().Position().x, at.x, 0.5f) << target.Name();
        EXPECT_NEAR(Pointer().Hand()->GetTransform().Position().y, at.y, 0.5f) << target.Name();
    }
    void Tap() { Pointer().ClickButton()->OnClick.Invoke(); }
    Engine::Vec2 CatcherSize() {
        return Pointer().ClickButton()->GetGameObject().GetComponent<Engine::RectTransform>()->SizeDelta();
    }
    std::string Step() { return tutorial_->GetCurrentStep().stepKey.value_or(""); }
};

TEST_F(DeckTutorialTest, OutsideTheTutorialTheScreenTakesTapsAtOnceAndLooksAsUsual) {
    Open();
    EXPECT_FALSE(Agent().blocker->Enabled());
    EXPECT_TRUE(Agent().deckSelector->ActiveSelf());
    EXPECT_TRUE(Agent().optionRemoveBtn->Interactable());
    EXPECT_FLOAT_EQ(Agent().optionRemoveBtn->GetComponent<Engine::UiImage>()->GetColor().a, 1.0f);
    EXPECT_FALSE(Agent().SubscribedToSteps());
    EXPECT_TRUE(Scroll().Enabled());
}

TEST_F(DeckTutorialTest, TheIntroScrollsTheListUpWithTheBlockerOnAndThenPointsAtTheTutorialCard) {
    SetTutorial(kSteps, 1);
    Open(false);
    EXPECT_TRUE(Agent().blocker->Enabled());
    EXPECT_FALSE(Agent().deckSelector->ActiveSelf());
    EXPECT_FALSE(Agent().optionRemoveBtn->Interactable());
    for (Engine::UiImage* image :
         Agent().optionRemoveBtn->GetGameObject().GetComponentsInChildren<Engine::UiImage>(true))
        EXPECT_EQ(image->GetColor(), (Engine::Color{1, 1, 1, 0.5f}));
    EXPECT_FALSE(Scroll().Enabled()) << "no snap during the intro";
    EXPECT_FALSE(Agent().SubscribedToSteps());
    runner_.RunFor(0.5);
    const float midway = Scroll().ScrollRect()->NormalizedPosition().y;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    EXPECT_FALSE(PointerShown());
    runner_.RunFor(0.45);
    EXPECT_TRUE(Scroll().Enabled());
    EXPECT_TRUE(Agent().SubscribedToSteps());
    // A_Tower_Click: no wait beyond the end of the frame; a 400 square with the mask on.
    runner_.Step(2);
    ASSERT_TRUE(PointerShown());
    ExpectPointingAt(Card(kDefence).GetGameObject());
    EXPECT_EQ(CatcherSize(), (Engine::Vec2{400, 400}));
    EXPECT_TRUE(Pointer().Background()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Agent().blocker->Enabled());
}

TEST_F(DeckTutorialTest, TheStepsRunFromTheCardThroughTheUpgradeToTheBackButton) {
    SetTutorial(kSteps, 1);
    Open();
    ASSERT_TRUE(PointerShown());
    // The card's own tap first (it is selected, its popup opens), then the step moves on.
    Tap();
    EXPECT_EQ(handler_->SelectedCard(), kDefence);
    EXPECT_TRUE(Shown(Options().upgradeBtn));
    EXPECT_EQ(Step(), "A_More_Click");
    // A_More_Click waits 0.3 s, then points at the popup's Upgrade button at twice its size.
    runner_.Step(2);
    EXPECT_FALSE(PointerShown());
    runner_.RunFor(0.35);
    ExpectPointingAt(Options().upgradeBtn->GetGameObject());
    EXPECT_EQ(CatcherSize(), Options().upgradeBtn->GetComponent<Engine::RectTransform>()->SizeDelta() * 2.0f);
    EXPECT_EQ(Agent().PanelClosedSubscriptions(), 0u);
    // The Upgrade tap opens the information panel; its agent points at the panel's upgrade button.
    int stepAtUpgrade = -1;
    Tap();
    ASSERT_EQ(InfoPanels().opened, (std::vector<WeaponType>{kDefence}));
    EXPECT_EQ(Step(), "A_Upgrade_Click");
    // Each pointing run added its own Upgrade listener (two so far), each tap one subscription per listener.
    EXPECT_EQ(Agent().PanelClosedSubscriptions(), 2u);
    UIComponentContainer* stack = screenObject_->Container();
    Engine::GameObject& panelObject = stack->ParentNode()->ChildAt(stack->ParentNode()->ChildCount() - 1);
    auto* panel = panelObject.GetComponent<FakeItemInfoPanel>();
    ASSERT_NE(panel, nullptr);
    panel->upgradeBtn->OnClick.Subscribe([&] { stepAtUpgrade = tutorial_->CurrentTutStep(); });
    runner_.RunFor(0.3);
    EXPECT_FALSE(PointerShown() && Pointer().ClickButton()->Interactable());
    runner_.RunFor(0.3);
    ExpectPointingAt(panel->upgradeBtn->GetGameObject());
    // There the step moves on before the upgrade runs.
    Tap();
    EXPECT_EQ(stepAtUpgrade, 4);
    EXPECT_EQ(Step(), "A_Battle_Click");
    runner_.RunFor(0.5);
    EXPECT_FALSE(PointerShown());
    // A screen closing over the panel (the upgrade result) shows no back pointer.
    engine_.Templates().Register("Test/UpgradeResult", [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
    });
    UIComponent* result = UIComponent::LoadTemplate(engine_, "Test/UpgradeResult")->OpenAndGet();
    result->Close();
    runner_.Step();
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(Agent().blocker->Enabled());
    // Closing the panel itself shows the back pointer (size 0, no mask) and lifts the blocker.
    panelObject.GetComponent<UIComponent>()->Close();
    runner_.Step();
    ASSERT_NE(Agent().ClickPointer(), nullptr);
    ExpectPointingAt(*Agent().backButton);
    EXPECT_FALSE(Pointer().Background()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Agent().blocker->Enabled());
    EXPECT_EQ(Agent().PanelClosedSubscriptions(), 1u) << "showing the back pointer removes one";
    Agent().ShowBackPointerInTutorial(false);
    runner_.RunFor(0.5);
    EXPECT_FALSE(PointerShown());
}

TEST_F(DeckTutorialTest, AStepThatIsNotTheDeckScreensLeavesTheAgentsIdle) {
    SetTutorial(kSteps, 0);  // D_Deck_Intro
    Open();
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(Agent().SubscribedToSteps());
    // The information panel opened at another step does not point either.
    Options().OpenInfoPanel(kCannon);
    runner_.RunFor(1.0);
    EXPECT_FALSE(PointerShown());
    // Announced from the bus: A_Tower_Click points at once, without the 0.3 s wait.
    tutorial_->MoveNext(nullptr);
    runner_.Step(2);
    EXPECT_TRUE(PointerShown());
}

TEST_F(DeckTutorialTest, AClosedScreenLeavesTheBusAndThePanelClosedEvent) {
    SetTutorial(kSteps, 2);
    Open();
    ASSERT_TRUE(Agent().SubscribedToSteps());
    Options().upgradeBtn->OnClick.Invoke();  // adds a PanelClosed listener
    screenObject_->Close();
    runner_.Step(2);
    // The agent is gone: announcing and closing screens must reach nothing of it.
    tutorial_->MoveNext(nullptr);
    KCache::PanelClosed.Invoke();
    runner_.RunFor(1.0);
    EXPECT_EQ(Step(), "A_Upgrade_Click");
}

}  // namespace
}  // namespace Korvane::CxClient::DeckSelectionV2::Testing
