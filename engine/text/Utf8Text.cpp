#include "engine/text/Utf8Text.h"

namespace Korvane::Engine::Utf8Text {

CodePoint DecodeAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    if (c < 0x80)
        return {c, 1};
    size_t n = 0;
    char32_t cp = 0, min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return {0xFFFD, 1};
    }
    if (at + n > text.size())
        return {0xFFFD, 1};
    for (size_t k = 1; k < n; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return {0xFFFD, 1};
        cp = (cp << 6) | (byte(at + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0xFFFD, 1};
    return {cp, n};
}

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

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace Korvane::Engine::Utf8Text
