#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace Korvane::Engine {

enum class BaseDirection {
    LeftToRight,
    RightToLeft,
    Auto  // from the first strong character, left to right when there is none
};

// A directional run of one line: bytes [begin, end) of the line's UTF-8 text, all at one embedding
// level. Right-to-left runs are shaped right to left and their characters read from the right.
struct BidiRun {
    size_t begin = 0, end = 0;
    bool rightToLeft = false;
    bool operator==(const BidiRun&) const = default;
};

// The runs of a line in visual order, left to right (the Unicode bidirectional algorithm through
// fribidi: levels with bracket pairs, then the line's runs reversed from the highest level down).
std::vector<BidiRun> VisualRuns(std::string_view line, BaseDirection base);

// The OpenType script tag HarfBuzz needs to shape a run ("Arab", "Hebr", ...; "Zyyy" for the rest).
const char* ScriptTag(std::string_view run);

}  // namespace Korvane::Engine
