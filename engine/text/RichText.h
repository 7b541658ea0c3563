#pragma once
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace Korvane::Engine {

// A run of text with one look, cut from rich text.
struct TextRun {
    std::string text;
    Color color;
    int size = 0;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// Parses the rich-text tags <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N>, <size=P%> (a
// share of baseSize), <b> and their closing tags into runs. Unknown or malformed tags stay as literal text;
// tags nest, and a closing tag without its opening one is literal too.
std::vector<TextRun> ParseRichText(const std::string& text, Color baseColor, int baseSize,
                                   bool richText = true);

// A colour from "#RGB", "#RRGGBB", "#RRGGBBAA" or a few names; false when not understood.
bool ParseColor(const std::string& text, Color& out);

}  // namespace Korvane::Engine
