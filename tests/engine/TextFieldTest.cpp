// The text field as a keyboard, an input method and a pointer use it: every key and text reaches
// the field as SDL's events, through the same translation the window uses.
#include <string>
#include <vector>

#include "PresentationTestSupport.h"
#include "engine/input/SdlInputEvents.h"
#include "engine/text/Graphemes.h"
#include "engine/ui/InputField.h"

namespace Korvane::Engine {
namespace {

using Testing::PresentationTest;

class TextFieldTest : public PresentationTest {
protected:
    InputField* field = nullptr;
    UiText* text = nullptr;

    void SetUp() override {
        PresentationTest::SetUp();
        GameObject& o = UiRect("Field", Canvas0(), {10, 30}, {180, 40});
        o.AddComponent<UiImage>().SetColor(Color::Black());
        text = &UiRect("Text", o, {0, 0}, {180, 40}).AddComponent<UiText>();
        text->SetFontSize(20);
        text->SetAlignment(TextAlignment::MiddleLeft);
        field = &o.AddComponent<InputField>();
        field->SetTextComponent(text);
        Focus();
    }
    Input& In() { return presentation.GetInput(); }
    void Focus() {
        In().PointerDown(0, {100, 50});
        In().PointerUp(0, {100, 50});
        runner.Step();
        ASSERT_TRUE(field->IsFocused());
    }
    void Type(const std::string& s) {
        SynthesizeSdlText(In(), s);
        runner.Step();
    }
    // A press and `repeats` auto-repeats of a held key, one a frame, then the release.
    void Key(Engine::Key key, unsigned modifiers = 0, int repeats = 0) {
        for (int i = 0; i <= repeats; ++i) {
            SynthesizeSdlKey(In(), key, modifiers, true, i > 0);
            runner.Step();
        }
        SynthesizeSdlKey(In(), key, modifiers, false);
        runner.Step();
    }
};

TEST_F(TextFieldTest, CaretMovesAndTextGoesInAtIt) {
    Type("Hello");
    EXPECT_EQ(field->CaretPosition(), 5u);
    Key(Key::Left, 0, 1);  // held: the press and one repeat
    Type("X");
    EXPECT_EQ(field->Text(), "HelXlo");
    Key(Key::Home);
    Type("<");
    Key(Key::End);
    Type(">");
    EXPECT_EQ(field->Text(), "<HelXlo>");
    Key(Key::Left, kModControl);
    EXPECT_EQ(field->CaretPosition(), 1u) << "a word back: before \"HelXlo\"";
    Key(Key::Left);
    EXPECT_EQ(field->CaretPosition(), 0u);
    Key(Key::Left);
    EXPECT_EQ(field->CaretPosition(), 0u) << "stays at the start";
}

TEST_F(TextFieldTest, DeletingRemovesWholeCharactersAndRepeatsWhileHeld) {
    // a, e-acute (2 bytes), euro (3), an emoji (4), b.
    Type(
        "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
        "b");
    Key(Key::Backspace);
    EXPECT_EQ(field->Text(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    Key(Key::Backspace, 0, 1);
    EXPECT_EQ(field->Text(), "a\xC3\xA9") << "the held key removed the emoji and the euro sign";
    Key(Key::Home);
    Key(Key::Delete);
    EXPECT_EQ(field->Text(), "\xC3\xA9");
    Key(Key::Delete, 0, 3);
    EXPECT_EQ(field->Text(), "");
    Key(Key::Backspace);
    EXPECT_EQ(field->Text(), "") << "nothing left to remove, nothing broken";
}

TEST_F(TextFieldTest, SelectionWithShiftIsReplacedCopiedCutAndPasted) {
    Type("Sea Wolf");
    Key(Key::Left, kModShift, 3);  // "Wolf" selected from its end
    EXPECT_EQ(field->SelectedText(), "Wolf");
    Key(Key::C, kModControl);
    EXPECT_EQ(presentation.ClipboardText(), "Wolf");
    Type("Dog");
    EXPECT_EQ(field->Text(), "Sea Dog");
    Key(Key::Home);
    Key(Key::V, kModControl);
    EXPECT_EQ(field->Text(), "WolfSea Dog");
    Key(Key::A, kModControl);
    Key(Key::X, kModControl);
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(presentation.ClipboardText(), "WolfSea Dog");
    // A pasted text of several lines stays on the field's one line; control characters go.
    presentation.SetClipboardText("one\r\ntwo\nthree\x07");
    Key(Key::V, kModControl);
    EXPECT_EQ(field->Text(), "one two three");
    Key(Key::Left);
    Key(Key::Right, kModShift | kModControl);
    EXPECT_EQ(field->SelectedText(), "e") << "the selection grows to the word's end";
    Key(Key::Left);
    EXPECT_EQ(field->SelectedText(), "") << "an arrow without Shift ends the selection";
}

TEST_F(TextFieldTest, TheByteLimitCountsBytesAndCutsOnlyBetweenCharacters) {
    field->byteLimit = 7;
    Type("ab");
    presentation.SetClipboardText("\xC3\xA9\xC3\xA9\xC3\xA9");  // three 2-byte characters
    Key(Key::V, kModControl);
    EXPECT_EQ(field->Text(), "ab\xC3\xA9\xC3\xA9")
        << "5 bytes were free: the third character would not fit whole";
    Type("c");
    EXPECT_EQ(field->Text(),
              "ab\xC3\xA9\xC3\xA9"
              "c");
    Type("d");
    EXPECT_EQ(field->Text().size(), 7u);
    Key(Key::Home);
    Key(Key::Right, kModShift, 2);  // "ab" and the first e-acute selected: replacing them frees 4 bytes
    Type("\xE2\x82\xAC");
    EXPECT_EQ(field->Text(),
              "\xE2\x82\xAC\xC3\xA9"
              "c");
}

TEST_F(TextFieldTest, InputMethodCompositionShowsAtTheCaretUntilCommitted) {
    Type("ab");
    Key(Key::Left);
    SynthesizeSdlComposition(In(), "ni", 2);
    runner.Step();
    EXPECT_EQ(field->Text(), "ab") << "unfinished text is not the field's yet";
    EXPECT_EQ(text->Text(), "anib") << "shown at the caret";
    ASSERT_TRUE(text->EditMarks().has_value());
    EXPECT_EQ(text->EditMarks()->compositionBegin, 1u);
    EXPECT_EQ(text->EditMarks()->compositionEnd, 3u);
    Key(Key::Backspace);
    EXPECT_EQ(field->Text(), "ab") << "keys belong to the input method while it composes";
    // The input method commits: its composition ends and the text arrives.
    SynthesizeSdlComposition(In(), "", 0);
    SynthesizeSdlText(In(), "\xE4\xBD\xA0");  // a Chinese character
    runner.Step();
    EXPECT_EQ(field->Text(),
              "a\xE4\xBD\xA0"
              "b");
    EXPECT_EQ(text->Text(), field->Text());
    EXPECT_TRUE(In().TextInputWanted()) << "the focused field keeps SDL's text input on";
}

TEST_F(TextFieldTest, APressPlacesTheCaretAndADragSelects) {
    Type("WWWW WWWW");
    const float left = 11, right = 188, middle = 100;  // the field spans x 10 to 190
    In().PointerDown(0, {left, 50});
    In().PointerUp(0, {left, 50});
    runner.Step();
    EXPECT_EQ(field->CaretPosition(), 0u);
    In().PointerDown(0, {right, 50});
    In().PointerUp(0, {right, 50});
    runner.Step();
    EXPECT_EQ(field->CaretPosition(), 9u) << "past the text's end: its end";
    In().PointerDown(0, {left, 50});
    runner.Step();
    for (float x = left; x <= middle; x += 20) {
        In().PointerMove(0, {x, 50});
        runner.Step();
    }
    In().PointerUp(0, {middle, 50});
    runner.Step();
    EXPECT_EQ(field->SelectionAnchor(), 0u);
    EXPECT_GT(field->CaretPosition(), 2u);
    EXPECT_LT(field->CaretPosition(), 9u);
    EXPECT_EQ(field->SelectedText(), field->Text().substr(0, field->CaretPosition()));
}

TEST_F(TextFieldTest, CaretAndDeletionStepOverWholeUserPerceivedCharacters) {
    struct Case {
        const char* name;
        std::string cluster;
    };
    const Case cases[] = {
        {"combining acute", "e\xCC\x81"},
        {"skin-tone modifier", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
        {"zero-width joiner family",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
        {"flag", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
        {"Hangul syllable of jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText("");
        Type("a" + c.cluster + "b");
        Key(Key::Left);
        EXPECT_EQ(field->CaretPosition(), 1 + c.cluster.size());
        Key(Key::Left);
        EXPECT_EQ(field->CaretPosition(), 1u) << "one step over the whole cluster";
        Key(Key::Right, kModShift);
        EXPECT_EQ(field->SelectedText(), c.cluster);
        Key(Key::Left);
        Key(Key::Delete);
        EXPECT_EQ(field->Text(), "ab");
        Type(c.cluster);
        Key(Key::Backspace);
        EXPECT_EQ(field->Text(), "ab") << "Backspace removes the cluster, not its last character";
    }
    // A limit that would cut a cluster keeps none of it.
    field->SetText("");
    field->byteLimit = 10;
    Type("ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");  // 2 + 8 bytes: fits
    Type("e\xCC\x81");
    EXPECT_EQ(field->Text(), "ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    field->SetText("xyz\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");  // 11 bytes
    EXPECT_EQ(field->Text(), "xyz") << "no thumb without its skin tone";
}

TEST_F(TextFieldTest, TheCharacterLimitCountsWhatThePlayerSeesAsCharacters) {
    field->characterLimit = 3;
    // Three e-acutes of a letter and a combining mark each (9 bytes), a fourth refused whole.
    Type(
        "e\xCC\x81"
        "e\xCC\x81");
    presentation.SetClipboardText(
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
        "e\xCC\x81");
    Key(Key::V, kModControl);
    EXPECT_EQ(field->Text(),
              "e\xCC\x81"
              "e\xCC\x81"
              "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD")
        << "room for one more: the thumb with its skin tone";
    Type("x");
    EXPECT_EQ(Graphemes::Count(field->Text()), 3u);
    Key(Key::Backspace);
    Type("\xE4\xBD\xA0\xE5\xA5\xBD");  // two Chinese characters, room for one
    EXPECT_EQ(field->Text(),
              "e\xCC\x81"
              "e\xCC\x81"
              "\xE4\xBD\xA0");
    field->SetText("abcdef");
    EXPECT_EQ(field->Text(), "abc");
    field->byteLimit = 2;
    field->SetText("\xC3\xA9z");
    EXPECT_EQ(field->Text(), "\xC3\xA9") << "both limits hold";
}

TEST_F(TextFieldTest, ALongLineScrollsToKeepTheCaretInViewAndShowsItsStartAfterTheEdit) {
    const std::string line = "Captain Barnacle of the Seventh Sea";
    Type(line);
    runner.Step();
    EXPECT_GT(text->Scroll(), 20.0f) << "the caret at the end of a line wider than the field";
    // Where the player sees the end, a press puts the caret at the end; at the left edge, the first
    // character still in view (not the line's start).
    const float left = 11, right = 189;
    In().PointerDown(0, {right, 50});
    In().PointerUp(0, {right, 50});
    runner.Step();
    EXPECT_EQ(field->CaretPosition(), line.size());
    In().PointerDown(0, {left, 50});
    In().PointerUp(0, {left, 50});
    runner.Step();
    const size_t firstShown = field->CaretPosition();
    EXPECT_GT(firstShown, 5u);
    runner.Step();
    EXPECT_GT(text->Scroll(), 20.0f) << "a caret already in view does not move the line";
    Key(Key::Left, 0, 2);  // three steps: past the left edge
    runner.Step();
    In().PointerDown(0, {left, 50});
    In().PointerUp(0, {left, 50});
    runner.Step();
    EXPECT_EQ(field->CaretPosition(), firstShown - 3) << "the line scrolled back to the caret, no further";
    Key(Key::Home);
    runner.Step();
    EXPECT_EQ(text->Scroll(), 0.0f);
    Key(Key::End);
    runner.Step();
    const float atEnd = text->Scroll();
    EXPECT_GT(atEnd, 20.0f);
    // Deleting from the end pulls the line back: no empty room past its end while it overflows.
    Key(Key::Backspace, 0, 3);
    runner.Step();
    EXPECT_LT(text->Scroll(), atEnd);
    Key(Key::A, kModControl);
    Type("Short");
    runner.Step();
    EXPECT_EQ(text->Scroll(), 0.0f) << "a line that fits does not scroll";
    field->SetText(line);
    Key(Key::Return);
    runner.Step();
    EXPECT_EQ(text->Scroll(), 0.0f) << "after the edit the line shows from its start";
    // The line is cut at the field's edges: nothing of it is drawn on the canvas right of the field.
    const Image f = Frame();
    for (int y = 0; y < kH; ++y)
        for (int x = 192; x < kW; ++x)
            ASSERT_LT(f.At(x, y).r, 128) << x << "," << y;
}

TEST_F(TextFieldTest, TheCaretAndTheSelectionAreDrawn) {
    Type("ab");
    Key(Key::Left, kModShift);
    runner.Step();
    ASSERT_TRUE(text->EditMarks().has_value());
    EXPECT_EQ(text->EditMarks()->selectionBegin, 1u);
    EXPECT_EQ(text->EditMarks()->selectionEnd, 2u);
    // The selection's highlight: bluish pixels inside the field's text, none on the black outside it.
    const Image f = Frame();
    int highlighted = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba8 p = f.At(x, y);
            if (p.b > 80 && p.b > p.r + 40)
                ++highlighted;
        }
    EXPECT_GT(highlighted, 30);
    Key(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(text->EditMarks().has_value()) << "no caret or selection once the edit ends";
}

}  // namespace
}  // namespace Korvane::Engine
