/*
 * Checks the screens that follow a card upgrade, from one stat line up to the whole chain.
 * StatLineTest drives a single line through printing and counting up. UpgradeScreensTest starts at
 * the information panel, whose upgrade request opens the card screen; that screen prints its
 * changed stats line by line, counts them up and then offers the tap to continue, and closing it
 * after a level rise brings up the player panel. Progress depends on frames and animation events,
 * so tests either let the runner play them or replace the animator and raise the events
 * themselves.
 */
#include <algorithm>

#include "client/collection/upgrade/PanelUpgrade.h"
#include "client/collection/upgrade/PanelUpgradePlayerXP.h"
#include "client/collection/upgrade/UpgradeResultScreens.h"
#include "tests/collection/ItemInfoTestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::Testing {
namespace {

using InfoPanel::ItemInfoPanel;
using InfoPanel::Testing::ItemInfoTest;
using Line = PanelUpgradeStatLine;

// A stat line of the registered template, on its own.
class StatLineTest : public ItemInfoTest {
protected:
    StatLineTest() { RegisterUpgradeTemplates(engine_); }
    // Instantiates the line from its registered prefab path, so the template registration in the
    // constructor has to come first.
    Line& MakeLine() {
        Engine::Ref<Engine::GameObject> object =
            engine_.Instantiate("Assets/Prefabs/DeckSelection/PanelUpgradeStatLine.prefab");
        return *object->GetComponent<Line>();
    }
    // Steps one frame at a time and gives up after 2000, so a count that never ends makes the
    // following expectations fail instead of hanging the test.
    void RunUntilFinished(Line& line) {
        for (int i = 0; i < 2000 && line.IncreaseStateProcessState() != Line::Process::Finished; ++i)
            runner_.Step();
    }
};

// The old value picks the form: below 100 numbers get one decimal, from 100 on none. That is why
// 105 prints as 105.0 beside an old 99.5, and 7.2 as 7 beside an old 150.
TEST_F(StatLineTest, NumbersFollowTheOldValuesFormWithHalvesToTheEvenNeighbour) {
    Line& line = MakeLine();
    struct Case {
        float old, num;
        // 12.25 is an exact half and goes to the even 12.2, and 102.5 and 103.5 go to 102 and 104.
        // 12.35f is stored slightly above the half, so it rounds up to 12.4.
        const char* text;
    } cases[] = {{50, 12.25f, "12.2"}, {50, 12.35f, "12.4"}, {99.5f, 105, "105.0"}, {99.5f, 99.5f, "99.5"},
                 {100, 102.5f, "102"}, {100, 103.5f, "104"}, {150, 7.2f, "7"},      {50, -2, "-2.0"}};
    for (const Case& c : cases) {
        // Only the old amount matters here; the line is printed first because Formatter takes its
        // form from the last printed stat.
        line.PrintStat({{"Stats/Damage"}, c.old, 1, 1}, true);
        EXPECT_EQ(line.Formatter(c.num), c.text) << c.old << " / " << c.num;
    }
}

TEST_F(StatLineTest, TheCountUpRunsInTenthsBelowAHundredAndEndsOnTheNewValue) {
    Line& small = MakeLine();
    // The old amount is below 100, so the count moves by 0.1 and keeps its decimal even after
    // passing 100: 99.5 + 5.5 ends at 105.0.
    small.PrintStat({{"Stats/Damage"}, 99.5f, 5.5f, 1}, true);
    EXPECT_EQ(small.amount->Text(), "99.5");
    EXPECT_EQ(small.increase->Text(), "+5.5");
    EXPECT_EQ(small.IncreaseStateProcessState(), Line::Process::NotStarted);
    small.StartIncreasedStatAnim();
    EXPECT_EQ(small.IncreaseStateProcessState(), Line::Process::Started);
    EXPECT_EQ(small.amount->Text(), "99.6") << "the first step at once";
    EXPECT_EQ(small.increase->Text(), "+5.4");
    RunUntilFinished(small);
    EXPECT_EQ(small.amount->Text(), "105.0");
    // When the count ends, the increase text is set to two spaces, not to an empty string.
    EXPECT_EQ(small.increase->Text(), "  ");

    Line& whole = MakeLine();
    // Three whole steps share 0.3 seconds, so one falls about every 0.1 seconds, or 6 frames at 60
    // per second. The first is taken at once, and 7 frames later exactly one more has followed.
    whole.PrintStat({{"Stats/Health"}, 100, 3, 0.3f}, true);
    whole.StartIncreasedStatAnim();
    EXPECT_EQ(whole.amount->Text(), "101");
    EXPECT_EQ(whole.increase->Text(), "+2");
    runner_.Step(7);
    EXPECT_EQ(whole.amount->Text(), "102");
    RunUntilFinished(whole);
    EXPECT_EQ(whole.amount->Text(), "103");
}

TEST_F(StatLineTest, AFallenStatShowsItsNegativeIncreaseAndEndsAtOnce) {
    Line& line = MakeLine();
    line.PrintStat({{"Stats/Range"}, 12, -2, 1}, true);
    // The plus sign is a fixed prefix, so a fall of 2 reads +-2.0.
    EXPECT_EQ(line.increase->Text(), "+-2.0");
    line.StartIncreasedStatAnim();
    // There is nothing to count upwards, so the line goes straight to 12 - 2 = 10.0 and reports
    // Finished without a frame passing.
    EXPECT_EQ(line.IncreaseStateProcessState(), Line::Process::Finished);
    EXPECT_EQ(line.amount->Text(), "10.0");
    EXPECT_EQ(line.increase->Text(), "  ");
}

// The second argument of PrintStat chooses the path. With false the line waits for ShowAnimated
// and reports when its increase text has played; with true it shows everything and reports before
// PrintStat returns.
TEST_F(StatLineTest, APrintedLineReportsWhenItsIncreaseTextHasPlayedOrAtOnce) {
    Line& line = MakeLine();
    line.GetGameObject().SetActive(false);
    int finished = 0;
    line.OnLineAnimationFinished.Subscribe([&] { ++finished; });
    line.PrintStat({{"Stats/Damage"}, 10, 2, 1}, false);
    line.PrintStat({{"Stats/Damage"}, 10, 2, 1}, false);  // printing again adds no second report
    EXPECT_EQ(line.statName->Term(), "Stats/Damage");
    line.ShowAnimated();
    EXPECT_EQ(finished, 0);
    runner_.Step(60);
    EXPECT_EQ(finished, 1);

    Line& quick = MakeLine();
    quick.GetGameObject().SetActive(false);
    // The child text is switched off as well, to show that quick printing activates the objects
    // below the line and not just the line itself.
    quick.increase->GetGameObject().SetActive(false);
    int quickFinished = 0;
    quick.OnLineAnimationFinished.Subscribe([&] { ++quickFinished; });
    quick.PrintStat({{"Stats/Damage"}, 10, 2, 1}, true);
    EXPECT_EQ(quickFinished, 1);
    EXPECT_TRUE(quick.GetGameObject().ActiveSelf());
    EXPECT_TRUE(quick.increase->GetGameObject().ActiveSelf()) << "every text under the line shows";
    EXPECT_FALSE(quick.increaseAnimation->Enabled());
    // Waits as long as the animated case needed, to make sure that no second report arrives late.
    runner_.Step(60);
    EXPECT_EQ(quickFinished, 1);
}

// The lists are paired by position, new values first, and the result holds indices into them.
// Damage moved by 1 and speed fell by 1; range moved by only 0.005 and health not at all, which
// leaves 0 and 2.
TEST(PanelUpgradeStats, OnlyNumbersThatMovedByMoreThanAHundredthAreListed) {
    using S = ItemInfoStat;
    ItemInfoStatFloat a(S::Damage, 10), b(S::Range, 5), c(S::Speed, 3), d(S::Health, 100);
    ItemInfoStatFloat a0(S::Damage, 9), b0(S::Range, 5.005f), c0(S::Speed, 4), d0(S::Health, 100);
    const std::vector<std::size_t> changed =
        PanelUpgrade::GetModifiedStatsIdx({&a, &b, &c, &d}, {&a0, &b0, &c0, &d0});
    EXPECT_EQ(changed, (std::vector<std::size_t>{0, 2})) << "a fall counts too";
}

// The whole road from the information panel: the card screen, its printing, the experience and
// the player level-up panel.
class UpgradeScreensTest : public ItemInfoTest {
protected:
    UpgradeScreensTest() {
        RegisterUpgradeTemplates(engine_);
        // The player panel is loaded ahead so that it is ready when a level rise asks for it. The
        // task only advances while the runner steps, so its success is checked after that.
        Engine::Future<void> load = manager_->StartTask(manager_->PreloadTemplate<PanelUpgradePlayerXP>());
        runner_.Step(3);
        EXPECT_TRUE(load.HasSucceeded());
        std::vector<int>& gained = *param_->gainedXPForUpgradeLevels;
        std::fill(gained.begin(), gained.end(), 70);  // from level 1 (0 xp) to level 3
        Own(WeaponType::DefenceTower, 1, 5);          // three numbers change at level 2
        profile_->coin = 100;
        profile_->xp = 0;
    }
    // Goes through the real upgrade request instead of building the panel directly. It throws when
    // no screen opened, because the fatal gtest assertions need a function returning void.
    PanelUpgrade& Upgrade() {
        ItemInfoPanel* info = ItemInfoPanel::Open(engine_, WeaponType::DefenceTower, nullptr);
        info->UpgradeRequest();
        PanelUpgrade* panel = engine_.FindObjectOfType<PanelUpgrade>();
        if (panel == nullptr)
            throw std::runtime_error("no card level-up screen");
        return *panel;
    }
    // Takes seconds, while runner_.Step counts frames. One frame is added after truncation, so
    // Step(0.5) runs 31 frames and the wait is never cut short.
    void Step(double seconds) { runner_.Step(static_cast<int>(seconds * 60) + 1); }
    // The card preview held in its entrance without its events, for a test that raises them itself.
    static void Silence(PanelUpgrade& panel) {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->layers.push_back({"Base", 1, {{"Entrance", nullptr, 1}}, "", {}});
        panel.cardPreviewAnimator->SetController(controller);
    }
    // Gives one flag per line in printing order, so a single comparison shows both how many lines
    // exist and which of them are visible.
    static std::vector<bool> Shown(const PanelUpgrade& panel) {
        std::vector<bool> shown;
        for (Line* line : panel.Lines())
            shown.push_back(line->GetGameObject().ActiveSelf());
        return shown;
    }
};

TEST_F(UpgradeScreensTest, TheCardsOwnEntrancePrintsEveryLineAndATapThenContinues) {
    PanelUpgrade& panel = Upgrade();
    ASSERT_NE(panel.Data(), nullptr);
    const std::size_t n = panel.Data()->StatList.size();
    EXPECT_FALSE(panel.tapToContinue->ActiveSelf());
    panel.BtnBackground_OnClick();  // a tap during the entrance skips, it does not close
    // The wait grows by half a second per line, as the lines print one after another, and then
    // leaves time for the count-up.
    Step(1.5 + 0.5 * static_cast<double>(n) + 1.1 + panel.IncreaseNumberDuration * 2);
    EXPECT_EQ(Shown(panel), std::vector<bool>(n, true));
    EXPECT_TRUE(panel.tapToContinue->ActiveSelf());
    EXPECT_EQ(panel.cardLevelText->Text(), "LVL. 2");
    panel.BtnBackground_OnClick();
    Step(2);
    EXPECT_EQ(engine_.FindObjectOfType<PanelUpgrade>(), nullptr) << "the tap closed the screen";
}

// Covers the path without any tap: the new level and the prompt have to come from the entrance
// animation's own events.
TEST_F(UpgradeScreensTest, WithoutASkipTheEntranceAloneReachesTheTapToContinue) {
    PanelUpgrade& panel = Upgrade();
    Step(1.5 + 0.5 * static_cast<double>(panel.Data()->StatList.size()) + 1.1 +
         panel.IncreaseNumberDuration * 2);
    EXPECT_TRUE(panel.tapToContinue->ActiveSelf());
    EXPECT_EQ(panel.cardLevelText->Text(), "LVL. 2");
}

TEST_F(UpgradeScreensTest, TheCardScreenPrintsTheChangedStatsOneAfterTheOtherThenCountsThemUp) {
    PanelUpgrade& panel = Upgrade();
    // From here on the test raises the animation events itself, so it can look at the screen
    // between them.
    Silence(panel);
    ASSERT_NE(panel.Data(), nullptr);
    const UIDataPanelUpgrade& data = *panel.Data();
    EXPECT_EQ(data.PlayerLvl, 1);
    EXPECT_EQ(data.PlayerXP, 0);
    EXPECT_EQ(data.LvlUpgradeRequiredXP, 20);
    EXPECT_EQ(data.AddedXP, 70);
    // The data already carries the upgraded card, while the label below still shows level 1 until
    // its event arrives.
    EXPECT_EQ(data.Item->level, 2);
    ASSERT_EQ(data.StatList.size(), 3u);
    for (const auto& line : data.StatList) {
        EXPECT_GT(std::abs(line.StatAmountIncreased), 0.01f);
        EXPECT_FALSE(line.LocKeyStatName.TermKey.empty());
        EXPECT_FLOAT_EQ(line.IncreaseStatAnimDuration, panel.IncreaseNumberDuration);
    }
    EXPECT_EQ(panel.cardLevelText->Text(), "LVL. 1") << "the old level until the animation says";
    EXPECT_EQ(panel.xpText->Text(), "0/20");
    EXPECT_EQ(panel.cardTitle->Term(), "Items/Itm_DefenceTower_Name");

    runner_.Step();
    const std::size_t n = data.StatList.size();
    EXPECT_EQ(Shown(panel), std::vector<bool>(n, false)) << "made hidden";
    panel.cardPreviewEvents->NotifyEvent_OnAnimEventEnum(
        AnimationEventHelper::AnimationEventMsg::UIE_UpgradePanel_OnStatPrintStarted);
    std::vector<bool> first(n, false);
    first[0] = true;
    EXPECT_EQ(Shown(panel), first);
    // A line starts from the old amount; the increase is added only by the count-up that follows.
    EXPECT_EQ(panel.Lines()[0]->amount->Text(), panel.Lines()[0]->Formatter(data.StatList[0].StatAmount));
    Step(0.5);
    first[1] = true;
    EXPECT_EQ(Shown(panel), first) << "the next line once the first one's increase has played";
    Step(0.5 * static_cast<double>(n));
    EXPECT_EQ(Shown(panel), std::vector<bool>(n, true));
    // All lines are printed but not yet counted up, so the prompt has to stay hidden.
    EXPECT_FALSE(panel.tapToContinue->ActiveSelf());
    Step(1.1 + panel.IncreaseNumberDuration * 2);
    for (Line* line : panel.Lines())
        EXPECT_EQ(line->IncreaseStateProcessState(), Line::Process::Finished);
    EXPECT_TRUE(panel.tapToContinue->ActiveSelf());

    // The level label has its own event, separate from the stat printing, and can be raised after
    // the count has finished.
    panel.cardPreviewEvents->NotifyEvent_OnAnimEventEnum(
        AnimationEventHelper::AnimationEventMsg::UIE_UpgradePanel_OnIncreaseUnitLvlFinished);
    EXPECT_EQ(panel.cardLevelText->Text(), "LVL. 2");
}

TEST_F(UpgradeScreensTest, TheExperienceRunsPastTheSpanWhileTheBarStopsFull) {
    PanelUpgrade& panel = Upgrade();
    EXPECT_FLOAT_EQ(panel.xpBar->FillAmount(), 0.0f);
    // The experience count starts with the first particle, not when the screen opens.
    panel.FirstParticleAttracted();
    EXPECT_TRUE(Logged("[KLOG Log][PanelUpgrade] FirstParticleAttracted"))
        << ::testing::PrintToString(clientLog_);
    Step(0.5);
    // Halfway through, the text must be neither the start nor the end value, which shows that it
    // counts rather than jumps.
    const std::string midway = panel.xpText->Text();
    EXPECT_NE(midway, "0/20");
    EXPECT_NE(midway, "70/20");
    Step(1.5);
    EXPECT_EQ(panel.xpText->Text(), "70/20");
    // 70 / 20 would be 3.5, so the bar is held at 1 while the text keeps the real figure.
    EXPECT_FLOAT_EQ(panel.xpBar->FillAmount(), 1.0f);
}

TEST_F(UpgradeScreensTest,
       AShortCountDurationStillReachesTheExperienceAndALevelWithoutThresholdsShowsAFullBar) {
    PanelUpgrade& panel = Upgrade();
    panel.IncreaseNumberDuration = 0.3f;  // a step that rounds back to where it was
    // The test keeps its own shared pointer, because the ShowUpgradePanel calls below replace the
    // panel's data and the item is needed after that.
    const std::shared_ptr<const ItemController> item = panel.Data()->Item;
    UIDataPanelUpgrade data;
    data.Item = item;
    data.PlayerLvl = 1;
    data.PlayerXP = 5;
    data.LvlUpgradeRequiredXP = 20;
    data.AddedXP = 10;
    panel.ShowUpgradePanel(data);
    panel.FirstParticleAttracted();
    Step(1);
    // 5 + 10 = 15 has to be reached exactly, even though single steps are too small to change the
    // rounded number.
    EXPECT_EQ(panel.xpText->Text(), "15/20");

    // Level 0 has no threshold below it; the last level none above it.
    const int top = static_cast<int>(param_->requiredXPForLevels->size());
    // At both ends of the table no span can be computed. The required amount is then 0, and the
    // bar is shown full instead of being derived from a division by it.
    for (int level : {0, top}) {
        panel.ShowUpgradePanel(*item, 0, level);
        EXPECT_EQ(panel.Data()->LvlUpgradeRequiredXP, 0) << level;
        EXPECT_FLOAT_EQ(panel.xpBar->FillAmount(), 1.0f) << level;
    }
}

TEST_F(UpgradeScreensTest, ATapDuringTheEntranceSkipsToTheEndAndLaterTapsDoNothing) {
    PanelUpgrade& panel = Upgrade();
    runner_.Step();
    panel.BtnBackground_OnClick();
    // The skip sets the new level within the tap itself, while the lines need the next frames to
    // be made again.
    EXPECT_EQ(panel.cardLevelText->Text(), "LVL. 2");
    runner_.Step(2);
    const std::size_t n = panel.Data()->StatList.size();
    EXPECT_EQ(panel.Lines().size(), n) << "made again";
    EXPECT_EQ(Shown(panel), std::vector<bool>(n, true)) << "printed at once";
    Step(1.1 + panel.IncreaseNumberDuration * 2);
    EXPECT_TRUE(panel.tapToContinue->ActiveSelf());
    // The first screen is closed before the second upgrade, so that the search by type in Upgrade
    // finds the new one.
    panel.GetGameObject().GetComponent<UIComponent>()->Close();
    runner_.Step();

    // Once the preview has left its entrance a tap changes nothing.
    Own(WeaponType::DefenceTower, 2, 10);
    PanelUpgrade& second = Upgrade();
    auto controller = std::make_shared<Engine::AnimatorController>();
    // The tap handler skips only while the preview is in its entrance. A controller whose single
    // state is Idle takes it out of that state, and also keeps the entrance from printing the
    // lines.
    controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "", {}});
    second.cardPreviewAnimator->SetController(controller);
    runner_.Step();
    second.BtnBackground_OnClick();
    EXPECT_EQ(second.cardLevelText->Text(), "LVL. 2") << "still the old level";
    runner_.Step(2);
    EXPECT_EQ(Shown(second), std::vector<bool>(second.Data()->StatList.size(), false));
}

TEST_F(UpgradeScreensTest, AfterALevelRiseThePlayerPanelShowsTheBaseGrowthAndClosesOnTheSecondTap) {
    PanelUpgrade& panel = Upgrade();
    // Closing the card screen is what brings up the player panel; the 70 experience gained lifted
    // the player from level 1 to 3.
    panel.GetGameObject().GetComponent<UIComponent>()->Close();
    runner_.Step();
    auto* levelUp = engine_.FindObjectOfType<PanelUpgradePlayerXP>();
    ASSERT_NE(levelUp, nullptr);
    ASSERT_TRUE(levelUp->GetGameObject().ActiveInHierarchy());
    // The panel shows the level just below the new one, so a rise from 1 to 3 starts at 2.
    EXPECT_EQ(levelUp->playerLevelText->Text(), "2") << "the old level first";
    runner_.Step();
    Line& health = *levelUp->HealthLine();
    Line& damage = *levelUp->DamageLine();
    EXPECT_EQ(health.amount->Text(), "1100");  // 1000 x 1.1 at level 3
    // The increase is the step from level 2 to 3: 1000 x 1.1 x 1.1 - 1100 = 110. Damage grows in
    // the same way, from 55 to 60.5.
    EXPECT_EQ(health.increase->Text(), "+110");
    EXPECT_EQ(damage.amount->Text(), "55.0");  // 1.1 x 0.25 x 200
    EXPECT_EQ(damage.increase->Text(), "+5.5");
    EXPECT_EQ(health.LocTermStatName(), "UI/UIE_BaseHealth");
    EXPECT_TRUE(levelUp->background->Interactable());

    levelUp->animationEvents->NotifyEvent_OnAnimEventEnum(
        AnimationEventHelper::AnimationEventMsg::UIE_UpgradePanelXP_OnPlayerLvlIncreased);
    EXPECT_EQ(levelUp->playerLevelText->Text(), "3");
    Step(0.5);
    EXPECT_TRUE(levelUp->AllStatsPrinted());
    // Health climbs 110 in whole steps, so it needs at least 110 frames, or 110 / 60 seconds.
    Step(1.1 + 110.0 / 60);  // one step of the count-up per frame at most
    EXPECT_EQ(health.amount->Text(), "1210");
    EXPECT_EQ(damage.amount->Text(), "60.5");

    // All stats are printed by now, so this single tap closes the panel instead of skipping.
    levelUp->BtnBackground_OnClick();
    runner_.Step(30);
    // The panel is only deactivated, not destroyed, so the pointer stays usable and its printed
    // state has to be reset for reuse.
    EXPECT_FALSE(levelUp->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(levelUp->AllStatsPrinted()) << "cleared for the next showing";
}

TEST_F(UpgradeScreensTest, TheFirstTapOnThePlayerPanelOnlySkips) {
    UI::IUIElementContainer& elements = *manager_;
    PanelUpgradePlayerXP* levelUp = elements.GetElement<PanelUpgradePlayerXP>();
    ASSERT_NE(levelUp, nullptr);
    // Shows the panel without a card upgrade before it. For level 5 it starts from level 4, where
    // base health is 1000 x 1.1 x 1.1 x 1.1 = 1331.
    levelUp->ShowUpgradePanel(ItemInfoPanel::LevelUpFigures(5, 0.25f));
    runner_.Step();
    EXPECT_EQ(levelUp->playerLevelText->Text(), "4");
    EXPECT_EQ(levelUp->HealthLine()->amount->Text(), "1331");
    // Nothing has been printed yet, so this tap jumps to the new level and prints all stats at
    // once, but leaves the panel open.
    levelUp->BtnBackground_OnClick();
    EXPECT_EQ(levelUp->playerLevelText->Text(), "5");
    EXPECT_TRUE(levelUp->AllStatsPrinted());
    runner_.Step(2);
    EXPECT_TRUE(levelUp->GetGameObject().ActiveInHierarchy());
    // With everything printed the same handler now closes; the 30 frames give the panel time to
    // go.
    levelUp->BtnBackground_OnClick();
    runner_.Step(30);
    EXPECT_FALSE(levelUp->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace Korvane::CxClient::DeckSelectionV2::Testing
