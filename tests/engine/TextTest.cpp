#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Korvane::Engine
