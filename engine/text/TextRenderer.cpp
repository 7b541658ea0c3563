/*
 * Lays text out into lines of glyph pieces and draws them into an image, together with selection,
 * composition underline and caret. MakeLayout cuts the rich-text runs into words, spaces and
 * breaks, measures them and fills lines up to the box width; each closed line goes through
 * Shaper::Order, which puts it in visual order and splits it where the font changes. Place then
 * turns the alignment into a start point per line. Rendering and caret lookup each rebuild this
 * layout, so their positions agree only for the same text, style and box.
 */
#include "engine/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/text/Bidi.h"
#include "engine/text/Graphemes.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8Text.h"

namespace Korvane::Engine {
namespace {

// A word, a single space or a line break of one rich-text run; `offset` is its first byte in the
// text as shown (the runs' texts one after another).
struct Piece {
    std::string text;
    size_t run = 0, offset = 0;
    bool space = false, newline = false;
    int width = 0;
};

// Logical text of one run on a line.
struct Segment {
    std::string text;
    size_t run = 0, offset = 0;
};

// Text drawn in one go, in visual order: one run, one direction, one font.
struct Glyphs {
    std::string text;
    size_t run = 0, offset = 0;
    // With a null font the piece has no width and is not drawn.
    TTF_Font* font = nullptr;
    bool rightToLeft = false;
    const char* script = "Zyyy";
    int width = 0;
};

// Segments gather in logical order while the line fills; the glyphs are made from them in visual
// order when the line is closed.
struct Line {
    std::vector<Segment> segments;
    std::vector<Glyphs> glyphs;
    size_t begin = 0, end = 0;  // the line's bytes, line break excluded
    int width = 0, ascent = 0, height = 0;
};

// `fonts` runs parallel to `runs`: entry r is the font of run r.
struct Layout {
    std::vector<TextRun> runs;
    std::vector<TTF_Font*> fonts;
    std::vector<Line> lines;
    int width = 0, height = 0;
};

// Without HarfBuzz SDL2_ttf lays every run out left to right; reversing the characters keeps a
// right-to-left run in reading order (joining forms need HarfBuzz and are not made here).
std::string ReverseCharacters(const std::string& text) {
    std::string out;
    for (size_t end = text.size(); end > 0;) {
        const size_t start = Utf8Text::Previous(text, end);
        out.append(text, start, end - start);
        end = start;
    }
    return out;
}

// Direction and script are settings of the font object, and several pieces can use one font, so
// they are set anew before each measurement and drawing.
void Configure(TTF_Font* font, bool rtl, const char* script) {
    if (!font)
        return;
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script);
}

// Invisible characters that shape the one before them (an emoji's presentation selector, the joiner
// of an emoji sequence, a flag's tag characters): drawn in that character's font, so a face that
// lacks them hides them rather than splitting the run or drawing a box of the main font.
bool Joins(char32_t c) {
    return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0020 && c <= 0xE007F);
}

// Text that cannot be measured counts as 0 wide, so layout goes on without it.
int TextWidth(TTF_Font* font, const std::string& text) {
    if (!font || text.empty())
        return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

// Chooses fonts, measures and orders text for one layout. It keeps references, so the library,
// style and layout must outlive it. Only the layout's runs and fonts are read, which lets
// MakeLayout use a shaper while it is still adding lines, provided those two are filled first.
class Shaper {
public:
    Shaper(FontLibrary& fonts, const TextStyle& style, const Layout& layout)
        : fonts_(fonts), style_(style), layout_(layout) {}

    // The font that draws a character of a run: the run's own, or a fallback that has the character.
    TTF_Font* FontFor(size_t run, char32_t c) const {
        TTF_Font* primary = layout_.fonts[run];
        // ASCII, the replacement character and the joiners stay with the run's font even if it
        // lacks them, and a run without a font gets no fallback.
        if (!primary || c < 0x80 || c == 0xFFFD || Joins(c) || TTF_GlyphIsProvided32(primary, c))
            return primary;
        TTF_Font* other = fonts_.Fallback(c, layout_.runs[run].size, layout_.runs[run].bold);
        return other ? other : primary;
    }

    // Splits logical text of one run where the drawing font changes; appended in logical order.
    void Split(const std::string& text, size_t run, size_t offset, bool rtl, std::vector<Glyphs>& out) const {
        for (size_t i = 0; i < text.size();) {
            TTF_Font* font = FontFor(run, Utf8Text::DecodeAt(text, i).value);
            size_t j = i;
            while (j < text.size()) {
                const char32_t c = Utf8Text::DecodeAt(text, j).value;
                if (!Joins(c) && FontFor(run, c) != font)
                    break;
                j = Utf8Text::Next(text, j);
            }
            Glyphs g;
            g.text = text.substr(i, j - i);
            g.run = run;
            // Keeps the offset relative to the whole shown text: a part starting at byte 3 of text
            // at offset 10 has offset 13.
            g.offset = offset + i;
            g.font = font;
            g.rightToLeft = rtl;
            g.script = ScriptTag(g.text);
            out.push_back(std::move(g));
            i = j;
        }
    }

    // Must configure the font and reverse the text under the same conditions as DrawGlyphs;
    // otherwise the measured width would not fit what is drawn and the pieces after it would be
    // misplaced.
    int Width(const Glyphs& g) const {
        Configure(g.font, g.rightToLeft, g.script);
        if (g.rightToLeft && !fonts_.HasHarfBuzz())
            return TextWidth(g.font, ReverseCharacters(g.text));
        return TextWidth(g.font, g.text);
    }

    // The width of a word as laid out left to right, fallback fonts included.
    int WordWidth(const std::string& text, size_t run) const {
        std::vector<Glyphs> parts;
        // The direction is not known before the line is put together, so this width serves only to
        // decide where lines break.
        Split(text, run, 0, false, parts);
        int w = 0;
        for (const Glyphs& g : parts)
            w += Width(g);
        return w;
    }

    // Orders a line's segments visually and shapes each piece.
    void Order(Line& line) const {
        std::string text;
        std::vector<size_t> starts;
        for (const Segment& s : line.segments) {
            starts.push_back(text.size());
            text += s.text;
        }
        const BaseDirection base = style_.rightToLeft ? BaseDirection::RightToLeft : BaseDirection::Auto;
        for (const BidiRun& b : VisualRuns(text, base)) {
            std::vector<Glyphs> parts;
            // A bidi run can cross segments, so it is cut at their borders. With segments "abc"
            // and "def" and a run over bytes 1 to 5, the starts are 0 and 3 and the cuts are "bc"
            // and "de".
            for (size_t k = 0; k < line.segments.size(); ++k) {
                const size_t s0 = starts[k], s1 = s0 + line.segments[k].text.size();
                const size_t from = std::max(s0, b.begin), to = std::min(s1, b.end);
                if (from >= to)
                    continue;
                Split(text.substr(from, to - from), line.segments[k].run,
                      line.segments[k].offset + (from - s0), b.rightToLeft, parts);
            }
            // Split returns logical order, but the first piece of a right-to-left run stands
            // furthest right. Only the order of the pieces is turned here, not their text.
            if (b.rightToLeft)
                std::reverse(parts.begin(), parts.end());
            for (Glyphs& g : parts) {
                g.width = Width(g);
                line.glyphs.push_back(std::move(g));
            }
        }
        // Summed from the final pieces and not from the word widths, because a piece can hold
        // several words and spaces measured as one string.
        line.width = 0;
        for (const Glyphs& g : line.glyphs)
            line.width += g.width;
    }

    // The x of a character boundary inside a piece, from the piece's left edge.
    int XInside(const Glyphs& g, size_t localOffset) const {
        // In a right-to-left piece byte 0 is at the right edge, and x falls as the offset grows.
        if (localOffset == 0)
            return g.rightToLeft ? g.width : 0;
        if (localOffset >= g.text.size())
            return g.rightToLeft ? 0 : g.width;
        // The boundary lies where the text before it ends. In a piece 50 wide whose prefix
        // measures 20, x is 20 from left to right and 30 from right to left. The copy keeps font,
        // direction and script; the limit keeps a prefix that measures wider than the whole inside
        // the piece.
        Glyphs prefix = g;
        prefix.text = g.text.substr(0, localOffset);
        const int w = std::min(Width(prefix), g.width);
        return g.rightToLeft ? g.width - w : w;
    }

private:
    FontLibrary& fonts_;
    const TextStyle& style_;
    const Layout& layout_;
};

Layout MakeLayout(FontLibrary& fonts, const std::string& text, const TextStyle& style, int boxWidth) {
    Layout layout;
    layout.runs = ParseRichText(text, style.color, style.size, style.richText);
    for (const TextRun& run : layout.runs)
        layout.fonts.push_back(fonts.Get(style.family, run.size, run.bold));
    const Shaper shaper(fonts, style, layout);
    // Words, single spaces and line breaks, each with its run.
    std::vector<Piece> pieces;
    // The first byte of the current run in the shown text, that is, the length of the runs before
    // it.
    size_t offset = 0;
    for (size_t r = 0; r < layout.runs.size(); ++r) {
        const std::string& s = layout.runs[r].text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                pieces.push_back({"", r, offset + i, false, true, 0});
                ++i;
            } else if (s[i] == ' ') {
                pieces.push_back({" ", r, offset + i, true, false, 0});
                ++i;
            } else {
                size_t j = i;
                // Byte steps are enough here: space and newline bytes do not occur inside a
                // multi-byte UTF-8 character.
                while (j < s.size() && s[j] != ' ' && s[j] != '\n')
                    ++j;
                pieces.push_back({s.substr(i, j - i), r, offset + i, false, false, 0});
                i = j;
            }
        }
        offset += s.size();
    }
    // Line breaks hold empty text and so get width 0.
    for (Piece& p : pieces)
        p.width = shaper.WordWidth(p.text, p.run);

    TTF_Font* baseFont = fonts.Get(style.family, style.size, false);
    const bool wrap = style.wrap && boxWidth > 0;
    Line line;
    size_t lineStart = 0;
    // Closes the current line at byte `end` and starts a fresh one. Trailing spaces are cut from
    // the segments, so they do not push centred or right-aligned text aside, but they still lie
    // between `begin` and `end`, where Stops finds them.
    auto finish = [&](size_t end) {
        while (!line.segments.empty() && !line.segments.back().text.empty() &&
               line.segments.back().text.back() == ' ') {
            line.segments.back().text.pop_back();
            if (line.segments.back().text.empty())
                line.segments.pop_back();
        }
        line.begin = lineStart;
        line.end = end;
        shaper.Order(line);
        int ascent = 0, height = 0;
        for (const Glyphs& g : line.glyphs) {
            if (!g.font)
                continue;
            ascent = std::max(ascent, TTF_FontAscent(g.font));
            height = std::max(height, TTF_FontLineSkip(g.font));
        }
        // A line without glyphs, such as an empty one between two line breaks, takes its height
        // from the style's own font.
        if (height == 0 && baseFont) {
            ascent = TTF_FontAscent(baseFont);
            height = TTF_FontLineSkip(baseFont);
        }
        line.ascent = ascent;
        // Spacing scales the height but not the ascent, so the extra room goes below the text: a
        // 30-pixel line at 1.5 takes 45.
        line.height = static_cast<int>(std::lround(height * style.lineSpacing));
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
        // The move leaves the old numbers behind in `line`, so it is replaced as a whole.
        line = Line{};
    };
    int width = 0;
    for (const Piece& p : pieces) {
        if (p.newline) {
            finish(p.offset);
            // Skips the line break byte, which belongs to neither line.
            lineStart = p.offset + 1;
            width = 0;
            continue;
        }
        if (p.space && line.segments.empty() && !layout.lines.empty() && wrap) {
            lineStart = p.offset + 1;
            continue;  // no leading space after a wrap
        }
        // Only a word can open a new line; spaces may run past the edge and are trimmed later. In
        // a box of 100, a word of 30 after 80 used pixels wraps, as 110 is too wide. A word wider
        // than the box is not broken: it goes onto an empty line whole.
        if (wrap && !p.space && !line.segments.empty() && width + p.width > boxWidth) {
            finish(p.offset);
            // No byte is skipped here, so the offset of the wrapped word is both the end of one
            // line and the start of the next.
            lineStart = p.offset;
            width = 0;
        }
        // Neighbouring pieces of the same run are joined, so they are measured and drawn as one
        // string.
        if (!line.segments.empty() && line.segments.back().run == p.run &&
            line.segments.back().offset + line.segments.back().text.size() == p.offset) {
            line.segments.back().text += p.text;
        } else {
            line.segments.push_back({p.text, p.run, p.offset});
        }
        width += p.width;
    }
    // Runs even when there are no pieces, so empty text still has one line, with a height and a
    // caret place.
    finish(offset);
    layout.height = 0;
    for (const Line& l : layout.lines)
        layout.height += l.height;
    return layout;
}

void DrawGlyphs(Image& out, const Glyphs& g, bool haveHarfBuzz, const Color& color, int x, int y) {
    if (!g.font || g.text.empty())
        return;
    Configure(g.font, g.rightToLeft, g.script);
    const std::string text = g.rightToLeft && !haveHarfBuzz ? ReverseCharacters(g.text) : g.text;
    // Drawn in white because only the alpha is used, as coverage; the colour is put in below.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(g.font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs)
        return;
    // A fixed byte order lets the rows be read as Rgba8 pixels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba)
        return;
    Image piece(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // Rows are stepped by the surface's pitch, which can be larger than its width in bytes.
        const Rgba8* src =
            reinterpret_cast<const Rgba8*>(static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch);
        Rgba8* dst = piece.Row(row);
        // The colour's alpha scales the coverage: 200 at an alpha of 0.5 gives 100.
        for (int col = 0; col < rgba->w; ++col)
            dst[col] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                        static_cast<uint8_t>(src[col].a * std::clamp(color.a, 0.0f, 1.0f) + 0.5f)};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out.Composite(piece, x, y);
}

void FillRect(Image& out, int x0, int y0, int x1, int y1, const Color& color) {
    // The x ends may come in either order; with y ends in the wrong order nothing is drawn.
    if (x1 < x0)
        std::swap(x0, x1);
    // Clips to the image before the block is made, so a span from -5 to 10 fills only 0 to 10.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, out.Width()), y1 = std::min(y1, out.Height());
    if (x0 >= x1 || y0 >= y1)
        return;
    Image block(x1 - x0, y1 - y0);
    const Rgba8 px{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (int row = 0; row < block.Height(); ++row)
        std::fill(block.Row(row), block.Row(row) + block.Width(), px);
    out.Composite(block, x0, y0);
}

// Where each line starts in an image of w x h.
struct Placed {
    int x = 0, y = 0;
};

std::vector<Placed> Place(const Layout& layout, const TextStyle& style, int w, int h) {
    // Relies on the enum listing three columns for each row: LowerCenter is 7, giving column 1 and
    // row 2.
    const int column = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;
    int y = row == 0 ? 0 : row == 1 ? (h - layout.height) / 2 : h - layout.height;
    std::vector<Placed> out;
    for (const Line& line : layout.lines) {
        // A line wider than the image starts left of it unless left-aligned: 120 in 100 starts at
        // -10 when centred and at -20 when right-aligned.
        out.push_back({column == 0 ? 0 : column == 1 ? (w - line.width) / 2 : w - line.width, y});
        y += line.height;
    }
    return out;
}

// The x range [a, b) of the bytes [from, to) within a piece, from the piece's left edge; false when
// they do not meet.
bool SpanInside(const Shaper& shaper, const Glyphs& g, size_t from, size_t to, int& a, int& b) {
    const size_t begin = std::max(from, g.offset), end = std::min(to, g.offset + g.text.size());
    if (begin >= end)
        return false;
    a = shaper.XInside(g, begin - g.offset);
    b = shaper.XInside(g, end - g.offset);
    // In a right-to-left piece the later byte lies further left, so the ends come out reversed.
    if (a > b)
        std::swap(a, b);
    return true;
}

// Lists the stops line by line, sorted by offset within each line. `placed` needs one entry per
// line of the layout, and any shift in it carries over to the stops.
std::vector<CaretStop> Stops(const Shaper& shaper, const Layout& layout, const std::vector<Placed>& placed) {
    std::vector<CaretStop> stops;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const Line& line = layout.lines[l];
        const float top = static_cast<float>(placed[l].y), height = static_cast<float>(line.height);
        std::vector<CaretStop> here;
        // The first stop for an offset wins. Where pieces of different direction meet, one offset
        // can have two x places, and the one from the piece further left is kept.
        auto add = [&](size_t offset, float x) {
            for (const CaretStop& s : here)
                if (s.offset == offset)
                    return;
            here.push_back({offset, x, top, height});
        };
        int x = placed[l].x;
        for (const Glyphs& g : line.glyphs) {
            // At the end of the text k moves to size + 1, which ends the loop after the closing
            // boundary has been added.
            for (size_t k = 0; k <= g.text.size(); k = k < g.text.size() ? Graphemes::Next(g.text, k) : k + 1)
                add(g.offset + k, static_cast<float>(x + shaper.XInside(g, k)));
            x += g.width;
        }
        // The line's ends (trailing blanks dropped at a wrap sit at its end), and an empty line.
        const bool rtl =
            !line.glyphs.empty() ? line.glyphs.front().rightToLeft && line.glyphs.back().rightToLeft : false;
        // Adds nothing if the glyphs already gave a stop for the first byte. A line counts as
        // right to left only when both its outermost pieces are, and then it starts at its right
        // edge.
        add(line.begin, static_cast<float>(rtl ? placed[l].x + line.width : placed[l].x));
        size_t covered = line.begin;
        for (const Glyphs& g : line.glyphs)
            covered = std::max(covered, g.offset + g.text.size());
        // For "abc" followed by two trimmed blanks, `covered` is 3 and the line ends at 5, so
        // bytes 4 and 5 get stops at the line's end; 3 has one already.
        for (size_t k = covered; k <= line.end; ++k)  // blanks, one byte each
            add(k, static_cast<float>(rtl ? placed[l].x : placed[l].x + line.width));
        // The pieces were walked in visual order, so their offsets need not rise.
        std::sort(here.begin(), here.end(),
                  [](const CaretStop& a, const CaretStop& b) { return a.offset < b.offset; });
        stops.insert(stops.end(), here.begin(), here.end());
    }
    return stops;
}

}  // namespace

Vec2 TextRenderer::Measure(const std::string& text, const TextStyle& style, int boxWidth) {
    Layout layout = MakeLayout(fonts_, text, style, boxWidth);
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

Image TextRenderer::Render(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight,
                           const TextEditMarks* marks) {
    Layout layout = MakeLayout(fonts_, text, style, boxWidth);
    const Shaper shaper(fonts_, style, layout);
    // At least one pixel each way, so empty text still gives an image.
    int w = boxWidth > 0 ? boxWidth : std::max(1, layout.width);
    int h = boxHeight > 0 ? boxHeight : std::max(1, layout.height);
    Image out(w, h);
    std::vector<Placed> placed = Place(layout, style, w, h);
    // Moving the placed lines shifts glyphs, marks and caret together. CaretStops and OffsetAt
    // take no marks, so their positions are without the scroll.
    if (marks)
        for (Placed& p : placed)
            p.x -= marks->scroll;
    const bool selection = marks && marks->selectionBegin < marks->selectionEnd;
    const bool composition = marks && marks->compositionBegin < marks->compositionEnd;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const Line& line = layout.lines[l];
        int x = placed[l].x;
        const int y = placed[l].y;
        for (const Glyphs& g : line.glyphs) {
            int a = 0, b = 0;
            // Filled before the piece is drawn, so the selection lies behind its glyphs.
            if (selection && SpanInside(shaper, g, marks->selectionBegin, marks->selectionEnd, a, b))
                FillRect(out, x + a, y, x + b, y + line.height, marks->selectionColor);
            // Each piece is lowered by the difference between the line's ascent and its own, so
            // mixed sizes share a baseline: with ascents of 30 and 20 it starts 10 below the
            // line's top.
            if (g.font)
                DrawGlyphs(out, g, fonts_.HasHarfBuzz(), layout.runs[g.run].color, x,
                           y + line.ascent - TTF_FontAscent(g.font));
            if (composition && SpanInside(shaper, g, marks->compositionBegin, marks->compositionEnd, a, b)) {
                // A 48-pixel line gets a bar 3 pixels thick, from 42 to 45 below its top.
                const int thickness = std::max(1, line.height / 16);
                FillRect(out, x + a, y + line.height - 2 * thickness, x + b, y + line.height - thickness,
                         layout.runs[g.run].color);
            }
            x += g.width;
        }
    }
    if (marks && marks->caret != TextEditMarks::kNone) {
        const std::vector<CaretStop> stops = Stops(shaper, layout, placed);
        for (const CaretStop& s : stops) {
            // At a wrap one offset has a stop on both lines; the first match, at the end of the
            // upper line, is the one drawn.
            if (s.offset != marks->caret)
                continue;
            const int thickness = std::max(1, static_cast<int>(std::lround(s.height / 14)));
            // Keeps the caret inside the image: at the right edge of a width of 100, a caret 2
            // thick is drawn from 98.
            const int cx = std::clamp(static_cast<int>(std::lround(s.x)), 0, std::max(0, w - thickness));
            FillRect(out, cx, static_cast<int>(s.top), cx + thickness, static_cast<int>(s.top + s.height),
                     marks->caretColor);
            break;
        }
    }
    return out;
}

std::vector<CaretStop> TextRenderer::CaretStops(const std::string& text, const TextStyle& style, int boxWidth,
                                                int boxHeight) {
    Layout layout = MakeLayout(fonts_, text, style, boxWidth);
    const Shaper shaper(fonts_, style, layout);
    // The size must be worked out as in Render, or aligned text would have its stops elsewhere
    // than its glyphs.
    const int w = boxWidth > 0 ? boxWidth : std::max(1, layout.width);
    const int h = boxHeight > 0 ? boxHeight : std::max(1, layout.height);
    return Stops(shaper, layout, Place(layout, style, w, h));
}

size_t TextRenderer::OffsetAt(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight,
                              Vec2 point) {
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (const CaretStop& s : CaretStops(text, style, boxWidth, boxHeight)) {
        // The nearest line first, then the nearest place on it.
        const float dy = point.y < s.top              ? s.top - point.y
                         : point.y > s.top + s.height ? point.y - s.top - s.height
                                                      : 0;
        // One pixel of vertical distance weighs as much as 10000 across, so the line decides
        // first. On a tie the earlier stop stays.
        const float distance = dy * 10000.0f + std::fabs(point.x - s.x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = s.offset;
        }
    }
    return best;
}

}  // namespace Korvane::Engine
