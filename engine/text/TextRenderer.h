#pragma once
#include <string>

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
    bool rightToLeft = false;  // shapes runs right to left and lays the line out from the right
    float lineSpacing = 1;

    bool operator==(const TextStyle&) const = default;
};

// Lays text out (rich-text runs, word wrap, alignment, right-to-left) and rasterises it with SDL2_ttf.
class TextRenderer {
public:
    explicit TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

    // An image of boxWidth x boxHeight with the text aligned inside it; with a box width of 0 or less the
    // image has the text's natural size and nothing wraps.
    Image Render(const std::string& text, const TextStyle& style, int boxWidth = 0, int boxHeight = 0);
    // The size the text takes (wrapped at boxWidth when above 0).
    Vec2 Measure(const std::string& text, const TextStyle& style, int boxWidth = 0);

private:
    FontLibrary& fonts_;
};

}  // namespace Korvane::Engine
