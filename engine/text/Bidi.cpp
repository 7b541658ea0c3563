/*
 * Splits a line of UTF-8 into directional runs in display order and picks a script tag for
 * shaping. VisualRuns decodes the bytes to code points for fribidi, gets a level for each, joins
 * neighbours of equal level and reorders the joined runs. Levels are indexed by character but runs
 * by byte, so the starts table links the two. ScriptTag works on the text alone and needs no
 * earlier call.
 */
#include "engine/text/Bidi.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/text/Utf8Text.h"

namespace Korvane::Engine {

std::vector<BidiRun> VisualRuns(std::string_view line, BaseDirection base) {
    std::vector<FriBidiChar> chars;
    std::vector<size_t> starts;  // the byte offset of each character
    for (size_t i = 0; i < line.size();) {
        const Utf8Text::CodePoint cp = Utf8Text::DecodeAt(line, i);
        chars.push_back(cp.value);
        starts.push_back(i);
        i += cp.length;
    }
    std::vector<BidiRun> runs;
    if (chars.empty())
        return runs;
    const auto n = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    // Passed by address: fribidi replaces the automatic choice with the direction it resolved,
    // which the trailing white space step reads afterwards.
    FriBidiParType direction = base == BaseDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                               : base == BaseDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                    : FRIBIDI_PAR_ON;
    // Zero means failure; the whole line then becomes one run, right to left only if the caller
    // asked for that explicitly.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
        return {{0, line.size(), base == BaseDirection::RightToLeft}};
    // Rule L1: trailing white space takes the paragraph's level.
    const FriBidiLevel paragraph = FRIBIDI_IS_RTL(direction) ? 1 : 0;
    // Walks back from the end and stops at the first other character, so spaces between words keep
    // their levels.
    for (size_t k = chars.size(); k-- > 0;) {
        if (!FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[k]))
            break;
        levels[k] = paragraph;
    }
    // The level travels with its run because reordering needs the number, while BidiRun holds only
    // the direction.
    struct LevelRun {
        BidiRun run;
        FriBidiLevel level;
    };
    std::vector<LevelRun> logical;
    for (size_t k = 0; k < chars.size(); ++k) {
        // Ending each character where the next starts leaves no gaps between runs, even with
        // multi-byte characters.
        const size_t end = k + 1 < chars.size() ? starts[k + 1] : line.size();
        if (!logical.empty() && logical.back().level == levels[k]) {
            logical.back().run.end = end;
            continue;
        }
        logical.push_back({{starts[k], end, (levels[k] & 1) != 0}, levels[k]});
    }
    // Rule L2: from the highest level down to the lowest odd one, reverse every sequence of runs at
    // that level or above.
    FriBidiLevel highest = 0, lowestOdd = 255;
    for (const LevelRun& r : logical) {
        highest = std::max(highest, r.level);
        if (r.level & 1)
            lowestOdd = std::min(lowestOdd, r.level);
    }
    // Runs A, B, C, D at levels 0, 1, 2, 1: level 2 reverses C alone, level 1 reverses B to D,
    // giving A, D, C, B. Only whole runs move; the byte range inside each stays in logical order.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t k = 0; k < logical.size();) {
            if (logical[k].level < level) {
                ++k;
                continue;
            }
            size_t j = k;
            while (j < logical.size() && logical[j].level >= level)
                ++j;
            std::reverse(logical.begin() + static_cast<std::ptrdiff_t>(k),
                         logical.begin() + static_cast<std::ptrdiff_t>(j));
            k = j;
        }
    }
    for (const LevelRun& r : logical)
        runs.push_back(r.run);
    return runs;
}

const char* ScriptTag(std::string_view run) {
    // The first character in a listed range decides, so "12 abc" gives "Latn" and later scripts in
    // the run are not looked at.
    for (size_t i = 0; i < run.size();) {
        const Utf8Text::CodePoint cp = Utf8Text::DecodeAt(run, i);
        i += cp.length;
        const char32_t c = cp.value;
        if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
            (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
            return "Arab";
        if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F))
            return "Hebr";
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x024F))
            return "Latn";
    }
    // Reached by an empty run, digits or punctuation alone, and scripts outside the ranges, such
    // as Greek.
    return "Zyyy";
}

}  // namespace Korvane::Engine
