#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string_view>
#include <vector>

#include "engine/text/Bidi.h"
#include "engine/text/RichText.h"
#include "engine/text/TextRenderer.h"

namespace Korvane::Engine {
namespace {

TEST(RichTextTest, TagsBecomeRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Color w = Color::White(), red = Color::Red();
    const Case cases[] = {
        {"plain", {{"plain", w, 20, false}}},
        {"a <color=#ff0000>b</color> c", {{"a ", w, 20, false}, {"b", red, 20, false}, {" c", w, 20, false}}},
        {"<size=40>big</size>", {{"big", w, 40, false}}},
        {"<b>x</b>y", {{"x", w, 20, true}, {"y", w, 20, false}}},
        {"<color=red><size=30>n</size></color>", {{"n", red, 30, false}}},
        {"<color=#zz>bad</color>", {{"<color=#zz>bad</color>", w, 20, false}}},
        {"</color>stray", {{"</color>stray", w, 20, false}}},
        {"<size=99999>x", {{"<size=99999>x", w, 20, false}}},
        // Percentages are of the base size, also when nested; a second one replaces the look, it
        // does not compound.
        {"<size=70%>x<size=100%>200", {{"x", w, 14, false}, {"200", w, 20, false}}},
        {"<size=40><size=50%>h</size>i</size>", {{"h", w, 10, false}, {"i", w, 40, false}}},
        {"<size=150%>up</size>", {{"up", w, 30, false}}},
        {"<size=1%>.", {{".", w, 1, false}}},
        {"<size=%>a", {{"<size=%>a", w, 20, false}}},
        {"<size=0%>a", {{"<size=0%>a", w, 20, false}}},
        {"<size=-5%>a", {{"<size=-5%>a", w, 20, false}}},
        {"<size=70%%>a", {{"<size=70%%>a", w, 20, false}}},
        {"<size=5000%>a", {{"<size=5000%>a", w, 20, false}}},
        {"open <", {{"open <", w, 20, false}}},
        {"<sprite name=\"Coin\">250", {{"Coin ", Color::Hex(0xf2c94cff), 20, true}, {"250", w, 20, false}}},
        {"<sprite name=\"\">1", {{"<sprite name=\"\">1", w, 20, false}}},
        {"10 <sprite name=Coin>", {{"10 ", w, 20, false}, {"Coin ", Color::Hex(0xf2c94cff), 20, true}}},
        {"<sprite name=>1", {{"<sprite name=>1", w, 20, false}}},
        {"<sprite name=\"Coin>1", {{"<sprite name=\"Coin>1", w, 20, false}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRichText(c.text, w, 20), c.runs) << c.text;
    EXPECT_EQ(ParseRichText("<b>x</b>", w, 20, false), (std::vector<TextRun>{{"<b>x</b>", w, 20, false}}));
}

TEST(RichTextTest, ColourForms) {
    Color c;
    ASSERT_TRUE(ParseColor("#00ff0080", c));
    EXPECT_FLOAT_EQ(c.g, 1);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    ASSERT_TRUE(ParseColor("#f00", c));
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FALSE(ParseColor("#12345", c));
    EXPECT_FALSE(ParseColor("chartreuse", c));
}

class TextRendererTest : public ::testing::Test {
protected:
    FontLibrary fonts;
    TextRenderer text{fonts};

    static RectI InkBounds(const Image& img, int minAlpha = 128) {
        int x0 = img.Width(), y0 = img.Height(), x1 = -1, y1 = -1;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (img.At(x, y).a >= minAlpha) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 < 0 ? RectI{} : RectI{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
};

TEST_F(TextRendererTest, FontsLoadFromTheSystemDirectory) {
    ASSERT_NE(fonts.Get("DejaVuSans", 20), nullptr) << fonts.LastError();
    EXPECT_NE(fonts.Get("DejaVuSans", 20, true), nullptr);
    EXPECT_EQ(fonts.Get("../etc/passwd", 20), nullptr);
    EXPECT_EQ(fonts.Get("NoSuchFamily", 20), nullptr);
}

TEST_F(TextRendererTest, AlignmentPlacesTheInk) {
    TextStyle style;
    style.size = 20;
    style.alignment = TextAlignment::MiddleLeft;
    RectI left = InkBounds(text.Render("Hello", style, 200, 60));
    style.alignment = TextAlignment::MiddleRight;
    RectI right = InkBounds(text.Render("Hello", style, 200, 60));
    style.alignment = TextAlignment::LowerCenter;
    RectI low = InkBounds(text.Render("Hello", style, 200, 60));
    ASSERT_FALSE(left.Empty());
    EXPECT_LT(left.x, 5);
    EXPECT_GT(right.x + right.w, 195);
    EXPECT_NEAR(low.x + low.w / 2, 100, 4);
    EXPECT_GT(low.y, left.y);
}

TEST_F(TextRendererTest, WrapsAtTheBoxWidthAndColoursRuns) {
    TextStyle style;
    style.size = 16;
    Vec2 oneLine = text.Measure("alpha beta gamma", style);
    Vec2 wrapped = text.Measure("alpha beta gamma", style, 70);
    EXPECT_LE(wrapped.x, 70);
    EXPECT_GT(wrapped.y, oneLine.y * 2);
    Image img = text.Render("<color=#ff0000>RRRR</color><color=#0000ff>BBBB</color>", style);
    int reds = 0, blues = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Rgba8 p = img.At(x, y);
            if (p.a < 200)
                continue;
            if (x < img.Width() / 2)
                reds += p.r == 255 && p.b == 0;
            else
                blues += p.b == 255 && p.r == 0;
        }
    EXPECT_GT(reds, 20);
    EXPECT_GT(blues, 20);
}

TEST_F(TextRendererTest, RightToLeftLaysOutFromTheRight) {
    TextStyle style;
    style.size = 20;
    style.rightToLeft = true;
    style.alignment = TextAlignment::UpperRight;
    // Arabic "salam": shaped by HarfBuzz where SDL2_ttf has it, drawn in any case.
    Image img = text.Render("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", style, 200, 40);
    RectI ink = InkBounds(img, 64);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GT(ink.x + ink.w, 190);
}

// Hebrew "shalom" (4 letters, 8 bytes) and Arabic "al-adad" ("the number", 5 letters, 10 bytes).
const std::string kShalom = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";
const std::string kAdad = "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xaf\xd8\xaf";

// The runs of a line in visual order, as the texts they hold ("<" marks a right-to-left run).
std::vector<std::string> Visual(const std::string& line, BaseDirection base) {
    std::vector<std::string> out;
    for (const BidiRun& r : VisualRuns(line, base))
        out.push_back((r.rightToLeft ? "<" : "") + line.substr(r.begin, r.end - r.begin));
    return out;
}

TEST(BidiTest, MixedLinesAreOrderedByTheBidirectionalAlgorithm) {
    using V = std::vector<std::string>;
    struct Case {
        std::string line;
        BaseDirection base;
        V visual;
    };
    const Case cases[] = {
        {"plain Latin", BaseDirection::Auto, {"plain Latin"}},
        {kShalom, BaseDirection::LeftToRight, {"<" + kShalom}},
        // Digits after Hebrew in a left-to-right line read left to right, to the left of the Hebrew.
        {"abc " + kShalom + " 123 def",
         BaseDirection::LeftToRight,
         {"abc ", "123", "< ", "<" + kShalom, " def"}},
        // A right-to-left paragraph: the number stays "42", to the left of the Arabic word.
        {kAdad + " 42", BaseDirection::RightToLeft, {"42", "< ", "<" + kAdad}},
        // From the first strong character: Arabic makes the paragraph right to left; the Latin name
        // inside keeps its own order.
        {kAdad + " Sea Wolf", BaseDirection::Auto, {"Sea Wolf", "< ", "<" + kAdad}},
        {"Sea Wolf " + kAdad, BaseDirection::Auto, {"Sea Wolf ", "<" + kAdad}},
        {"", BaseDirection::Auto, {}},
    };
    for (const Case& c : cases) {
        V got = Visual(c.line, c.base);
        // Adjacent right-to-left pieces of one level may come as one run or several; join them.
        V joined;
        for (const std::string& piece : got) {
            if (!joined.empty() && piece[0] == '<' && joined.back()[0] == '<')
                joined.back() = "<" + piece.substr(1) + joined.back().substr(1);
            else
                joined.push_back(piece);
        }
        V want;
        for (const std::string& piece : c.visual) {
            if (!want.empty() && piece[0] == '<' && want.back()[0] == '<')
                want.back() = "<" + piece.substr(1) + want.back().substr(1);
            else
                want.push_back(piece);
        }
        EXPECT_EQ(joined, want) << c.line;
    }
}

TEST(BidiTest, IllFormedBytesNeitherCrashNorGetLost) {
    const std::string line = "a\xff\xc3" + kShalom + "\xe2\x82";
    size_t covered = 0;
    for (const BidiRun& r : VisualRuns(line, BaseDirection::Auto)) {
        EXPECT_LT(r.begin, r.end);
        covered += r.end - r.begin;
    }
    EXPECT_EQ(covered, line.size());
}

TEST_F(TextRendererTest, AMixedLineDrawsItsLatinWhereTheAlgorithmPutsIt) {
    TextStyle style;
    style.size = 20;
    style.color = Color::White();
    // Hebrew first: a right-to-left paragraph, so "abc" stands at the left, the Hebrew at the right.
    const Image alone = text.Render("abc", style);
    const Image mixed = text.Render(kShalom + " abc", style);
    ASSERT_GT(mixed.Width(), alone.Width() + 10);
    int differing = 0;
    for (int y = 0; y < alone.Height(); ++y)
        for (int x = 0; x < alone.Width(); ++x)
            differing += std::abs(alone.At(x, y).a - mixed.At(x, y).a) > 8;
    EXPECT_EQ(differing, 0) << "the mixed line begins with the Latin word, drawn as alone";
    // And the caret places: after the Hebrew word (byte 8) is at the left of its glyphs, between it
    // and the blank; the line's logical start is at its right edge.
    const std::vector<CaretStop> stops = text.CaretStops(kShalom + " abc", style, 0, 0);
    float start = -1, afterHebrew = -1, afterLatin = -1;
    for (const CaretStop& stop : stops) {
        if (stop.offset == 0)
            start = stop.x;
        if (stop.offset == 8)
            afterHebrew = stop.x;
        if (stop.offset == 12)
            afterLatin = stop.x;
    }
    EXPECT_NEAR(start, static_cast<float>(mixed.Width()), 1.0f);
    EXPECT_LT(afterHebrew, start);
    EXPECT_GT(afterHebrew, static_cast<float>(alone.Width()));
    EXPECT_NEAR(afterLatin, static_cast<float>(alone.Width()), 2.0f);
}

TEST_F(TextRendererTest, CharactersTheFontLacksComeFromAnInstalledFallback) {
    TTF_Font* dejaVu = fonts.Get("DejaVuSans", 20);
    ASSERT_NE(dejaVu, nullptr) << fonts.LastError();
    const char32_t ni = 0x4F60;  // a Chinese character
    ASSERT_FALSE(TTF_GlyphIsProvided32(dejaVu, ni));
    TTF_Font* other = fonts.Fallback(ni, 20);
    ASSERT_NE(other, nullptr) << "no installed face has the character (fonts-wqy-microhei)";
    EXPECT_TRUE(TTF_GlyphIsProvided32(other, ni));
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(other, "\xe4\xbd\xa0\xe5\xa5\xbd", &w, &h), 0);
    TextStyle style;
    style.size = 20;
    EXPECT_NEAR(text.Measure("\xe4\xbd\xa0\xe5\xa5\xbd", style).x, static_cast<float>(w), 1.0f)
        << "laid out in the fallback face, not as the font's missing-glyph boxes";
    const Vec2 mixed = text.Measure("Sea \xe4\xbd\xa0\xe5\xa5\xbd", style);
    EXPECT_GT(mixed.x, static_cast<float>(w));
    EXPECT_EQ(fonts.Fallback(0x10FFFD, 20), nullptr) << "a private-use character no face has";
}

// Emoji come from an installed outline face (fonts-symbola), drawn at the text's size and colour;
// a presentation selector after one adds nothing; a character no face has is a box and one log line.
TEST_F(TextRendererTest, EmojiDrawFromTheEmojiFaceAndMissingCharactersAreReportedOnce) {
    std::vector<std::string> warnings;
    fonts.SetWarningSink([&](std::string_view line) { warnings.emplace_back(line); });
    TTF_Font* dejaVu = fonts.Get("DejaVuSans", 20);
    ASSERT_NE(dejaVu, nullptr) << fonts.LastError();
    // A ship and a whale (U+1F6A2, U+1F40B): DejaVu Sans has a few emoticons, not these.
    const std::string ship = "\xf0\x9f\x9a\xa2", whale = "\xf0\x9f\x90\x8b";
    ASSERT_FALSE(TTF_GlyphIsProvided32(dejaVu, 0x1F6A2));
    TTF_Font* emoji = fonts.Fallback(0x1F6A2, 20);
    ASSERT_NE(emoji, nullptr) << "no installed outline face has emoji (fonts-symbola)";
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(emoji, ship.c_str(), &w, &h), 0);
    EXPECT_LT(h, 40) << "drawn at the text's size, not at a bitmap face's fixed strike";

    TextStyle style;
    style.size = 20;
    style.color = {1, 0, 0, 1};
    const Image drawn = text.Render(ship, style);
    EXPECT_EQ(drawn.Width(), w);
    const RectI ink = InkBounds(drawn);
    EXPECT_GT(ink.w, w / 2) << "the emoji's pixels appear";
    EXPECT_GT(ink.h, h / 3);
    int inked = 0;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x)
            if (drawn.At(x, y).a >= 128) {
                ++inked;
                EXPECT_EQ(drawn.At(x, y).r, 255);
                EXPECT_EQ(drawn.At(x, y).g, 0);
            }
    // The missing-glyph box of the main font is a thin outline; the face's ship is drawn in full.
    const Image box = text.Render("\xf4\x8f\xbf\xbd", style);  // U+10FFFD, which no face has
    int boxInked = 0;
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x)
            boxInked += box.At(x, y).a >= 128;
    EXPECT_GT(boxInked, 0) << "a character no face has still shows, as a box";
    EXPECT_NE(inked, boxInked);
    EXPECT_NE(drawn.Width(), box.Width());

    // A heart with its emoji presentation selector is as wide as the heart alone, and a line of
    // text with emoji is the sum of its parts.
    EXPECT_NEAR(text.Measure("\xe2\x9d\xa4\xef\xb8\x8f", style).x, text.Measure("\xe2\x9d\xa4", style).x,
                1.0f);
    const float sea = text.Measure("Sea", style).x;
    EXPECT_NEAR(text.Measure("Sea" + ship + whale, style).x,
                sea + text.Measure(ship, style).x + text.Measure(whale, style).x, 2.0f);

    ASSERT_EQ(warnings.size(), 1u) << "one line for the missing character";
    EXPECT_NE(warnings[0].find("U+10FFFD"), std::string::npos) << warnings[0];
    text.Render("\xf4\x8f\xbf\xbd\xf4\x8f\xbf\xbd", style);
    style.richText = true;
    text.Render("<b>\xf4\x8f\xbf\xbd</b>", style);
    EXPECT_EQ(warnings.size(), 1u) << "reported once, in either weight";
}

}  // namespace
}  // namespace Korvane::Engine
