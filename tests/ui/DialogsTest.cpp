/*
 * Checks the dialogs and overlays that cover a screen: text dialogs, the waiting overlay, alerts,
 * crew lines and the two tutorial pointers. Each test fetches an element from the manager, shows
 * it with a request, then steps the engine and looks at captions, active flags, sounds or rendered
 * pixels. Elements are shared instances, so a second request reuses the same object and its
 * running timers. Some taps invoke the button's event directly; others go through pointer input
 * and also prove that the touch reaches its target.
 */
#include <filesystem>

#include "client/app/audio/GameSounds.h"
#include "client/ui/elements/AlertSimple.h"
#include "client/ui/elements/DialogCrew.h"
#include "client/ui/elements/DialogText.h"
#include "client/ui/elements/Pointers.h"
#include "engine/audio/SilentPlayLog.h"
#include "engine/audio/SoundFiles.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::UI::Testing {
namespace {

class DialogsTest : public UITest {
protected:
    void SetUp() override { Start(); }
    // Fetching the dialog neither shows nor sounds it; the tests open it with ShowDialog.
    DialogText& Dialog() { return *manager_->GetElement<DialogText>(true, false); }
    // A button's row is its parent object, which is what gets switched on or off, so the button's
    // own flag is not consulted.
    static bool RowShown(Engine::Button* b) { return b->GetGameObject().Parent()->ActiveSelf(); }
    // Reads the text on display after translation, whereas Term() gives the key behind it.
    static std::string Shown(Engine::LocalizedLabel* label) {
        return label->GetGameObject().GetComponent<Engine::UiText>()->Text();
    }
};

TEST_F(DialogsTest, OneButtonWithoutAnActionClosesTheDialogWhenTapped) {
    DialogText& dialog = Dialog();
    DialogText::UIDataDialogText data;
    // With no action set the dialog picks its single-button layout and captions it "OK"; this key
    // translates to "Saved" in the test texts.
    data.LocKeyDialog = "Test/Toast";
    dialog.ShowDialog(data);
    EXPECT_TRUE(RowShown(dialog.SingleButton()));
    EXPECT_FALSE(RowShown(dialog.FirstButton()));
    EXPECT_FALSE(RowShown(dialog.SecondButton()));
    EXPECT_EQ(Shown(dialog.SingleCaption()), "OK");
    EXPECT_EQ(Shown(dialog.MessageText()), "Saved");
    // Runs the button's handlers without any touch input, so it shows what the button does but not
    // that a finger can reach it.
    dialog.SingleButton()->OnClick.Invoke();
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
    EXPECT_EQ(dialog.Data(), nullptr) << "the hidden dialog forgets its request";
}

TEST_F(DialogsTest, AnActionRunsWithItsContentAndTheDialogStaysOpenUntilTheActionClosesIt) {
    DialogText& dialog = Dialog();
    std::vector<std::string> clicks;
    DialogText::UIDataDialogText data;
    data.LocKeyDialog = "Test/Greeting";
    data.LocParamDialog = {{"NAME", "Ana"}};
    data.LocParamDialogLocStr = {{"PLACE", "Test/Harbor"}};
    data.OnClickFirstBtn = [&](const std::any& content) {
        clicks.push_back(std::any_cast<std::string>(content));
    };
    // Wrapped in std::string because any_cast needs the exact type: a bare literal would be stored
    // as a const char* and the cast in the action would throw.
    data.FirstBtnContent = std::string("first");
    // NAME is inserted as given, while the value for PLACE is itself a key and is translated to
    // "the harbor" first.
    dialog.ShowDialog(data);
    EXPECT_EQ(Shown(dialog.MessageText()), "Hello Ana, the harbor") << "plain and translated parameters";
    // Tapped twice to show that the action is not used up by the first tap and gets the same
    // content again.
    dialog.SingleButton()->OnClick.Invoke();
    dialog.SingleButton()->OnClick.Invoke();
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "first"}));
    EXPECT_TRUE(dialog.GetGameObject().ActiveSelf()) << "a button with an action never closes by itself";

    // An action that closes the dialog, as callers write them.
    data.OnClickFirstBtn = [&](const std::any&) { dialog.Close(true); };
    dialog.ShowDialog(data);
    dialog.SingleButton()->OnClick.Invoke();
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
}

// A dialog is heard as it opens: a question or message with the opening sound, a refusal or a
// failure with the error sound; a dialog that is not shown is not heard.
TEST_F(DialogsTest, ATextDialogOpensWithTheOpeningSoundAndAnErrorWithTheErrorSound) {
    Engine::SoundLibrary library(std::filesystem::path(CX_SOURCE_DIR) / "assets");
    Sounds::SetLibrary(&library);
    // Started clips are recognised by comparing pointers with these two, so other sounds in the
    // log are passed over.
    const Engine::AudioClipPtr open = Sounds::Effect("UI/Open"), error = Sounds::Effect("UI/Error");
    ASSERT_TRUE(open && error);
    auto heard = [&] {
        std::vector<std::string> names;
        for (const Engine::StartedClip& c : Engine::SilentPlayLog())
            if (c.clip == open || c.clip == error)
                names.push_back(c.clip == open ? "open" : "error");
        // Emptying the log makes each call report just the sounds started since the one before.
        Engine::ClearSilentPlayLog();
        return names;
    };
    DialogText& dialog = Dialog();
    Engine::ClearSilentPlayLog();
    runner_.Step();
    EXPECT_TRUE(heard().empty()) << "fetching the dialog is not showing it";
    const struct {
        bool isError;
        std::vector<std::string> expected;
    } cases[] = {{false, {"open"}}, {true, {"error"}}};
    for (const auto& c : cases) {
        DialogText::UIDataDialogText data;
        data.LocKeyDialog = "Test/Toast";
        data.IsError = c.isError;
        dialog.ShowDialog(data);
        runner_.Step();
        EXPECT_EQ(heard(), c.expected) << "error " << c.isError;
        dialog.Close(true);
        runner_.Step();
        EXPECT_TRUE(heard().empty()) << "closing is the screen stack's sound, not the dialog's";
    }
    // The library is local to this test, so the static pointer to it is cleared before it is
    // destroyed.
    Sounds::SetLibrary(nullptr);
}

TEST_F(DialogsTest, ASecondActionShowsTwoButtonsWithTheirTerms) {
    DialogText& dialog = Dialog();
    int first = 0, second = 0;
    DialogText::UIDataDialogText data;
    data.LocKeyDialog = "Test/Toast";
    data.OnClickFirstBtn = [&](const std::any&) { ++first; };
    // Adding the content instead of counting shows two things at once: 5 means the action ran once
    // and was handed its own content.
    data.OnClickSecondBtn = [&](const std::any& c) { second += std::any_cast<int>(c); };
    data.SecondBtnContent = 5;
    dialog.ShowDialog(data);
    EXPECT_FALSE(RowShown(dialog.SingleButton()));
    EXPECT_TRUE(RowShown(dialog.FirstButton()));
    EXPECT_TRUE(RowShown(dialog.SecondButton()));
    EXPECT_EQ(dialog.FirstCaption()->Term(), "UI/UIE_Ok_Text");
    EXPECT_EQ(dialog.SecondCaption()->Term(), "UI/UIE_No_Text");
    dialog.FirstButton()->OnClick.Invoke();
    dialog.SecondButton()->OnClick.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 5);
    EXPECT_TRUE(dialog.GetGameObject().ActiveSelf());

    // Named terms; a missing first action is logged and the dialog still shows.
    data.OnClickFirstBtn = nullptr;
    // The request still has its second action, so the two-button layout stays although the first
    // action is now null.
    data.LocKeyFirstBtnTxt = "UI/UIE_Retry";
    dialog.ShowDialog(data);
    EXPECT_EQ(Shown(dialog.FirstCaption()), "Retry");
    EXPECT_TRUE(Logged(
        "[KLOG Error][UI] Korvane.CxClient.UI.DialogText You should fill all button actions when using both "
        "buttons"));
    dialog.FirstButton()->OnClick.Invoke();
    EXPECT_TRUE(dialog.GetGameObject().ActiveSelf()) << "a button without an action does nothing";
}

TEST_F(DialogsTest, TheWaitingOverlaySetsItsOpacityAndIsTransparentOnceHidden) {
    WaitingOverlay& overlay = *manager_->GetElement<WaitingOverlay>();
    // The argument asks for an invisible overlay: false gives an alpha of 1, true gives 0.
    overlay.EnableOverlay(false);
    EXPECT_EQ(overlay.Group()->Alpha(), 1.0f);
    overlay.EnableOverlay(true);
    EXPECT_EQ(overlay.Group()->Alpha(), 0.0f);
    // Made opaque again first, so that the 0 after closing comes from the close and not from the
    // step before.
    overlay.EnableOverlay(false);
    overlay.Close(true);
    EXPECT_EQ(overlay.Group()->Alpha(), 0.0f);
}

TEST_F(DialogsTest, TheOverlayBlocksTouchesEvenWhenInvisible) {
    auto screen = engine_.CreateObject("Screen");
    screen->AddComponent<Engine::RectTransform>();
    screen->AddComponent<Engine::Canvas>();
    auto under = engine_.CreateObject("Under", screen.Get());
    // Stretched over the whole screen, so the tap at (100, 100) lands on this button unless
    // something above takes it.
    under->AddComponent<Engine::RectTransform>().Stretch();
    under->AddComponent<Engine::UiImage>();
    int taps = 0;
    under->AddComponent<Engine::Button>().OnClick.Subscribe([&] { ++taps; });
    auto tap = [&] {
        presentation_.GetInput().PointerDown(0, {100, 100});
        presentation_.GetInput().PointerUp(0, {100, 100});
        runner_.Step();
    };
    runner_.Step();
    tap();
    // The control case: the button is reachable without the overlay, so a tap that goes missing
    // later is the overlay's doing.
    ASSERT_EQ(taps, 1);
    WaitingOverlay& overlay = *manager_->GetElement<WaitingOverlay>();
    overlay.EnableOverlay(true);
    tap();
    EXPECT_EQ(taps, 1) << "the invisible overlay takes the touch";
    overlay.Close(true);
    tap();
    EXPECT_EQ(taps, 2);
}

TEST_F(DialogsTest, TwoAlertsShareTheInstanceAndTheFirstTimerClosesIt) {
    AlertSimple& alert = *manager_->GetElement<AlertSimple>();
    std::vector<std::string> faded;
    alert.ShowAlert("Test/Toast", 3, [&] { faded.push_back("first"); });
    runner_.RunFor(1.0);
    ASSERT_EQ(manager_->GetElement<AlertSimple>(), &alert);
    alert.ShowAlert("UI/UIE_Retry", 3, [&] { faded.push_back("second"); });
    EXPECT_EQ(alert.Text()->Term(), "UI/UIE_Retry");
    // The second alert began at 1.0 s and would end at 4.0 s. At 3.1 s just the first alert's 3 s
    // have run out, yet that closes the shared instance and runs only the first callback.
    runner_.RunFor(2.1);
    EXPECT_EQ(faded, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(alert.GetGameObject().ActiveSelf()) << "the first alert's time closes the shared alert";
}

TEST_F(DialogsTest, TheCrewDialogPlaysEntranceOnceAndTakesOneTapPerLineAfterHalfASecond) {
    DialogCrew& crew = *manager_->GetElement<DialogCrew>(true, false);
    int taps = 0;
    crew.ShowDialog("Test/Toast", DialogCrewPos::Fear);
    // The tap action is set after ShowDialog and counts each tap that the overlay lets through.
    crew.SetOnClickOverlay([&] { ++taps; });
    runner_.Step();
    EXPECT_TRUE(crew.CrewAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Entrance"));
    EXPECT_EQ(crew.CrewImage()->GetSprite(), crew.PoseSprite(DialogCrewPos::Fear));
    EXPECT_FALSE(crew.Overlay()->IsInteractable()) << "taps are ignored for 0.5 s";
    // 0.6 s takes the dialog past the half second in which taps are ignored, with a little to
    // spare for frame steps.
    runner_.RunFor(0.6);
    ASSERT_TRUE(crew.Overlay()->IsInteractable());
    Engine::Vec2 centre{kW / 2.0f, kH / 2.0f};
    presentation_.GetInput().PointerDown(0, centre);
    presentation_.GetInput().PointerUp(0, centre);
    runner_.Step();
    // The second tap comes without a new line of dialog in between, so it must not be counted.
    presentation_.GetInput().PointerDown(0, centre);
    presentation_.GetInput().PointerUp(0, centre);
    runner_.Step();
    EXPECT_EQ(taps, 1) << "the overlay stops reacting after a tap";

    // The next line on a crew that is already there: the animator is expected in ShowingText and
    // not in Entrance again, with the words shown as given.
    crew.ShowDialog("plain words", DialogCrewPos::Notice, false);
    runner_.Step();
    EXPECT_TRUE(crew.CrewAnimator()->GetCurrentAnimatorStateInfo(0).IsName("ShowingText"));
    EXPECT_EQ(crew.DialogTextGraphic()->Text(), "plain words");
}

TEST_F(DialogsTest, TheTapHandCoversItsTargetAndRunsTheActionOnce) {
    auto target = engine_.CreateObject("Target", canvas_.Get());
    auto& rect = target->AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({40, 30});
    rect.SetAnchoredPosition({100, 50});
    runner_.Step();
    PointerSinglePoint& pointer = *manager_->GetElement<PointerSinglePoint>();
    int pressed = 0;
    // A size of -1 takes the size from the target: 40 x 30 doubled is 80 x 60. A positive size, as
    // in the second call below, makes a square of that side. The last argument switches the dimmed
    // background, which is on when left out.
    pointer.PointTo(
        *target, [&] { ++pressed; }, -1, false);
    auto* catcher = pointer.ClickButton()->GetGameObject().GetComponent<Engine::RectTransform>();
    EXPECT_EQ(catcher->SizeDelta(), (Engine::Vec2{80, 60})) << "twice the target's size";
    EXPECT_EQ(pointer.MaskArea()->SizeDelta(), (Engine::Vec2{80, 60}));
    EXPECT_FALSE(pointer.Background()->GetGameObject().ActiveSelf());
    runner_.Step();  // the next layout keeps the places
    // World positions are compared, so the placed objects may have other parents or anchors than
    // the target.
    const Engine::Vec3 at = target->GetTransform().Position();
    for (Engine::GameObject* placed :
         {&pointer.ClickButton()->GetGameObject(), pointer.Hand(), &pointer.MaskArea()->GetGameObject()}) {
        EXPECT_NEAR(placed->GetTransform().Position().x, at.x, 0.01f) << placed->Name();
        EXPECT_NEAR(placed->GetTransform().Position().y, at.y, 0.01f) << placed->Name();
    }
    pointer.ClickButton()->OnClick.Invoke();
    EXPECT_EQ(pressed, 1);
    // The tap switches the button off, which is how the action runs just once; the next PointTo
    // switches it on again.
    EXPECT_FALSE(pointer.ClickButton()->Interactable());
    pointer.PointTo(
        *target, [&] { ++pressed; }, 50);
    EXPECT_EQ(catcher->SizeDelta(), (Engine::Vec2{50, 50}));
    EXPECT_TRUE(pointer.Background()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pointer.ClickButton()->Interactable());
}

// The tap pointer dims the screen but not its target, which shows through a cut-out of the dim.
TEST_F(DialogsTest, ThePointersTargetShowsThroughACutOutOfTheDim) {
    auto screen = engine_.CreateObject("Screen", canvas_.Get());
    auto& screenRect = screen->AddComponent<Engine::RectTransform>();
    screenRect.Stretch();
    // A white screen behind everything makes the dim measurable: an undimmed pixel reads close to
    // 255.
    screen->AddComponent<Engine::UiImage>().SetColor(Engine::Color::White());
    auto target = engine_.CreateObject("Target", canvas_.Get());
    auto& rect = target->AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({60, 60});
    rect.SetAnchoredPosition({-200, 100});
    runner_.Step();
    PointerSinglePoint& pointer = *manager_->GetElement<PointerSinglePoint>();
    pointer.PointTo(
        *target, [] {}, 120, true);
    runner_.Step(2);
    // Anchored positions count upwards and pixel rows downwards, so the target at (-200, 100) from
    // the centre lies at kH / 2 - 100. The inside sample is 40 left and 40 up from there, about 57
    // pixels away and so within the cut-out's radius of 60.
    const Engine::Image frame = presentation_.Renderer().ReadPixels();
    // The target's middle (the hand's tip lies below and right of it), and a point far from it.
    const Engine::Rgba8 inside = frame.At(kW / 2 - 200 - 40, kH / 2 - 100 - 40);
    const Engine::Rgba8 outside = frame.At(kW - 20, kH - 20);
    EXPECT_GT(inside.r, 240) << "the target is not dimmed";
    EXPECT_LT(outside.r, 160) << "the rest of the screen is";
    // 80 pixels to the left is outside the radius of 60, so this point must be dark although the
    // target is near.
    const Engine::Rgba8 beside = frame.At(kW / 2 - 200 - 80, kH / 2 - 100);
    EXPECT_LT(beside.r, 160) << "dimmed right beside the cut-out";
    // The cut-out is round and soft: the corner of its 120 square is dimmed, and the dim rises
    // gradually from the target outwards.
    const Engine::Rgba8 corner = frame.At(kW / 2 - 200 + 55, kH / 2 - 100 - 55);
    // 55 across and 55 up is about 78 pixels from the middle: inside the 120 square but beyond the
    // circle's radius of 60.
    EXPECT_LT(corner.r, 200) << "round, not square";
    // 256 is above any 8-bit value, so the first sample passes. The walk takes 15 samples from 30
    // to 100 pixels to the right, none brighter than the one before; between counts those of
    // middling brightness, which a hard edge would leave out.
    int previous = 256, between = 0;
    for (int dx = 30; dx <= 100; dx += 5) {
        const int r = frame.At(kW / 2 - 200 + dx, kH / 2 - 100).r;
        EXPECT_LE(r, previous) << dx;
        previous = r;
        between += r > 150 && r < 235 ? 1 : 0;
    }
    EXPECT_GE(between, 3) << "a soft edge, not a step";
}

TEST_F(DialogsTest, TheDragHintLoopsUntilThePointerClosesAndRelaysRealDrags) {
    PointerDragging& pointer = *manager_->GetElement<PointerDragging>();
    std::vector<Engine::Vec2> drags;
    pointer.Drag({380, 270, 0}, {580, 270, 0}, [&](Engine::Vec2 at) { drags.push_back(at); });
    runner_.RunFor(0.3);
    EXPECT_GT(pointer.HintGroup()->Alpha(), 0.0f);
    runner_.RunFor(0.6);  // 0.9 s: on the way
    const float x = pointer.Hint()->GetTransform().Position().x;
    EXPECT_GT(x, 380.0f);
    EXPECT_LT(x, 580.0f);
    // 0.9 s have passed already, so this ends at 5.55 s, in the fourth pass of 1.55 s. A hint that
    // played once would have stopped long before.
    runner_.RunFor(1.55 * 3);
    EXPECT_TRUE(pointer.IsLooping()) << "one pass lasts 1.55 s; the hint loops on";
    Engine::PointerEventData drag;
    drag.position = {5, 6};
    // Hands the trigger a drag event directly; the callback must receive it while the hint is
    // still looping.
    pointer.Trigger()->OnDrag(drag);
    EXPECT_EQ(drags.size(), 1u);
    pointer.Close(true);
    // Closing has to end both the loop and the relay: the drag below still reaches the trigger,
    // but the count stays at 1.
    EXPECT_FALSE(pointer.IsLooping());
    Engine::PointerEventData e;
    pointer.Trigger()->OnDrag(e);
    EXPECT_EQ(drags.size(), 1u) << "closing stops the relays";
}

TEST_F(DialogsTest, ATextDialogDrawsOverTheWaitingOverlay) {
    // Shown opaque and before the dialog, so the overlay would cover the dialog if the drawing
    // order were wrong.
    manager_->GetElement<WaitingOverlay>()->EnableOverlay(false);
    DialogText& dialog = Dialog();
    DialogText::UIDataDialogText data;
    data.LocKeyDialog = "Test/Toast";
    dialog.ShowDialog(data);
    runner_.Step(2);
    Engine::Image frame = presentation_.Renderer().ReadPixels();
    const std::string png = (std::filesystem::temp_directory_path() / "ui_dialog_text.png").string();
    // An empty string means the picture was saved. It stays in the temporary directory for looking
    // at.
    EXPECT_EQ(frame.SavePng(png), "");
    // The dialog's background (0x1d2b3a) at the left of the panel, over the darkened screen.
    Engine::Rgba8 panel = frame.At(kW / 2 - 240, kH / 2 - 120);
    // The tolerance of 14 per channel allows for small differences in blending, yet is narrow
    // enough to tell the panel from the darkened screen around it.
    EXPECT_NEAR(panel.r, 0x1d, 14);
    EXPECT_NEAR(panel.g, 0x2b, 14);
    EXPECT_NEAR(panel.b, 0x3a, 14);
    Engine::Rgba8 button = frame.At(kW / 2 - 80, kH / 2 + 95);
    EXPECT_GT(button.g, button.r) << "the green single button below the text";
    Engine::Rgba8 corner = frame.At(5, 5);
    EXPECT_LT(corner.r + corner.g + corner.b, 40) << "dimmed outside the dialog";

    // A real tap on the OK button reaches the dialog over the touch-blocking overlay.
    Engine::Vec2 ok{kW / 2.0f, kH / 2.0f + 95};
    // The same spot below the centre where the green button was sampled. The touch goes through
    // pointer input, so the dialog has to lie above the overlay for touches as well as for
    // drawing.
    presentation_.GetInput().PointerDown(0, ok);
    presentation_.GetInput().PointerUp(0, ok);
    runner_.Step();
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf()) << "the one-button dialog without an action closed";
    // Closing the dialog leaves the overlay beneath it active.
    EXPECT_TRUE(manager_->IsElementActivated<WaitingOverlay>());
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing
