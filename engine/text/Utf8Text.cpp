/*
 * Finds character boundaries in UTF-8 text, relying on the lengths DecodeAt reports: Floor looks
 * back for the start of the character holding a byte, Previous applies it to the byte before, and
 * FitBytes and Count walk forward with Next.
 */
#include "engine/text/Utf8Text.h"

namespace Korvane::Engine::Utf8Text {

size_t Next(std::string_view text, size_t at) {
    if (at >= text.size())
        return text.size();
    return at + DecodeAt(text, at).length;
}

size_t Floor(std::string_view text, size_t at) {
    if (at >= text.size())
        return text.size();
    // Walk back over at most three continuation bytes to a start whose character covers `at`.
    for (size_t back = 0; back <= 3 && back <= at; ++back) {
        const size_t start = at - back;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            continue;
        // If the character found ends before `at`, the byte there is a stray continuation byte and
        // counts as a boundary itself.
        return start + DecodeAt(text, start).length > at ? start : at;
    }
    return at;
}

size_t Previous(std::string_view text, size_t at) {
    if (at == 0)
        return 0;
    if (at > text.size())
        at = text.size();
    return Floor(text, at - 1);
}

size_t FitBytes(std::string_view text, size_t maxBytes) {
    if (maxBytes >= text.size())
        return text.size();
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = Next(text, end);
        // Stops before a character that would cross the limit.
        if (next > maxBytes)
            break;
        end = next;
    }
    return end;
}

size_t Count(std::string_view text) {
    size_t n = 0;
    for (size_t at = 0; at < text.size(); at = Next(text, at))
        ++n;
    return n;
}

}  // namespace Korvane::Engine::Utf8Text
