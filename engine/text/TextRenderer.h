#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Geometry.h"
#include "engine/render/Image.h"
#include "engine/text/FontLibrary.h"

namespace Korvane::Engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    std::string family = FontLibrary::kDefaultFamily;
    int size = 24;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool richText = true;
    bool wrap = true;
    // The paragraph direction: right to left, or from the text's first strong character. Lines are
    // ordered by the bidirectional algorithm either way.
    bool rightToLeft = false;
    float lineSpacing = 1;

    bool operator==(const TextStyle&) const = default;
};

// What an edited text shows over its glyphs. Offsets are bytes of the text as shown (plain text).
struct TextEditMarks {
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t caret = kNone;  // a caret before this byte
    size_t selectionBegin = 0, selectionEnd = 0;
    size_t compositionBegin = 0, compositionEnd = 0;  // underlined (an input method's unfinished text)
    Color caretColor = Color::White();
    Color selectionColor{0.3f, 0.55f, 1.0f, 0.45f};
    // A line longer than its box scrolls to keep this byte's caret place in view (kNone: it does not
    // scroll); the label keeps the caret in view even while its blink hides it.
    size_t keepInView = kNone;
    // How many pixels the text is drawn to the left of its place (the label sets it from keepInView).
    int scroll = 0;

    bool operator==(const TextEditMarks&) const = default;
};

// A place a caret can stand: before byte `offset`, at x on the line from top to top + height (image
// pixels of a render with the same text, style and box).
struct CaretStop {
    size_t offset = 0;
    float x = 0, top = 0, height = 0;
};

// Lays text out (rich-text runs, word wrap, alignment, bidirectional order) and rasterises it with
// SDL2_ttf; characters the style's font lacks come from a fallback font.
class TextRenderer {
public:
    explicit TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

    // An image of boxWidth x boxHeight with the text aligned inside it; with a box width of 0 or less the
    // image has the text's natural size and nothing wraps.
    Image Render(const std::string& text, const TextStyle& style, int boxWidth = 0, int boxHeight = 0,
                 const TextEditMarks* marks = nullptr);
    // The size the text takes (wrapped at boxWidth when above 0).
    Vec2 Measure(const std::string& text, const TextStyle& style, int boxWidth = 0);
    // Every caret place of the laid-out text, one per boundary of user-perceived characters (grapheme
    // clusters; an empty text has one).
    std::vector<CaretStop> CaretStops(const std::string& text, const TextStyle& style, int boxWidth,
                                      int boxHeight);
    // The caret place nearest to a point of the rendered image.
    size_t OffsetAt(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight, Vec2 point);

private:
    FontLibrary& fonts_;
};

}  // namespace Korvane::Engine
