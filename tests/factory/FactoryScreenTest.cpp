// The factory screen: its tabs, and its own tutorial table played through the crew dialog, the
// tutorial pointer and the screens that own each click step.

#include <string>
#include <vector>

#include "client/app/audio/MusicPlayer.h"
#include "client/factory/Factory.h"
#include "client/factory/FactoryTutorial.h"
#include "client/ui/elements/DialogCrew.h"
#include "client/ui/elements/Pointers.h"
#include "tests/factory/FactoryScreenSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::DialogCrewPos;
using CxShared::StepType;

// The other tests walk the tutorial by number, for example to 9 for the craft tab and 17 for the
// inventory tab. A step inserted or moved here shifts those numbers too.
TEST(FactoryTutorialTable, HoldsTwentyUnsavedStepsInItsFixedOrder) {
    const std::vector<CxShared::TutorialStep> steps = FactoryTutorial::Steps();
    // Fatal on purpose: the rows below index the table up to 19 without a bounds check.
    ASSERT_EQ(steps.size(), 20u);
    const struct {
        int i;
        StepType type;
        const char* key;
        DialogCrewPos pos;
    } rows[] = {
        {0, StepType::Dialog, "FD_Welcome_01", DialogCrewPos::Fighting},
        {2, StepType::ActionClick, "A_SelectShip", DialogCrewPos::None},
        {3, StepType::Dialog, "FD_SelectIsland", DialogCrewPos::Advice},
        {8, StepType::ActionClick, "A_CloseReport", DialogCrewPos::None},
        {9, StepType::ActionClick, "A_CraftTab", DialogCrewPos::None},
        {13, StepType::ActionClick, "A_CraftItemVerified", DialogCrewPos::None},
        {16, StepType::ActionClick, "A_CardsItemSelected", DialogCrewPos::None},
        {18, StepType::Dialog, "FD_Inventory", DialogCrewPos::Notice},
        {19, StepType::Dialog, "FD_Bourse", DialogCrewPos::Fighting},
    };
    for (const auto& r : rows) {
        const auto& step = steps[static_cast<std::size_t>(r.i)];
        EXPECT_EQ(step.stepType, r.type) << r.i;
        EXPECT_EQ(step.stepKey, r.key) << r.i;
        EXPECT_EQ(step.stepPos, r.pos) << r.i;
    }
    // The rows above are samples; this loop covers the whole table.
    for (const auto& step : steps)
        EXPECT_FALSE(step.shouldSaved);
}

// Repository has index 3, so panel 3 and its active header are on and its plain header is off,
// while the other four indices show the reverse.
TEST_F(FactoryScreenTest, SwitchPanelShowsOneTabAndItsActiveHeader) {
    Factory& factory = Make();
    factory.SwitchPanel(static_cast<int>(Factory::PanelName::Repository));
    for (int i = 0; i < 5; ++i) {
        const bool on = i == 3;
        EXPECT_EQ(panels_[i]->ActiveSelf(), on) << i;
        EXPECT_EQ(headersActive_[i]->ActiveSelf(), on) << i;
        EXPECT_EQ(headers_[i]->ActiveSelf(), !on) << i;
    }
}

// Follows the index from 0 to 3: two dialog taps, then a pointer tap on the slot, which leads
// straight to the next dialog.
TEST_F(FactoryScreenTest, TwoDialogStepsShareOneDialogAndTheHarborPointsAtTheFirstSlot) {
    Factory& factory = Make();
    runner_.Step();
    ASSERT_TRUE(factory.IsInTutorial());
    EXPECT_EQ(factory.StepIndex(), 0);
    UI::DialogCrew* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DialogTextGraphic()->Text(), "Tutorial/FD_Welcome_01");
    EXPECT_EQ(dialog->CrewImage()->GetSprite(), dialog->PoseSprite(DialogCrewPos::Fighting));

    TapDialog();
    EXPECT_EQ(factory.StepIndex(), 1);
    // Compares addresses, not texts. It also means that the dialog pointer taken above can still
    // be used on the next line.
    EXPECT_EQ(Dialog(), dialog) << "the open dialog shows the next line";
    EXPECT_EQ(dialog->DialogTextGraphic()->Text(), "Tutorial/FD_HarborIntro");
    EXPECT_FALSE(PointerShown());

    TapDialog();
    EXPECT_EQ(factory.StepIndex(), 2);
    // Checked before the runner steps again, so the tap itself must have closed the dialog.
    EXPECT_FALSE(manager_->IsElementActivated<UI::DialogCrew>()) << "closed before the click step";
    // The harbor gets a frame to see that step 2 is its own and to raise the pointer.
    runner_.Step();
    ASSERT_TRUE(PointerShown()) << "the harbor tab owns the first click step";
    // Raising the pointer must not open the slot; that happens only on the tap below.
    EXPECT_TRUE(harborLinks_->islandChoices.empty());

    TapPointer();
    EXPECT_EQ(harborLinks_->islandChoices, std::vector<int>{0}) << "the first slot was opened";
    EXPECT_FALSE(manager_->IsElementActivated<UI::PointerSinglePoint>());
    EXPECT_EQ(factory.StepIndex(), 3);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->DialogTextGraphic()->Text(), "Tutorial/FD_SelectIsland");
}

TEST_F(FactoryScreenTest, AScreenPointsOnlyOncePerStep) {
    Factory& factory = Make();
    runner_.Step();
    TapDialog();
    TapDialog();
    runner_.Step();
    ASSERT_TRUE(PointerShown());
    // The pointer goes away without a tap (another screen covered it, say): no second pointer.
    manager_->CloseElement(*engine_.FindObjectOfType<UI::PointerSinglePoint>(), true);
    // The index is still 2 in these three frames, so the harbor sees its own step again. Unless it
    // remembers having pointed for that step, a second pointer would appear here.
    runner_.Step(3);
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(factory.StepIndex(), 2);
}

TEST_F(FactoryScreenTest, TheFactoryOwnsTheTabStepsAndRunsTheHeaderButton) {
    Factory& factory = Make();
    runner_.Step();
    std::vector<int> switched;
    for (int b = 1; b <= 3; ++b) {
        // The button number is captured by value because it changes with each turn of the loop.
        // The factory and the list are captured by reference and outlive the taps below.
        buttons_[b]->OnClick.Subscribe([&factory, &switched, b] {
            switched.push_back(b);
            factory.SwitchPanel(b);
        });
    }
    // Calling MoveNext directly skips the dialogs and the screens that own the click steps. It
    // stops at 9, the craft tab's step, and the pointer comes with the next frame.
    while (factory.StepIndex() < 9)
        factory.MoveNext();
    runner_.Step();
    ASSERT_TRUE(PointerShown());
    TapPointer();
    // One tap on the pointer does two things: it runs button 1's own click once, and it moves the
    // index on to 10.
    EXPECT_EQ(switched, std::vector<int>{1});
    EXPECT_TRUE(panels_[1]->ActiveSelf());
    EXPECT_EQ(factory.StepIndex(), 10);

    // Steps 10 to 16 are passed the same way, so button 2 is not tapped and does not appear in the
    // list.
    while (factory.StepIndex() < 17)
        factory.MoveNext();
    runner_.Step();
    TapPointer();
    EXPECT_EQ(switched, (std::vector<int>{1, 3})) << "the inventory step taps button 3";
    EXPECT_EQ(factory.StepIndex(), 18);
}

TEST_F(FactoryScreenTest, TheLastDialogClosesAndLeavesTheIndexAtTwenty) {
    Factory& factory = Make();
    runner_.Step();
    while (factory.StepIndex() < 19)
        factory.MoveNext();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->DialogTextGraphic()->Text(), "Tutorial/FD_Bourse");
    TapDialog();
    // One past the last index of the twenty steps, so there is no current step and asking for one
    // throws. Since IsInTutorial can still be true at that point, code that wants the step has to
    // ask HasCurrentStep first.
    EXPECT_EQ(factory.StepIndex(), 20);
    EXPECT_FALSE(manager_->IsElementActivated<UI::DialogCrew>());
    EXPECT_FALSE(factory.HasCurrentStep());
    EXPECT_THROW(factory.GetCurrentStep(), std::out_of_range);
    // The first mission still waits for its first dispatch: the table is over, the hooks find no step.
    EXPECT_TRUE(factory.IsInTutorial());
    runner_.Step(2);
    EXPECT_FALSE(PointerShown());
}

TEST_F(FactoryScreenTest, AFactoryMadeAfterTheFirstDispatchStartsNoTutorial) {
    {
        // The inner block ends only the reference; the first screen itself still exists when the
        // second one is made.
        Factory& first = Make();
        runner_.Step();
        TapDialog();
        EXPECT_EQ(first.StepIndex(), 1);
    }
    // A mission id on mission 0 is what counts as the first dispatch. It is set before the second
    // screen is made, so that screen finds it when it starts.
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";
    // The first screen's dialog is closed by hand, so that a dialog found below could only come
    // from the second screen.
    manager_->CloseElement(*Dialog(), true);
    Factory& second = Make();
    runner_.Step(2);
    EXPECT_EQ(Factory::instance(), &second) << "the older screen gave way";
    EXPECT_FALSE(second.IsInTutorial());
    // An index of -1 means that the tutorial never started, whereas 0 would be its first step.
    EXPECT_EQ(second.StepIndex(), -1);
    EXPECT_FALSE(manager_->IsElementActivated<UI::DialogCrew>());
    EXPECT_FALSE(PointerShown());
}

TEST_F(FactoryScreenTest, TabsShowTheirMessagesThroughTheFactory) {
    Make();
    runner_.Step();
    ASSERT_NE(FactoryHost(), nullptr);
    // The links are given no factory, so they have to find the shown one themselves.
    FactoryScreenLinks links;
    links.ShowFloatingMessage(Engine::LocalizedString{"Factory/ShipLocked"});
    ASSERT_NE(floating_, nullptr);
    // Make sets no message on the factory's caller, so a text that arrives here shows that the
    // scene's message was found without wiring.
    EXPECT_EQ(floating_->GetGameObject().GetComponentInChildren<Engine::LocalizedLabel>()->Term(),
              "Factory/ShipLocked");
}

TEST_F(FactoryScreenTest, TheFactoryMusicPlaysWhileTheScreenIsShown) {
    // The player has to exist before Make, because showing the screen is what switches the music.
    auto player = engine_.CreateObject("Music");
    auto& music = player->AddComponent<MusicPlayer>();
    music.menuAudioSource = &Child(*player, "Menu").AddComponent<Engine::AudioSource>();
    music.factoryAudioSource = &Child(*player, "Factory").AddComponent<Engine::AudioSource>();
    music.menuAudioSource->SetClip(Engine::Synth::Tone("Menu", Engine::Synth::Wave::Sine, 220, 220, 30.0f));
    music.factoryAudioSource->SetClip(
        Engine::Synth::Tone("Factory", Engine::Synth::Wave::Sine, 330, 330, 30.0f));
    // The menu music must already be playing, or there would be nothing to pause and resume.
    music.menuAudioSource->Play();
    Factory& factory = Make();
    EXPECT_TRUE(music.factoryAudioSource->IsPlaying());
    EXPECT_TRUE(music.menuAudioSource->IsPaused());
    factory.GetGameObject().SetActive(false);
    EXPECT_TRUE(music.factoryAudioSource->IsPaused());
    EXPECT_FALSE(music.menuAudioSource->IsPaused()) << "the menu music resumes";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
