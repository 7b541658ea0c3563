// The UI driver against a small live UI: taps go through the input path, so a covered object
// cannot be tapped; paths with an index and '*' reach what a plain name cannot; a failing line
// stops the script with its number; the screen checks find overlapping layout siblings, spilled
// text and buttons off the output.

#include <gtest/gtest.h>

#include <fstream>

#include "client/battle/EngineWallClock.h"
#include "client/main/ScreenChecks.h"
#include "client/main/UiScript.h"
#include "engine/core/PacedClock.h"
#include "engine/ui/UiQuery.h"
#include "shared/random/Random.h"
#include "tests/engine/PresentationTestSupport.h"

namespace Korvane::CxClient::Main {
namespace {

using namespace Engine;

// Runs short script texts through the parser and the frame loop, compares the returned text with
// the message expected, then checks what the script did to the live objects. The UI cases build
// objects under a canvas, hand a script to Play, and afterwards read click counters, component
// state or the files in the test's folder. Objects and their state last from one Play to the next
// within a case, so later expectations build on earlier taps, focus and hidden objects. UiRect
// takes y downwards from the top, while positions in messages have y upwards from the bottom. The
// last case needs no UI and tests the paced clock alone.
class UiScriptTest : public Testing::PresentationTest {
protected:
    // The click handler keeps a reference to the caller's counter, so the counter must outlive any
    // tap on the button. The count rises only through OnClick, which lets a test tell a tap that
    // arrived from one that was refused.
    Button& ButtonAt(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size, int& clicks) {
        GameObject& o = UiRect(name, parent, pos, size);
        o.AddComponent<UiImage>();
        auto& button = o.AddComponent<Button>();
        button.OnClick.Subscribe([&clicks] { ++clicks; });
        return button;
    }
    // Runs the script frame by frame; the failure text, or "" when it passed.
    std::string Play(const std::string& text, int maxFrames = 1000000,
                     EngineWallClock* battleClock = nullptr) {
        std::string error;
        // Parsing covers the whole text before a frame runs. A refused script therefore has no
        // side effects, and the "parse: " prefix lets a test tell that refusal from a line that
        // failed while running.
        std::unique_ptr<UiScript> script = UiScript::Parse(text, "test.script", &error);
        if (!script)
            return "parse: " + error;
        UiScriptHost host{engine, presentation, nullptr, nullptr, folder, battleClock};
        // The engine frame runs before the script's step, so a command sees the objects as the
        // latest frame left them. The frame limit ends a script that neither passes nor fails.
        for (int i = 0; i < maxFrames; ++i) {
            runner.Step();
            if (script->Step(host) != UiScript::State::Running)
                break;
        }
        // Running out of frames gets a text of its own, because Failure() describes a script that
        // stopped on a line and an empty string would read as a pass.
        if (script->CurrentState() == UiScript::State::Running)
            return "still running";
        return script->CurrentState() == UiScript::State::Passed ? "" : script->Failure();
    }
    // One folder per test: CTest runs the cases side by side, and each one empties its own.
    std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) /
        (std::string("ui_script_test_") + testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(UiScriptTest, TapsReachOnlyWhatAPlayerCouldTouch) {
    int target = 0, cover = 0;
    // Target spans x 10 to 70 and Cover spans x 40 to 140 over Target's full height. Target's
    // centre, x 40, is thus under Cover, while a strip on its left stays free.
    ButtonAt("Target", Canvas0(), {10, 10}, {60, 40}, target);
    Button& covering = ButtonAt("Cover", Canvas0(), {40, 0}, {100, 100}, cover);
    // Down the list: a covered button is an error naming what covers it, and nothing is tapped.
    EXPECT_EQ(Play("# covered\ntap Canvas/Target\n"),
              "test.script:2: tap Canvas/Target: covered by Canvas/Cover");
    EXPECT_EQ(target, 0);
    EXPECT_EQ(cover, 0);

    // Its uncovered corner takes the tap.
    EXPECT_EQ(Play("tap Canvas/Target 0.1,0.5"), "");
    EXPECT_EQ(target, 1);
    EXPECT_EQ(Play("tap Canvas/Target 0.9,0.5"),
              "test.script:1: tap Canvas/Target 0.9,0.5: covered by Canvas/Cover");
    // A share above 1 is refused by the parser, so this message has the parse prefix and does not
    // mention the covering object.
    EXPECT_EQ(Play("tap Canvas/Target 2,0.5"),
              "parse: test.script:1: tap Canvas/Target 2,0.5: not X,Y from 0 to 1: 2,0.5");
    EXPECT_EQ(Play("timeout 0.2\nwait tappable Canvas/Target"),
              "test.script:2: wait tappable Canvas/Target: timed out after 0.2 s: covered by Canvas/Cover");

    // Uncovered, the tap goes through the event system and clicks it once.
    covering.GetGameObject().SetActive(false);
    EXPECT_EQ(Play("wait tappable Canvas/Target\ntap Canvas/Target\nexpect Canvas/Cover hidden\n"), "");
    // One click comes from the corner tap earlier and one from this script; waiting for the object
    // to be tappable does not click it.
    EXPECT_EQ(target, 2);

    // Off the output, and inactive, are errors of their own.
    int far = 0;
    ButtonAt("Far", Canvas0(), {400, 10}, {40, 40}, far);
    // The reported point is the object's lower left corner: with a canvas 100 high, a top of 10
    // and a height of 40 give y = 100 - 10 - 40 = 50.
    EXPECT_EQ(Play("tap Canvas/Far"),
              "test.script:1: tap Canvas/Far: it is outside the output or its mask (at 400,50 40x40)");
    EXPECT_EQ(Play("tap Canvas/Cover"), "test.script:1: tap Canvas/Cover: it is inactive");
    EXPECT_EQ(far, 0);
}

TEST_F(UiScriptTest, AFailingLineStopsWithItsNumberAndWhatWasFound) {
    int clicks = 0;
    ButtonAt("Ok", Canvas0(), {10, 10}, {60, 40}, clicks);
    auto& label = UiRect("Label", Canvas0(), {100, 10}, {80, 30}).AddComponent<UiText>();
    label.SetText("Ready");
    struct Case {
        std::string script, failure;
    };
    const std::vector<Case> cases = {
        {"tap Canvas/Ok\n\ntap Canvas/Missing\ntap Canvas/Ok\n",
         "test.script:3: tap Canvas/Missing: no such object"},
        {"expect text Canvas/Label Steady",
         "test.script:1: expect text Canvas/Label Steady: the text is \"Ready\""},
        {"expect Canvas/Ok hidden", "test.script:1: expect Canvas/Ok hidden: it is visible"},
        {"expect Canvas/Gone visible", "test.script:1: expect Canvas/Gone visible: no such object"},
        {"timeout 0.2\nwait object Canvas/Later",
         "test.script:2: wait object Canvas/Later: timed out after 0.2 s: no such object"},
        {"timeout 0.2\nwait text Canvas/Label \"Set\"",
         "test.script:2: wait text Canvas/Label \"Set\": timed out after 0.2 s: the text is \"Ready\""},
        {"fast on", "test.script:1: fast on: fast runs only headless"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.script), c.failure) << c.script;
    }
    // The cases share one counter. Only the first script contains taps on Ok, one before its
    // failing line and one after it, so a total of 1 shows that the script stopped there.
    EXPECT_EQ(clicks, 1) << "the line after the failing one never ran";
    // A text can be given bare or in quotes with the same meaning. "absent" is the check that a
    // missing object satisfies, whereas "visible" above fails on one.
    EXPECT_EQ(Play("expect text Canvas/Label Ready\nexpect text Canvas/Label \"Ready\"\nwait frames 3\nwait "
                   "seconds 0.1\n"
                   "expect Canvas/Gone absent\nlog done\n"),
              "");

    // Refused before anything runs, with the line.
    EXPECT_EQ(Play("tap Canvas/Ok\nclick Canvas/Ok\n"),
              "parse: test.script:2: click Canvas/Ok: unknown command \"click\"");
    EXPECT_EQ(Play("wait frames 0"),
              "parse: test.script:1: wait frames 0: wait frames takes a whole number from 1");
    EXPECT_EQ(Play("screenshot ../x"),
              "parse: test.script:1: screenshot ../x: screenshot takes a plain name (letters, digits, '_', "
              "'-', '.')");
    EXPECT_EQ(Play("tap Canvas//Ok"),
              "parse: test.script:1: tap Canvas//Ok: an empty name in the path \"Canvas//Ok\"");
    EXPECT_EQ(Play("tap Canvas/Ok[x]"), "parse: test.script:1: tap Canvas/Ok[x]: not an index: \"Ok[x]\"");
    // A seed belongs to "on" alone and must be a whole number that is not negative, so -1, 1.5 and
    // a number after "off" are each refused by the parser.
    for (const char* bad : {"autoplay always", "autoplay on -1", "autoplay on 1.5", "autoplay off 7"}) {
        EXPECT_EQ(Play(bad), std::string("parse: test.script:1: ") + bad +
                                 ": autoplay takes on, on SEED (a whole number) or off");
    }
    // The refused script above began with a valid tap on Ok. The count is still 1, so no line of a
    // script runs when a later line cannot be parsed.
    EXPECT_EQ(clicks, 1);
    // The automatic player waits for an online battle; outside one it does nothing.
    EXPECT_EQ(Play("autoplay on\nwait frames 3\nautoplay off\nautoplay on\n"), "");
}

// With a seed the automatic player plays offline battles too, and the battle clock's seeds (the
// enemy bot's, its own) become the seed's sequence: an offline battle then plays alike every run.
TEST_F(UiScriptTest, AutoplayWithASeedFixesTheBattleClocksSeeds) {
    EngineWallClock clock(engine.Clock());
    EngineWallClock other(engine.Clock());
    EXPECT_NE(clock.ClockSeed(), clock.ClockSeed());  // the clock's own: a new one every draw
    EXPECT_EQ(Play("autoplay on 7\nwait frames 2\n", 1000000, &clock), "");
    // The second clock is seeded five frames later than the first and has had no draws, while the
    // first has already given two. Neither difference may show in the sequence that follows.
    EXPECT_EQ(Play("wait frames 5\nautoplay on 7\n", 1000000, &other), "");
    // The reference generator advances once per round and each clock is drawn once per round, so
    // the three stay in step. An extra draw from a clock before this loop would shift its sequence
    // and break the comparison.
    CxShared::Random expected(7);
    for (int i = 0; i < 3; ++i) {
        const std::int32_t seed = expected.Next();
        EXPECT_EQ(clock.ClockSeed(), seed);
        EXPECT_EQ(other.ClockSeed(), seed);
    }
    // Without a clock in the host the line parses but fails when it runs. Plain "autoplay on"
    // passes without a clock, since it has nothing to seed.
    EXPECT_EQ(Play("autoplay on 7\n"), "test.script:1: autoplay on 7: no battle clock to seed");
}

TEST_F(UiScriptTest, PathsTakeAnIndexAStarAndInactiveObjects) {
    // The three items share one name and sit at x 10, 70 and 130, each 50 wide. They do not
    // overlap, so a click count shows exactly which one a path selected.
    GameObject& list = UiRect("List", Canvas0(), {0, 0}, {200, 100});
    int clicks[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        ButtonAt("Item", list, {10.0f + 60 * i, 10}, {50, 30}, clicks[i]);
    GameObject& hiddenPanel = UiRect("Panel", Canvas0(), {0, 0}, {10, 10});
    UiRect("Inner", hiddenPanel, {0, 0}, {5, 5});
    hiddenPanel.SetActive(false);

    // Indexes start at 0, '*' stands for the List step, and a name without an index takes the
    // first match. Inner is never switched off itself; it counts as hidden because its parent is
    // inactive.
    EXPECT_EQ(Play("tap Canvas/List/Item[2]\ntap Canvas/*/Item[1]\ntap Canvas/List/Item\n"
                   "expect Canvas/Panel/Inner hidden\nwait hidden Canvas/Panel\n"),
              "");
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(Play("tap Canvas/List/Item[3]"), "test.script:1: tap Canvas/List/Item[3]: no such object");
    // Tapped through until it has gone: the third tap hides it.
    list.ChildAt(0).GetComponent<Button>()->OnClick.Subscribe([&] {
        // The counting handler was subscribed first and has already run when this one reads the
        // counter. The count stood at 1, so the repeated taps make it 2, 3 and 4, and the object
        // goes at 4.
        if (clicks[0] == 4)
            list.ChildAt(0).SetActive(false);
    });
    // The index still finds the object after it became inactive, which is how the second line can
    // report it as hidden rather than missing.
    EXPECT_EQ(Play("tap Canvas/List/Item[0] repeat\nexpect Canvas/List/Item[0] hidden\n"), "");
    EXPECT_EQ(clicks[0], 4);
    // A path written back carries an index where siblings share a name and leaves it out where the
    // name is unique, as in the Panel path below.
    EXPECT_EQ(UiObjectPath(list.ChildAt(1)), "Canvas/List/Item[1]");
    EXPECT_EQ(UiObjectPath(hiddenPanel.ChildAt(0)), "Canvas/Panel/Inner");
}

// A pooled list keeps inactive entries among the shown ones, so an index moves; "[active]" picks
// the shown entry that holds a shown mark.
TEST_F(UiScriptTest, AnActiveStepSkipsPooledEntries) {
    GameObject& pool = UiRect("Pool", Canvas0(), {0, 0}, {200, 100});
    int clicks[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        GameObject& entry =
            ButtonAt("Entry", pool, {10.0f + 60 * i, 10}, {50, 30}, clicks[i]).GetGameObject();
        // Only the middle entry has its mark off. Once entry 0 is switched off below, each of the
        // first two entries fails one of the two conditions and entry 2 alone meets both.
        UiRect("Mark", entry, {0, 0}, {5, 5}).SetActive(i != 1);
    }
    pool.ChildAt(0).SetActive(false);  // a pooled entry, its mark still set

    EXPECT_EQ(UiObjectPath(*FindUiObject(engine, "Canvas/Pool/Entry/Mark")), "Canvas/Pool/Entry[0]/Mark");
    // The search cannot settle on the first active entry, which is entry 1, because its mark is
    // off. It has to go on to the next entry when a later step of the path finds nothing.
    EXPECT_EQ(UiObjectPath(*FindUiObject(engine, "Canvas/Pool/Entry[active]/Mark[active]")),
              "Canvas/Pool/Entry[2]/Mark");
    // The tap path has no mark step, so it takes entry 1, the first active one. The same
    // Entry[active] step with a mark after it leads to entry 2.
    EXPECT_EQ(Play("tap Canvas/Pool/Entry[active]\nexpect Canvas/Pool/Entry[active]/Mark[active] visible\n"),
              "");
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);
    // Now no entry qualifies: entry 0 has a shown mark but is inactive, and entries 1 and 2 are
    // active with their marks off.
    pool.ChildAt(2).ChildAt(0).SetActive(false);
    EXPECT_EQ(Play("expect Canvas/Pool/Entry[active]/Mark[active] visible"),
              "test.script:1: expect Canvas/Pool/Entry[active]/Mark[active] visible: no such object");
    EXPECT_EQ(Play("tap Canvas/[active]"),
              "parse: test.script:1: tap Canvas/[active]: an index without a name: "
              "\"Canvas/[active]\"");
}

TEST_F(UiScriptTest, DragsAndKeysGoThroughTheInput) {
    // Counts the three drag events separately and keeps the last position, so the test can check
    // both their number and where the drag ended.
    struct Recorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        int begun = 0, moved = 0, ended = 0;
        Vec2 last;
        void OnBeginDrag(PointerEventData&) override { ++begun; }
        void OnDrag(PointerEventData& e) override {
            ++moved;
            last = e.position;
        }
        void OnEndDrag(PointerEventData& e) override {
            ++ended;
            last = e.position;
        }
    };
    GameObject& card = UiRect("Card", Canvas0(), {10, 10}, {40, 40});
    card.AddComponent<UiImage>();
    auto& recorder = card.AddComponent<Recorder>();
    // The slot takes no raycasts, so the drag has to find its end point from the object's
    // rectangle and not from a hit.
    UiRect("Slot", Canvas0(), {140, 40}, {40, 40}).AddComponent<UiImage>().SetRaycastTarget(false);
    bool backSeen = false;
    // The flag is latched over the frames, because a back press need not still be reported once
    // the script has ended.
    engine.Hooks().Add(FramePhase::AfterUpdate, 0,
                       [&] { backSeen = backSeen || presentation.GetInput().BackPressed(); });

    GameObject& field = UiRect("Name", Canvas0(), {60, 60}, {80, 30});
    field.AddComponent<UiImage>();
    auto& input = field.AddComponent<InputField>();
    // The tap comes before the typing because the field needs the focus to receive characters.
    EXPECT_EQ(Play("drag Canvas/Card Canvas/Slot\nkey back\ntap Canvas/Name\ntype \"Sea Wolf\"\n"), "");
    EXPECT_EQ(input.Text(), "Sea Wolf");
    EXPECT_EQ(recorder.begun, 1);
    // More than two move events show that the pointer travels in steps instead of jumping from the
    // card to the slot.
    EXPECT_GT(recorder.moved, 2);
    EXPECT_EQ(recorder.ended, 1);
    // The slot's centre is x = 140 + 40 / 2 = 160 and, from the top, y = 40 + 40 / 2 = 60. Event
    // positions have y upwards, hence kH - 60.
    EXPECT_NEAR(recorder.last.x, 160, 0.5f);
    EXPECT_NEAR(recorder.last.y, kH - 60, 0.5f);
    EXPECT_TRUE(backSeen);
}

TEST_F(UiScriptTest, RenderScaleSetsTheWorldsShareOfTheOutput) {
    EXPECT_EQ(Play("renderscale 0.5"), "");
    EXPECT_FLOAT_EQ(presentation.Renderer().RenderScale(), 0.5f);
    EXPECT_EQ(Play("renderscale 1"), "");
    EXPECT_FLOAT_EQ(presentation.Renderer().RenderScale(), 1.0f);
    // Zero lies below the accepted range and is refused by the parser, so the renderer keeps the
    // scale set before.
    EXPECT_EQ(Play("renderscale 0"),
              "parse: test.script:1: renderscale 0: renderscale takes a share of the output from 0.1 to 1");
}

TEST_F(UiScriptTest, KeysWithModifiersRepeatsAndCompositionReachTheField) {
    GameObject& field = UiRect("Name", Canvas0(), {20, 30}, {160, 30});
    field.AddComponent<UiImage>();
    auto& input = field.AddComponent<InputField>();
    // After typing, the caret is at the end. Four presses of Shift+Left select "Wolf", the cut
    // leaves "Sea ", and the paste at the start gives "WolfSea " with the caret after "Wolf". The
    // two Backspaces come during the composition and must leave both texts alone.
    EXPECT_EQ(Play("tap Canvas/Name\ntype \"Sea Wolf\"\nkey shift+left 4\nkey ctrl+x\nkey home\nkey ctrl+v\n"
                   "compose \"ni\"\nkey backspace 2\n"),
              "");
    EXPECT_EQ(input.Text(), "WolfSea ") << "the held Shift+Left selected four characters, cut and pasted";
    EXPECT_EQ(input.Composition(), "ni") << "Backspace is the input method's while it composes";
    // An empty composition ends it, so Backspace edits the field again. Focus and caret are kept
    // from the previous script: the two deletions take "lf" from after the caret's "Wo".
    EXPECT_EQ(Play("compose \"\"\nkey backspace 2\n"), "");
    EXPECT_EQ(input.Text(), "WoSea ") << "a press and a repeat, two characters";
    EXPECT_NE(Play("key ctrl+q\n"), "") << "not a key";
    EXPECT_NE(Play("key left 0\n"), "") << "at least one press";
}

TEST_F(UiScriptTest, PauseSendsTheApplicationToTheBackgroundAndBack) {
    struct Recorder : Component {
        std::vector<bool> pauses;
        void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    };
    auto& recorder = UiRect("Listener", Canvas0(), {0, 0}, {10, 10}).AddComponent<Recorder>();
    // The script has to go on stepping while the application is paused, or the line that resumes
    // it would never be reached.
    EXPECT_EQ(Play("pause on\nwait frames 2\npause off\n"), "");
    EXPECT_EQ(recorder.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.IsPaused());
    EXPECT_EQ(Play("pause"), "parse: test.script:1: pause: pause takes on or off");
    // The pause without an argument was refused by the parser, so the listener heard nothing more
    // than the one pause and one resume.
    EXPECT_EQ(recorder.pauses.size(), 2u);
}

TEST_F(UiScriptTest, ScreenshotsKeepThePictureAndTheTree) {
    auto& label = UiRect("Title", Canvas0(), {10, 10}, {150, 40}).AddComponent<UiText>();
    label.SetText("Harbor");
    // The folder's name is the same on each run, so old files are removed first; otherwise a
    // leftover picture could satisfy the checks below.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(Play("screenshot harbor"), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "harbor.png"));
    std::ifstream tree(folder / "harbor.txt");
    const std::string text((std::istreambuf_iterator<char>(tree)), std::istreambuf_iterator<char>());
    // Each position in the tree is the lower left corner: y = 100 - 10 - 40 = 50 for the title.
    EXPECT_NE(text.find("Title  10,50 150x40  \"Harbor\""), std::string::npos) << text;

    // A failing line leaves the screen as it found it; a passing script leaves no such picture.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(Play("screenshot harbor\nexpect text Canvas/Title Port"),
              "test.script:2: expect text Canvas/Title Port: the text is \"Harbor\"");
    ASSERT_TRUE(std::filesystem::is_regular_file(folder / "failed.png"));
    std::ifstream failed(folder / "failed.txt");
    const std::string found((std::istreambuf_iterator<char>(failed)), std::istreambuf_iterator<char>());
    EXPECT_NE(found.find("\"Harbor\""), std::string::npos) << found;
    // The failed script's picture has to go before the passing script runs, or the check for its
    // absence would find the old one.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(Play("screenshot harbor"), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "failed.png"));
}

TEST_F(UiScriptTest, ScreenChecksFindOverlapSpillAndButtonsOffTheOutput) {
    EXPECT_EQ(Play("check"), "");
    GameObject& row = UiRect("Row", Canvas0(), {0, 0}, {200, 40});
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    UiRect("A", row, {}, {30, 30});
    GameObject& b = UiRect("B", row, {}, {30, 30});
    EXPECT_EQ(Play("check"), "") << "a row's cells touch, they do not overlap";
    // With a spacing of -10 the second cell starts at 30 - 10 = 20, so it overlaps the first,
    // which ends at 30, by 10.
    layout.spacing = -10;
    EXPECT_EQ(Play("check layout"),
              "test.script:1: check layout: 1 problem(s):\n"
              "  layout siblings overlap: Canvas/Row/A (0,60 30x30) and Canvas/Row/B (20,60 30x30)");
    // A child that takes no part in the layout sits where it likes.
    b.AddComponent<LayoutElement>().ignoreLayout = true;
    EXPECT_EQ(Play("check layout"), "");
    layout.spacing = 0;

    auto& text = UiRect("Long", Canvas0(), {0, 50}, {40, 20}).AddComponent<UiText>();
    text.SetFontSize(14);
    text.SetText("Unbreakablewordthatcannotfit");
    const std::string spill = Play("check text");
    EXPECT_NE(spill.find("text runs outside its box: Canvas/Long \"Unbreakablewordthatcannotfit\" needs"),
              std::string::npos)
        << spill;
    // The long text still spills here. The check passes because text is not among the kinds named
    // on the line.
    EXPECT_EQ(Play("check layout bounds pictures"), "") << "only the kinds asked for";
    // Best fit: a name too wide at its size takes a smaller one on its line, and is drawn so; below
    // the smallest size it still spills.
    auto& name = UiRect("Name", Canvas0(), {0, 75}, {60, 14}).AddComponent<UiText>();
    name.SetFontSize(14);
    name.SetText("Rocket Launcher");
    EXPECT_NE(Play("check text").find("Canvas/Name \"Rocket Launcher\" needs"), std::string::npos);
    name.SetMinFontSize(4);
    // The other label is given a short text, so that the next check depends on the name's best fit
    // alone.
    text.SetText("Fits");
    EXPECT_EQ(Play("check text"), "");
    TextStyle drawn;
    drawn.size = 14;
    // The fitted size is measured again on its own below, to show that text at that size really
    // fits the width of 60.
    const int fitted = name.FittedSize(presentation, drawn, 60, 14, 1);
    EXPECT_LT(fitted, 14);
    drawn.size = fitted;
    EXPECT_LE(presentation.Text().Measure("Rocket Launcher", drawn, 60).x, 60.0f);
    // A minimum of 12 is above the size this name needs, so shrinking stops too early and the text
    // is reported again.
    name.SetMinFontSize(12);
    EXPECT_NE(Play("check text").find("Canvas/Name \"Rocket Launcher\" needs"), std::string::npos);
    // Hidden, the spilling name no longer counts, which leaves the button as the single problem
    // for the full check.
    name.GetGameObject().SetActive(false);
    int clicks = 0;
    // The button reaches x = 180 + 40 = 220 and its bottom is at y = 100 - 80 - 40 = -20, so part
    // of it is below the output.
    ButtonAt("Edge", Canvas0(), {180, 80}, {40, 40}, clicks);
    EXPECT_EQ(Play("check"),
              "test.script:1: check: 1 problem(s):\n"
              "  interactive object outside the output: Canvas/Edge at 180,-20 40x40");

    // In a scroll view, a button below the output is reached by scrolling.
    GameObject& list = UiRect("List", Canvas0(), {0, 0}, {100, 50});
    list.AddComponent<ScrollRect>();
    ButtonAt("Row5", list, {0, -60}, {100, 40}, clicks);
    EXPECT_EQ(Play("check bounds"),
              "test.script:1: check bounds: 1 problem(s):\n"
              "  interactive object outside the output: Canvas/Edge at 180,-20 40x40");
    // Inside a mask, a button scrolled out of sight is fine.
    GameObject& viewport = UiRect("Viewport", Canvas0(), {0, 0}, {100, 50});
    viewport.AddComponent<RectMask>();
    // Edge would still be reported by a full check, so it is hidden to let the masked button be
    // judged alone.
    Canvas0().GetTransform().Find("Edge")->GetGameObject().SetActive(false);
    ButtonAt("Row9", viewport, {0, -60}, {100, 40}, clicks);
    EXPECT_EQ(Play("check"), "");
}

TEST_F(UiScriptTest, MissingPicturesFailTheCheck) {
    // The sprite source logs a miss while the screen is being built, a frame into the script.
    int frame = 0;
    // The warning is logged once, on the second frame, and starts with the prefix the picture
    // check looks for. Waiting three frames in the script makes sure it is there before the checks
    // run.
    engine.Hooks().Add(FramePhase::AfterUpdate, 0, [&] {
        if (++frame == 2)
            engine.Log().Warning(std::string(kMissingPictureLog) + "Assets/Sprites/Chests/Lost.png");
    });
    EXPECT_EQ(Play("wait frames 3\ncheck layout\ncheck"),
              "test.script:3: check: 1 problem(s):\n  No picture for the sprite address "
              "Assets/Sprites/Chests/Lost.png");
    EXPECT_EQ(Play("check"), "") << "each miss fails one check";
}

TEST(PacedClockTest, FastFramesTakeTheirWholeTimeAtOnceAndTimeNeverGoesBack) {
    PacedClock clock;
    const double start = clock.MonotonicSeconds();
    const double wallStart = clock.WallMilliseconds();
    clock.SetFast(true);
    const double fastStart = clock.MonotonicSeconds();
    // Each sleep target is one frame ahead of the current reading, and the fast clock moves there
    // at once: 600 steps of 1/60 s make 10 s.
    for (int i = 0; i < 600; ++i)
        clock.SleepUntil(clock.MonotonicSeconds() + 1.0 / 60);
    EXPECT_NEAR(clock.MonotonicSeconds() - fastStart, 10.0, 1e-6) << "ten seconds of frames, no waiting";
    EXPECT_NEAR(clock.WallMilliseconds() - wallStart, 10000.0, 50.0);
    const double before = clock.MonotonicSeconds();
    const double wallBefore = clock.WallMilliseconds();
    // Going back to normal speed must keep the time gained. The readings may not drop below those
    // taken just before, nor jump ahead by half a second.
    clock.SetFast(false);
    EXPECT_GE(clock.MonotonicSeconds(), before);
    EXPECT_LT(clock.MonotonicSeconds() - before, 0.5);
    EXPECT_GE(clock.WallMilliseconds(), wallBefore - 1);
    EXPECT_GE(clock.MonotonicSeconds(), start + 10.0);
}

}  // namespace
}  // namespace Korvane::CxClient::Main
