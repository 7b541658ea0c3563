#include "engine/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/text/RichText.h"

namespace Korvane::Engine {
namespace {

struct Piece {
    std::string text;
    size_t run = 0;
    bool space = false, newline = false;
    int width = 0;
};

struct Segment {
    std::string text;
    size_t run = 0;
    int width = 0;
};

struct Line {
    std::vector<Segment> segments;
    int width = 0, ascent = 0, height = 0;
};

struct Layout {
    std::vector<TextRun> runs;
    std::vector<TTF_Font*> fonts;
    std::vector<Line> lines;
    int width = 0, height = 0;
};

// Without HarfBuzz SDL2_ttf lays every run out left to right; reversing the characters keeps a
// right-to-left line in reading order (joining forms need HarfBuzz and are not made here).
std::string ReverseCharacters(const std::string& text) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        n = std::min(n, text.size() - i);
        chars.push_back(text.substr(i, n));
        i += n;
    }
    std::string out;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it)
        out += *it;
    return out;
}

void Configure(TTF_Font* font, bool rtl) {
    if (!font)
        return;
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, rtl ? "Arab" : "Latn");
}

int TextWidth(TTF_Font* font, const std::string& text) {
    if (!font || text.empty())
        return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

Layout MakeLayout(FontLibrary& fonts, const std::string& text, const TextStyle& style, int boxWidth) {
    Layout layout;
    layout.runs = ParseRichText(text, style.color, style.size, style.richText);
    for (const TextRun& run : layout.runs) {
        TTF_Font* font = fonts.Get(style.family, run.size, run.bold);
        Configure(font, style.rightToLeft);
        layout.fonts.push_back(font);
    }
    // Words, single spaces and line breaks, each with its run.
    std::vector<Piece> pieces;
    for (size_t r = 0; r < layout.runs.size(); ++r) {
        const std::string& s = layout.runs[r].text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                pieces.push_back({"", r, false, true, 0});
                ++i;
            } else if (s[i] == ' ') {
                pieces.push_back({" ", r, true, false, 0});
                ++i;
            } else {
                size_t j = i;
                while (j < s.size() && s[j] != ' ' && s[j] != '\n')
                    ++j;
                pieces.push_back({s.substr(i, j - i), r, false, false, 0});
                i = j;
            }
        }
    }
    for (Piece& p : pieces)
        p.width = TextWidth(layout.fonts[p.run], p.text);

    TTF_Font* baseFont = fonts.Get(style.family, style.size, false);
    const bool wrap = style.wrap && boxWidth > 0;
    Line line;
    auto finish = [&] {
        while (!line.segments.empty() && line.segments.back().text == " ") {
            line.width -= line.segments.back().width;
            line.segments.pop_back();
        }
        int ascent = 0, height = 0;
        for (const Segment& seg : line.segments) {
            TTF_Font* f = layout.fonts[seg.run];
            if (!f)
                continue;
            ascent = std::max(ascent, TTF_FontAscent(f));
            height = std::max(height, TTF_FontLineSkip(f));
        }
        if (height == 0 && baseFont) {
            ascent = TTF_FontAscent(baseFont);
            height = TTF_FontLineSkip(baseFont);
        }
        line.ascent = ascent;
        line.height = static_cast<int>(std::lround(height * style.lineSpacing));
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
        line = Line{};
    };
    for (const Piece& p : pieces) {
        if (p.newline) {
            finish();
            continue;
        }
        if (p.space && line.segments.empty() && !layout.lines.empty() && wrap)
            continue;  // no leading space after a wrap
        if (wrap && !p.space && !line.segments.empty() && line.width + p.width > boxWidth)
            finish();
        if (!line.segments.empty() && line.segments.back().run == p.run) {
            line.segments.back().text += p.text;
        } else {
            line.segments.push_back({p.text, p.run, 0});
        }
        line.width += p.width;
    }
    finish();
    // Segment widths as shaped together (kerning across words), and line widths from them.
    const bool reverse = style.rightToLeft && !fonts.HasHarfBuzz();
    for (Line& l : layout.lines) {
        l.width = 0;
        for (Segment& seg : l.segments) {
            if (reverse)
                seg.text = ReverseCharacters(seg.text);
            seg.width = TextWidth(layout.fonts[seg.run], seg.text);
            l.width += seg.width;
        }
        layout.width = std::max(layout.width, l.width);
    }
    layout.height = 0;
    for (const Line& l : layout.lines)
        layout.height += l.height;
    return layout;
}

void DrawSegment(Image& out, TTF_Font* font, const std::string& text, const Color& color, int x, int y) {
    if (!font || text.empty())
        return;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs)
        return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba)
        return;
    Image piece(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        const Rgba8* src =
            reinterpret_cast<const Rgba8*>(static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch);
        Rgba8* dst = piece.Row(row);
        for (int col = 0; col < rgba->w; ++col)
            dst[col] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                        static_cast<uint8_t>(src[col].a * std::clamp(color.a, 0.0f, 1.0f) + 0.5f)};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out.Composite(piece, x, y);
}

}  // namespace

Vec2 TextRenderer::Measure(const std::string& text, const TextStyle& style, int boxWidth) {
    Layout layout = MakeLayout(fonts_, text, style, boxWidth);
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

Image TextRenderer::Render(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight) {
    Layout layout = MakeLayout(fonts_, text, style, boxWidth);
    int w = boxWidth > 0 ? boxWidth : std::max(1, layout.width);
    int h = boxHeight > 0 ? boxHeight : std::max(1, layout.height);
    Image out(w, h);
    int column = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;
    int y = row == 0 ? 0 : row == 1 ? (h - layout.height) / 2 : h - layout.height;
    for (const Line& line : layout.lines) {
        int x = column == 0 ? 0 : column == 1 ? (w - line.width) / 2 : w - line.width;
        if (style.rightToLeft) {
            int cursor = x + line.width;
            for (const Segment& seg : line.segments) {
                cursor -= seg.width;
                TTF_Font* f = layout.fonts[seg.run];
                if (f)
                    DrawSegment(out, f, seg.text, layout.runs[seg.run].color, cursor,
                                y + line.ascent - TTF_FontAscent(f));
            }
        } else {
            for (const Segment& seg : line.segments) {
                TTF_Font* f = layout.fonts[seg.run];
                if (f)
                    DrawSegment(out, f, seg.text, layout.runs[seg.run].color, x,
                                y + line.ascent - TTF_FontAscent(f));
                x += seg.width;
            }
        }
        y += line.height;
    }
    return out;
}

}  // namespace Korvane::Engine
